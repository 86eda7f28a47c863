/*
 * Gives each Unit its name as a UTF-8 string literal spelled exactly like the enumerator, which is
 * also the widget's object name. An enumerator and its string must therefore be renamed together.
 */
#include "core/Unit.h"

namespace tavimo {

std::string_view unitName(Unit unit) {
    switch (unit) {
        // The returned views point at string literals, so they stay valid for the whole run.
        case Unit::按钮_登陆:
            return "按钮_登陆";
        case Unit::按钮_随机漫游:
            return "按钮_随机漫游";
        case Unit::按钮_查看网页:
            return "按钮_查看网页";
        case Unit::按钮_停止好友漫游:
            return "按钮_停止好友漫游";
        case Unit::按钮_开始留言:
            return "按钮_开始留言";
        case Unit::按钮_停止留言:
            return "按钮_停止留言";
        case Unit::编辑框_帐号:
            return "编辑框_帐号";
        case Unit::编辑框_密码:
            return "编辑框_密码";
        case Unit::编辑框_好友开始数:
            return "编辑框_好友开始数";
        case Unit::编辑框_留言内容:
            return "编辑框_留言内容";
        case Unit::编辑框_软件更新:
            return "编辑框_软件更新";
        case Unit::编辑框_版本号:
            return "编辑框_版本号";
        case Unit::编辑框_随机访问ID:
            return "编辑框_随机访问ID";
        case Unit::选择框_留言:
            return "选择框_留言";
        case Unit::列表框_好友列表:
            return "列表框_好友列表";
        case Unit::标签_显示状态:
            return "标签_显示状态";
        case Unit::图片框1:
            return "图片框1";
        case Unit::图片框2:
            return "图片框2";
        case Unit::图片框3:
            return "图片框3";
        case Unit::图片框4:
            return "图片框4";
        case Unit::图片框5:
            return "图片框5";
        case Unit::图片框6:
            return "图片框6";
        case Unit::图片框7:
            return "图片框7";
        case Unit::图片框8:
            return "图片框8";
    }
    // This is reached only by a value outside the enumerators, or by an enumerator added without a
    // case here; the caller then gets an empty name.
    return "";
}

}  // namespace tavimo
