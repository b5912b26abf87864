// SAUCE records: the last 128 bytes of a file, starting with "SAUCE". The browser uses the
// title and the author, copied as they stand (blank padding included).
#pragma once

#include <string>

namespace qv {

constexpr size_t kSauceRecordBytes = 128;
constexpr size_t kSauceTitleBytes = 35;
constexpr size_t kSauceAuthorBytes = 20;

// Opens the file and, when it is longer than one record and ends in a SAUCE record, sets the
// title and author from it. Returns false when the file cannot be opened (the fields stay as
// they were); files of a record's length or less are not examined.
bool readSauceFields(const std::string& path, std::string* title, std::string* author);

}  // namespace qv
