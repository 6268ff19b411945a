#include "capitals.h"
#include "fill.h"
#include "pictures.h"

#include <stb_truetype.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace lemvaro::test {
namespace {

#include "icon_file.inc"

using namespace colours;

// HSL lightness, 0..255.
int lightness(std::uint32_t c) {
    const int hi = std::max({redOf(c), greenOf(c), blueOf(c)});
    const int lo = std::min({redOf(c), greenOf(c), blueOf(c)});
    return (hi + lo) / 2;
}

// A letter pixel: clearly pulled from the face towards the dark red of the ink (a quarter of
// the way or more). The face's own red-green gap is 26, the ink's 126.
bool inked(std::uint32_t c) {
    return redOf(c) - greenOf(c) > 51;
}

// Device pixels that make up logical pixel row or column n at a ratio.
int dev(int n, double dpr) {
    return static_cast<int>(std::lround(n * dpr));
}

std::string hex(std::uint32_t c) {
    char text[12];
    std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(c));
    return text;
}

struct Ink {
    int minX, maxX, minY, maxY; // maxX < 0: no ink
    int darkest;                // the least green of an inked pixel
};

Ink inkOf(const Image &image) {
    Ink ink{image.width, -1, image.height, -1, 255};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.at(x, y);
            if (!inked(c))
                continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            ink.darkest = std::min(ink.darkest, greenOf(c));
        }
    }
    return ink;
}

class LetterPicture : public testing::TestWithParam<std::tuple<int, double>> {};

TEST_P(LetterPicture, IsARaisedTileWithItsCapital) {
    const auto [v, dpr] = GetParam();
    const Image image = tilePicture(v, dpr);
    const int side = dev(36, dpr);
    ASSERT_EQ(image.width, side);
    ASSERT_EQ(image.height, side);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(side * side));
    ASSERT_DOUBLE_EQ(image.devicePixelRatio, dpr);
    for (std::uint32_t c : image.pixels)
        ASSERT_EQ(alphaOf(c), 0xff) << hex(c);

    // The pale surround: 2 columns left, 3 rows top, 3 columns right, 2 rows bottom.
    for (int d = 0; d < side; ++d) {
        for (int x = 0; x < dev(2, dpr); ++x)
            ASSERT_EQ(image.at(x, d), surround) << "left " << x << "," << d;
        for (int y = 0; y < dev(3, dpr); ++y)
            ASSERT_EQ(image.at(d, y), surround) << "top " << d << "," << y;
        for (int x = dev(33, dpr); x < side; ++x)
            ASSERT_TRUE(image.at(x, d) == surround || image.at(x, d) == shadow) << x << "," << d;
        ASSERT_EQ(image.at(d, side - 1), surround) << "bottom " << d;
    }
    // The outline frames the tile; the face colour fills its middle.
    const int mid = dev(18, dpr);
    EXPECT_EQ(image.at(dev(2, dpr), mid), outline);
    EXPECT_EQ(image.at(dev(32, dpr), mid), outline);
    EXPECT_EQ(image.at(mid, dev(3, dpr)), outline);
    EXPECT_EQ(image.at(mid, dev(33, dpr)), outline);
    EXPECT_EQ(image.at(dev(5, dpr), dev(6, dpr)), face);
    // The bevel is darker than the face on the left and top, faintly at the bottom.
    EXPECT_LT(lightness(image.at(dev(3, dpr), mid)), lightness(face));
    EXPECT_LT(lightness(image.at(dev(6, dpr), dev(4, dpr))), lightness(face));
    EXPECT_LT(lightness(image.at(dev(6, dpr), dev(32, dpr))), lightness(face));
    EXPECT_GT(lightness(image.at(dev(6, dpr), dev(32, dpr))),
              lightness(image.at(dev(3, dpr), mid)));
    // A faint shadow line under the tile, in the surround.
    EXPECT_EQ(image.at(mid, dev(34, dpr)), shadow);

    // Ink only on the face, only on rows 10..26 (J and Q: to 31), centred left to right.
    const Ink ink = inkOf(image);
    ASSERT_GE(ink.maxX, 0) << "no letter";
    EXPECT_EQ(ink.minY, dev(10, dpr)) << "the capital starts on row 10";
    if (v == 'J' - 'A' || v == 'Q' - 'A') {
        // The tail reaches down to rows 29..31 (58..63 at 2x), below the baseline.
        EXPECT_GE(ink.maxY, dev(29, dpr)) << "the tail reaches row 29";
        EXPECT_LT(ink.maxY, dev(32, dpr)) << "the tail ends on row 31 at the latest";
    } else {
        EXPECT_EQ(ink.maxY, dev(27, dpr) - 1) << "the capital ends on row 26";
    }
    EXPECT_GE(ink.minX, dev(4, dpr));
    EXPECT_LT(ink.maxX, dev(32, dpr));
    // Centred on the tile's middle, x = 17.5 logical, within a pixel.
    const double centre = (ink.minX + ink.maxX + 1) / 2.0 / dpr;
    EXPECT_NEAR(centre, 17.5, 1.0);
    // The ink is the dark red itself in the strokes, smoothed at the edges.
    EXPECT_LE(ink.darkest, greenOf(letter) + 3);
    std::set<std::uint32_t> shades;
    for (int y = ink.minY; y <= ink.maxY; ++y)
        for (int x = ink.minX; x <= ink.maxX; ++x)
            shades.insert(image.at(x, y));
    EXPECT_GT(shades.size(), 4u) << "smoothed edges have shades between face and ink";
}

INSTANTIATE_TEST_SUITE_P(Pictures, LetterPicture,
                         testing::Combine(testing::Range(0, 26), testing::Values(1.0, 2.0)),
                         [](const auto &info) {
                             return std::string(1, char('A' + std::get<0>(info.param))) + "_x" +
                                    std::to_string(int(std::get<1>(info.param)));
                         });

class SlabPicture : public testing::TestWithParam<double> {};

TEST_P(SlabPicture, TwoHalvesMakeOneSeamlessSlab) {
    const double dpr = GetParam();
    const Image left = tilePicture(26, dpr), right = tilePicture(27, dpr);
    const int side = dev(36, dpr), last = side - 1;
    ASSERT_EQ(left.width, side);
    ASSERT_EQ(right.height, side);
    ASSERT_DOUBLE_EQ(right.devicePixelRatio, dpr);
    const int mid = side / 2;
    // No surround: outline on the top and bottom rows of both halves.
    for (int x = 0; x < side; ++x) {
        EXPECT_EQ(left.at(x, 0), outline);
        EXPECT_EQ(right.at(x, 0), outline);
        EXPECT_EQ(left.at(x, last), outline);
        EXPECT_EQ(right.at(x, last), outline);
    }
    // The outer ends: outline and bevel on the left, outline only on the right.
    EXPECT_EQ(left.at(0, mid), outline);
    EXPECT_LT(lightness(left.at(dev(1, dpr), mid)), lightness(face));
    EXPECT_EQ(right.at(last, mid), outline);
    EXPECT_EQ(right.at(last - dev(1, dpr), mid), face);
    // Where the halves meet there is only face, from the bevel under the top to the one
    // above the bottom.
    for (int y = dev(2, dpr); y < dev(34, dpr); ++y) {
        EXPECT_EQ(left.at(last, y), face) << y;
        EXPECT_EQ(right.at(0, y), face) << y;
        EXPECT_EQ(left.at(mid, y), face) << y;
    }
    // Same rows on both sides of the seam: the bevels line up.
    for (int y = 0; y < side; ++y)
        EXPECT_EQ(left.at(last, y), right.at(0, y)) << y;
    for (const Image *half : {&left, &right})
        for (std::uint32_t c : half->pixels)
            ASSERT_EQ(alphaOf(c), 0xff) << hex(c);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SlabPicture, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0));

TEST(Pictures, AreAllDifferent) {
    std::set<std::vector<std::uint32_t>> seen;
    for (int v = 0; v < 28; ++v)
        seen.insert(tilePicture(v, 1.0).pixels);
    EXPECT_EQ(seen.size(), 28u);
}

// The 1x picture blown up to w x w by repeating pixels.
Image scaledUp(const Image &image, int w) {
    Image out{w, w, 1.0, {}};
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels.push_back(image.at(x * image.width / w, y * image.height / w));
    return out;
}

TEST(Pictures, HighDensityPicturesAreDrawnNotScaled) {
    // At ratio r a picture has round(36 r) device pixels; its edges fall on whole device
    // pixels in pure colours (a smoothly scaled 1x bitmap would blur them), and its letter
    // differs from the 1x letter blown up.
    for (double dpr : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        const Image image = tilePicture('H' - 'A', dpr);
        ASSERT_EQ(image.width, dev(36, dpr)) << dpr;
        ASSERT_EQ(image.height, dev(36, dpr)) << dpr;
        EXPECT_DOUBLE_EQ(image.devicePixelRatio, dpr);
        const int mid = dev(18, dpr);
        EXPECT_EQ(image.at(dev(2, dpr) - 1, mid), surround) << dpr;
        for (int x = dev(2, dpr); x < dev(3, dpr); ++x)
            EXPECT_EQ(image.at(x, mid), outline) << dpr;
        EXPECT_NE(image.at(dev(3, dpr), mid), outline) << dpr;
        EXPECT_NE(scaledUp(tilePicture('H' - 'A', 1.0), image.width).pixels, image.pixels) << dpr;
    }
}

// Ink on a grid of w x h pixels.
struct Mask {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * w + x]; }
};

// The ink reduced to a coarse grid over its own bounding box, so that letters drawn at
// different sizes and places can be compared by shape alone.
std::vector<double> shape(const Mask &m) {
    constexpr int kW = 30, kH = 20; // wide enough for W, one and a half times its height
    int x0 = m.w, x1 = -1, y0 = m.h, y1 = -1;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.at(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
        }
    }
    std::vector<double> grid;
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
                    ink += m.at(x, y);
                }
            }
            grid.push_back(all > 0 ? double(ink) / all : 0.0);
        }
    }
    return grid;
}

TEST(Pictures, EachBearsItsOwnLetter) {
    // Each capital drawn alone, large, straight from the font by its character code (not by
    // the pictures' glyph table); picture v must have the shape of letter v best of all 26.
    stbtt_fontinfo font;
    const unsigned char *data = capitalsFont().data();
    ASSERT_TRUE(stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0)));
    const float scale = stbtt_ScaleForPixelHeight(&font, 150);
    std::vector<std::vector<double>> reference;
    for (int w = 0; w < 26; ++w) {
        Mask m;
        int xoff = 0, yoff = 0;
        unsigned char *bitmap =
            stbtt_GetCodepointBitmap(&font, scale, scale, 'A' + w, &m.w, &m.h, &xoff, &yoff);
        ASSERT_NE(bitmap, nullptr) << char('A' + w);
        for (int i = 0; i < m.w * m.h; ++i)
            m.ink.push_back(bitmap[i] > 64);
        stbtt_FreeBitmap(bitmap, nullptr);
        reference.push_back(shape(m));
    }
    for (int v = 0; v < 26; ++v) {
        const Image image = tilePicture(v, 6.0); // letters about as tall as the reference
        Mask m{image.width, image.height, {}};
        for (std::uint32_t c : image.pixels)
            m.ink.push_back(inked(c));
        const std::vector<double> ink = shape(m);
        int best = -1;
        double bestDistance = 1e9;
        for (int w = 0; w < 26; ++w) {
            double distance = 0;
            for (std::size_t i = 0; i < ink.size() && i < reference[w].size(); ++i)
                distance += std::abs(ink[i] - reference[w][i]);
            if (distance < bestDistance)
                bestDistance = distance, best = w;
        }
        EXPECT_EQ(best, v) << "picture " << v << " looks most like " << char('A' + best) << " "
                           << bestDistance;
    }
}

TEST(Icon, EveryPixelIsOpaque) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const Image image = iconImage(size);
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.height, size);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(alphaOf(image.at(x, y)), 0xff) << size << ": " << x << "," << y;
    }
}

TEST(Icon, SmallSizesUseTheSixteenColours) {
    const auto &palette = iconPalette();
    EXPECT_EQ(std::set<std::uint32_t>(palette.begin(), palette.end()).size(), 16u);
    for (int size : {16, 32}) {
        const Image image = iconImage(size);
        for (std::uint32_t c : image.pixels)
            ASSERT_NE(std::find(palette.begin(), palette.end(), c), palette.end())
                << size << ": " << hex(c);
        // Sky at the top, sea at the bottom, sun in the top right.
        EXPECT_EQ(image.at(1, 1), rgb(0, 255, 255)) << size;
        EXPECT_EQ(image.at(1, size - 2), rgb(0, 0, 255)) << size;
        EXPECT_EQ(image.at(size * 25 / 32, size * 6 / 32), rgb(255, 255, 0)) << size;
    }
}

TEST(Icon, LargeSizesAreSmoothed) {
    // The sun's rim blends into the sky: colours outside the palette appear.
    const Image image = iconImage(64);
    const auto &palette = iconPalette();
    const auto odd = std::count_if(image.pixels.begin(), image.pixels.end(), [&](std::uint32_t c) {
        return std::find(palette.begin(), palette.end(), c) == palette.end();
    });
    EXPECT_GT(odd, 20);
}

// Little-endian reads from the icon file.
unsigned u16(const unsigned char *p) {
    return p[0] | p[1] << 8;
}
unsigned u32(const unsigned char *p) {
    return u16(p) | u16(p + 2) << 16;
}

TEST(Icon, IcoFileHasBothSizesAsDrawn) {
    // The .ico kept in the sources (the Windows program's icon) holds exactly what the code
    // draws: regenerate it with the "assets" target after changing the drawing.
    const unsigned char *file = kIconFile;
    const std::size_t fileSize = sizeof kIconFile;
    ASSERT_GE(fileSize, 6u + 2 * 16);
    EXPECT_EQ(u16(file + 2), 1u) << "an icon";
    ASSERT_EQ(u16(file + 4), 2u) << "two images";
    std::set<int> sizes;
    for (int i = 0; i < 2; ++i) {
        const unsigned char *entry = file + 6 + 16 * i;
        const int size = entry[0];
        sizes.insert(size);
        EXPECT_EQ(entry[1], size);
        EXPECT_EQ(entry[2], 16) << "colour count";
        EXPECT_EQ(u16(entry + 6), 4u) << "bits per pixel";
        const unsigned length = u32(entry + 8), offset = u32(entry + 12);
        ASSERT_LE(offset + length, fileSize);
        const unsigned char *bmp = file + offset;
        ASSERT_EQ(u32(bmp), 40u) << "a BITMAPINFOHEADER";
        EXPECT_EQ(u32(bmp + 4), static_cast<unsigned>(size));
        EXPECT_EQ(u32(bmp + 8), static_cast<unsigned>(size * 2)) << "colour and mask rows";
        EXPECT_EQ(u16(bmp + 14), 4u);
        const unsigned char *colours = bmp + 40;
        for (int c = 0; c < 16; ++c) {
            EXPECT_EQ(rgb(colours[4 * c + 2], colours[4 * c + 1], colours[4 * c]), iconPalette()[c])
                << c;
        }
        const int colourStride = ((size * 4 + 31) / 32) * 4, maskStride = ((size + 31) / 32) * 4;
        ASSERT_EQ(length, 40u + 64 + static_cast<unsigned>((colourStride + maskStride) * size));
        const unsigned char *rows = colours + 64;
        const Image drawn = iconImage(size);
        for (int y = 0; y < size; ++y) {
            const unsigned char *row = rows + (size - 1 - y) * colourStride; // bottom-up
            for (int x = 0; x < size; ++x) {
                const int index = x % 2 ? row[x / 2] & 0xf : row[x / 2] >> 4;
                ASSERT_EQ(iconPalette()[index], drawn.at(x, y)) << size << ": " << x << "," << y;
            }
        }
        // The transparency mask is all clear: every pixel of the icon is opaque.
        const unsigned char *mask = rows + colourStride * size;
        EXPECT_TRUE(std::all_of(mask, mask + maskStride * size, [](unsigned char b) {
            return b == 0;
        })) << size;
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

} // namespace
} // namespace lemvaro::test

namespace lemvaro::test {
namespace {

// Another set of colours paints the same shapes: each pixel of a picture takes the new colour
// of the part it belongs to, and a smoothed edge of a capital the same share of the new ink.
// The new face is black and the new ink white, so a smoothed pixel's grey is its coverage.
TEST(Pictures, OtherColoursPaintTheSameShapes) {
    const TileColours other = {rgb(1, 2, 3),       rgb(10, 20, 30),    rgb(40, 50, 60),
                               rgb(70, 80, 90),    rgb(0, 0, 0),       rgb(100, 110, 120),
                               rgb(255, 255, 255), rgb(130, 140, 150), rgb(160, 170, 180),
                               rgb(190, 200, 210), rgb(220, 230, 240)};
    const TileColours &s = kStandardTiles;
    for (double dpr : {1.0, 1.5, 2.0}) {
        for (int v = 0; v < 28; ++v) {
            const Image standard = tilePicture(v, dpr), painted = tilePicture(v, dpr, other);
            ASSERT_EQ(painted.width, standard.width);
            ASSERT_EQ(painted.pixels.size(), standard.pixels.size());
            const bool slab = v >= 26;
            const std::pair<std::uint32_t, std::uint32_t> parts[] = {
                {s.surround, other.surround},
                {s.outline, slab ? other.slabOutline : other.outline},
                {s.bevel, slab ? other.slabBevel : other.bevel},
                {s.bevelFaint, slab ? other.slabBevelFaint : other.bevelFaint},
                {s.face, slab ? other.slabFace : other.face},
                {s.shadow, other.shadow},
                {s.letter, other.letter},
            };
            int smoothed = 0;
            for (std::size_t i = 0; i < standard.pixels.size(); ++i) {
                const std::uint32_t was = standard.pixels[i], is = painted.pixels[i];
                const auto part = std::find_if(std::begin(parts), std::end(parts),
                                               [&](const auto &p) { return p.first == was; });
                if (part != std::end(parts)) {
                    ASSERT_EQ(is, part->second) << v << " at " << i << ": " << hex(was);
                    continue;
                }
                ASSERT_LT(v, 26) << "a slab has no smoothed pixels";
                ++smoothed;
                ASSERT_EQ(is, rgb(redOf(is), redOf(is), redOf(is))) << hex(is);
                ASSERT_EQ(blend(s.face, s.letter, redOf(is)), was) << v << " at " << i;
            }
            if (v < 26) {
                EXPECT_GT(smoothed, 0) << v;
            }
        }
    }
}

} // namespace
} // namespace lemvaro::test
