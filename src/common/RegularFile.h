// Opening files whose path comes from the user or from the settings.
//
// Such a path may name anything: a FIFO (an open would wait for a writer forever), a device (a
// read of /dev/zero never ends; a save would replace the node), a folder, a file far larger than
// any input of the program. Only regular files are read, each read has a limit, and the file is
// read with pread through a descriptor, never mapped, so that a file that shrinks while it is
// read ends the input early instead of raising SIGBUS.
#pragma once

#include "common/ByteSource.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace qv7 {

class CRegularFile final : public IByteSource {
public:
    static constexpr int64_t kNoLimit = -1;

    CRegularFile() = default;
    ~CRegularFile() override;
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    // Opens `path` for reading when, after its links are followed, it is a regular file of at
    // most `maxBytes` bytes (kNoLimit: any size). The path is looked at before the open, so that
    // no device is ever opened, and the descriptor is checked again after it (opened with
    // O_NONBLOCK, so that a FIFO put there meanwhile cannot hold the open). False, with Error()
    // saying why in words for the user, otherwise.
    bool Open(const QString& path, int64_t maxBytes = kNoLimit);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t offset, uint8_t* out, std::size_t count) override;
    // The whole file as Open found it (its limit bounds it); false when a read fails or the file
    // grew past the limit since.
    bool ReadAll(QByteArray* bytes);

    const QString& Error() const { return error_; }

private:
    bool Fail(const QString& why);

    int fd_ = -1;
    uint64_t size_ = 0;
    int64_t maxBytes_ = kNoLimit;
    QString error_;
};

// The whole of a regular file of at most `maxBytes` bytes, opened as CRegularFile::Open does.
// False, with the reason in *error (when given), otherwise.
bool ReadRegularFile(const QString& path, int64_t maxBytes, QByteArray* bytes,
                     QString* error = nullptr);

// Whether a save may put a new file at `path` (by renaming a temporary file over it): nothing is
// there, or what is there is a regular file, also after its links are followed. A FIFO, a device,
// a folder or a link that leads nowhere are never replaced; false with the reason then.
bool IsReplaceableFile(const QString& path, QString* why = nullptr);

}  // namespace qv7
