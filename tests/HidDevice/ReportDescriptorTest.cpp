// Report lengths from report descriptors written out byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "HidDevice/Device/ReportDescriptor.h"

namespace qv7 {
namespace {

struct DescriptorCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool valid;
    int input;
    int output;
    int feature;
    bool numbered;
};

// Vendor page, application collection, 40 bytes in and 40 out: the card's own layout.
const std::vector<uint8_t> kCard = {
    0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
    0x09, 0x01,        // Usage 1
    0xA1, 0x01,        // Collection (application)
    0x15, 0x00,        //   Logical Minimum 0
    0x26, 0xFF, 0x00,  //   Logical Maximum 255
    0x75, 0x08,        //   Report Size 8
    0x95, 0x28,        //   Report Count 40
    0x09, 0x01,        //   Usage 1
    0x81, 0x02,        //   Input (data, variable, absolute)
    0x95, 0x28,        //   Report Count 40
    0x09, 0x01,        //   Usage 1
    0x91, 0x02,        //   Output
    0xC0,              // End Collection
};

TEST(ReportDescriptor, Lengths) {
    const DescriptorCase cases[] = {
        {"the card: 40 in, 40 out, no report ids", kCard, true, 41, 41, 0, false},
        {"numbered reports: the longest of each kind counts",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,        // vendor application collection
          0x85, 0x01, 0x75, 0x08, 0x95, 0x10, 0x81, 0x02,  // id 1: 16 bytes in
          0x85, 0x02, 0x95, 0x3F, 0x81, 0x02,              // id 2: 63 bytes in
          0x85, 0x03, 0x95, 0x20, 0x91, 0x02,              // id 3: 32 bytes out
          0x95, 0x04, 0xB1, 0x02,                          // id 3: 4 bytes feature
          0xC0},
         true,
         64,
         33,
         5,
         true},
        {"several collections, and bits that fill a byte only together",
         {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,        // mouse application
          0x09, 0x01, 0xA1, 0x00,                    //   physical collection
          0x75, 0x01, 0x95, 0x03, 0x81, 0x02,        //     3 button bits
          0x75, 0x05, 0x95, 0x01, 0x81, 0x03,        //     5 bits padding
          0x75, 0x08, 0x95, 0x02, 0x81, 0x06,        //     x, y
          0xC0,                                      //   end physical
          0xC0,                                      // end application
          0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,  // vendor application
          0x75, 0x08, 0x95, 0x28, 0x91, 0x02,        //   40 bytes out
          0xC0},
         true,
         4,
         41,
         0,
         false},
        {"push and pop restore the report size and count",
         {0xA1, 0x01, 0x75, 0x08, 0x95, 0x08, 0xA4,  // size 8, count 8, push
          0x75, 0x10, 0x95, 0x10, 0x81, 0x02,        // 32 bytes in
          0xB4, 0x91, 0x02,                          // pop: 8 bytes out
          0xC0},
         true,
         33,
         9,
         0,
         false},
        {"4-byte data and long items are skipped correctly",
         {0xA1, 0x01, 0x77, 0x08, 0x00, 0x00, 0x00,  // Report Size 8 as a 4-byte item
          0x97, 0x02, 0x00, 0x00, 0x00,              // Report Count 2, 4 bytes
          0xFE, 0x02, 0x10, 0xAA, 0xBB,              // long item with 2 data bytes
          0x81, 0x02, 0xC0},
         true,
         3,
         0,
         0,
         false},
        {"no output report: output length 0",
         {0xA1, 0x01, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0xC0},
         true,
         65,
         0,
         0,
         false},
        {"hostile sizes are clamped, not wrapped",
         {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02, 0x91,
          0x02, 0xC0},
         true,
         0,
         65535,
         0,
         false},
        {"empty descriptor", {}, true, 0, 0, 0, false},
        {"item cut short", {0xA1, 0x01, 0x26, 0xFF}, false, 0, 0, 0, false},
        {"long item cut short", {0xFE, 0x05, 0x10, 0x01}, false, 0, 0, 0, false},
        {"report id 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}, false, 0, 0, 0, false},
        {"collection left open", {0xA1, 0x01, 0x75, 0x08}, false, 0, 0, 0, false},
        {"end collection without collection", {0xC0}, false, 0, 0, 0, false},
        {"pop without push", {0xB4}, false, 0, 0, 0, false},
    };
    for (const DescriptorCase& c : cases) {
        ReportLengths lengths;
        std::string error;
        const bool valid = ParseReportDescriptor(c.bytes.data(), c.bytes.size(), &lengths, &error);
        EXPECT_EQ(valid, c.valid) << c.name << ": " << error;
        if (!c.valid) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(lengths.input, c.input) << c.name;
        EXPECT_EQ(lengths.output, c.output) << c.name;
        EXPECT_EQ(lengths.feature, c.feature) << c.name;
        EXPECT_EQ(lengths.numbered, c.numbered) << c.name;
    }
}

}  // namespace
}  // namespace qv7
