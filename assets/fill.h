#pragma once

// Small drawing helpers for the pictures: solid rectangles on device pixels, and shapes
// filled by sampling each pixel (one sample for crisp edges, n x n for smoothed ones).

#include "pictures.h"

#include <initializer_list>

namespace lemvaro {

// An opaque black image of w x h pixels.
Image blankImage(int w, int h);

// Fills device pixels [x0, x1) x [y0, y1), clipped to the image.
void fillRect(Image &image, int x0, int y0, int x1, int y1, std::uint32_t colour);

// `over` laid on `under` with coverage 0..255, channel by channel, rounded.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, int coverage);

struct Point {
    double x;
    double y;
};

// Shapes in a unit square scaled by `scale` to device pixels.
class Shapes {
  public:
    // `samples` per pixel side: 1 samples the pixel's centre only.
    Shapes(Image &image, double scale, int samples)
        : m_image(image), m_scale(scale), m_samples(samples) {}
    void rect(double x0, double y0, double x1, double y1, std::uint32_t colour);
    // The ellipse inside the rectangle at (x, y) of size w x h.
    void ellipse(double x, double y, double w, double h, std::uint32_t colour);
    // A polygon filled by the even-odd rule.
    void polygon(std::initializer_list<Point> corners, std::uint32_t colour);

  private:
    template <typename Inside>
    void paint(double x0, double y0, double x1, double y1, std::uint32_t colour, Inside inside);
    Image &m_image;
    double m_scale;
    int m_samples;
};

} // namespace lemvaro
