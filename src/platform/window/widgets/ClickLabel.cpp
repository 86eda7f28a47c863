/*
 * Turns a left press on the label into leftPressed and passes every other button to QLabel's own
 * handling.
 */
#include "platform/window/widgets/ClickLabel.h"

#include <QMouseEvent>

namespace tavimo {

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit leftPressed();
        return;
    }
    QLabel::mousePressEvent(event);
}

}  // namespace tavimo
