#include "shell/WindowCreated.h"

#include <utility>

#include "access/RememberedPassword.h"
#include "shell/UpdateCheck.h"
#include "text/ByteText.h"

namespace tavimo {

namespace {

// A start position of 500 or more has run past any friend list: start over.
void resetLargeStartPosition(Window& w) {
    if (text::atLeast(text::readNumber(w.editText(Unit::编辑框_好友开始数)), 500)) {
        w.setEditText(Unit::编辑框_好友开始数, "0");
    }
}

}  // namespace

void runWindowCreated(Context& c, std::function<void()> passwordKnown) {
    Window& w = c.window;
    w.navigate(c.site.url(Role::Maker, "/soft"));
    if (c.settings.configExists()) {
        const SettingsStore::Saved saved = c.settings.load();
        w.setEditText(Unit::编辑框_帐号, saved.account);
        w.setEditText(Unit::编辑框_密码, saved.password);
        w.setEditText(Unit::编辑框_好友开始数, saved.startPosition);
        w.setEditText(Unit::编辑框_留言内容, saved.message);
        resetLargeStartPosition(w);
        // The keyring answers in the background: the window and the update check go on.
        if (!saved.account.empty()) {
            fillRememberedPassword(c, saved.account, saved.password,
                                   std::exchange(passwordKnown, {}));
        }
    }
    w.setEditText(Unit::编辑框_版本号, c.settings.localVersion());
    checkForUpdate(c);
    if (passwordKnown) passwordKnown();  // nothing was asked of the keyring
}

}  // namespace tavimo
