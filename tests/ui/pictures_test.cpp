#include "outlines.h"
#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace lemvaro::test {
namespace {

using namespace colours;

QColor at(const QImage &image, int x, int y) {
    return image.pixelColor(x, y);
}

// A letter pixel: clearly pulled from the face towards the dark red of the ink (a quarter of
// the way or more). The face's own red-green gap is 26, the ink's 126.
bool inked(const QColor &c) {
    return c.red() - c.green() > 51;
}

// Device pixels that make up logical pixel row or column n at a ratio.
int dev(int n, qreal dpr) {
    return static_cast<int>(std::lround(n * dpr));
}

struct Ratio {
    qreal dpr;
};

class LetterPicture : public testing::TestWithParam<std::tuple<int, qreal>> {};

TEST_P(LetterPicture, IsARaisedTileWithItsCapital) {
    const auto [v, dpr] = GetParam();
    const QImage image = tilePicture(v, dpr);
    const int side = dev(36, dpr);
    ASSERT_EQ(image.width(), side);
    ASSERT_EQ(image.height(), side);
    ASSERT_DOUBLE_EQ(image.devicePixelRatio(), dpr);

    // The pale surround: 2 columns left, 3 rows top, 3 columns right, 2 rows bottom.
    for (int d = 0; d < side; ++d) {
        for (int x = 0; x < dev(2, dpr); ++x)
            ASSERT_EQ(at(image, x, d), surround) << "left " << x << "," << d;
        for (int y = 0; y < dev(3, dpr); ++y)
            ASSERT_EQ(at(image, d, y), surround) << "top " << d << "," << y;
        for (int x = dev(33, dpr); x < side; ++x)
            ASSERT_TRUE(at(image, x, d) == surround || at(image, x, d) == shadow) << x << "," << d;
        ASSERT_EQ(at(image, d, side - 1), surround) << "bottom " << d;
    }
    // The outline frames the tile; the face colour fills its middle.
    const int mid = dev(18, dpr);
    EXPECT_EQ(at(image, dev(2, dpr), mid), outline);
    EXPECT_EQ(at(image, dev(32, dpr), mid), outline);
    EXPECT_EQ(at(image, mid, dev(3, dpr)), outline);
    EXPECT_EQ(at(image, mid, dev(33, dpr)), outline);
    EXPECT_EQ(at(image, dev(5, dpr), dev(6, dpr)), face);
    // The bevel is darker than the face on the left and top, faintly at the bottom.
    EXPECT_LT(at(image, dev(3, dpr), mid).lightness(), face.lightness());
    EXPECT_LT(at(image, dev(6, dpr), dev(4, dpr)).lightness(), face.lightness());
    EXPECT_LT(at(image, dev(6, dpr), dev(32, dpr)).lightness(), face.lightness());
    EXPECT_GT(at(image, dev(6, dpr), dev(32, dpr)).lightness(),
              at(image, dev(3, dpr), mid).lightness());
    // A faint shadow line under the tile, in the surround.
    EXPECT_EQ(at(image, mid, dev(34, dpr)), shadow);

    // Ink only on the face, only on rows 10..26 (J and Q: to 31), centred left to right.
    const bool tail = v == 'J' - 'A' || v == 'Q' - 'A';
    int minX = side, maxX = -1, minY = side, maxY = -1, darkest = 255;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QColor c = at(image, x, y);
            if (!inked(c))
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            darkest = std::min(darkest, c.green());
        }
    }
    ASSERT_GE(maxX, 0) << "no letter";
    EXPECT_EQ(minY, dev(10, dpr)) << "the capital starts on row 10";
    if (tail) {
        EXPECT_LT(maxY, dev(32, dpr)) << "the tail ends on row 31 at the latest";
        if (v == 'Q' - 'A') {
            EXPECT_GT(maxY, dev(27, dpr)) << "Q's tail goes below the baseline";
        }
    } else {
        EXPECT_EQ(maxY, dev(27, dpr) - 1) << "the capital ends on row 26";
    }
    EXPECT_GE(minX, dev(4, dpr));
    EXPECT_LT(maxX, dev(32, dpr));
    // Centred on the tile's middle, x = 17.5 logical, within a pixel.
    const qreal centre = (minX + maxX + 1) / 2.0 / dpr;
    EXPECT_NEAR(centre, 17.5, 1.0);
    // The ink is the dark red itself in the strokes, smoothed at the edges.
    EXPECT_LE(darkest, letter.green() + 3);
}

INSTANTIATE_TEST_SUITE_P(Pictures, LetterPicture,
                         testing::Combine(testing::Range(0, 26), testing::Values(1.0, 2.0)),
                         [](const auto &info) {
                             return std::string(1, char('A' + std::get<0>(info.param))) + "_x" +
                                    std::to_string(int(std::get<1>(info.param)));
                         });

class SlabPicture : public testing::TestWithParam<qreal> {};

TEST_P(SlabPicture, TwoHalvesMakeOneSeamlessSlab) {
    const qreal dpr = GetParam();
    const QImage left = tilePicture(26, dpr), right = tilePicture(27, dpr);
    const int side = dev(36, dpr), last = side - 1;
    const int mid = side / 2;
    // No surround: outline on the top and bottom rows of both halves.
    for (int x = 0; x < side; ++x) {
        EXPECT_EQ(at(left, x, 0), outline);
        EXPECT_EQ(at(right, x, 0), outline);
        EXPECT_EQ(at(left, x, last), outline);
        EXPECT_EQ(at(right, x, last), outline);
    }
    // The outer ends: outline and bevel on the left, outline only on the right.
    EXPECT_EQ(at(left, 0, mid), outline);
    EXPECT_LT(at(left, dev(1, dpr), mid).lightness(), face.lightness());
    EXPECT_EQ(at(right, last, mid), outline);
    EXPECT_EQ(at(right, last - dev(1, dpr), mid), face);
    // Where the halves meet there is only face, from the bevel under the top to the one
    // above the bottom.
    for (int y = dev(2, dpr); y < dev(34, dpr); ++y) {
        EXPECT_EQ(at(left, last, y), face) << y;
        EXPECT_EQ(at(right, 0, y), face) << y;
        EXPECT_EQ(at(left, mid, y), face) << y;
    }
    // Same rows on both sides of the seam: the bevels line up.
    for (int y = 0; y < side; ++y)
        EXPECT_EQ(at(left, last, y), at(right, 0, y)) << y;
}

INSTANTIATE_TEST_SUITE_P(Pictures, SlabPicture, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

TEST(Pictures, AreAllDifferent) {
    QSet<QByteArray> seen;
    for (int v = 0; v < 28; ++v) {
        const QImage image = tilePicture(v, 1.0);
        seen.insert(
            QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 28);
}

TEST(Pictures, HighDensityPicturesAreDrawnNotScaled) {
    // At ratio r a picture has round(36 r) device pixels; its edges fall on whole device
    // pixels in pure colours (a scaled 1x bitmap would blur them), and its letter differs from
    // the 1x letter scaled up.
    for (qreal dpr : {1.25, 1.5, 2.0, 3.0}) {
        const QImage image = tilePicture('H' - 'A', dpr);
        ASSERT_EQ(image.width(), dev(36, dpr));
        const int mid = dev(18, dpr);
        EXPECT_EQ(at(image, dev(2, dpr) - 1, mid), surround) << dpr;
        for (int x = dev(2, dpr); x < dev(3, dpr); ++x)
            EXPECT_EQ(at(image, x, mid), outline) << dpr;
        EXPECT_NE(at(image, dev(3, dpr), mid), outline) << dpr;
        for (auto mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
            QImage scaled =
                tilePicture('H' - 'A', 1.0).scaled(image.size(), Qt::IgnoreAspectRatio, mode);
            scaled.setDevicePixelRatio(dpr);
            EXPECT_NE(scaled.convertToFormat(image.format()), image) << dpr;
        }
    }
}

// The tile font as it stands in the sources.
QByteArray tileFont() {
    QFile file(QStringLiteral(LEMVARO_SOURCE_DIR "/assets/fonts/LemvaroCapitals-Regular.ttf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(Pictures, BuiltInOutlinesAreTheFontsOwn) {
    // The numbers kept in the program are the font's outlines: regenerate them with the
    // "assets" target after changing the font.
    const QByteArray font = tileFont();
    for (int v = 0; v < 26; ++v) {
        const QPainterPath kept = capitalOutline(v), read = capitalOutlineFromFont(font, v);
        ASSERT_EQ(kept.elementCount(), read.elementCount()) << char('A' + v);
        ASSERT_GT(kept.elementCount(), 4) << char('A' + v);
        for (int i = 0; i < kept.elementCount(); ++i) {
            EXPECT_EQ(kept.elementAt(i).type, read.elementAt(i).type) << char('A' + v) << i;
            EXPECT_NEAR(kept.elementAt(i).x, read.elementAt(i).x, 1e-3) << char('A' + v) << i;
            EXPECT_NEAR(kept.elementAt(i).y, read.elementAt(i).y, 1e-3) << char('A' + v) << i;
        }
    }
}

// The ink of an image reduced to a coarse grid over its own bounding box, so that letters
// drawn at different sizes and places can be compared by shape alone.
QVector<double> shape(const QImage &image) {
    constexpr int kW = 14, kH = 20;
    int x0 = image.width(), x1 = -1, y0 = image.height(), y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (inked(image.pixelColor(x, y))) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
        }
    }
    QVector<double> grid;
    if (x1 < 0)
        return grid;
    // Capitals share one height, so the grid spans the ink's height and the same width scale.
    const double cell = (y1 - y0 + 1) / double(kH);
    for (int gy = 0; gy < kH; ++gy) {
        for (int gx = 0; gx < kW; ++gx) {
            int ink = 0, all = 0;
            for (int y = y0 + int(gy * cell); y < std::min(y1 + 1, y0 + int((gy + 1) * cell));
                 ++y) {
                for (int x = x0 + int(gx * cell); x < std::min(x1 + 1, x0 + int((gx + 1) * cell));
                     ++x) {
                    ++all;
                    ink += inked(image.pixelColor(x, y));
                }
            }
            grid.append(all > 0 ? double(ink) / all : 0.0);
        }
    }
    return grid;
}

TEST(Pictures, EachBearsItsOwnLetter) {
    // Each capital drawn alone, large, as text through the font database rather than from
    // glyph outlines; picture v must have the shape of letter v best of all 26.
    const int id = QFontDatabase::addApplicationFontFromData(tileFont());
    ASSERT_GE(id, 0);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(150);
    QVector<QVector<double>> reference;
    for (int w = 0; w < 26; ++w) {
        QImage image(220, 220, QImage::Format_RGB32);
        image.fill(face);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(letter);
        p.drawText(QPointF(20, 160), QString(QChar('A' + w)));
        p.end();
        reference.append(shape(image));
    }
    for (int v = 0; v < 26; ++v) {
        const QVector<double> ink = shape(tilePicture(v, 6.0)); // letters as tall as the reference
        int best = -1;
        double bestDistance = 1e9;
        for (int w = 0; w < 26; ++w) {
            double distance = 0;
            for (int i = 0; i < ink.size() && i < reference[w].size(); ++i)
                distance += std::abs(ink[i] - reference[w][i]);
            if (distance < bestDistance)
                bestDistance = distance, best = w;
        }
        EXPECT_EQ(best, v) << "picture " << v << " looks most like " << char('A' + best) << " "
                           << bestDistance;
    }
    QFontDatabase::removeApplicationFont(id);
}

TEST(Icon, SmallSizesUseSixteenOpaqueColours) {
    for (int size : {16, 32}) {
        const QImage image = iconImage(size);
        ASSERT_EQ(image.size(), QSize(size, size));
        QSet<QRgb> colours;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_LE(colours.size(), 16) << size;
        for (QRgb c : colours)
            EXPECT_TRUE(iconPalette().contains(c | 0xff000000u)) << size;
        // Sky at the top, sea at the bottom, sun in the top right.
        EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 255, 255)) << size;
        EXPECT_EQ(image.pixelColor(1, size - 2), QColor(0, 0, 255)) << size;
        EXPECT_EQ(image.pixelColor(size * 25 / 32, size * 6 / 32), QColor(255, 255, 0)) << size;
    }
}

TEST(Icon, BuiltInIcoHasBothSizesAsDrawn) {
    QFile file(QStringLiteral(":/lemvaro/icon/lemvaro.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Header: an icon with two 16-colour images, 32 and 16 pixels.
    ASSERT_GE(data.size(), 6 + 2 * 16);
    EXPECT_EQ(data[2], 1);
    EXPECT_EQ(data[4], 2);
    for (int i = 0; i < 2; ++i) {
        const char *entry = data.constData() + 6 + 16 * i;
        EXPECT_EQ(entry[2], 16) << "colour count";
        EXPECT_EQ(entry[6], 4) << "bits per pixel";
    }
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "ico");
    QSet<int> sizes;
    do {
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        sizes.insert(image.width());
        // The file holds exactly what the code draws: regenerate with the "assets" target.
        const QImage drawn = iconImage(image.width());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y) | 0xff000000u, drawn.pixel(x, y)) << x << "," << y;
        EXPECT_FALSE(image.hasAlphaChannel() && !image.allGray() &&
                     image.pixelColor(0, 0).alpha() != 255);
    } while (reader.jumpToNextImage());
    EXPECT_EQ(sizes, (QSet<int>{16, 32}));
}

TEST(Icon, WindowIconIsTheIcosImages) {
    const QIcon icon = appIcon();
    const auto sizes = icon.availableSizes();
    for (int size : {16, 32})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    for (int size : {16, 32})
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_RGB32),
                  iconImage(size))
            << size;
}

} // namespace
} // namespace lemvaro::test
