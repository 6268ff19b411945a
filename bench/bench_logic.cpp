// How fast a press, a whole shuffle and the clock's text are.
#include "game.h"
#include "random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lemvaro;

// The board is shuffled once from its own seed; each timed press then falls on a cell drawn from a
// second generator, so the board changes as in play.
void BM_Press(benchmark::State &state) {
    Game game;
    Xoshiro128Plus shuffle(1);
    start(game, shuffle);
    Xoshiro128Plus random(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(press(game, shuffleCell(random.next())));
        benchmark::DoNotOptimize(game.cells);
    }
}
BENCHMARK(BM_Press);

void BM_Shuffle(benchmark::State &state) {
    Game game;
    Xoshiro128Plus random(3);
    for (auto _ : state) {
        start(game, random);
        benchmark::DoNotOptimize(game.cells);
    }
    // Items count single shuffle presses, kShufflePresses per start, so the rate reads per press.
    state.SetItemsProcessed(state.iterations() * kShufflePresses);
}
BENCHMARK(BM_Shuffle)->Unit(benchmark::kMicrosecond);

void BM_ClockText(benchmark::State &state) {
    double milliseconds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(clockText(clockSeconds(milliseconds)));
        // Steps a second at a time up to 3,600,000 ms, which clockSeconds caps at 3599, then wraps
        // to 0.
        milliseconds = milliseconds < 3.6e6 ? milliseconds + 1000 : 0;
    }
}
BENCHMARK(BM_ClockText);

} // namespace

BENCHMARK_MAIN();
