#include "game.h"

#include "random.h"
#include "view.h"

namespace lemvaro {

void reset(Game &game) {
    game = Game{};
}

void press(Game &game, int x, View &view) {
    applyMove(game.cells, x, view);
    game.solved = solvedTest(game.cells);
    if (game.solved == 1 && game.playing == 1) {
        view.setClockTimerEnabled(false);
        view.setMessageVisible(true);
        view.beep();
        game.playing = 0;
    }
}

int shuffleCell(float r) {
    const int x = static_cast<int>(r * static_cast<float>(kCellCount));
    // r < 1 keeps x at 27 at most in float arithmetic; the bound only guards a source that
    // breaks its promise, so that the board is never indexed out of range.
    if (x < 0)
        return 0;
    return x < kCellCount ? x : kCellCount - 1;
}

void start(Game &game, RandomSource &random, View &view) {
    game.playing = 0;
    view.setMessageVisible(false);
    view.setClockText("00:00");
    game.elapsed = 0;
    view.setClockTimerEnabled(false);
    view.setClockTimerEnabled(true);
    for (int k = 0; k < kCellCount; ++k)
        view.setTileVisible(k, false);
    // Nobody is playing, so none of these presses can end a game.
    for (int n = 0; n < kShufflePresses; ++n)
        press(game, shuffleCell(random.next()), view);
    for (int k = 0; k < kCellCount; ++k)
        view.setTileVisible(k, true);
    game.playing = 1;
}

std::string clockText(int elapsed) {
    const int m = elapsed / 60;
    const int s = elapsed % 60;
    // The last two digits of m + 100 and s + 100: two digits each, zero-padded.
    const std::string mm = std::to_string(m + 100);
    const std::string ss = std::to_string(s + 100);
    return mm.substr(mm.size() - 2) + ":" + ss.substr(ss.size() - 2);
}

void tick(Game &game, View &view) {
    game.elapsed += 1;
    if (game.elapsed == kClockLimit + 1)
        game.elapsed = kClockLimit;
    view.setClockText(clockText(game.elapsed));
}

void pressLetter(Game &game, int keyCode, View &view) {
    if (keyCode > 64 && keyCode < 91) {
        int found = 0;
        for (int i = 0; i < kCellCount; ++i) {
            if (keyCode - 65 == game.cells[i])
                found = i;
        }
        press(game, found, view);
    }
}

} // namespace lemvaro
