// The browser's title column: the title and author of a file's SAUCE record.
#pragma once

#include <string>

#include "formats/sauce/sauce_record.h"

namespace qv {

// Reads the file's SAUCE record and, when it has one, sets the title and author from it,
// padded with blanks to their field widths as the column shows them. Returns false when the
// file cannot be opened (the fields stay as they were); files of a record's length or less
// are not examined.
bool readSauceFields(const std::string& path, std::string* title, std::string* author);

}  // namespace qv
