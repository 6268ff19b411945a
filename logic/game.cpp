#include "game.h"

#include "random.h"

#include <algorithm>
#include <cmath>

namespace lemvaro {

void reset(Game &game) {
    game = Game{};
}

bool press(Game &game, int x) {
    applyMove(game.cells, x);
    game.solved = isSolved(game.cells);
    if (!game.solved || !game.playing)
        return false;
    game.playing = false;
    return true;
}

bool pressLetter(Game &game, char letter) {
    const int cell = cellOf(game.cells, letter);
    return cell >= 0 && press(game, cell);
}

int shuffleCell(float r) {
    const int x = static_cast<int>(r * static_cast<float>(kCellCount));
    // r < 1 keeps x at 27 at most in float arithmetic; the bound only guards a source that
    // breaks its promise, so that the board is never indexed out of range.
    if (x < 0)
        return 0;
    return x < kCellCount ? x : kCellCount - 1;
}

void start(Game &game, RandomSource &random) {
    // Nobody is playing, so none of these presses can end a game.
    game.playing = false;
    for (int n = 0; n < kShufflePresses; ++n)
        applyMove(game.cells, shuffleCell(random.next()));
    game.solved = isSolved(game.cells);
    game.playing = true;
}

int clockSeconds(double milliseconds) {
    if (!(milliseconds >= 0)) // before the start, or not a number
        return 0;
    return static_cast<int>(std::min(std::floor(milliseconds / 1000), double{kClockLimit}));
}

std::string clockText(int seconds) {
    seconds = std::clamp(seconds, 0, kClockLimit);
    const int m = seconds / 60;
    const int s = seconds % 60;
    // The last two digits of m + 100 and s + 100: two digits each, zero-padded.
    const std::string mm = std::to_string(m + 100);
    const std::string ss = std::to_string(s + 100);
    return mm.substr(mm.size() - 2) + ":" + ss.substr(ss.size() - 2);
}

} // namespace lemvaro
