#include "HidDevice/Device/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qv7 {
namespace {

constexpr int kMaxGlobalStack = 32;
constexpr uint64_t kClampBytes = 65535;

// Item types and tags of the short items that decide report sizes.
enum : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
enum : uint8_t {
    kTagInput = 0x8,
    kTagOutput = 0x9,
    kTagCollection = 0xA,
    kTagFeature = 0xB,
    kTagEndCollection = 0xC,
};
enum : uint8_t {
    kTagReportSize = 0x7,
    kTagReportId = 0x8,
    kTagReportCount = 0x9,
    kTagPush = 0xA,
    kTagPop = 0xB,
};

struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Bits per report id for one kind of report; saturating, so that hostile sizes cannot wrap.
using BitsPerId = std::array<uint64_t, 256>;

void AddBits(BitsPerId& bits, uint32_t id, uint64_t add) {
    const uint64_t cap = (kClampBytes + 1) * 8;
    bits[id] = std::min(cap, bits[id] + std::min(cap, add));
}

int LongestReport(const BitsPerId& bits) {
    uint64_t longest = 0;
    bool any = false;
    for (uint64_t b : bits) {
        if (b > 0) {
            any = true;
            longest = std::max(longest, (b + 7) / 8);
        }
    }
    return any ? static_cast<int>(std::min(kClampBytes, longest + 1)) : 0;
}

}  // namespace

bool ParseReportDescriptor(const uint8_t* data, std::size_t size, ReportLengths* lengths,
                           std::string* error) {
    auto fail = [&](std::size_t at, const char* what) {
        if (error) {
            *error = std::string(what) + " at byte " + std::to_string(at);
        }
        return false;
    };
    BitsPerId input{}, output{}, feature{};
    GlobalState global;
    std::vector<GlobalState> stack;
    int depth = 0;
    bool numbered = false;

    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t at = pos;
        const uint8_t prefix = data[pos++];
        if (prefix == 0xFE) {
            // Long item: data size, tag, data. None of them bears on report sizes.
            if (pos + 2 > size) {
                return fail(at, "truncated long item");
            }
            const std::size_t length = data[pos];
            pos += 2;
            if (length > size - pos) {
                return fail(at, "truncated long item");
            }
            pos += length;
            continue;
        }
        const std::size_t length = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (length > size - pos) {
            return fail(at, "truncated item");
        }
        uint32_t value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            value |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        }
        pos += length;
        const uint8_t type = (prefix >> 2) & 3;
        const uint8_t tag = prefix >> 4;

        if (type == kGlobal) {
            switch (tag) {
                case kTagReportSize:
                    global.reportSize = value;
                    break;
                case kTagReportCount:
                    global.reportCount = value;
                    break;
                case kTagReportId:
                    if (value == 0 || value > 255) {
                        return fail(at, "invalid report id");
                    }
                    global.reportId = value;
                    numbered = true;
                    break;
                case kTagPush:
                    if (stack.size() >= kMaxGlobalStack) {
                        return fail(at, "push nested too deeply");
                    }
                    stack.push_back(global);
                    break;
                case kTagPop:
                    if (stack.empty()) {
                        return fail(at, "pop without push");
                    }
                    global = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == kMain) {
            const uint64_t bits = static_cast<uint64_t>(global.reportSize) * global.reportCount;
            switch (tag) {
                case kTagInput:
                    AddBits(input, global.reportId, bits);
                    break;
                case kTagOutput:
                    AddBits(output, global.reportId, bits);
                    break;
                case kTagFeature:
                    AddBits(feature, global.reportId, bits);
                    break;
                case kTagCollection:
                    ++depth;
                    break;
                case kTagEndCollection:
                    if (depth == 0) {
                        return fail(at, "end collection without collection");
                    }
                    --depth;
                    break;
                default:
                    break;
            }
        }
        // Local items (usages, designators, strings) do not change report sizes.
    }
    if (depth != 0) {
        return fail(size, "collection not closed");
    }
    if (lengths) {
        lengths->input = LongestReport(input);
        lengths->output = LongestReport(output);
        lengths->feature = LongestReport(feature);
        lengths->numbered = numbered;
    }
    return true;
}

}  // namespace qv7
