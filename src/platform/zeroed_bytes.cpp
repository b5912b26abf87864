#include "platform/zeroed_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace qv {

void ZeroedBytes::reset(size_t count) {
    std::free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
    if (count == 0) return;
    // A large calloc block is a fresh mapping: the system zeroes each page on its first
    // touch, so calloc neither clears nor pages in what is never written.
    bytes_ = static_cast<uint8_t*>(std::calloc(count, 1));
    if (!bytes_) throw std::bad_alloc();
    size_ = count;
}

void ZeroedBytes::prefault(size_t count) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(bytes_);
    const uintptr_t first = (start + page - 1) & ~(page - 1);
    const uintptr_t end = start + std::min(count, size_);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

}  // namespace qv
