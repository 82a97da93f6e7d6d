// The card's WAV image: the 44-byte RIFF/WAVE header (PCM, mono, 48000 Hz, 16-bit) and the
// little-endian samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

inline constexpr std::size_t kWavHeaderBytes = 44;

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);
// Writes the image to `path` (replacing it); false, with the reason in `error`, on failure.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);
// The samples of a file in the card's format (as EncodeWav writes it); false, with the reason
// in `error`, for anything else.
bool ReadWav(const std::string& path, std::vector<std::int16_t>& samples, std::string& error);

}  // namespace sfx
