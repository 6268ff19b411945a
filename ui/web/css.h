#pragma once

// The page's text in CSS: the same faces in the page's style and in the script's measuring.

#include "layout.h"

#include <string>

namespace lemvaro::web {

// The layout's faces, else any sans-serif.
inline std::string fontFamilies() {
    std::string families;
    for (const char *face : layout::kGothicFaces)
        families += "\"" + std::string(face) + "\", ";
    return families + "sans-serif";
}

// A control's font at `pixels` CSS pixels, as CSS's `font` shorthand.
inline std::string cssFont(const layout::Control &control, int pixels) {
    return std::string(control.bold ? "bold " : "") + std::to_string(pixels) + "px " +
           fontFamilies();
}

} // namespace lemvaro::web
