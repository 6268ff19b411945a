#pragma once

#include <string>

namespace lemvaro {

// What the puzzle needs of a screen. The window implements it; the tests record it.
class View {
  public:
    virtual ~View() = default;

    // Tile `cell` (0..27) shows picture `picture` (0..27, the cell value it stands for).
    virtual void setTilePicture(int cell, int picture) = 0;
    virtual void setTileVisible(int cell, bool visible) = 0;
    // The clock label shows `text` ("mm:ss").
    virtual void setClockText(const std::string &text) = 0;
    // The "Congratulations!" message.
    virtual void setMessageVisible(bool visible) = 0;
    // Switching the clock timer off and on again starts its one-second period afresh.
    virtual void setClockTimerEnabled(bool enabled) = 0;
    virtual void beep() = 0;
};

} // namespace lemvaro
