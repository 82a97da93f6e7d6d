/*
 * Turns a name into a repeatable stream of random numbers. The text is hashed to 64 bits, the hash
 * is stretched into four state words, and Bits() advances them. The other draws all take their
 * numbers from Bits(), so the order of calls decides which value each caller gets.
 */
#include "dsp/Random.h"

#include <cmath>
#include <numbers>

namespace sfx {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

std::uint64_t HashName(std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

Random::Random(std::string_view seed) : Random(HashName(seed)) {}

Random::Random(std::uint64_t seed) {
    // The state must not be all zero, or Bits() would return 0 forever. SplitMix moves its counter
    // on at each call, so the four words differ.
    for (auto& s : state_) {
        s = SplitMix(seed);
    }
}

// xoshiro256**
std::uint64_t Random::Bits() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

double Random::Uniform() {
    return static_cast<double>(Bits() >> 11) * 0x1.0p-53;
}

double Random::Uniform(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}

double Random::Normal(double mean, double deviation) {
    // One Box-Muller step yields two values, so every second call uses the stored one and draws
    // nothing.
    if (haveSpare_) {
        haveSpare_ = false;
        return mean + deviation * spare_;
    }
    // 1 - Uniform() lies in (0, 1], so the logarithm is finite.
    const double u = 1.0 - Uniform();
    const double v = Uniform();
    const double radius = std::sqrt(-2.0 * std::log(u));
    const double angle = 2.0 * std::numbers::pi * v;
    spare_ = radius * std::sin(angle);
    haveSpare_ = true;
    return mean + deviation * radius * std::cos(angle);
}

int Random::Integer(int lo, int hi) {
    // Widened before subtracting so that the full int range cannot overflow; Integer(1, 6) gives a
    // span of 6. lo must not exceed hi.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<std::int64_t>(Bits() % span));
}

bool Random::Chance(double probability) {
    return Uniform() < probability;
}

Random Random::Fork(std::string_view label) const {
    std::uint64_t seed = HashName(label);
    // Reads the state without advancing it: the same label at the same point repeats a stream,
    // while after further draws it gives another.
    for (std::uint64_t s : state_) {
        seed = (seed ^ s) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
    }
    return Random(seed);
}

}  // namespace sfx
