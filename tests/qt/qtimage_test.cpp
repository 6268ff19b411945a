/*
 * Checks that a picture buffer converted to a QImage keeps its size, ratio, opaque format and
 * every pixel, and that the application icon holds 16- and 32-pixel images equal to the converted
 * icon images.
 */
#include "qtimage.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace lemvaro::test {
namespace {

TEST(QtImage, ShowsTheBuffersPixelsAtItsRatio) {
    for (double dpr : {1.0, 1.5, 2.0}) {
        // 'Q' - 'A' is 16, the value of the tile showing Q.
        const Image picture = tilePicture('Q' - 'A', dpr);
        const QImage image = toQImage(picture);
        // The size stays the buffer's at every ratio, so the conversion never rescales.
        ASSERT_EQ(image.width(), picture.width);
        ASSERT_EQ(image.height(), picture.height);
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), dpr);
        EXPECT_FALSE(image.hasAlphaChannel());
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ASSERT_EQ(image.pixel(x, y), picture.at(x, y)) << dpr << ": " << x << "," << y;
    }
}

TEST(QtImage, WindowIconIsTheIcosImages) {
    const QIcon icon = appIcon();
    const auto sizes = icon.availableSizes();
    for (int size : {16, 32}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        // Converting to RGB32 makes the comparison ignore the icon's stored format.
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_RGB32),
                  toQImage(iconImage(size)))
            << size;
    }
}

} // namespace
} // namespace lemvaro::test
