#include "invariants.h"

namespace lemvaro::test {

std::string brokenPromise(const Game &game) {
    if (!isWellFormed(game.cells))
        return "the board is not a permutation with the slab in one piece: " + toString(game.cells);
    for (int k = 0; k < kCellCount; ++k) {
        const int v = game.cells[k];
        // A letter moves two columns or none.
        if (v < kLetterCount && k % kColumns % 2 != v % kColumns % 2)
            return "a letter changed the parity of its column: " + toString(game.cells);
    }
    if (game.solved != solvedTest(game.cells))
        return "solved does not match the board: " + toString(game.cells);
    if (game.elapsed < 0 || game.elapsed > kClockLimit)
        return "the clock left 0..3599: " + std::to_string(game.elapsed);
    return {};
}

std::string brokenPromise(const Game &game, const ScreenView &screen) {
    std::string broken = brokenPromise(game);
    if (!broken.empty())
        return broken;
    if (!screen.shows(game.cells))
        return "a tile shows the wrong picture: " + toString(game.cells);
    // The clock shows the time counted, also once a game is over.
    if (screen.clock != clockText(game.elapsed))
        return "the clock shows " + screen.clock + " for " + std::to_string(game.elapsed) + " s";
    return {};
}

StepWatch::StepWatch(const Game &game, const ScreenView &screen)
    : m_game(game), m_screen(screen), m_beeps(screen.beeps), m_playing(game.playing),
      m_message(screen.message) {}

std::string StepWatch::brokenPromise() const {
    std::string broken = test::brokenPromise(m_game, m_screen);
    if (!broken.empty() || m_screen.beeps == m_beeps)
        return broken;
    if (m_screen.beeps != m_beeps + 1)
        return "one step completed more than once";
    if (m_playing != 1 || m_game.playing != 0)
        return "a completion while no game was running";
    if (!m_screen.message || m_screen.timer || m_message)
        return "a completion without the message, or with the clock running";
    return {};
}

} // namespace lemvaro::test
