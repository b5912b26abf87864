// Image blocks: imagesize, getimage and putimage agree on one format, the EGA's planar
// layout: a header of two little-endian words (width - 1, height - 1), then for every row
// the four bit planes in turn, each (width + 7) / 8 bytes with the leftmost pixel in bit 7.
#include <algorithm>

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
    size_t planeBytes = static_cast<size_t>((width + 7) / 8);
    for (int row = 0; row < height; ++row) {
        uint8_t* rowStart = bitmap + kHeaderBytes + static_cast<size_t>(row) * 4 * planeBytes;
        for (int col = 0; col < width; ++col) {
            int color = getpixel(left + col, top + row);
            for (int plane = 0; plane < 4; ++plane)
                if (color & (1 << plane))
                    rowStart[plane * planeBytes + col / 8] |=
                        static_cast<uint8_t>(0x80 >> (col & 7));
        }
    }
    return true;
}

void Bgi::putimage(int left, int top, const uint8_t* bitmap, size_t size, int op) {
    if (!active_ || !bitmap || size < kHeaderBytes) return;
    int width = (bitmap[0] | (bitmap[1] << 8)) + 1;
    int height = (bitmap[2] | (bitmap[3] << 8)) + 1;
    size_t planeBytes = static_cast<size_t>((width + 7) / 8);
    if (size < blockBytes(width, height) || op < COPY_PUT || op > NOT_PUT) {
        result_ = grError;
        return;
    }
    for (int row = 0; row < height; ++row) {
        const uint8_t* rowStart = bitmap + kHeaderBytes + static_cast<size_t>(row) * 4 * planeBytes;
        int y = top + row + view_.top;
        for (int col = 0; col < width; ++col) {
            int x = left + col + view_.left;
            if (!inClip(x, y)) continue;
            int color = 0;
            for (int plane = 0; plane < 4; ++plane)
                if (rowStart[plane * planeBytes + col / 8] & (0x80 >> (col & 7)))
                    color |= 1 << plane;
            uint8_t& p = pixels()[y * kWidth + x];
            switch (op) {
                case COPY_PUT:
                    p = static_cast<uint8_t>(color);
                    break;
                case XOR_PUT:
                    p = static_cast<uint8_t>(p ^ color);
                    break;
                case OR_PUT:
                    p = static_cast<uint8_t>(p | color);
                    break;
                case AND_PUT:
                    p = static_cast<uint8_t>(p & color);
                    break;
                default:
                    p = static_cast<uint8_t>(~color & 15);
                    break;
            }
        }
    }
}

}  // namespace qv
