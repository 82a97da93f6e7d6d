// A WAV file: an existing one read into memory, a new one written through a memory mapping.
//
// Opening an existing file only reads it, whole (it must be a regular file of at most
// kMaxReadBytes): the file is never changed, and a path that does not exist is not created. A new WAV file is written only when Open is given a
// format and the path is new or empty: the header is written at once and the samples appended
// with Write; Close then fixes the header's sizes and cuts the file to the written length.
// Not thread-safe; closed by Close or the destructor.
#pragma once

#include "loading/MappedFile.h"
#include "loading/WaveFormat.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace qv7 {

class CWaveFile {
public:
    // Room for the samples of a file that this object creates.
    static constexpr std::size_t kCreateCapacity = 10 * 1024 * 1024;
    // Largest existing file that is read.
    static constexpr std::size_t kMaxReadBytes = 256 * 1024 * 1024;

    CWaveFile() = default;
    virtual ~CWaveFile();
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

    // Opens `path`. An existing non-empty file is parsed (PCM, 1 or 2 channels, 8/16/32 bits) and
    // its format is copied to `format` when one is given. A missing or empty file is created with
    // `format` when one is given, and refused otherwise. True at once when already open. A
    // failure is logged and leaves the object closed.
    bool Open(const QString& path, WaveFormat* format = nullptr);

    // Appends samples to a file this object created. False when it is not such a file or the
    // room of kCreateCapacity bytes is used up (nothing is written then).
    bool Write(const uint8_t* samples, std::size_t count);

    void Close();

    bool IsValid() const { return valid_; }
    const WaveFormat& Format() const { return format_; }
    const uint8_t* Samples() const { return samples_; }
    uint32_t DataSize() const { return dataSize_; }
    std::size_t DataOffset() const { return dataOffset_; }

private:
    CMappedFile file_;  // a file this object creates
    QByteArray bytes_;  // an existing file, read
    const uint8_t* samples_ = nullptr;
    uint8_t* writeCursor_ = nullptr;
    WaveFormat format_;
    bool valid_ = false;
    uint32_t dataSize_ = 0;
    std::size_t dataOffset_ = 0;
};

}  // namespace qv7
