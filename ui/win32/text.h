#pragma once

// The window's text on GDI: UTF-8 made wide, the face the labels are drawn in, their fonts
// and the size that fits (the middle's fittedFontPixels, measured with GDI).

#include "layout.h"

#include <windows.h>

#include <string>

namespace lemvaro {

std::wstring widen(const char *utf8);

// A face by its name, and whether it has Shift-JIS glyphs.
struct Face {
    std::wstring name;
    bool shiftJis = false;
};

// The layout's first installed face, else the face Windows itself uses for messages. Read
// once: the fonts installed while the program runs change nothing.
const Face &gothicFace();

HFONT makeFont(const Face &face, int pixels, bool bold);

// The width in pixels of `text` drawn in `font`.
int textWidth(HFONT font, const std::wstring &text);

// The pixel size of `control`'s font in `face` at `dpi`: the layout's size, or as much less as
// its widest text needs to fit. The clock asks for no vertical-writing "@" face here: GDI would
// lay its digits on their side.
int fittedPixels(const layout::Control &control, UINT dpi, const Face &face);

} // namespace lemvaro
