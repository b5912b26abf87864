#include "machine/zeroed_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qv {

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

// Maps count zero bytes at a huge page boundary, so that prefault can ask for huge pages;
// null when the system refuses the mapping.
uint8_t* mapAligned(size_t count) {
    const size_t slack = count + kHugePageBytes;
    void* raw = ::mmap(nullptr, slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    // The unaligned head and the tail past the block go back at once.
    if (aligned > start) ::munmap(raw, aligned - start);
    const size_t tail = slack - (aligned - start) - count;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + count), tail);
    return reinterpret_cast<uint8_t*>(aligned);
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
        bytes_ = mapAligned(rounded);
        if (bytes_) mapped_ = rounded;
    }
    if (!bytes_) bytes_ = static_cast<uint8_t*>(std::calloc(count, 1));
    if (!bytes_) throw std::bad_alloc();
    size_ = count;
}

void ZeroedBytes::zeroFront(size_t count) {
    count = std::min(count, size_);
    // A large mapped block gives its pages back instead: they come back zeroed when next
    // touched, and the pages a picture left need no clearing when nothing draws there again.
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    size_t given = 0;
    if (mapped_ > 0 && count >= 16 * page) {
        const size_t whole = count & ~(page - 1);
        if (::madvise(bytes_, whole, MADV_DONTNEED) == 0) given = whole;
    }
    std::memset(bytes_ + given, 0, count - given);
}

void ZeroedBytes::prefault(size_t count) {
    count = std::min(count, size_);
    if (count == 0) return;
    // Half a huge page or more: whole huge pages cost a few faults where small ones cost
    // hundreds, and clear little that the picture would not. They are left to come at the
    // first write, which then finds the freshly cleared page still in the cache.
    if (mapped_ > 0 && count >= kHugePageBytes / 2) {
        const size_t huge = std::min(mapped_, (count + kHugePageBytes - 1) & ~(kHugePageBytes - 1));
        if (::madvise(bytes_, huge, MADV_HUGEPAGE) == 0) return;
    }
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(bytes_);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = start + count;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

}  // namespace qv
