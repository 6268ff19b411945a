#pragma once

#include <cstdint>

namespace lemvaro {

// Where the shuffle gets its numbers: uniform single-precision values r with 0 <= r < 1.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// A small, fast generator (xoshiro128+ seeded through splitmix64). Each draw takes the top
// 24 bits of the state and scales them by 2^-24, so a seed gives the same draws with any
// compiler and standard library, and the largest draw is the largest float below 1.
class Xoshiro128Plus final : public RandomSource {
  public:
    explicit Xoshiro128Plus(std::uint64_t seed);
    float next() override;

  private:
    std::uint32_t m_s[4];
};

// A seed taken from the clock, for a program that wants a new shuffle every run.
std::uint64_t clockSeed();

} // namespace lemvaro
