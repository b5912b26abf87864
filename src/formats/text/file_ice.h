// What a text file says of iCE colours (ESC [ ? 33 h or l), if anything.
#pragma once

#include <cstdint>

namespace qv {

enum class FileIce : uint8_t { Unset, On, Off };

}  // namespace qv
