// Report lengths from a HID report descriptor, as the HID class driver of the other platform
// reports them: the largest report of each kind, in bytes, plus one byte for the report id (the
// byte is counted whether or not the device numbers its reports). A kind without any report has
// length 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv7 {

struct ReportLengths {
    int input = 0;
    int output = 0;
    int feature = 0;
    // The descriptor declares report ids: every report then starts with its id byte.
    bool numbered = false;
};

// Parses `size` bytes (the descriptor comes from the device: nothing in it is trusted). Lengths
// too large to matter are clamped to 65535. False, with the reason in *error, when the descriptor
// is malformed: an item runs past the end, a report id of 0 or above 255, unbalanced collections
// or push/pop.
bool ParseReportDescriptor(const uint8_t* data, std::size_t size, ReportLengths* lengths,
                           std::string* error);

}  // namespace qv7
