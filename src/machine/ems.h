// The expanded-memory page store: 16 KB logical pages of one allocation, seen through a
// frame of four physical pages. The program maps logical page p to physical page 0 and p+1
// to physical page 1, which then form one contiguous 32 KB window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/zeroed_bytes.h"

namespace qv {

class EmsStore {
  public:
    static constexpr uint32_t kPageBytes = 16384;

    // The manager as the machine offers it: present or not, with this many free pages.
    void configure(bool installed, uint16_t freePages) {
        installed_ = installed;
        freePages_ = freePages;
    }
    // Function 40h status check and the device-name test: true when a manager answers.
    bool managerInstalled() const { return installed_; }
    uint16_t unallocatedPages() const { return freePages_; }               // function 42h
    uint16_t pageFrameSegment() const { return installed_ ? 0xD000 : 0; }  // function 41h
    // Function 43h: status 0 on success. A request for 0 pages fails (status 89h).
    uint8_t allocate(uint16_t pages, uint16_t* handle);
    uint8_t release(uint16_t handle);  // function 45h
    // Function 44h: maps a logical page to a physical page 0-3. Status 0 on success.
    uint8_t map(int physical, uint16_t logical, uint16_t handle);
    // The bytes of the physical page; when physical 0 and 1 hold consecutive logical pages
    // they are contiguous. Reading up to 32 KB past a mapped page is always safe.
    uint8_t* physicalPage(int physical);
    uint16_t allocatedPages() const { return allocated_; }

  private:
    bool installed_ = false;
    uint16_t freePages_ = 0;
    uint16_t allocated_ = 0;
    ZeroedBytes store_;  // allocated pages plus two pages of slack
    std::array<uint16_t, 4> mapped_{};
};

}  // namespace qv
