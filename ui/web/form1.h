#pragma once

#include "keys.h"
#include "middle.h"
#include "screen.h"

#include <string_view>

namespace lemvaro {

// The game's window as a web page: the panel with the board, the start button, the clock and
// the completion message. It hands the page's events to the game's middle, fills in a key's
// description from what the browser reports, and carries out the middle's screen calls on the
// page's elements through the page's script (lemvaro.js).
class Form1 final : public Screen {
  public:
    Form1();

    // The page's events, by the handlers' names. Times are the page's performance.now().
    void Form_Load();
    void tile_MouseDown(int Index);
    void Command1_Click(double now);
    // `key` and `code` are the KeyboardEvent's own strings. True: the browser's own handling
    // of the key is to be left out (its default action prevented).
    bool Command1_KeyDown(std::string_view key, std::string_view code, unsigned modifiers,
                          bool repeat, double now);
    void Timer1_Timer(double now);

    // The browser's keyboard layout map, as lines of "code<TAB>key".
    void setKeyboardLayout(std::string_view entries);
    // The page drew its pictures anew (another pixel ratio) or its fonts changed: every tile
    // is drawn again and the labels' fonts fitted again.
    void redraw();
    // Leaving the page now would lose a game in progress.
    bool gameRunning() const { return m_middle.gameRunning(); }

  private:
    void showTilePicture(int cell, int picture, const std::string &name) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void scheduleTick(int milliseconds) override;
    void beep() override;

    void fitText(); // every control's font as big as the layout asks, or as fits

    Middle m_middle;
    keys::Layout m_layout = keys::Layout::Unknown;
};

} // namespace lemvaro
