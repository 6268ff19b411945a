#pragma once

#include "look.h"

#include <string>

namespace lemvaro {

// What the game's middle asks of a front end's controls. Each front end carries these out on
// its own widgets, windows or page elements, and decides nothing itself.
class Screen {
  public:
    virtual ~Screen() = default;

    // Tile `cell` (0..27) shows picture `picture` (0..27); `name` is what a screen reader calls
    // it ("Q", "slab, left half").
    virtual void showTilePicture(int cell, int picture, const std::string &name) = 0;
    virtual void setTileVisible(int cell, bool visible) = 0;
    // The clock label shows `text` ("mm:ss").
    virtual void setClockText(const std::string &text) = 0;
    // The message, "Congratulations!".
    virtual void setMessageVisible(bool visible) = 0;
    // Call the middle's tick once, `milliseconds` from now, replacing any tick asked
    // for before; kNoTick: no tick at all.
    virtual void scheduleTick(int milliseconds) = 0;
    // The platform's beep.
    virtual void beep() = 0;
    // The window, its labels and button take `colours`, and the tile pictures are drawn in
    // colours.tiles; the middle then shows every tile anew.
    virtual void setLook(const look::Colours &colours) = 0;

    static constexpr int kNoTick = -1;
};

} // namespace lemvaro
