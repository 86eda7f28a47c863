/*
 * Turns one UnitSpec into a ready Qt widget. widgetFor picks and builds the widget for the spec's
 * kind, and buildUnit then names it, places it at the spec's geometry and sets its focus policy
 * from takesFocus. applyLook then sets colours, font and cursor, and the disabled and hidden flags
 * are applied last, so a widget starts hidden or disabled with its final look already set.
 */
#include "platform/UnitBuilder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/ClickLabel.h"
#include "platform/DividerBar.h"
#include "platform/HyperlinkBox.h"
#include "platform/PictureBox.h"
#include "platform/Pictures.h"
#include "platform/QtText.h"

namespace tavimo {

namespace {

// A spec with no caption gets an empty string instead of having a null pointer read.
QString captionOf(const UnitSpec& spec) {
    return spec.caption ? fromUtf8(spec.caption) : QString();
}

QWidget* label(const UnitSpec& spec, QWidget* parent) {
    // The kLeftPressLink flag picks ClickLabel over QLabel; plain-text format shows a caption's
    // angle brackets as written instead of as markup.
    QLabel* label = (spec.flags & kLeftPressLink) ? new ClickLabel(parent) : new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(captionOf(spec));
    return label;
}

QWidget* editBox(const UnitSpec& spec, QWidget* parent) {
    // A multi-line box always shows its vertical bar, never a horizontal one, and wraps at the
    // widget's width; Tab moves focus on instead of typing a tab.
    if (spec.flags & kMultiLine) {
        auto* box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setTabChangesFocus(true);
        box->setPlainText(captionOf(spec));
        return box;
    }
    auto* box = new QLineEdit(captionOf(spec), parent);
    if (spec.flags & kPassword) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // '*'
    }
    return box;
}

QWidget* listBox(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QWidget* pageView(QWidget* parent, QWebEngineProfile* profile) {
    auto* view = new QWebEngineView(parent);
    // The page is built on the given profile and parented to the view, so it is deleted with the
    // view, and every view built with the same profile shares that profile's state.
    view->setPage(new QWebEnginePage(profile, view));
    return view;
}

QWidget* widgetFor(const UnitSpec& spec, QWidget* parent, QWebEngineProfile* profile) {
    switch (spec.kind) {
        case UnitKind::Label:
            return label(spec, parent);
        case UnitKind::EditBox:
            return editBox(spec, parent);
        case UnitKind::Button: {
            auto* button = new QPushButton(captionOf(spec), parent);
            // With auto-default off, Enter does not press the button merely because it has focus.
            button->setAutoDefault(false);
            return button;
        }
        case UnitKind::CheckBox:
            return new QCheckBox(captionOf(spec), parent);
        case UnitKind::ListBox:
            return listBox(parent);
        case UnitKind::PictureBox:
            return new PictureBox(drawPicture(spec.picture), spec.flags & kPictureCentred, parent);
        case UnitKind::GroupBox:
            return new QGroupBox(captionOf(spec), parent);
        case UnitKind::HyperlinkBox:
            return new HyperlinkBox(captionOf(spec), parent);
        case UnitKind::Divider:
            return new DividerBar(parent);
        case UnitKind::PageView:
            return pageView(parent, profile);
    }
    return nullptr;
}

// Labels, picture boxes, group boxes and hyperlink boxes get NoFocus, so Tab skips them; the
// divider is among the units that take focus.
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

void applyLook(const UnitSpec& spec, QWidget* widget) {
    QPalette palette = widget->palette();
    // A text colour whose alpha is zero counts as no colour and keeps the inherited palette:
    // 0x00FF0000 changes nothing, while 0xFFFF0000 makes the text red.
    if (qAlpha(spec.textColour) != 0) {
        palette.setColor(QPalette::WindowText, QColor(spec.textColour));
        palette.setColor(QPalette::Text, QColor(spec.textColour));
    }
    if (spec.flags & kWhiteBackground) {
        palette.setColor(QPalette::Base, Qt::white);
        // Labels paint their own background; edit and list boxes paint the base colour.
        if (spec.kind == UnitKind::Label) {
            palette.setColor(QPalette::Window, Qt::white);
            widget->setAutoFillBackground(true);
        }
    }
    widget->setPalette(palette);
    // kSongFont sets the named font at 14 pixels and normal weight, whatever font the widget
    // inherits.
    if (spec.flags & kSongFont) {
        QFont song(fromUtf8("宋体"));
        song.setPixelSize(14);
        song.setWeight(QFont::Normal);
        widget->setFont(song);
    }
    if (spec.flags & kHandPointer) {
        widget->setCursor(Qt::PointingHandCursor);
    } else if (spec.kind == UnitKind::Label) {
        // A label on a link picture keeps the ordinary pointer instead of inheriting the hand.
        widget->setCursor(Qt::ArrowCursor);
    }
}

}  // namespace

QWidget* buildUnit(const UnitSpec& spec, QWidget* parent, QWebEngineProfile* profile) {
    QWidget* widget = widgetFor(spec, parent, profile);
    widget->setObjectName(fromUtf8(spec.name));
    widget->setGeometry(spec.x, spec.y, spec.width, spec.height);
    widget->setFocusPolicy(takesFocus(spec.kind) ? Qt::StrongFocus : Qt::NoFocus);
    applyLook(spec, widget);
    if (spec.flags & kDisabled) widget->setEnabled(false);
    if (spec.flags & kHidden) widget->setHidden(true);
    return widget;
}

}  // namespace tavimo
