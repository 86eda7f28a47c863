#pragma once
// The divider bar between the controls and the page view: a flat bar that takes keyboard focus.
#include <QFrame>

namespace tavimo {

class DividerBar : public QFrame {
    Q_OBJECT
public:
    explicit DividerBar(QWidget* parent = nullptr);
};

}  // namespace tavimo
