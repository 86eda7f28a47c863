#include "shell/SignalEnd.h"

#include "text/Gbk.h"

namespace tavimo {

void endOnSignal(Context& c) {
    Window& w = c.window;
    try {
        if (w.caption(Unit::按钮_登陆) == "注销"_gbk)
            w.navigate(c.site.url(Role::SignOut, "/quit.aspx"));
        w.closeWindow();
    } catch (const WindowClosed&) {
        // Closed already, by a person or by the run's own sign-out.
    }
}

}  // namespace tavimo
