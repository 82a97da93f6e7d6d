// A file mapped into memory, so that reading a large file costs no large allocation.
//
// Read-only mappings never change the file; a path that does not exist is never created by
// them. Only CreateWritable makes or writes a file. Not thread-safe; the mapping is released by
// Close or the destructor.
#pragma once

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv7 {

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps an existing regular file for reading. An empty file opens with Size() 0 and no data.
    // False, with Error() saying why, when it does not exist, is no regular file or cannot be
    // read or mapped.
    bool OpenRead(const QString& path);

    // Creates `path` (which must not exist or be empty), sets its length to `capacity` and maps
    // it for writing. Close(length) then cuts the file to `length` bytes.
    bool CreateWritable(const QString& path, std::size_t capacity);

    // Unmaps and closes; a writable file is cut to `length` bytes first (ignored for read-only).
    void Close(std::size_t length = 0);

    bool IsOpen() const { return fd_ >= 0; }
    const uint8_t* Data() const { return data_; }
    uint8_t* WritableData() const { return writable_ ? data_ : nullptr; }
    std::size_t Size() const { return size_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const char* step);

    int fd_ = -1;
    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool writable_ = false;
    std::string error_;
};

}  // namespace qv7
