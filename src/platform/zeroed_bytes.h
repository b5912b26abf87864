// A block of zero bytes that costs nothing until its pages are written: calloc takes large
// blocks straight from the system, which hands them out already zeroed, so a 4 MB block that
// is never drawn on is neither cleared nor paged in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace qv {

class ZeroedBytes {
  public:
    ZeroedBytes() = default;
    explicit ZeroedBytes(size_t count) { reset(count); }
    ZeroedBytes(const ZeroedBytes& other) { *this = other; }
    ZeroedBytes(ZeroedBytes&&) noexcept = default;
    ZeroedBytes& operator=(const ZeroedBytes& other) {
        if (this != &other) {
            reset(other.size_);
            if (size_ > 0) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
        }
        return *this;
    }
    ZeroedBytes& operator=(ZeroedBytes&&) noexcept = default;

    // Replaces the block by count fresh zero bytes (none for 0).
    void reset(size_t count) {
        bytes_.reset();
        size_ = 0;
        if (count == 0) return;
        bytes_.reset(static_cast<uint8_t*>(std::calloc(count, 1)));
        if (!bytes_) throw std::bad_alloc();
        size_ = count;
    }

    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    const uint8_t& operator[](size_t i) const { return bytes_[i]; }

  private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    size_t size_ = 0;
};

}  // namespace qv
