/*
 * Switches the window between its large size with the page view and its small size without; the
 * button caption is the only record of which one is showing.
 */
#include "shell/PageViewToggle.h"

#include "text/Gbk.h"

namespace tavimo {

void togglePageView(Context& c) {
    Window& w = c.window;
    if (w.caption(Unit::按钮_查看网页) == "查看网页"_gbk) {
        w.setCaption(Unit::按钮_查看网页, "隐藏网页"_gbk);
        w.setWindowWidth(989);
        w.setWindowHeight(700);
        return;
    }
    // A caption that is neither text leaves the window unchanged.
    if (w.caption(Unit::按钮_查看网页) == "隐藏网页"_gbk) {
        w.setCaption(Unit::按钮_查看网页, "查看网页"_gbk);
        w.setWindowWidth(666);
        w.setWindowHeight(353);
    }
}

}  // namespace tavimo
