#pragma once

#include "board.h"

#include <string>

namespace lemvaro {

class RandomSource;
class View;

inline constexpr int kShufflePresses = 10000;
inline constexpr int kClockLimit = 3599; // the clock stops at 59:59

// The state of one game. Flags are 0 or 1.
struct Game {
    Cells cells = solvedCells(); // the board
    int solved = 1;              // 1 when A..Z stand in order
    int playing = 0;             // 1 from the end of a start until completion or the next start
    int elapsed = 0;             // whole seconds since the last start, 0..3599
};

// The game as the window opens: the solved board, no game running, the clock at zero.
void reset(Game &game);

// press: the move. A press on cell x (0..27) applies the move rule, runs the solved test and,
// when a running game has just been solved, ends it: clock off, message shown, beep.
void press(Game &game, int x, View &view);

// The start button: resets the clock and the message, shuffles the board with 10,000 random
// presses while the tiles are hidden, then starts the game.
void start(Game &game, RandomSource &random, View &view);

// One second of the clock.
void tick(Game &game, View &view);

// pressLetter: a key code from the start button. 65..90 ('A'..'Z') press the tile bearing that
// letter; every other code does nothing.
void pressLetter(Game &game, int keyCode, View &view);

// The cell a random draw r (0 <= r < 1) presses: the integer part of r * 28, in single precision.
int shuffleCell(float r);

// "mm:ss", both parts two digits, for 0..3599 seconds.
std::string clockText(int elapsed);

} // namespace lemvaro
