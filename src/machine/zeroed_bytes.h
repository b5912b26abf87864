// A block of zero bytes that costs nothing until its pages are written. Large blocks come
// straight from the system, which hands them out already zeroed, so a 4 MB block that is
// never drawn on is neither cleared nor paged in. Pages are ordinary ones unless prefault
// is asked for a megabyte or more: a small picture would pay for clearing a whole 2 MB huge
// page, a large one saves hundreds of page faults with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qv {

class ZeroedBytes {
  public:
    ZeroedBytes() = default;
    explicit ZeroedBytes(size_t count) { reset(count); }
    ZeroedBytes(const ZeroedBytes& other) { *this = other; }
    ZeroedBytes(ZeroedBytes&& other) noexcept { swap(other); }
    ZeroedBytes& operator=(const ZeroedBytes& other) {
        if (this != &other) {
            reset(other.size_);
            if (size_ > 0) std::memcpy(bytes_, other.bytes_, size_);
        }
        return *this;
    }
    ZeroedBytes& operator=(ZeroedBytes&& other) noexcept {
        if (this != &other) {
            reset(0);
            swap(other);
        }
        return *this;
    }
    ~ZeroedBytes() { reset(0); }

    // Replaces the block by count fresh zero bytes (none for 0). Throws std::bad_alloc when
    // the system has no memory for it.
    void reset(size_t count);

    // Sets the first count bytes to zero again.
    void zeroFront(size_t count);

    // Readies the first count bytes for writing: pages them in at once, as the next writes
    // would one fault at a time, or from a megabyte on asks for huge pages. Only advice,
    // ignored where the system cannot do it.
    void prefault(size_t count);

    uint8_t* data() { return bytes_; }
    const uint8_t* data() const { return bytes_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    const uint8_t& operator[](size_t i) const { return bytes_[i]; }

  private:
    void swap(ZeroedBytes& other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(size_, other.size_);
        std::swap(mapped_, other.mapped_);
    }

    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // bytes mapped for a large block, 0 for a calloc block
};

}  // namespace qv
