// Art piped in: a file's bytes read from standard input ("-" as its name), whole, up to a
// bound, for the commands that export one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/view_result.h"

namespace qv {

// The most read from standard input: the largest cell picture with its record, and far
// more than any text art or picture the export draws.
constexpr size_t kMaxStandardInputBytes = size_t{128} << 20;

// The name that stands for standard input.
inline bool isStandardInputName(const std::string& name) {
    return name == "-";
}

// Reads standard input to its end: kViewOk, kViewReadFailed with the system's words, or
// kExportTooLarge naming the limit when it gives more than kMaxStandardInputBytes.
Result readStandardInput(std::vector<uint8_t>* bytes);

}  // namespace qv
