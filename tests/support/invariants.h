#pragma once

#include "game.h"

#include <string>

namespace lemvaro::test {

// What holds of every game at every moment: the board holds each value once with the slab in
// one piece, every letter stands in a column of the same parity as its home column (so the
// board can be solved), and `solved` tells the truth.
// The first promise broken, or "" when all hold.
std::string brokenPromise(const Game &game);

// One step of play: made just before the step, asked just after it with what the step said
// (whether it completed the game). Besides the promises above, a step completes a game only
// when one is running and ends it then, on a solved board; no game ends any other way.
class StepWatch {
  public:
    explicit StepWatch(const Game &game);
    std::string brokenPromise(bool completed) const;

  private:
    const Game &m_game;
    bool m_playing;
};

} // namespace lemvaro::test
