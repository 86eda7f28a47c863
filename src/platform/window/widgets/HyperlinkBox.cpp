/*
 * Styles a label as a blue, underlined link that never takes focus, and emits activated with its
 * target only when a left press and a left release both happen over it.
 */
#include "platform/window/widgets/HyperlinkBox.h"

#include <QMouseEvent>

namespace tavimo {

HyperlinkBox::HyperlinkBox(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Plain text, so a caption holding markup shows exactly as written.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette linkColours = palette();
    linkColours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(linkColours);
}

void HyperlinkBox::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HyperlinkBox::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the box or with another button clears the press without emitting, so
    // dragging off the link cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) emit activated(m_target);
}

}  // namespace tavimo
