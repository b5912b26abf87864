/*
 * Answers the expanded-memory functions for a single handle: allocate, release and map check the
 * handle and page numbers and return the manager's status byte, and physicalPage turns the current
 * mapping into a pointer into the store.
 */
#include "machine/ems.h"

namespace qv {

namespace {
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusBadHandle = 0x83;
constexpr uint8_t kStatusBadLogicalPage = 0x8A;
constexpr uint8_t kStatusBadPhysicalPage = 0x8B;
constexpr uint8_t kStatusNotEnoughPages = 0x88;
constexpr uint8_t kStatusZeroPages = 0x89;
constexpr uint16_t kHandle = 1;
}  // namespace

uint8_t EmsStore::allocate(uint16_t pages, uint16_t* handle) {
    if (!installed_) return kStatusBadHandle;
    if (pages == 0) return kStatusZeroPages;
    if (pages > freePages_) return kStatusNotEnoughPages;
    // Two pages past the allocation mean a 32 KB read from the last logical page, at (pages-1)*16
    // KB, still ends within the store.
    store_.reset((static_cast<size_t>(pages) + 2) * kPageBytes);
    allocated_ = pages;
    freePages_ = static_cast<uint16_t>(freePages_ - pages);
    // A fresh allocation starts with all four physical pages on logical page 0.
    mapped_.fill(0);
    *handle = kHandle;
    return kStatusOk;
}

uint8_t EmsStore::release(uint16_t handle) {
    // After a release allocated_ is 0, so a second release or any map fails until the next
    // allocate.
    if (handle != kHandle || allocated_ == 0) return kStatusBadHandle;
    freePages_ = static_cast<uint16_t>(freePages_ + allocated_);
    allocated_ = 0;
    store_.reset(0);
    return kStatusOk;
}

uint8_t EmsStore::map(int physical, uint16_t logical, uint16_t handle) {
    if (handle != kHandle || allocated_ == 0) return kStatusBadHandle;
    if (physical < 0 || physical > 3) return kStatusBadPhysicalPage;
    if (logical >= allocated_) return kStatusBadLogicalPage;
    mapped_[static_cast<size_t>(physical)] = logical;
    return kStatusOk;
}

uint8_t* EmsStore::physicalPage(int physical) {
    if (store_.empty()) return nullptr;
    // The mask keeps any physical number within the four frame pages.
    return store_.data() +
           static_cast<size_t>(mapped_[static_cast<size_t>(physical & 3)]) * kPageBytes;
}

}  // namespace qv
