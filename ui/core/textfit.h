#pragma once

// How big a control's text is drawn: the layout's size, unless a stand-in face (the Japanese
// Gothic is missing, or the system thickens a bold itself) runs wider than the control, and
// then a pixel smaller at a time until the widest text it shows fits. The same rule for every
// front end; each measures with its own fonts. Plain C++, no toolkit.

#include "layout.h"

#include <cmath>

namespace lemvaro {

// The font's pixel size for `control`, at `scale` device pixels per layout pixel.
// `widthAt(pixels)` is the width of control.fitText in a font of that pixel size, in the same
// device pixels.
template <typename WidthAt>
int fittedFontPixels(const layout::Control &control, double scale, WidthAt widthAt) {
    const double room = control.place.width * scale;
    int pixels = static_cast<int>(std::lround(control.points * 4 / 3 * scale));
    while (pixels > 1 && widthAt(pixels) > room)
        --pixels;
    return pixels;
}

} // namespace lemvaro
