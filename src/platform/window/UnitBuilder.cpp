/*
 * Builds one widget per unit-table row. widgetFor picks the widget class by kind and sets the
 * first caption. buildUnit then applies the row's name as object name, its geometry in parent
 * coordinates, a focus policy, palette, font and pointer, and finally the disabled and hidden
 * states. Every widget is created with the given parent, which takes ownership of it, and a page
 * view's page is made on the profile passed in.
 */
#include "platform/window/UnitBuilder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEngineView>

#include "platform/window/QtText.h"
#include "platform/window/WebOnlyPage.h"
#include "platform/window/widgets/ClickLabel.h"
#include "platform/window/widgets/DividerBar.h"
#include "platform/window/widgets/HyperlinkBox.h"
#include "platform/window/widgets/MultiLineEditBox.h"
#include "platform/window/widgets/PictureBox.h"
#include "platform/window/widgets/Pictures.h"

namespace tavimo {

namespace {

// A row with a null caption yields an empty QString, so every constructor below receives a valid
// text.
QString captionOf(const UnitRow& row) { return row.caption ? fromUtf8(row.caption) : QString(); }

QWidget* label(const UnitRow& row, QWidget* parent) {
    // Only labels flagged kLeftPressLink become ClickLabel; plain text format keeps a caption with
    // angle brackets from being read as markup.
    QLabel* label = (row.flags & kLeftPressLink) ? new ClickLabel(parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(captionOf(row));
    // A label has no handler of its own; a press on the slogan must not reach the picture
    // box under it and open that picture's link.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

QWidget* editBox(const UnitRow& row, QWidget* parent) {
    if (row.flags & kMultiLine) {
        auto* box = new MultiLineEditBox(parent);
        // The vertical bar is always shown and lines wrap at the widget's width, so text never
        // scrolls sideways; Tab moves focus on instead of inserting a tab.
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setTabChangesFocus(true);
        box->setPlainText(captionOf(row));
        return box;
    }
    auto* box = new QLineEdit(captionOf(row), parent);
    if (row.flags & kPassword) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'
    }
    return box;
}

QWidget* listBox(QWidget* parent) {
    auto* list = new QListView(parent);
    // Every item is one line of the same font: measured once, not once per item, so a long
    // list lays itself out in one cheap pass.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QWidget* pageView(QWidget* parent, QWebEngineProfile* profile) {
    auto* view = new QWebEngineView(parent);
    // The view is the page's parent and so owns it.
    view->setPage(new WebOnlyPage(profile, view));
    return view;
}

QWidget* widgetFor(const UnitRow& row, QWidget* parent, QWebEngineProfile* profile) {
    switch (row.kind) {
        case UnitKind::Label:
            return label(row, parent);
        case UnitKind::EditBox:
            return editBox(row, parent);
        case UnitKind::Button: {
            auto* button = new QPushButton(captionOf(row), parent);
            // Not auto-default, so gaining focus does not make this the button that Enter presses.
            button->setAutoDefault(false);
            return button;
        }
        case UnitKind::CheckBox:
            return new QCheckBox(captionOf(row), parent);
        case UnitKind::ListBox:
            return listBox(parent);
        case UnitKind::PictureBox:
            return new PictureBox(drawPicture(row.picture), row.flags & kPictureCentred, parent);
        case UnitKind::GroupBox:
            return new QGroupBox(captionOf(row), parent);
        case UnitKind::HyperlinkBox:
            return new HyperlinkBox(captionOf(row), parent);
        case UnitKind::Divider:
            return new DividerBar(parent);
        case UnitKind::PageView:
            return pageView(parent, profile);
    }
    return nullptr;
}

// Labels, picture boxes, group boxes and hyperlink boxes get NoFocus and are skipped by Tab; the
// other kinds take focus by both click and Tab.
bool takesFocus(UnitKind kind) {
    switch (kind) {
        case UnitKind::EditBox:
        case UnitKind::Button:
        case UnitKind::CheckBox:
        case UnitKind::ListBox:
        case UnitKind::Divider:
        case UnitKind::PageView:
            return true;
        default:
            return false;
    }
}

void applyLook(const UnitRow& row, QWidget* widget) {
    QPalette palette = widget->palette();
    // kDefaultColour has alpha 0 and keeps the palette; any colour made with qRgb is opaque. It
    // sets both WindowText, used by labels and check boxes, and Text, used by edit and list boxes,
    // so each kind shows it.
    if (qAlpha(row.textColour) != 0) {
        palette.setColor(QPalette::WindowText, QColor(row.textColour));
        palette.setColor(QPalette::Text, QColor(row.textColour));
    }
    if (row.flags & kWhiteBackground) {
        palette.setColor(QPalette::Base, Qt::white);
        // Labels paint their own background; edit and list boxes paint the base colour.
        if (row.kind == UnitKind::Label) {
            palette.setColor(QPalette::Window, Qt::white);
            widget->setAutoFillBackground(true);
        }
    }
    widget->setPalette(palette);
    if (row.flags & kSongFont) {
        QFont song(fromUtf8("宋体"));
        // A pixel size, not a point size, keeps the font the same height in pixels whatever the
        // screen's resolution.
        song.setPixelSize(14);
        song.setWeight(QFont::Normal);
        widget->setFont(song);
    }
    if (row.flags & kHandPointer) {
        widget->setCursor(Qt::PointingHandCursor);
    } else if (row.kind == UnitKind::Label) {
        // A label on a link picture keeps the ordinary pointer instead of inheriting the hand.
        widget->setCursor(Qt::ArrowCursor);
    }
}

}  // namespace

QWidget* buildUnit(const UnitRow& row, QWidget* parent, QWebEngineProfile* profile) {
    QWidget* widget = widgetFor(row, parent, profile);
    widget->setObjectName(fromUtf8(row.name));
    widget->setGeometry(row.x, row.y, row.width, row.height);
    widget->setFocusPolicy(takesFocus(row.kind) ? Qt::StrongFocus : Qt::NoFocus);
    applyLook(row, widget);
    // The state is applied after the look, so a hidden or disabled unit still carries its palette
    // and font when shown or enabled later.
    if (row.flags & kDisabled) widget->setEnabled(false);
    if (row.flags & kHidden) widget->setHidden(true);
    return widget;
}

}  // namespace tavimo
