// The generator's own random numbers: the same stream on every compiler and standard library,
// because the standard distributions are free to differ between implementations.
//
// Draw one number per statement: two draws in one argument list or one expression happen in an
// unspecified order, which would make the output depend on the compiler.
#pragma once

#include <cstdint>
#include <string_view>

namespace sfx {

class Random {
public:
    // Seeded from a name (an effect's resource name), so each effect has its own stream.
    explicit Random(std::string_view seed);

    std::uint64_t Bits();
    // Uniform in [0, 1).
    double Uniform();
    // Uniform in [lo, hi).
    double Uniform(double lo, double hi);
    // Gaussian (Box-Muller), mean 0 and standard deviation 1 unless given.
    double Normal(double mean = 0.0, double deviation = 1.0);
    // Uniform integer in [lo, hi], both ends included.
    int Integer(int lo, int hi);
    bool Chance(double probability);
    // An independent stream derived from this one and a label; drawing from it leaves this
    // stream where it was, so a layer of a recipe can change without moving the others.
    Random Fork(std::string_view label) const;

private:
    explicit Random(std::uint64_t seed);

    std::uint64_t state_[4];
    bool haveSpare_ = false;
    double spare_ = 0.0;
};

// FNV-1a over the bytes of `text`.
std::uint64_t HashName(std::string_view text);

}  // namespace sfx
