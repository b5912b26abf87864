// The settings block a first start writes: the defaults, byte for byte.
#pragma once

#include <string>

#include "screen/settings.h"

namespace qv::test {

inline std::string defaultSettingsBlock() {
    Settings s;
    return std::string(reinterpret_cast<const char*>(s.bytes().data()), Settings::kBytes);
}

}  // namespace qv::test
