// A new file of the program's own, written through a memory mapping.
//
// Only files this process creates are mapped: a mapped file that someone else shortens raises
// SIGBUS on the next access, so files of the user are read through a descriptor instead
// (common/RegularFile.h). Not thread-safe; the mapping is released by Close or the destructor.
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

    // Creates `path` (which must not exist or be empty), sets its length to `capacity` and maps
    // it for writing. Close(length) then cuts the file to `length` bytes.
    bool CreateWritable(const QString& path, std::size_t capacity);

    // Unmaps and closes; the file is cut to `length` bytes first.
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
