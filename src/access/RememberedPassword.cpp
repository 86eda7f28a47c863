#include "access/RememberedPassword.h"

#include <memory>
#include <utility>

#include "text/Gbk.h"

namespace tavimo {

void rememberPassword(Context& c, const Text& account, const Text& password) {
    c.settings.savePassword(account, password, [&c, alive = std::weak_ptr(c.alive)](bool kept) {
        if (alive.expired()) return;
        if (!kept) c.notes.owePasswordNote();
        // Kept or not, the older file's plain password may have stayed in it.
        c.notes.tell(c);
    });
}

void fillRememberedPassword(Context& c, const Text& account, const Text& shown,
                            std::function<void()> answered) {
    c.passwordOnItsWay = Context::PasswordOnItsWay{account, shown};
    c.settings.loadPassword(account, [&c, alive = std::weak_ptr(c.alive), account, shown,
                                      answered = std::move(answered)](
                                         std::optional<std::string> stored) {
        if (alive.expired()) return;
        c.passwordOnItsWay.reset();
        Window& w = c.window;
        try {
            // The answer may come long after the start: what the user typed meanwhile stays.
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

bool awaitRememberedPassword(Context& c) {
    Window& w = c.window;
    const auto stillAwaited = [&] {
        return c.passwordOnItsWay && w.editText(Unit::编辑框_帐号) == c.passwordOnItsWay->account &&
               w.editText(Unit::编辑框_密码) == c.passwordOnItsWay->shown;
    };
    if (!stillAwaited()) return false;
    struct Awaiting {
        bool& flag;
        explicit Awaiting(bool& f) : flag(f) { flag = true; }
        ~Awaiting() { flag = false; }
    } awaiting(c.loginAwaitsPassword);
    w.setStatus("正在从系统密钥环读取密码.........."_gbk);
    w.repaintStatus();
    // The keyring answers within its own patience, with the password or with nothing; the
    // user may type a password meanwhile, which then counts instead.
    while (stillAwaited()) w.delay(kKeyringPollMs);
    return true;
}

}  // namespace tavimo
