// How long a press on "start" takes on the real window, on Qt's offscreen platform: the shuffle
// and the 28 tiles hidden and shown again with their new pictures, and then the window painted.
#include "window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace lemvaro;

// A shown window, its first paint done.
class ShownWindow {
  public:
    ShownWindow() : window(std::make_unique<Xoshiro128Plus>(4)) {
        window.setBeeper([] {});
        window.show();
        QApplication::processEvents();
    }
    Window window;
};

void BM_Start(benchmark::State &state) {
    ShownWindow shown;
    for (auto _ : state) {
        shown.window.start();
        benchmark::DoNotOptimize(shown.window.game().cells);
    }
}
BENCHMARK(BM_Start)->Unit(benchmark::kMicrosecond);

// The start and the paint it causes: what a player waits for.
void BM_StartAndPaint(benchmark::State &state) {
    ShownWindow shown;
    for (auto _ : state) {
        shown.window.start();
        shown.window.repaint();
    }
}
BENCHMARK(BM_StartAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
