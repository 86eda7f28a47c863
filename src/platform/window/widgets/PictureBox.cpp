/*
 * Paints its stored image either at its own size around the box's middle or stretched to the whole
 * box, and emits leftPressed on a left press while other buttons go to QWidget.
 */
#include "platform/window/widgets/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavimo {

PictureBox::PictureBox(QImage picture, bool centred, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_centred(centred) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_centred) {
        // Integer halves of the size difference: a 100-wide picture in a 150-wide box starts at x
        // 25, and a picture wider than the box gets a negative offset and is cut on both sides.
        const QPoint topLeft((width() - m_picture.width()) / 2,
                             (height() - m_picture.height()) / 2);
        painter.drawImage(topLeft, m_picture);
    } else {
        // Smoothing matters only on this branch, where the image is scaled.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit leftPressed();
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace tavimo
