#pragma once
// The units of the main window that the program's code refers to. Each enumerator is the
// unit's name, which is also the widget's object name in the window.
#include <string_view>

namespace tavimo {

enum class Unit {
    按钮_登陆,
    按钮_随机漫游,
    按钮_查看网页,
    按钮_停止好友漫游,
    按钮_开始留言,
    按钮_停止留言,
    编辑框_帐号,
    编辑框_密码,
    编辑框_好友开始数,
    编辑框_留言内容,
    编辑框_软件更新,
    编辑框_版本号,
    编辑框_随机访问ID,
    选择框_留言,
    列表框_好友列表,
    标签_显示状态,
    图片框1,
    图片框2,
    图片框3,
    图片框4,
    图片框5,
    图片框6,
    图片框7,
    图片框8,
};

// The unit's name in UTF-8, e.g. "按钮_登陆".
std::string_view unitName(Unit unit);

}  // namespace tavimo
