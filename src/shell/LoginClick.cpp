#include "shell/LoginClick.h"

#include "access/Login.h"
#include "access/RememberedPassword.h"
#include "friends/Harvest.h"
#include "text/Gbk.h"

namespace tavimo {

void loginOrLogout(Context& context) {
    const Text caption = context.window.caption(Unit::按钮_登陆);
    if (caption == "登陆"_gbk) {
        // A second click while the first waits for the keyring would log in twice.
        if (context.loginAwaitsPassword) return;
        awaitRememberedPassword(context);
        if (login(context)) harvestFriends(context);
    } else if (caption == "注销"_gbk) {
        logout(context);
    }
}

}  // namespace tavimo
