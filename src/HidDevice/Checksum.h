// The card's 8-bit report checksum.
//
// It is table driven, but the table is not a standard CRC-8: it is linear over exclusive-or and
// fixed by its eight single-bit entries (T[0x01] = 0x31 ... T[0x80] = 0xCC). The card computes the
// same sum, so these values and no others are used.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv7 {

extern const std::array<uint8_t, 256> kChecksumTable;

// c = 0; for every byte b: c = T[b ^ c]; the checksum is ~c. Pure; any thread.
uint8_t ComputeChecksum(const uint8_t* bytes, std::size_t count);

}  // namespace qv7
