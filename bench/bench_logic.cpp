// How fast a press and a whole shuffle are, with a view that draws nothing.
#include "fake_view.h"
#include "game.h"
#include "random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lemvaro;

void BM_Press(benchmark::State &state) {
    Game game;
    test::NullView view;
    Xoshiro128Plus shuffle(1);
    start(game, shuffle, view);
    Xoshiro128Plus random(2);
    for (auto _ : state) {
        press(game, shuffleCell(random.next()), view);
        benchmark::DoNotOptimize(game.cells);
    }
}
BENCHMARK(BM_Press);

void BM_Shuffle(benchmark::State &state) {
    Game game;
    test::NullView view;
    Xoshiro128Plus random(3);
    for (auto _ : state) {
        start(game, random, view);
        benchmark::DoNotOptimize(game.cells);
    }
    state.SetItemsProcessed(state.iterations() * kShufflePresses);
}
BENCHMARK(BM_Shuffle)->Unit(benchmark::kMicrosecond);

void BM_Tick(benchmark::State &state) {
    Game game;
    test::NullView view;
    for (auto _ : state) {
        tick(game, view);
        if (game.elapsed == kClockLimit)
            game.elapsed = 0;
    }
}
BENCHMARK(BM_Tick);

} // namespace

BENCHMARK_MAIN();
