#pragma once
// A picture box: shows its picture scaled to the box or at its own size in the middle, and
// reports a left button press (the moment the button goes down, not its release).
#include <QImage>
#include <QWidget>

namespace tavimo {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QImage picture, bool centred, QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    bool centred() const { return m_centred; }

signals:
    void leftPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    bool m_centred;
};

}  // namespace tavimo
