#pragma once

#include "random.h"

#include <deque>

namespace lemvaro::test {

// Hands out the given draws in order, then zeros (presses on cell 0).
class ScriptedRandom : public RandomSource {
  public:
    explicit ScriptedRandom(std::deque<float> draws) : m_draws(std::move(draws)) {}
    float next() override {
        if (m_draws.empty())
            return 0.0f;
        const float r = m_draws.front();
        m_draws.pop_front();
        return r;
    }

  private:
    std::deque<float> m_draws;
};

// A draw that presses cell x.
inline float drawFor(int x) {
    return (static_cast<float>(x) + 0.5f) / 28.0f;
}

} // namespace lemvaro::test
