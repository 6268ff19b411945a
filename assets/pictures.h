#pragma once

// The tile pictures and the icon, drawn into plain pixel buffers: no toolkit, so every front
// end (Qt, Windows, the web) shows the same pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lemvaro {

inline constexpr int kPictureSize = 36; // every tile picture is 36 x 36 logical pixels

// Pixels in memory, top row first, each pixel 0xAARRGGBB in one std::uint32_t (the memory
// layout of Qt's QImage::Format_ARGB32 and of a 32-bit top-down Windows DIB on little-endian).
struct Image {
    int width = 0;
    int height = 0;
    double devicePixelRatio = 1.0;     // device pixels per logical pixel
    std::vector<std::uint32_t> pixels; // width * height
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// 0xFFRRGGBB from its three channels, and the channels of such a pixel.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return 0xff000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}
constexpr int redOf(std::uint32_t c) {
    return static_cast<int>(c >> 16 & 0xff);
}
constexpr int greenOf(std::uint32_t c) {
    return static_cast<int>(c >> 8 & 0xff);
}
constexpr int blueOf(std::uint32_t c) {
    return static_cast<int>(c & 0xff);
}
constexpr int alphaOf(std::uint32_t c) {
    return static_cast<int>(c >> 24);
}

// The colours of a tile, 0xFFRRGGBB.
namespace colours {
inline constexpr std::uint32_t surround = rgb(247, 225, 191);
inline constexpr std::uint32_t outline = rgb(217, 192, 153);
inline constexpr std::uint32_t bevel = rgb(228, 201, 160);      // inside the outline, left and top
inline constexpr std::uint32_t bevelFaint = rgb(234, 208, 168); // along the bottom
inline constexpr std::uint32_t face = rgb(240, 214, 174);
inline constexpr std::uint32_t shadow = rgb(236, 214, 180); // the line under a letter tile
inline constexpr std::uint32_t letter = rgb(155, 29, 29);
} // namespace colours

// The colours a set of tile pictures is drawn in: a letter tile's and the slab's, 0xFFRRGGBB.
// The shapes stay the same whatever the colours.
struct TileColours {
    std::uint32_t surround, outline, bevel, bevelFaint, face, shadow, letter;
    std::uint32_t slabFace, slabOutline, slabBevel, slabBevelFaint;
    bool operator==(const TileColours &) const = default;
};

// The game's own tiles: beige with dark red capitals, the slab in the tiles' colours.
inline constexpr TileColours kStandardTiles = {
    colours::surround, colours::outline, colours::bevel,     colours::bevelFaint,
    colours::face,     colours::shadow,  colours::letter,    colours::face,
    colours::outline,  colours::bevel,   colours::bevelFaint};

// Picture v (0..25: the letters A..Z, 26 and 27: the slab's left and right halves), drawn for
// a screen of the given device pixel ratio: lround(36 * dpr) device pixels square, with that
// ratio set, so that it shows 36 x 36 logical pixels sharp on any screen. Fully opaque.
// `colours` paints it; the shapes are the same in every set of colours.
Image tilePicture(int v, double dpr = 1.0, const TileColours &colours = kStandardTiles);

// The program's icon (an island with a palm tree in a blue sea under a yellow sun and a cyan
// sky), drawn at `size` pixels, opaque. At 16 and 32 it uses the 16 colours of iconPalette()
// and no smoothing, as the .ico does; larger sizes are smoothed.
Image iconImage(int size);

// The 16 colours the small icons are drawn in, 0xFFRRGGBB, in the .ico's palette order.
const std::array<std::uint32_t, 16> &iconPalette();

} // namespace lemvaro
