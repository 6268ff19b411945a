#pragma once

// Where the page's panel stands in the browser's viewport and how big it is drawn, decided in
// the middle for the page; the page only reports the viewport. Plain C++, no toolkit.

#include <string>

namespace lemvaro::web {

// The panel in a viewport: its top left corner in CSS pixels, its scale (CSS pixels per
// layout pixel), and the device pixel ratio its pictures are drawn for.
struct Panel {
    double left = 0;
    double top = 0;
    double scale = 1;
    double pictureRatio = 1;
    int pitch = 36; // a tile's side in device pixels: pictureRatio * 36
    // The board's top left corner inside the panel in CSS pixels, on whole device pixels, so
    // that every tile's pixels are the screen's.
    double boardLeft = 36;
    double boardTop = 30;
};

// Where the panel stands in a viewport of `width` x `height` CSS pixels at device pixel
// ratio `ratio`. With a mouse it keeps the window's size. On a touch screen (`coarse`: the
// primary pointer is a finger) it grows or shrinks to fill the viewport's width or height,
// whichever it meets first, up to twice its size, so that a finger can press a tile. Its
// tiles stand on whole device pixels: the scale is rounded down to the next whole number of
// device pixels per tile. Centred by the window's rule (ui/core/windowplace.h) on whole CSS
// pixels; where it does not fit, its top left corner stays in view and the page scrolls to
// the rest.
Panel panelIn(double width, double height, double ratio, bool coarse);

// The same place as panelIn's with a mouse, written in CSS for the page's style sheet: where
// the panel stands in the page's first frame, before the game places it (the viewport's size
// is known only to the browser then). A browser without CSS's round() takes the exact centre.
std::string panelPlaceCss();

inline constexpr double kLargestTouchScale = 2;

} // namespace lemvaro::web
