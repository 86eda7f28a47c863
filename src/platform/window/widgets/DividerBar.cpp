/*
 * Builds a frameless bar painted in a fixed light grey; auto-fill makes the palette's Window
 * colour actually paint, and StrongFocus takes focus by tab and by click.
 */
#include "platform/window/widgets/DividerBar.h"

namespace tavimo {

DividerBar::DividerBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, QColor(236, 236, 236));
    setPalette(bar);
    setFocusPolicy(Qt::StrongFocus);
}

}  // namespace tavimo
