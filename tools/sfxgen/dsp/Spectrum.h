// The discrete Fourier transform, for measuring how the energy of a signal is spread over
// frequency.
#pragma once

#include <complex>
#include <vector>

namespace sfx {

// In place, radix 2; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a);

}  // namespace sfx
