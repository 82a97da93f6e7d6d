// How long a custom effect may be in each of the card's hardware keys.
#pragma once

namespace qv7 {

// Seconds of decoded MP3 kept for keys A to D (key numbers 1 to 4).
inline constexpr int kKeyTimeLimits[4] = {10, 15, 15, 15};

// The limit of key number 1..4, or 0 for any other number.
constexpr int KeyTimeLimit(int keyNumber) {
    return keyNumber >= 1 && keyNumber <= 4 ? kKeyTimeLimits[keyNumber - 1] : 0;
}

}  // namespace qv7
