// RIPscrip icon files (.ICN, .HIC): a 16-colour image block looked up by name beside the
// RIP file, then in an "icons" folder beside it, then in the user's icon folder, names
// compared without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The folders icons are looked for in, in order: the RIP file's own, an "icons" folder in it
// (any case), and the user's icon folder when one is set. Each ends with "/".
std::vector<std::string> ripIconDirectories(const std::string& fileDirectory,
                                            const std::string& userDirectory);

// The icon as an image block of the drawing library (getimage's layout), from the first of
// the directories that holds a file of the name, or false when the name is not a plain
// file name, no file of that name is found or the file is too short. A name without an
// extension gets ".ICN".
bool loadRipIcon(const std::vector<std::string>& directories, const std::string& name,
                 std::vector<uint8_t>* block);

// The icon file's bytes (width - 1, height - 1, then per row the planes of values 8, 4, 2
// and 1) as an image block; false when the data is shorter than its header says.
bool ripIconToBlock(const std::vector<uint8_t>& file, std::vector<uint8_t>* block);

}  // namespace qv
