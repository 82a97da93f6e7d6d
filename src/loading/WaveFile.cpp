/*
 * Reads an existing WAV file whole into memory, or builds a new one in a writable mapping. Open
 * picks one of the two: reading fills bytes_ and leaves writeCursor_ null, creating sets
 * writeCursor_ just behind a header that states zero sample bytes. Write and Close tell the two
 * modes apart by that pointer alone. samples_ points into bytes_ or into the mapping, so it must
 * not be used after Close.
 */
#include "loading/WaveFile.h"

#include "common/Log.h"
#include "common/RegularFile.h"
#include "loading/WavParser.h"

#include <QFileInfo>

#include <cstring>

namespace qv7 {

CWaveFile::~CWaveFile() {
    Close();
}

bool CWaveFile::Open(const QString& path, WaveFormat* format) {
    if (valid_) {
        return true;
    }
    const QFileInfo info(path);
    // Without a format nothing is created: a missing path goes on to the read below and is refused
    // there.
    const bool creating = format && (!info.exists() || (info.isFile() && info.size() == 0));
    if (creating) {
        if (!file_.CreateWritable(path, kWavHeaderSize + kCreateCapacity)) {
            VQ_LOG("cannot create %s: %s", qUtf8Printable(path), file_.Error().c_str());
            return false;
        }
        format_ = *format;
        format_.formatTag = kWaveFormatPcm;
        format_.extraSize = 0;
        WriteWavHeader(file_.WritableData(), format_, 0);
        dataOffset_ = kWavHeaderSize;
        dataSize_ = 0;
        samples_ = file_.Data() + kWavHeaderSize;
        writeCursor_ = file_.WritableData() + kWavHeaderSize;
        valid_ = true;
        return true;
    }
    // An existing file is read, never mapped: it may be the user's, and a mapped file that
    // shrinks raises SIGBUS. Only a regular file, and a bounded one, is read.
    QString reason;
    if (!ReadRegularFile(path, static_cast<int64_t>(kMaxReadBytes), &bytes_, &reason)) {
        VQ_LOG("cannot open %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
        return false;
    }
    if (bytes_.isEmpty()) {
        VQ_LOG("%s is empty", qUtf8Printable(path));
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes_.constData());
    WavLayout layout;
    const WavError error = ParseWavImage(data, static_cast<std::size_t>(bytes_.size()), &layout);
    if (error != WavError::None) {
        VQ_LOG("%s refused: %s", qUtf8Printable(path), WavErrorText(error));
        bytes_.clear();
        return false;
    }
    format_ = layout.format;
    dataOffset_ = layout.dataOffset;
    dataSize_ = layout.dataSize;
    samples_ = data + layout.dataOffset;
    valid_ = true;
    if (format) {
        *format = format_;
    }
    return true;
}

bool CWaveFile::Write(const uint8_t* samples, std::size_t count) {
    // Subtracting from the capacity avoids the overflow that dataSize_ + count could have. For a
    // created file the difference cannot wrap, as dataSize_ grows only after this check.
    if (!writeCursor_ || count > kCreateCapacity - dataSize_) {
        return false;
    }
    std::memcpy(writeCursor_, samples, count);
    writeCursor_ += count;
    dataSize_ += static_cast<uint32_t>(count);
    return true;
}

void CWaveFile::Close() {
    // This comes first because the header needs format_ and dataSize_ before they are reset, and
    // the mapping while it is open. With 96000 sample bytes the file ends at 44 + 96000 = 96044.
    if (writeCursor_) {
        WriteWavHeader(file_.WritableData(), format_, dataSize_);
        file_.Close(dataOffset_ + dataSize_);
    }
    bytes_.clear();
    samples_ = nullptr;
    writeCursor_ = nullptr;
    format_ = WaveFormat{};
    valid_ = false;
    dataSize_ = 0;
    dataOffset_ = 0;
}

}  // namespace qv7
