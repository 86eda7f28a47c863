#include "access/RememberedPassword.h"

#include <memory>
#include <utility>

#include "core/WriteProblems.h"
#include "text/Gbk.h"

namespace tavimo {

void rememberPassword(Context& c, const Text& account, const Text& password) {
    c.settings.savePassword(account, password, [&c, alive = std::weak_ptr(c.alive)](bool kept) {
        if (alive.expired()) return;
        if (!kept && c.passwordNote == Context::PasswordNote::None)
            c.passwordNote = Context::PasswordNote::Owed;
        // Kept or not, the older file's plain password may have stayed in it.
        tellHeldBackNotes(c);
    });
}

void fillRememberedPassword(Context& c, const Text& account, const Text& shown,
                            std::function<void()> answered) {
    c.settings.loadPassword(account,
                            [&c, alive = std::weak_ptr(c.alive), account, shown,
                             answered = std::move(answered)](std::optional<std::string> stored) {
                                if (alive.expired()) return;
                                Window& w = c.window;
                                try {
                                    // The answer may come long after the start: what the user typed
                                    // meanwhile stays.
                                    if (stored && w.editText(Unit::编辑框_帐号) == account &&
                                        w.editText(Unit::编辑框_密码) == shown) {
                                        w.setEditText(Unit::编辑框_密码, *stored);
                                    }
                                } catch (const WindowClosed&) {
                                    return;
                                }
                                if (answered) answered();
                            });
}

void tellHeldBackNotes(Context& c) {
    if (c.handlersRunning > 0 || c.workflowRunning) return;
    try {
        if (c.passwordNote == Context::PasswordNote::Owed) {
            c.passwordNote = Context::PasswordNote::Told;
            c.window.messageBox("密码未能存入系统密钥环，不会被记住，下次启动请重新输入。"_gbk);
        }
        tellWriteProblems(c);
    } catch (const WindowClosed&) {
    }
}

}  // namespace tavimo
