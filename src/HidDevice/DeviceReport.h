// The 40-byte report frame exchanged with the card.
//
// Request: byte 0 command, bytes 1-2 zero unless the command defines them, byte 3 zero, payload in
// bytes 4-38, checksum in byte 39. Reply: byte 0 the request's command plus 1 (modulo 256), byte 3
// status (0xFF when accepted), checksum in byte 39. Multi-byte payload fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv7 {

inline constexpr int kReportLength = 40;
inline constexpr int kChecksumIndex = kReportLength - 1;
inline constexpr int kStatusIndex = 3;
inline constexpr uint8_t kStatusAccepted = 0xFF;

struct DeviceReport {
    uint8_t bytes[kReportLength] = {};

    uint8_t& operator[](std::size_t i) { return bytes[i]; }
    const uint8_t& operator[](std::size_t i) const { return bytes[i]; }
    uint8_t* data() { return bytes; }
    const uint8_t* data() const { return bytes; }

    void PutU16(std::size_t offset, uint16_t value) {
        bytes[offset] = static_cast<uint8_t>(value & 0xFF);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    uint16_t GetU16(std::size_t offset) const {
        return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }
};
static_assert(sizeof(DeviceReport) == kReportLength);

}  // namespace qv7
