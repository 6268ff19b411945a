// Turns bytes into a run of play — presses on any cell, any key code, clock ticks and starts —
// and checks after every step what must always hold.
#include "fake_view.h"
#include "game.h"
#include "invariants.h"
#include "random.h"
#include "scripted_random.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace lemvaro;

[[noreturn]] void fail(const char *what, const Game &game) {
    std::fprintf(stderr, "broken: %s\nboard %s solved %d playing %d elapsed %d\n", what,
                 toString(game.cells).c_str(), game.solved, game.playing, game.elapsed);
    std::abort();
}

// Reads the input a few bytes at a time; zeros once it runs out.
class Bytes {
  public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | byte();
        return w;
    }

  private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Bytes in(data, size);
    Game game;
    test::ScreenView screen;
    while (!in.empty()) {
        const test::StepWatch step(game, screen);
        const std::uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            press(game, in.byte() % kCellCount, screen);
            break;
        case 4:
            pressLetter(game, static_cast<int>(in.word()), screen); // any int at all
            break;
        case 5:
            tick(game, screen);
            break;
        case 6: {
            // Half the starts shuffle for real; the other half press a few given cells and then
            // cell 0 over and over, so that a game can be put back in order and completed.
            std::unique_ptr<RandomSource> random;
            const std::uint8_t kind = in.byte();
            if (kind % 2) {
                random = std::make_unique<Xoshiro128Plus>(in.word());
            } else {
                std::deque<float> draws;
                for (int n = kind / 2 % 8; n > 0; --n)
                    draws.push_back(test::drawFor(in.byte() % kCellCount));
                random = std::make_unique<test::ScriptedRandom>(std::move(draws));
            }
            start(game, *random, screen);
            for (int k = 0; k < kCellCount; ++k) {
                if (!screen.visible[k])
                    fail("a tile stayed hidden after a start", game);
            }
            if (game.playing != 1 || game.elapsed != 0 || screen.clock != "00:00" || screen.message)
                fail("a start did not begin a fresh game", game);
            break;
        }
        default: {
            // A long stretch of ticks, to reach the end of the clock.
            const int ticks = in.byte() * 16;
            for (int n = 0; n < ticks; ++n)
                tick(game, screen);
            break;
        }
        }
        const std::string broken = step.brokenPromise();
        if (!broken.empty())
            fail(broken.c_str(), game);
    }
    return 0;
}
