// The crunched text screen format: a compact stream of characters, colour changes, row breaks
// and runs that expands into 80-column text memory (cells of character and attribute).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// Byte codes of a crunched stream.
enum CrunchCode : uint8_t {
    kCrunchForegroundFirst = 0,   // 0-15: set the foreground colour
    kCrunchBackgroundFirst = 16,  // 16-23: set the background colour
    kCrunchNextRow = 24,          // to the start of the next 80-cell row
    kCrunchBlankRun = 25,         // 25, n: n + 1 blanks
    kCrunchCharRun = 26,          // 26, n, c: n + 1 copies of c
    kCrunchBlinkToggle = 27,      // toggle the blink (bright background) bit
    kCrunchFirstLiteral = 32,     // 32-255: one character; 28-31 are ignored
};

inline constexpr size_t kCrunchRowBytes = 160;

// Expands `length` bytes of `source` into the cells at `destination`, which holds
// `destinationBytes` bytes: cells that would fall beyond it are not written, so a stream can
// never reach past the text memory; row codes and colour changes still take effect.
void uncrunchScreen(const uint8_t* source, size_t length, uint8_t* destination,
                    size_t destinationBytes);

// A cell as it stands on a cleared text screen: trailing cells of a row that equal it are left
// out of a crunched stream, since the screens are drawn onto a cleared screen.
inline constexpr uint8_t kClearedCharacter = 0x20;
inline constexpr uint8_t kClearedAttribute = 0x07;

// Crunches `rows` rows of 80 cells (character, attribute) into a stream that draws them from
// its first row and then steps on with row codes to the start of row `endRow` (counted from 1,
// at least rows + 1) without writing. Runs are used wherever they are shorter than literals.
std::vector<uint8_t> crunchScreen(const uint8_t* cells, size_t rows, size_t endRow);

}  // namespace qv
