#include "pictures.h"

#include "capitals.h"
#include "fill.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace lemvaro {

namespace {

// The capitals, read by stb_truetype from the font built into the program, so the letters
// look the same whatever fonts a machine has.
struct Capitals {
    stbtt_fontinfo font{};
    int glyph[26] = {};
    int box[26][4] = {}; // x0, y0, x1, y1 in font units, y growing upwards
    float capHeight = 1; // height of a flat capital, in font units
};

const Capitals &capitals() {
    static const Capitals caps = [] {
        Capitals c;
        const unsigned char *data = capitalsFont().data();
        [[maybe_unused]] const int ok =
            stbtt_InitFont(&c.font, data, stbtt_GetFontOffsetForIndex(data, 0));
        assert(ok);
        for (int v = 0; v < 26; ++v) {
            c.glyph[v] = stbtt_FindGlyphIndex(&c.font, 'A' + v);
            stbtt_GetGlyphBox(&c.font, c.glyph[v], &c.box[v][0], &c.box[v][1], &c.box[v][2],
                              &c.box[v][3]);
        }
        // H is flat at both ends and stands on the baseline: its top is the capitals' height.
        c.capHeight = static_cast<float>(c.box['H' - 'A'][3]);
        return c;
    }();
    return caps;
}

// Maps logical pixel edges to device pixel edges. Rounding each edge, not each width, keeps
// neighbouring strips touching and every line at least one device pixel wide.
class Grid {
  public:
    explicit Grid(double dpr) : m_dpr(dpr) {}
    int at(int logical) const { return static_cast<int>(std::lround(logical * m_dpr)); }

  private:
    double m_dpr;
};

class Canvas {
  public:
    Canvas(Image &image, const Grid &g) : m_image(image), m_g(g) {}
    // Fills the logical rectangle [x0, x1) x [y0, y1).
    void fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
        fillRect(m_image, m_g.at(x0), m_g.at(y0), m_g.at(x1), m_g.at(y1), colour);
    }

  private:
    Image &m_image;
    const Grid &m_g;
};

void drawCapital(Image &image, const Grid &g, int v, double dpr, std::uint32_t ink) {
    // 17 pixels from the top of row 10 to the baseline under row 26, centred on the tile.
    // Round letters overshoot a little; the clip keeps them on their rows, and only J and Q
    // may reach into the rows below the baseline.
    const Capitals &caps = capitals();
    const int *box = caps.box[v];
    const double scale = 17.0 / caps.capHeight * dpr; // device pixels per font unit
    const double originX = (17.5 * dpr) - (box[0] + box[2]) / 2.0 * scale;
    const double originY = 27 * dpr; // the baseline
    const int ox = static_cast<int>(std::floor(originX)),
              oy = static_cast<int>(std::floor(originY));
    const auto s = static_cast<float>(scale);
    const auto shiftX = static_cast<float>(originX - ox), shiftY = static_cast<float>(originY - oy);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&caps.font, caps.glyph[v], s, s, shiftX, shiftY, &x0, &y0, &x1,
                                    &y1);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmapSubpixel(&caps.font, coverage.data(), w, h, w, s, s, shiftX, shiftY,
                                  caps.glyph[v]);

    const bool tail = v == 'J' - 'A' || v == 'Q' - 'A';
    const int clipLeft = g.at(3), clipRight = g.at(32);
    const int clipTop = g.at(10), clipBottom = g.at(tail ? 32 : 27);
    for (int j = 0; j < h; ++j) {
        const int y = oy + y0 + j;
        if (y < clipTop || y >= clipBottom)
            continue;
        for (int i = 0; i < w; ++i) {
            const int x = ox + x0 + i;
            if (x < clipLeft || x >= clipRight)
                continue;
            std::uint32_t &pixel = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            pixel = blend(pixel, ink, coverage[static_cast<std::size_t>(j) * w + i]);
        }
    }
}

void drawLetterTile(Image &image, const Grid &g, int v, double dpr, const TileColours &t) {
    Canvas c(image, g);
    c.fill(0, 0, 36, 36, t.surround);
    c.fill(3, 34, 34, 35, t.shadow);
    // The raised tile: 31 x 31 from (2, 3), outline, bevel, face.
    c.fill(2, 3, 33, 34, t.outline);
    c.fill(3, 4, 32, 33, t.face);
    c.fill(3, 4, 32, 5, t.bevel);
    c.fill(3, 5, 4, 33, t.bevel);
    c.fill(4, 32, 32, 33, t.bevelFaint);
    drawCapital(image, g, v, dpr, t.letter);
}

void drawSlabHalf(Image &image, const Grid &g, bool right, const TileColours &t) {
    const std::uint32_t face = t.slabFace, outline = t.slabOutline, bevel = t.slabBevel,
                        bevelFaint = t.slabBevelFaint;
    Canvas c(image, g);
    // The two halves make one 72 x 36 slab: the outline and bevel run along its top and
    // bottom and its outer ends, never where the halves meet.
    c.fill(0, 0, 36, 36, face);
    c.fill(0, 0, 36, 1, outline);
    c.fill(0, 35, 36, 36, outline);
    if (!right) {
        c.fill(0, 0, 1, 36, outline);
        c.fill(1, 1, 36, 2, bevel);
        c.fill(1, 2, 2, 35, bevel);
        c.fill(2, 34, 36, 35, bevelFaint);
    } else {
        c.fill(35, 0, 36, 36, outline);
        c.fill(0, 1, 35, 2, bevel);
        c.fill(0, 34, 35, 35, bevelFaint);
    }
}

} // namespace

Image tilePicture(int v, double dpr, const TileColours &colours) {
    assert(v >= 0 && v < 28 && dpr > 0);
    const Grid g(dpr);
    const int side = g.at(kPictureSize);
    Image image = blankImage(side, side);
    image.devicePixelRatio = dpr;
    if (v < 26)
        drawLetterTile(image, g, v, dpr, colours);
    else
        drawSlabHalf(image, g, v == 27, colours);
    return image;
}

const std::array<std::uint32_t, 16> &iconPalette() {
    static constexpr std::array<std::uint32_t, 16> palette = {
        rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
        rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
        rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
    };
    return palette;
}

Image iconImage(int size) {
    // Drawn on a 32-unit square. The small sizes take one sample at each pixel's centre, so
    // every pixel is one of the drawing's colours, all of them from the palette.
    const bool small = size <= 32;
    Image image = blankImage(size, size);
    Shapes p(image, size / 32.0, small ? 1 : 4);
    const std::uint32_t sky = rgb(0, 255, 255), sea = rgb(0, 0, 255), deepSea = rgb(0, 0, 128),
                        sun = rgb(255, 255, 0), sand = rgb(128, 128, 0), trunk = rgb(128, 0, 0),
                        leaves = rgb(0, 128, 0), leavesLight = rgb(0, 255, 0);
    // Sky, sun, sea with a darker far band.
    p.rect(0, 0, 32, 20, sky);
    p.ellipse(21, 2, 8, 8, sun);
    p.rect(0, 20, 32, 32, sea);
    p.rect(0, 20, 32, 22, deepSea);
    // The island.
    p.ellipse(4, 20, 20, 8, sand);
    // The palm: a leaning trunk and a crown of leaves.
    p.polygon({{13, 24}, {15.5, 24}, {13.5, 10}, {11.5, 10}}, trunk);
    p.polygon({{12.5, 10}, {4, 12}, {6, 9}, {12.5, 8.5}}, leaves);
    p.polygon({{12.5, 10}, {21, 13}, {19, 9}, {12.5, 8.5}}, leaves);
    p.polygon({{12.5, 9.5}, {8, 4}, {11, 5}, {13.5, 9}}, leavesLight);
    p.polygon({{12.5, 9.5}, {18, 5}, {16, 4.5}, {12, 9}}, leavesLight);
    if (small) {
        for ([[maybe_unused]] std::uint32_t c : image.pixels)
            assert(std::find(iconPalette().begin(), iconPalette().end(), c) != iconPalette().end());
    }
    return image;
}

} // namespace lemvaro
