/*
 * brokenPromise checks the board's shape, then each letter's column parity, then the solved flag,
 * and returns the first failure as a message. StepWatch copies the playing flag before a step and
 * keeps a reference to the game. Its brokenPromise reruns those checks afterwards, then compares
 * playing before and after with what the step reported.
 */
#include "invariants.h"

namespace lemvaro::test {

std::string brokenPromise(const Game &game) {
    if (!isWellFormed(game.cells))
        return "the board is not a permutation with the slab in one piece: " + toString(game.cells);
    // Compares cell k's column with the column of cell v, the value's own index.
    for (int k = 0; k < kCellCount; ++k) {
        const int v = game.cells[k];
        // A letter moves two columns or none.
        if (v < kLetterCount && columnOf(k) % 2 != columnOf(v) % 2)
            return "a letter changed the parity of its column: " + toString(game.cells);
    }
    if (game.solved != isSolved(game.cells))
        return "solved does not match the board: " + toString(game.cells);
    return {};
}

// Holds a reference, so the game must outlive the watch; playing is copied now, before the step
// runs.
StepWatch::StepWatch(const Game &game) : m_game(game), m_playing(game.playing) {}

std::string StepWatch::brokenPromise(bool completed) const {
    // Qualified with test:: so it calls the free function, not this member of the same name.
    std::string broken = test::brokenPromise(m_game);
    if (!broken.empty())
        return broken;
    if (completed && !m_playing)
        return "a completion while no game was running";
    if (completed && (m_game.playing || !m_game.solved))
        return "a completion that left the game running or the board unsolved";
    if (!completed && m_playing && !m_game.playing)
        return "a game ended without a completion";
    return {};
}

} // namespace lemvaro::test
