#pragma once

#include "game.h"
#include "random.h"
#include "view.h"

#include <array>

namespace lemvaro {

// The game's window as a web page: the panel with the board, the start button, the clock and
// the completion message. It owns the game and hands every page event to it; the view calls
// reach the page's elements through the JS front end (lemvaro.js).
class Form1 final : private View {
  public:
    Form1();

    // The event handlers, named after their control and event. Each ends by drawing the
    // tiles whose picture changed, so a shuffle draws each tile once, not thousands of times.
    void Form_Load();
    void tile_MouseDown(int Index);
    void Command1_Click();
    void Command1_KeyDown(int KeyCode);
    void Timer1_Timer();

  private:
    void setTilePicture(int cell, int picture) override;
    void setTileVisible(int cell, bool visible) override;
    void setClockText(const std::string &text) override;
    void setMessageVisible(bool visible) override;
    void setClockTimerEnabled(bool enabled) override;
    void beep() override;

    void drawChangedTiles();

    Game m_game;                               // cells, solved, playing, elapsed
    Xoshiro128Plus m_random;                   // seeded from the clock when the page loads
    std::array<int, kCellCount> m_pictureOf{}; // the picture each tile is to show
    std::array<int, kCellCount> m_drawn{};     // the picture each tile's canvas shows; -1: none
};

} // namespace lemvaro
