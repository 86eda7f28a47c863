/*
 * Holds the main window's unit table as a constexpr array, which unitTable returns as a span. The
 * group box 分组框1 comes first, followed by its 22 children. Next come the picture boxes with their
 * labels and the hyperlink box, then the divider and the page view. A row's parent field names its
 * parent row by text, or is null for the client area.
 */
#include "platform/window/UnitTable.h"

#include <array>

namespace tavimo {

namespace {

using enum UnitKind;
// This repeats the first row's name exactly; the children's parent field refers to that row by
// this text, so both must change together.
constexpr const char* kPanel = "分组框1";
// qRgb gives alpha 255, so each of these colours differs from kDefaultColour and overrides the
// palette's text colour.
constexpr QRgb kPurple = qRgb(128, 0, 128);
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kPink = qRgb(255, 80, 128);
constexpr QRgb kRed = qRgb(255, 0, 0);
// Picture boxes show the hand pointer, and a left press on them runs their link handler.
constexpr unsigned kLink = kHandPointer | kLeftPressLink;
// Every edit box paints a white base.
constexpr unsigned kEdit = kWhiteBackground;

// The status line and the hyperlink box get their maker-dependent texts from the window.
constexpr std::array kUnits{
    UnitRow{"分组框1", GroupBox, nullptr, 5, -1, 419, 321, "", kNoFlags, kDefaultColour, 0},
    UnitRow{"标签1", Label, kPanel, 19, 21, 32, 20, "帐 号", kNoFlags, kDefaultColour, 0},
    UnitRow{"编辑框_帐号", EditBox, kPanel, 64, 16, 152, 24, "", kEdit, kDefaultColour, 0},
    UnitRow{"标签2", Label, kPanel, 19, 51, 48, 16, "密 码：", kNoFlags, kDefaultColour, 0},
    UnitRow{"编辑框_密码", EditBox, kPanel, 64, 50, 152, 24, "", kEdit | kPassword, kDefaultColour,
            0},
    UnitRow{"按钮_登陆", Button, kPanel, 233, 17, 80, 24, "登陆", kNoFlags, kDefaultColour, 0},
    UnitRow{"按钮_随机漫游", Button, kPanel, 323, 17, 80, 24, "打卡随机漫游", kDisabled,
            kDefaultColour, 0},
    UnitRow{"按钮_查看网页", Button, kPanel, 233, 49, 80, 24, "隐藏网页", kNoFlags, kDefaultColour,
            0},
    UnitRow{"按钮_停止好友漫游", Button, kPanel, 323, 49, 80, 24, "停止漫游", kDisabled,
            kDefaultColour, 0},
    UnitRow{"选择框_留言", CheckBox, kPanel, 19, 80, 72, 24, "博客留言", kNoFlags, kDefaultColour,
            0},
    UnitRow{"标签3", Label, kPanel, 115, 84, 29, 16, "从第", kNoFlags, kDefaultColour, 0},
    UnitRow{"编辑框_好友开始数", EditBox, kPanel, 145, 83, 40, 20, "0", kEdit, kDefaultColour, 0},
    UnitRow{"标签4", Label, kPanel, 192, 78, 29, 27, "好友", kNoFlags, kDefaultColour, 0},
    UnitRow{"按钮_开始留言", Button, kPanel, 233, 81, 80, 24, "开始留言", kDisabled, kDefaultColour,
            0},
    UnitRow{"按钮_停止留言", Button, kPanel, 323, 81, 80, 24, "停止留言", kDisabled, kDefaultColour,
            0},
    UnitRow{"标签6", Label, kPanel, 92, 109, 48, 16, "留言内容", kNoFlags, kPurple, 0},
    UnitRow{"编辑框_留言内容", EditBox, kPanel, 19, 127, 184, 130, "",
            kEdit | kMultiLine | kSongFont, kNavy, 0},
    UnitRow{"标签5", Label, kPanel, 297, 109, 48, 16, "好友列表", kNoFlags, kPurple, 0},
    UnitRow{"列表框_好友列表", ListBox, kPanel, 236, 126, 167, 131, nullptr,
            kWhiteBackground | kSongFont, kGreen, 0},
    UnitRow{"标签_显示状态", Label, kPanel, 16, 286, 384, 24, nullptr, kLeftPressLink, kPink, 0},
    UnitRow{"编辑框_软件更新", EditBox, kPanel, 3, 57, 24, 24, "", kEdit | kHidden, kDefaultColour,
            0},
    UnitRow{"编辑框_版本号", EditBox, kPanel, 3, 105, 48, 16, "", kEdit | kHidden, kDefaultColour,
            0},
    UnitRow{"编辑框_随机访问ID", EditBox, kPanel, 27, 1, 32, 24, "", kEdit | kHidden,
            kDefaultColour, 0},

    UnitRow{"图片框4", PictureBox, nullptr, 440, 6, 205, 144, nullptr, kLink, kDefaultColour, 4},
    UnitRow{"标签8", Label, "图片框4", 20, 122, 176, 24, "  刷博客人气，就用Tavimo",
            kWhiteBackground, kGreen, 0},
    UnitRow{"图片框2", PictureBox, nullptr, 439, 177, 208, 72, nullptr, kLink | kPictureCentred,
            kDefaultColour, 2},
    UnitRow{"超级链接框1", HyperlinkBox, nullptr, 440, 282, 205, 32,
            "捐赠给作者(有的就给一点吧！哈...)", kHandPointer, kDefaultColour, 0},
    UnitRow{"图片框7", PictureBox, nullptr, 661, 7, 180, 56, nullptr, kLink, kDefaultColour, 7},
    UnitRow{"标签7", Label, nullptr, 664, 64, 186, 16, "《Tavimo》官网", kNoFlags, kRed, 0},
    UnitRow{"图片框8", PictureBox, nullptr, 661, 97, 180, 59, nullptr, kLink, kDefaultColour, 8},
    UnitRow{"图片框1", PictureBox, nullptr, 661, 175, 180, 69, nullptr, kLink, kDefaultColour, 1},
    UnitRow{"图片框6", PictureBox, nullptr, 660, 262, 180, 55, nullptr, kLink, kDefaultColour, 6},
    UnitRow{"图片框3", PictureBox, nullptr, 857, 7, 115, 129, nullptr, kLink, kDefaultColour, 3},
    UnitRow{"图片框5", PictureBox, nullptr, 858, 173, 116, 139, nullptr, kLink, kDefaultColour, 5},

    UnitRow{"分隔条1", Divider, nullptr, 0, 321, 1001, 5, nullptr, kNoFlags, kDefaultColour, 0},
    UnitRow{"超文本浏览框1", PageView, nullptr, 7, 328, 970, 339, nullptr, kNoFlags, kDefaultColour,
            0},
};
// Adding or removing a row fails to compile until this count and the header's are updated
// together.
static_assert(kUnits.size() == 36);

}  // namespace

// The span views static storage, so it stays valid for the whole program.
std::span<const UnitRow> unitTable() { return kUnits; }

}  // namespace tavimo
