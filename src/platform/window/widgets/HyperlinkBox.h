#pragma once
// A hyperlink box: an underlined caption that opens its own target when clicked (pressed and
// released over it), with no handler of the program in between.
#include <QLabel>

namespace tavimo {

class HyperlinkBox : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkBox(const QString& caption, QWidget* parent = nullptr);

    void setTarget(const QString& target) { m_target = target; }
    const QString& target() const { return m_target; }

signals:
    void activated(const QString& target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_target;
    bool m_pressed = false;
};

}  // namespace tavimo
