// Bytes read by offset, from memory or from a file, so that a reader of a large input holds only
// the piece it works on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv7 {

class IByteSource {
public:
    virtual ~IByteSource() = default;
    // Bytes there are, as found when the source was opened.
    virtual uint64_t Size() const = 0;
    // Copies up to `count` bytes from `offset` to `out`; returns how many were copied, fewer (or
    // 0) at the end, and also when a file shrank or could not be read after it was opened: a
    // reader then sees the input end early, never a fault.
    virtual std::size_t ReadAt(uint64_t offset, uint8_t* out, std::size_t count) = 0;
};

// A range of memory that outlives the source (a resource, an image built in memory).
class CMemoryBytes final : public IByteSource {
public:
    CMemoryBytes(const uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t offset, uint8_t* out, std::size_t count) override {
        if (offset >= size_) {
            return 0;
        }
        const std::size_t n =
            std::min<std::size_t>(count, size_ - static_cast<std::size_t>(offset));
        std::memcpy(out, data_ + offset, n);
        return n;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
};

}  // namespace qv7
