#include "shell/UpdateCheck.h"

#include "text/Gbk.h"

namespace tavimo {

void checkForUpdate(Context& c) {
    Window& w = c.window;
    const auto downloaded = c.desktop.download(c.site.url(Role::Maker, "/soft/updata.txt"));
    std::string newest = downloaded.value_or(std::string());
    if (const auto zero = newest.find('\0'); zero != std::string::npos) newest.resize(zero);
    w.setEditText(Unit::编辑框_软件更新, newest);
    // A download that failed tells nothing about a newer version: asking would report a
    // network failure as news.
    if (!downloaded) return;
    if (w.editText(Unit::编辑框_软件更新) == w.editText(Unit::编辑框_版本号)) return;
    if (w.messageBox("程序已经有新版本了，是否更新版本。"_gbk, kYesNo, "已有新程序："_gbk) ==
        kAnswerYes) {
        c.desktop.openUrl(c.site.url(Role::Maker, "/soft"));
    }
}

}  // namespace tavimo
