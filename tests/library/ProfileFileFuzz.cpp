// Any bytes as a settings file: the reader never crashes or hangs, a rewrite reads back the same,
// and a file in the canonical form is written back byte for byte.
#include "library/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qv7::CProfileFile profile;
    profile.Parse(bytes);

    for (const char16_t* section : {u"DIY", u"DIYPath", u"HotKey", u"Config"}) {
        const int keys = profile.KeyCount(section);
        for (int i = 0; i < keys && i < 64; ++i) {
            uint8_t record[54];
            profile.GetStruct(section, QString::number(i), record, sizeof record);
            profile.GetString(section, QString::number(i));
        }
        profile.GetInt(section, u"count");
    }

    const QByteArray written = profile.Serialize();
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE && size % 2 == 0 && written != bytes) {
        std::abort();  // the canonical form must survive unchanged
    }
    qv7::CProfileFile again;
    again.Parse(written);
    if (again.Serialize() != written) {
        std::abort();
    }

    // The writes of a save on top of whatever was there.
    profile.DeleteSection(u"DIY");
    profile.WriteInt(u"DIY", u"count", 1);
    profile.WriteStruct(u"DIY", u"0", data, size < 54 ? size : 54);
    profile.WriteInt(u"Config", u"Volume", 50);
    qv7::CProfileFile reread;
    reread.Parse(profile.Serialize());
    if (reread.GetInt(u"Config", u"Volume").value != 50 ||
        reread.GetInt(u"DIY", u"count").value != 1) {
        std::abort();
    }
    return 0;
}
