/*
 * Draws eight banner pictures on demand from one table of sizes, colours and captions. drawPicture
 * looks up the entry by its 1-based number and fills a diagonal gradient. It then adds a face, an
 * arrow or bubbles according to the shape and number, and centres a bold title with an optional
 * smaller subtitle in the space left. pictureSize reads the same table, so a box can be sized
 * before its picture exists.
 */
#include "platform/window/widgets/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace tavimo {

namespace {

// One picture's recipe; its size fixes both the image and every proportion drawn on it.
struct Banner {
    QSize size;
    QColor from, to;       // background gradient, top left to bottom right
    const char* title;     // UTF-8
    const char* subtitle;  // UTF-8, may be empty
    // Pen colour for the caption and for the face's outline, eyes and mouth.
    QColor ink;
};

constexpr int kPictures = 8;

const std::array<Banner, kPictures>& banners() {
    // Built once, on the first call, as a function-local static; entry n-1 is picture n, so the
    // order matters.
    static const std::array<Banner, kPictures> table{{
        {{200, 101},
         QColor(255, 153, 51),
         QColor(204, 51, 0),
         "招聘",
         "Brenhold 诚邀加入",
         Qt::white},
        {{167, 63}, QColor(51, 153, 255), QColor(0, 51, 153), "Tavimo", "博客助手", Qt::white},
        {{150, 150},
         QColor(255, 230, 240),
         QColor(230, 120, 160),
         "博主",
         "来逛逛",
         QColor(120, 0, 60)},
        {{273, 169},
         QColor(0, 102, 204),
         QColor(0, 204, 153),
         "Tavimo",
         "好友漫游 · 博客留言",
         Qt::white},
        {{130, 130},
         QColor(230, 255, 230),
         QColor(80, 180, 80),
         "博主",
         "欢迎来访",
         QColor(0, 80, 0)},
        {{199, 75},
         QColor(90, 90, 90),
         QColor(20, 20, 20),
         "Brenhold",
         "作者主页",
         QColor(255, 210, 0)},
        {{283, 60}, QColor(0, 153, 51), QColor(0, 90, 30), "软件下载", "Tavimo 1.292", Qt::white},
        {{265, 90},
         QColor(250, 250, 240),
         QColor(200, 190, 150),
         "文档分享",
         "资料 · 教程 · 心得",
         QColor(90, 60, 0)},
    }};
    return table;
}

QFont captionFont(int pixelSize, bool bold) {
    // A pixel size ties the caption to the picture's pixels whatever the screen's DPI; Qt
    // substitutes another family when the named one is missing.
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A round face for the two blog-owner pictures.
void drawFace(QPainter& p, const QRectF& area, const QColor& ink) {
    // The radius is half the area's height, so a square area gives a circle touching its sides:
    // picture 3's area is 82.5 square, so r is 41.25.
    const qreal r = area.height() / 2;
    QRadialGradient skin(area.center(), r);
    skin.setColorAt(0, QColor(255, 236, 210));
    skin.setColorAt(1, QColor(240, 200, 160));
    p.setBrush(skin);
    p.setPen(QPen(ink, 2));
    p.drawEllipse(area.center(), r, r);
    p.setBrush(ink);
    p.drawEllipse(area.center() + QPointF(-r / 2.5, -r / 4), r / 9, r / 9);
    p.drawEllipse(area.center() + QPointF(r / 2.5, -r / 4), r / 9, r / 9);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 200° to
    // 340° draws the lower curve of a smile.
    p.drawArc(QRectF(area.center().x() - r / 2, area.center().y() - r / 6, r, r / 1.5), 200 * 16,
              140 * 16);
}

// Soft circles behind the caption of the wide banners.
void drawBubbles(QPainter& p, const QSize& size) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    const int h = size.height();
    // Both circles scale with the height and always reach past the top or bottom edge, where the
    // image clips them.
    p.drawEllipse(QPointF(size.width() * 0.85, h * 0.3), h * 0.45, h * 0.45);
    p.drawEllipse(QPointF(size.width() * 0.1, h * 0.9), h * 0.35, h * 0.35);
}

// A download arrow at the left of the download banner.
void drawArrow(QPainter& p, const QSize& size) {
    const qreal h = size.height();
    QPainterPath arrow;
    // Every point scales with the height inside an h-wide square at the left: for picture 7 (h 60)
    // the shaft spans x 21 to 39 and the tip lands at (30, 51).
    arrow.moveTo(h * 0.35, h * 0.15);
    arrow.lineTo(h * 0.65, h * 0.15);
    arrow.lineTo(h * 0.65, h * 0.5);
    arrow.lineTo(h * 0.85, h * 0.5);
    arrow.lineTo(h * 0.5, h * 0.85);
    arrow.lineTo(h * 0.15, h * 0.5);
    arrow.lineTo(h * 0.35, h * 0.5);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawPath(arrow);
}

}  // namespace

QSize pictureSize(int number) {
    if (number < 1 || number > kPictures) return {};
    // Numbers start at 1, so the index is one less.
    return banners()[static_cast<std::size_t>(number - 1)].size;
}

QImage drawPicture(int number) {
    if (number < 1 || number > kPictures) return {};
    const Banner& b = banners()[static_cast<std::size_t>(number - 1)];
    // RGB32 carries no alpha; the gradient fill below sets every pixel before anything else is
    // drawn.
    QImage image(b.size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs along the full diagonal, so from sits at the top left corner and to at the
    // bottom right.
    QLinearGradient fill(0, 0, b.size.width(), b.size.height());
    fill.setColorAt(0, b.from);
    fill.setColorAt(1, b.to);
    p.fillRect(image.rect(), fill);

    // Only pictures 3 and 5 in the table are square.
    const bool square = b.size.width() == b.size.height();
    QRectF textArea(0, 0, b.size.width(), b.size.height());
    if (square) {
        // Blog owners: a face in the upper part, the caption below it.
        const qreal side = b.size.height() * 0.55;
        drawFace(p, QRectF((b.size.width() - side) / 2, b.size.height() * 0.06, side, side), b.ink);
        textArea.setTop(b.size.height() * 0.62);
    } else if (number == 7) {
        drawArrow(p, b.size);
        // The caption starts right of the h-wide square that holds the arrow: on the 283×60
        // picture it spans x 60 to 283.
        textArea.setLeft(b.size.height());
    } else {
        drawBubbles(p, b.size);
    }
    // On picture 4 the slogan label covers the lower part: keep the caption above it.
    if (number == 4) textArea.setBottom(b.size.height() * 0.75);

    // Square pictures use a seventh of the height (150 gives 21 px); the others use two fifths
    // capped at 40, so a height of 60 gives 24 and 169 gives 40.
    const int titlePixels = square ? b.size.height() / 7 : std::min(b.size.height() * 2 / 5, 40);
    const QString subtitle = QString::fromUtf8(b.subtitle);
    p.setPen(b.ink);
    p.setFont(captionFont(titlePixels, true));
    QRectF titleArea = textArea;
    // With a subtitle, the title keeps the top 62% of the text area and the subtitle gets the
    // rest: picture 4's area ends at 126.75, so its title ends near 78.6.
    if (!subtitle.isEmpty()) titleArea.setBottom(textArea.top() + textArea.height() * 0.62);
    p.drawText(titleArea, Qt::AlignCenter, QString::fromUtf8(b.title));
    if (!subtitle.isEmpty()) {
        // Two fifths of the title size, never below 10: a 24 px title gives 10, and a 40 px title
        // gives 16.
        p.setFont(captionFont(std::max(titlePixels * 2 / 5, 10), false));
        p.drawText(QRectF(textArea.left(), titleArea.bottom(), textArea.width(),
                          textArea.bottom() - titleArea.bottom()),
                   Qt::AlignHCenter | Qt::AlignTop, subtitle);
    }
    return image;
}

}  // namespace tavimo
