/*
 * Holds the table of supported cards and looks cards up in it by their ids. It also extracts such
 * ids from a device-interface name and picks a background skin by device kind.
 */
#include "HidDevice/SupportedDevices.h"

namespace qv7 {
namespace {

constexpr SupportedDevice kSupported[] = {
    {0x319D, 0x0033, kDeviceKindQv7},
};

// Reads exactly four digits, so the caller must ensure that from + 4 does not pass the end of the
// text. "319D" builds up as 0x3, 0x31, 0x319, 0x319D. *value is written only on success.
bool ParseHex4(const QString& text, qsizetype from, uint16_t* value) {
    uint16_t result = 0;
    for (qsizetype i = from; i < from + 4; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return false;
        }
        result = static_cast<uint16_t>(result * 16 + digit);
    }
    *value = result;
    return true;
}

}  // namespace

std::span<const SupportedDevice> SupportedDeviceTable() {
    return kSupported;
}

const SupportedDevice* FindSupportedDevice(uint16_t vendorId, uint16_t productId) {
    for (const SupportedDevice& row : kSupported) {
        if (row.vendorId == vendorId && row.productId == productId) {
            return &row;
        }
    }
    return nullptr;
}

bool ParseVidPid(const QString& name, uint16_t* vendorId, uint16_t* productId) {
    const qsizetype mark = name.indexOf(QStringLiteral("#VID_"), 0, Qt::CaseSensitive);
    // 18 is the length of "#VID_319D&PID_0033", counted from the '#'; this check keeps both
    // ParseHex4 calls inside the string.
    if (mark < 0 || name.size() < mark + 18) {
        return false;
    }
    // Parsed into locals first, so the caller's ids stay untouched when either half fails.
    uint16_t vendor = 0, product = 0;
    if (!ParseHex4(name, mark + 5, &vendor) || !ParseHex4(name, mark + 14, &product)) {
        return false;
    }
    *vendorId = vendor;
    *productId = product;
    return true;
}

const char* DeviceBackgroundSkin(uint32_t kind) {
    return kind == kDeviceKindQv7 ? "image_pro_bg" : "image_bg_bg_png";
}

}  // namespace qv7
