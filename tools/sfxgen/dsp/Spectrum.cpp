/*
 * Computes an unscaled forward transform by reordering the input and then combining ever longer
 * blocks in place.
 */
#include "dsp/Spectrum.h"

#include <cmath>
#include <utility>

#include "dsp/Signal.h"

namespace sfx {

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j counts in bit-reversed order by carrying from the top bit down: for 8 points, i = 1, 2, 3
    // give j = 4, 2, 6. The i < j test swaps each pair only once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -kTwoPi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace sfx
