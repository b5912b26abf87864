// Image blocks: imagesize, getimage and putimage agree on one format, the EGA's planar
// layout: a header of two little-endian words (width - 1, height - 1), then for every row
// the four bit planes in turn, each (width + 7) / 8 bytes with the leftmost pixel in bit 7.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "bgi/bgi.h"

namespace qv {

using namespace bgi;

namespace {

constexpr size_t kHeaderBytes = 4;

size_t blockBytes(int width, int height) {
    return kHeaderBytes + static_cast<size_t>(height) * 4 * static_cast<size_t>((width + 7) / 8);
}

}  // namespace

size_t Bgi::imageBytes(int left, int top, int right, int bottom) const {
    int width = std::abs(right - left) + 1, height = std::abs(bottom - top) + 1;
    return blockBytes(width, height);
}

unsigned Bgi::imagesize(int left, int top, int right, int bottom) const {
    size_t bytes = imageBytes(left, top, right, bottom);
    return bytes >= 0xFFFF ? 0xFFFFu : static_cast<unsigned>(bytes);
}

// Whole rows at a time: each row's visible pixels are packed eight at a time into the four
// planes; pixels off the screen read as 0, as getpixel gives them.
bool Bgi::getimage(int left, int top, int right, int bottom, uint8_t* bitmap, size_t capacity) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int width = right - left + 1, height = bottom - top + 1;
    size_t bytes = blockBytes(width, height);
    if (!bitmap || capacity < bytes) {
        result_ = grError;
        return false;
    }
    std::fill(bitmap, bitmap + bytes, uint8_t{0});
    bitmap[0] = static_cast<uint8_t>((width - 1) & 0xFF);
    bitmap[1] = static_cast<uint8_t>((width - 1) >> 8);
    bitmap[2] = static_cast<uint8_t>((height - 1) & 0xFF);
    bitmap[3] = static_cast<uint8_t>((height - 1) >> 8);
    if (!active_) return true;
    const size_t planeBytes = static_cast<size_t>((width + 7) / 8);
    const int screenLeft = left + view_.left;
    const int firstCol = std::max(0, -screenLeft);
    const int lastCol = std::min(width - 1, kWidth - 1 - screenLeft);
    for (int row = 0; row < height; ++row) {
        const int y = top + row + view_.top;
        if (y < 0 || y >= kHeight) continue;
        const uint8_t* line = pixels() + y * kWidth + screenLeft;
        uint8_t* out = bitmap + kHeaderBytes + static_cast<size_t>(row) * 4 * planeBytes;
        for (int col = firstCol; col <= lastCol; ++col) {
            const int color = line[col] & 15;
            if (color == 0) continue;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
            uint8_t* at = out + col / 8;
            if (color & 1) at[0] |= bit;
            if (color & 2) at[planeBytes] |= bit;
            if (color & 4) at[2 * planeBytes] |= bit;
            if (color & 8) at[3 * planeBytes] |= bit;
        }
    }
    return true;
}

namespace {

// The eight bits of a plane byte as eight bytes of 0 or 1, the leftmost pixel (bit 7)
// first in memory.
using Spread = std::array<std::array<uint8_t, 8>, 256>;
constexpr Spread makeSpread() {
    Spread table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k) table[b][k] = static_cast<uint8_t>((b >> (7 - k)) & 1);
    return table;
}
constexpr Spread kSpread = makeSpread();

// One row of a block as colour values, one byte a pixel, eight pixels at a time; colors
// holds planeBytes * 8 bytes.
void unpackRow(const uint8_t* planes, size_t planeBytes, uint8_t* colors) {
    for (size_t at = 0; at < planeBytes; ++at, colors += 8) {
        uint64_t value = 0;
        for (size_t plane = 0; plane < 4; ++plane) {
            uint64_t bits;
            std::memcpy(&bits, kSpread[planes[plane * planeBytes + at]].data(), 8);
            value |= bits << plane;
        }
        std::memcpy(colors, &value, 8);
    }
}

template <typename Combine>
void combineRow(uint8_t* dest, const uint8_t* colors, int count, Combine combine) {
    for (int i = 0; i < count; ++i) dest[i] = combine(dest[i], colors[i]);
}

}  // namespace

// Whole rows at a time: each row that lies inside the clip is unpacked once and combined
// with the screen over its clipped span.
void Bgi::putimage(int left, int top, const uint8_t* bitmap, size_t size, int op) {
    if (!active_ || !bitmap || size < kHeaderBytes) return;
    int width = (bitmap[0] | (bitmap[1] << 8)) + 1;
    int height = (bitmap[2] | (bitmap[3] << 8)) + 1;
    size_t planeBytes = static_cast<size_t>((width + 7) / 8);
    if (size < blockBytes(width, height) || op < COPY_PUT || op > NOT_PUT) {
        result_ = grError;
        return;
    }
    const int clipLeft = view_.clip ? std::max(view_.left, 0) : 0;
    const int clipRight = view_.clip ? std::min(view_.right, kWidth - 1) : kWidth - 1;
    const int clipTop = view_.clip ? std::max(view_.top, 0) : 0;
    const int clipBottom = view_.clip ? std::min(view_.bottom, kHeight - 1) : kHeight - 1;
    const int screenLeft = left + view_.left;
    const int firstCol = std::max(0, clipLeft - screenLeft);
    const int lastCol = std::min(width - 1, clipRight - screenLeft);
    if (firstCol > lastCol) return;
    const int count = lastCol - firstCol + 1;
    std::vector<uint8_t> colors(planeBytes * 8);
    for (int row = 0; row < height; ++row) {
        const int y = top + row + view_.top;
        if (y < clipTop || y > clipBottom) continue;
        unpackRow(bitmap + kHeaderBytes + static_cast<size_t>(row) * 4 * planeBytes, planeBytes,
                  colors.data());
        uint8_t* dest = pixels() + y * kWidth + screenLeft + firstCol;
        const uint8_t* src = colors.data() + firstCol;
        switch (op) {
            case COPY_PUT:
                std::copy(src, src + count, dest);
                break;
            case XOR_PUT:
                combineRow(dest, src, count, [](uint8_t d, uint8_t c) { return uint8_t(d ^ c); });
                break;
            case OR_PUT:
                combineRow(dest, src, count, [](uint8_t d, uint8_t c) { return uint8_t(d | c); });
                break;
            case AND_PUT:
                combineRow(dest, src, count, [](uint8_t d, uint8_t c) { return uint8_t(d & c); });
                break;
            default:
                combineRow(dest, src, count, [](uint8_t, uint8_t c) { return uint8_t(~c & 15); });
                break;
        }
    }
}

}  // namespace qv
