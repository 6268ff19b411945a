#pragma once

#include "board.h"

#include <string>

namespace lemvaro {

class RandomSource;

inline constexpr int kShufflePresses = 10000;
inline constexpr int kClockLimit = 3599; // the clock stops at 59:59

// The state of one game.
struct Game {
    Cells cells = solvedCells(); // the board
    bool solved = true;          // A..Z stand in order
    bool playing = false;        // from the end of a start until completion or the next start
};

// The game as the window opens: the solved board, no game running.
void reset(Game &game);

// A press on cell x (0..27): applies the move rule and runs the solved test. True when it
// completed the running game, which is then over; a press on a solved board completes it even
// when nothing moves.
bool press(Game &game, int x);

// A letter key: 'A'..'Z' press the tile bearing that letter, as press() does; any other
// character does nothing and completes nothing.
bool pressLetter(Game &game, char letter);

// The start button: shuffles the board with 10,000 random presses, none of which can complete
// anything, then starts the game.
void start(Game &game, RandomSource &random);

// The cell a random draw r (0 <= r < 1) presses: the integer part of r * 28, in single precision.
int shuffleCell(float r);

// The whole seconds the clock counts `milliseconds` after the start: held at 0 before it and at
// 59:59 from there on.
int clockSeconds(double milliseconds);

// "mm:ss", both parts two digits, for 0..3599 seconds; more stands at 59:59.
std::string clockText(int seconds);

} // namespace lemvaro
