/*
 * Gives each unit listed in a fixed table an accessible name and description, found by object name
 * in the map the caller built. Units missing from the map are skipped, and widgets not in the
 * table keep whatever they had.
 */
#include "platform/window/AccessibleNames.h"

#include <QWidget>

namespace tavimo {

namespace {

struct Spoken {
    const char* unit;
    const char* name;         // UTF-8
    const char* description;  // UTF-8, may be empty
};

// Rows are applied in order, so a unit listed twice would end with the later row's texts.
constexpr Spoken kSpoken[] = {
    {"编辑框_帐号", "帐号", "回车即登陆"},
    {"编辑框_密码", "密码", "回车即登陆"},
    {"编辑框_好友开始数", "从第几个好友开始留言", "从 0 数起，留言结束后自动前移"},
    {"编辑框_留言内容", "留言内容", "勾选博客留言后，开始留言时发给每位好友"},
    {"列表框_好友列表", "好友列表", ""},
    {"标签_显示状态", "状态", "点击在浏览器中打开软件下载页"},
    {"超文本浏览框1", "网页", "登陆后显示好友的博客"},
    {"分隔条1", "分隔条", ""},
    {"图片框1", "招聘", "在浏览器中打开作者的招聘页"},
    {"图片框2", "Tavimo 博客助手", "在浏览器中打开 Tavimo 介绍页"},
    {"图片框3", "博主：来逛逛", "在浏览器中打开作者的第二个博客"},
    {"图片框4", "Tavimo：好友漫游 · 博客留言", "在浏览器中打开 Tavimo 的介绍文章"},
    {"图片框5", "博主：欢迎来访", "在浏览器中打开作者的博客"},
    {"图片框6", "作者主页", "在浏览器中打开作者主页"},
    {"图片框7", "软件下载", "在浏览器中打开软件下载页"},
    {"图片框8", "文档分享", "在浏览器中打开文档分享页"},
};

}  // namespace

void nameForScreenReaders(const std::map<std::string, QWidget*>& byName) {
    for (const Spoken& spoken : kSpoken) {
        const auto found = byName.find(spoken.unit);
        if (found == byName.end()) continue;
        found->second->setAccessibleName(QString::fromUtf8(spoken.name));
        // An empty description is set as well, which replaces any description the widget already
        // had.
        found->second->setAccessibleDescription(QString::fromUtf8(spoken.description));
    }
}

}  // namespace tavimo
