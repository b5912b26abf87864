#include "platform/zeroed_bytes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace qv {

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// Maps count zero bytes (a multiple of the huge page size) at a huge page boundary and asks
// for huge pages; null when the system refuses the mapping.
uint8_t* mapHuge(size_t count) {
    const size_t slack = count + kHugePageBytes;
    void* raw = ::mmap(nullptr, slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    // The unaligned head and the tail past the block go back at once.
    if (aligned > start) ::munmap(raw, aligned - start);
    const size_t tail = slack - (aligned - start) - count;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + count), tail);
    auto* block = reinterpret_cast<uint8_t*>(aligned);
    ::madvise(block, count, MADV_HUGEPAGE);  // only advice: ordinary pages serve as well
    return block;
}

}  // namespace

void ZeroedBytes::reset(size_t count) {
    if (mapped_ > 0) {
        ::munmap(bytes_, mapped_);
    } else {
        std::free(bytes_);
    }
    bytes_ = nullptr;
    size_ = mapped_ = 0;
    if (count == 0) return;
    if (count >= kHugePageBytes) {
        const size_t rounded = (count + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
        bytes_ = mapHuge(rounded);
        if (bytes_) mapped_ = rounded;
    }
    if (!bytes_) bytes_ = static_cast<uint8_t*>(std::calloc(count, 1));
    if (!bytes_) throw std::bad_alloc();
    size_ = count;
}

}  // namespace qv
