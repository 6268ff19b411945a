#include "look.h"

#include "layout.h"

#include <algorithm>
#include <cmath>

namespace lemvaro::look {

namespace {

constexpr std::uint32_t opaque(std::uint32_t rgbOnly) {
    return 0xff000000u | rgbOnly;
}

constexpr std::uint32_t kBlack = rgb(0, 0, 0), kWhite = rgb(255, 255, 255),
                        kYellow = rgb(255, 255, 0), kSilver = rgb(192, 192, 192);

// Dark, as the high-contrast themes of the desktops are: light text on black, white capitals
// on black tiles outlined in white, the slab a silver block that no tile resembles.
Colours highContrast() {
    Colours c;
    c.kind = Kind::HighContrast;
    c.window = kBlack;
    c.clock = kYellow;
    c.message = kYellow;
    c.credit = kWhite;
    c.button = kBlack;
    c.buttonText = kWhite;
    c.tiles = {kBlack, kWhite,  kBlack, kBlack,  kBlack, kBlack,
               kWhite, kSilver, kWhite, kSilver, kSilver};
    return c;
}

// The system's own colours: texts on its window colour, tiles as its buttons, the slab in its
// selection colour where that stands out from a button's face, else in the buttons' text
// colour.
Colours systemLook(const SystemColours &s) {
    Colours c;
    c.kind = Kind::System;
    c.window = opaque(s.window);
    c.clock = c.message = c.credit = opaque(s.windowText);
    c.button = opaque(s.buttonFace);
    c.buttonText = opaque(s.buttonText);
    const std::uint32_t face = c.button, ink = c.buttonText;
    const std::uint32_t slab = contrast(opaque(s.highlight), face) >= 3 ? opaque(s.highlight) : ink;
    c.tiles = {c.window, ink, face, face, face, c.window, ink, slab, ink, slab, slab};
    return c;
}

double channel(int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

Colours standard() {
    Colours c;
    c.kind = Kind::Standard;
    c.window = opaque(layout::kBackground);
    c.clock = opaque(layout::kClock.colour);
    c.message = opaque(layout::kMessage.colour);
    c.credit = opaque(layout::kCredit.colour);
    c.tiles = kStandardTiles;
    return c;
}

Colours decide(const Request &request) {
    if (request.imposed)
        return systemLook(*request.imposed);
    return request.moreContrast ? highContrast() : standard();
}

double luminance(std::uint32_t colour) {
    return 0.2126 * channel(redOf(colour)) + 0.7152 * channel(greenOf(colour)) +
           0.0722 * channel(blueOf(colour));
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace lemvaro::look
