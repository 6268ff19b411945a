#include "qtimage.h"

#include <QPixmap>

namespace lemvaro {

QImage toQImage(Image image) {
    // The QImage owns the buffer from here on and frees it with itself. Every pixel is opaque,
    // so the buffer's 0xAARRGGBB words are Format_RGB32's own.
    auto *held = new Image(std::move(image));
    QImage q(
        reinterpret_cast<const uchar *>(held->pixels.data()), held->width, held->height,
        static_cast<qsizetype>(held->width) * 4, QImage::Format_RGB32,
        [](void *p) { delete static_cast<Image *>(p); }, held);
    q.setDevicePixelRatio(held->devicePixelRatio);
    return q;
}

QIcon appIcon() {
    // Drawn rather than read: the .ico's own two images, without starting the toolkit's image
    // readers while the window opens. Desktops take larger sizes from the installed theme.
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(toQImage(iconImage(size))));
    return icon;
}

} // namespace lemvaro
