#pragma once
// The eight pictures of the link boxes, drawn at their native pixel sizes: simple logos and
// banners of our own, so the program carries no image files.
#include <QImage>
#include <QSize>

namespace tavimo {

// Native size of picture 1..8 (图片框1..图片框8); an empty size for any other number.
QSize pictureSize(int number);

// Picture 1..8; a null image for any other number.
QImage drawPicture(int number);

}  // namespace tavimo
