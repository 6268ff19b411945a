// How long the window's picture set takes to draw: all 28 pictures, as the window draws them
// when it opens (and again when it moves to a screen of another pixel ratio), and the icon.
#include "pictures.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lemvaro;

// The ratio in hundredths, so the benchmark's name reads it.
void BM_AllPictures(benchmark::State &state) {
    const double dpr = static_cast<double>(state.range(0)) / 100.0;
    for (auto _ : state) {
        for (int v = 0; v < 28; ++v) {
            Image image = tilePicture(v, dpr);
            benchmark::DoNotOptimize(image.pixels.data());
        }
    }
}
BENCHMARK(BM_AllPictures)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Icon(benchmark::State &state) {
    for (auto _ : state) {
        Image image = iconImage(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_Icon)->Arg(16)->Arg(32)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
