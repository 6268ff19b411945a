/*
 * Draws into an Image's pixel vector: fillRect writes whole device pixels, blend mixes a colour in
 * by 0..255 coverage, and Shapes turns shapes in unit coordinates into coverage by counting sample
 * points. rect, ellipse and polygon each give paint only a bounding box and an inside test, and
 * paint blends over the existing pixels, so later shapes lie on earlier ones.
 */
#include "fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lemvaro {

Image blankImage(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    // The cast makes w * h a std::size_t product rather than an int one.
    image.pixels.assign(static_cast<std::size_t>(w) * h, rgb(0, 0, 0));
    return image;
}

void fillRect(Image &image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width), y1 = std::min(y1, image.height);
    for (int y = y0; y < y1; ++y) {
        auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        std::fill(row + x0, row + x1, colour);
    }
}

std::uint32_t blend(std::uint32_t under, std::uint32_t over, int coverage) {
    if (coverage <= 0)
        return under;
    if (coverage >= 255)
        return over;
    auto mix = [coverage](int a, int b) {
        // The +127 rounds to nearest: with a = 0, b = 255 and coverage 128, (32640 + 127) / 255
        // gives 128.
        return (a * (255 - coverage) + b * coverage + 127) / 255;
    };
    return rgb(mix(redOf(under), redOf(over)), mix(greenOf(under), greenOf(over)),
               mix(blueOf(under), blueOf(over)));
}

template <typename Inside>
void Shapes::paint(double x0, double y0, double x1, double y1, std::uint32_t colour,
                   Inside inside) {
    // Only the pixels under the shape's bounding box can be touched.
    const int px0 = std::max(0, static_cast<int>(std::floor(x0 * m_scale)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0 * m_scale)));
    const int px1 = std::min(m_image.width, static_cast<int>(std::ceil(x1 * m_scale)));
    const int py1 = std::min(m_image.height, static_cast<int>(std::ceil(y1 * m_scale)));
    const int all = m_samples * m_samples;
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            int hits = 0;
            for (int sy = 0; sy < m_samples; ++sy) {
                for (int sx = 0; sx < m_samples; ++sx) {
                    // Samples sit at the centres of an m_samples x m_samples grid inside the pixel
                    // (0.125, 0.375, 0.625, 0.875 for 4), then are divided by m_scale back to
                    // shape units.
                    const double x = (px + (sx + 0.5) / m_samples) / m_scale;
                    const double y = (py + (sy + 0.5) / m_samples) / m_scale;
                    hits += inside(x, y) ? 1 : 0;
                }
            }
            std::uint32_t &pixel =
                m_image.pixels[static_cast<std::size_t>(py) * m_image.width + px];
            // Hits become coverage rounded to nearest: 7 of 16 gives (1785 + 8) / 16 = 112.
            pixel = blend(pixel, colour, (hits * 255 + all / 2) / all);
        }
    }
}

void Shapes::rect(double x0, double y0, double x1, double y1, std::uint32_t colour) {
    paint(x0, y0, x1, y1, colour,
          [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Shapes::ellipse(double x, double y, double w, double h, std::uint32_t colour) {
    const double cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    paint(x, y, x + w, y + h, colour, [=](double px, double py) {
        // The point is scaled so the ellipse becomes the unit circle.
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

void Shapes::polygon(std::initializer_list<Point> corners, std::uint32_t colour) {
    const std::vector<Point> p(corners);
    // The box starts from the first corner, so corners must not be empty.
    double x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (const Point &c : p) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    paint(x0, y0, x1, y1, colour, [&p](double x, double y) {
        // Even-odd: count the edges a ray to the right of the point crosses.
        bool in = false;
        // j trails i, so the first pair is (last, first) and closes the polygon. The
        // differing-sides test skips horizontal edges, so the division never has a zero
        // denominator.
        for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            if ((p[i].y > y) != (p[j].y > y) &&
                x < p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
                in = !in;
        }
        return in;
    });
}

} // namespace lemvaro
