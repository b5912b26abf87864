// The text a RIPscrip file draws, for the search index: the strings of its text commands
// (text at the cursor and at a point, button labels, lines of a text region) and the plain
// text outside its command lines, found by reading the commands without drawing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The texts in the order the file draws them, each as code page 437 bytes.
std::vector<std::string> ripDrawnText(const uint8_t* bytes, size_t size);

}  // namespace qv
