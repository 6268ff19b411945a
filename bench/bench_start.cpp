// How long a press on "start" takes on the real window, on Qt's offscreen platform: the shuffle
// through the window's own view, the 28 tiles shown again, and then the window painted.
#include "window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace lemvaro;

// A shown window, its first paint done.
class Window {
  public:
    Window() : form(std::make_unique<Xoshiro128Plus>(4)) {
        form.setBeeper([] {});
        form.show();
        QApplication::processEvents();
    }
    Window form;
};

void BM_Start(benchmark::State &state) {
    Window window;
    for (auto _ : state) {
        window.form.start();
        benchmark::DoNotOptimize(window.form.game().cells);
    }
}
BENCHMARK(BM_Start)->Unit(benchmark::kMicrosecond);

// The start and the paint it causes: what a player waits for.
void BM_StartAndPaint(benchmark::State &state) {
    Window window;
    for (auto _ : state) {
        window.form.start();
        window.form.repaint();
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
