#pragma once

#include "fake_view.h"
#include "game.h"

#include <string>

namespace lemvaro::test {

// What holds of every game at every moment: the board holds each value once with the slab in
// one piece, every letter stands in a column of the same parity as its home column (so the
// board can be solved), `solved` tells the truth and the clock stays within 0..59:59.
// The first promise broken, or "" when all hold.
std::string brokenPromise(const Game &game);

// The same, and the screen shows the board and the clock.
std::string brokenPromise(const Game &game, const ScreenView &screen);

// One step of play: made just before the step, asked just after it. Besides the promises
// above, a step completes a game at most once, and only a running one: the message shows,
// the clock stops, the game is over.
class StepWatch {
  public:
    StepWatch(const Game &game, const ScreenView &screen);
    std::string brokenPromise() const;

  private:
    const Game &m_game;
    const ScreenView &m_screen;
    int m_beeps;
    int m_playing;
    bool m_message;
};

} // namespace lemvaro::test
