/*
 * Creates a file at full capacity, maps it for writing and cuts it to the used length on Close. A
 * file destroyed or reopened without Close(length) ends up empty. writable_ is set last, so the
 * Close inside Fail leaves a refused file's content alone.
 */
#include "loading/MappedFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv7 {

CMappedFile::~CMappedFile() {
    Close();
}

bool CMappedFile::Fail(const char* step) {
    // errno becomes text before Close, whose system calls may overwrite it.
    error_ = std::string(step) + ": " + std::strerror(errno);
    Close();
    return false;
}

bool CMappedFile::CreateWritable(const QString& path, std::size_t capacity) {
    Close();
    error_.clear();
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return Fail("open");
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return Fail("fstat");
    }
    if (!S_ISREG(st.st_mode) || st.st_size != 0) {
        // No call failed here, so errno is set by hand for Fail to report.
        errno = EEXIST;
        return Fail("not a new file");
    }
    if (::ftruncate(fd_, static_cast<off_t>(capacity)) != 0) {
        return Fail("ftruncate");
    }
    void* view = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
        return Fail("mmap");
    }
    data_ = static_cast<uint8_t*>(view);
    size_ = capacity;
    writable_ = true;
    return true;
}

void CMappedFile::Close(std::size_t length) {
    if (data_) {
        ::munmap(data_, size_);
    }
    if (fd_ >= 0) {
        // A failed cut shows only in Error(), as Close returns nothing.
        if (writable_ && ::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
            error_ = std::string("ftruncate: ") + std::strerror(errno);
        }
        ::close(fd_);
    }
    fd_ = -1;
    data_ = nullptr;
    size_ = 0;
    writable_ = false;
}

}  // namespace qv7
