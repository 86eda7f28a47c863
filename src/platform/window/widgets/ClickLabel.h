#pragma once
// A label that reports a left button press, whatever text it shows (the status line is a link).
#include <QLabel>

namespace tavimo {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void leftPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tavimo
