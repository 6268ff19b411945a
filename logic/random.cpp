#include "random.h"

#include <chrono>

namespace lemvaro {

namespace {

std::uint64_t splitmix64(std::uint64_t &x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

} // namespace

Xoshiro128Plus::Xoshiro128Plus(std::uint64_t seed) {
    // splitmix64 maps its counter one to one, so two draws in a row are never both zero and the
    // state (which xoshiro must never have all zero) is never all zero.
    const std::uint64_t a = splitmix64(seed);
    const std::uint64_t b = splitmix64(seed);
    m_s[0] = static_cast<std::uint32_t>(a);
    m_s[1] = static_cast<std::uint32_t>(a >> 32);
    m_s[2] = static_cast<std::uint32_t>(b);
    m_s[3] = static_cast<std::uint32_t>(b >> 32);
}

float Xoshiro128Plus::next() {
    const std::uint32_t result = m_s[0] + m_s[3];
    const std::uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 11);
    // The top bits of xoshiro128+ are its best; 24 of them fill a float's mantissa exactly.
    return static_cast<float>(result >> 8) * 0x1.0p-24f;
}

std::uint64_t clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
           (static_cast<std::uint64_t>(steady.count()) << 17);
}

} // namespace lemvaro
