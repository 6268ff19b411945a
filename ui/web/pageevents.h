#pragma once

// What the page's events mean to the game, worked out from what the browser reports: a
// keydown described for the middle, the keyboard layout from the browser's layout map, and
// where the panel stands in the viewport at what size. Plain C++, tested under Node.

#include "keys.h"

#include <string_view>

namespace lemvaro::web {

// A keydown as the middle takes it: `key` and `code` are the KeyboardEvent's own strings
// (UTF-8), `modifiers` keys::Modifier bits, `layout` what the layout map told.
keys::KeyEvent keyEventOf(std::string_view key, std::string_view code, unsigned modifiers,
                          bool repeat, keys::Layout layout);

// The layout from the browser's layout map, as lines of "code<TAB>key": Other where it says
// the letter keys type another script, else Unknown. (The map is the layout of the moment it
// was asked for, and the browser tells no switch between layouts that may follow; on a Latin
// layout the unknown layout's rule gives the same letters, and it stays right for a player
// who switches to Russian after the map was read.)
keys::Layout layoutOfMap(std::string_view entries);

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
// device pixels per tile. Centred on whole CSS pixels; where it does not fit, its top left
// corner stays in view and the page scrolls to the rest.
Panel panelIn(double width, double height, double ratio, bool coarse);

inline constexpr double kLargestTouchScale = 2;

} // namespace lemvaro::web
