#pragma once
// The 36 units of the main window as data: name, kind, parent, place, size, first caption
// and look. UnitBuilder turns each row into its widget.
#include <QRgb>
#include <span>

namespace tavimo {

enum class UnitKind {
    Label,
    EditBox,
    Button,
    CheckBox,
    ListBox,
    PictureBox,
    GroupBox,
    HyperlinkBox,
    Divider,
    PageView,
};

// Look and state flags of a row.
enum UnitFlag : unsigned {
    kNoFlags = 0,
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kPassword = 1u << 2,
    kMultiLine = 1u << 3,
    kSongFont = 1u << 4,  // 宋体, 14 pixels, normal weight
    kWhiteBackground = 1u << 5,
    kHandPointer = 1u << 6,
    kPictureCentred = 1u << 7,  // drawn at its own size in the middle instead of scaled
    kLeftPressLink = 1u << 8,   // a left button press runs the unit's link handler
};

inline constexpr QRgb kDefaultColour = 0;  // alpha 0: keep the palette's text colour

struct UnitRow {
    const char* name;  // UTF-8, also the widget's object name
    UnitKind kind;
    const char* parent;  // nullptr: the window's client area
    int x, y, width, height;
    const char* caption;  // UTF-8 first caption or content; nullptr for none
    unsigned flags;
    QRgb textColour;
    int picture;  // 1..8 for picture boxes: which drawn picture they show
};

// Every unit, parents before their children, in the window's keyboard focus order.
std::span<const UnitRow> unitTable();

// The slim progress bar of a running workflow, in 分组框1 between the lists and the status line.
inline constexpr int kProgressX = 16, kProgressY = 262, kProgressWidth = 384, kProgressHeight = 16;

}  // namespace tavimo
