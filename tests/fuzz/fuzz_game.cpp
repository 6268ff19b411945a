// Turns bytes into a run of play — presses on any cell, any character as a letter key, the
// clock's text at any time and starts — and checks after every step what must always hold.
#include "game.h"
#include "invariants.h"
#include "random.h"
#include "scripted_random.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

namespace {

using namespace lemvaro;

[[noreturn]] void fail(const char *what, const Game &game) {
    std::fprintf(stderr, "broken: %s\nboard %s solved %d playing %d\n", what,
                 toString(game.cells).c_str(), game.solved, game.playing);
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

bool isClockText(const std::string &text) {
    return text.size() == 5 && text[2] == ':' && text[0] >= '0' && text[0] <= '5' &&
           text[1] >= '0' && text[1] <= '9' && text[3] >= '0' && text[3] <= '5' && text[4] >= '0' &&
           text[4] <= '9';
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Bytes in(data, size);
    Game game;
    while (!in.empty()) {
        const test::StepWatch step(game);
        bool completed = false;
        const std::uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            completed = press(game, in.byte() % kCellCount);
            break;
        case 4:
        case 5:
            completed = pressLetter(game, static_cast<char>(in.byte())); // any char at all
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
            start(game, *random);
            if (!game.playing)
                fail("a start did not begin a game", game);
            break;
        }
        default: {
            // The clock at any time since the start, a broken one included: whole seconds held
            // at 59:59, shown as "mm:ss".
            const std::uint32_t bits = in.word();
            float milliseconds;
            static_assert(sizeof milliseconds == sizeof bits);
            std::memcpy(&milliseconds, &bits, sizeof milliseconds);
            const int seconds = clockSeconds(static_cast<double>(milliseconds));
            if (seconds < 0 || seconds > kClockLimit || !isClockText(clockText(seconds)))
                fail("the clock left 00:00..59:59", game);
            break;
        }
        }
        const std::string broken = step.brokenPromise(completed);
        if (!broken.empty())
            fail(broken.c_str(), game);
    }
    return 0;
}
