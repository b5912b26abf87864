/*
 * Decodes a bitmap's pixel rows one readRow call at a time, picking the routine from the
 * compression: uncompressed rows become one byte per index or red, green, blue; bit-field rows are
 * scaled through their masks; RLE8 and RLE4 runs keep their place between calls (a column to
 * resume at, blank rows still owed after a delta, an end of bitmap). Nothing sets status_ back to
 * kOk, so an end of bitmap or a bad compression stays reported. After each row, status() adds a
 * read error or end of file from the stream. useMasks must come before the first row for masked
 * pixels.
 */
#include "formats/picture/bmp/bmp_reader.h"

#include <algorithm>
#include <bit>

namespace qv {

// Negative inputs count as 0. For example, 24 bits by 5 pixels is 120 bits, which rounds up to 4
// words, so 16 bytes.
uint32_t bmpStoredRowBytes(int bitCount, int width) {
    const uint64_t bits = static_cast<uint64_t>(std::max(bitCount, 0)) * std::max(width, 0);
    return static_cast<uint32_t>((bits + 31) / 32 * 4);
}

uint16_t BmpRowReader::status() {
    if (in_.error()) status_ = kReadError;
    // This is tested after the error, so end of file wins when the stream reports both.
    if (in_.eof()) status_ = kEndOfFile;
    return status_;
}

uint16_t BmpRowReader::readRow(uint8_t* destination, int count) {
    switch (compression_) {
        case kBmpRgb:
            readUncompressed(destination, count);
            break;
        case kBmpRle8:
            readRle(destination, count, false);
            break;
        case kBmpRle4:
            readRle(destination, count, true);
            break;
        case kBmpBitFields:
            readMasked(destination, count);
            break;
        default:
            status_ = kBadCompression;
            break;
    }
    return status();
}

void BmpRowReader::readUncompressed(uint8_t* destination, int count) {
    if (count <= 0) return;
    const int bits = bitCount_;
    if (bits == 8) {
        // Straight into the destination; then the padding.
        const size_t n = static_cast<size_t>(count);
        in_.read(destination, n);
        // Rows are padded to a multiple of 4 bytes: 5 pixels skip 3 bytes, and 4 pixels skip 0.
        in_.skip(3 - ((count + 3) % 4));
        return;
    }
    // Any other depth reads nothing, so the stream does not move and the destination keeps its
    // bytes.
    if (bits != 1 && bits != 4 && bits != 16 && bits != 24 && bits != 32) return;
    raw_.resize(bmpStoredRowBytes(bits, count));
    const size_t got = in_.read(raw_.data(), raw_.size());
    // Pixels whose bytes did not arrive keep what the destination held.
    const int whole = static_cast<int>(std::min<uint64_t>(got * 8 / bits, count));
    const uint8_t* r = raw_.data();
    switch (bits) {
        case 1:
            // The most significant bit is the leftmost pixel.
            for (int i = 0; i < whole; ++i) destination[i] = (r[i >> 3] >> (7 - (i & 7))) & 1;
            break;
        case 4:
            for (int i = 0; i < whole; ++i) {
                // The high nibble holds the even pixel.
                destination[i] = (i & 1) ? (r[i >> 1] & 15) : (r[i >> 1] >> 4);
            }
            break;
        case 16:
            std::copy(r, r + 2 * whole, destination);
            break;
        case 24:
            for (int i = 0; i < whole; ++i, r += 3, destination += 3) {
                destination[0] = r[2];
                destination[1] = r[1];
                destination[2] = r[0];
            }
            break;
        case 32:
            // The fourth byte of each stored pixel is skipped while the output moves on by 3.
            for (int i = 0; i < whole; ++i, r += 4, destination += 3) {
                destination[0] = r[2];
                destination[1] = r[1];
                destination[2] = r[0];
            }
            break;
    }
}

void BmpRowReader::useMasks(const uint32_t masks[3]) {
    compression_ = kBmpBitFields;
    for (int c = 0; c < 3; ++c) {
        Channel& channel = channels_[c];
        channel.mask = masks[c];
        // The shift is the mask's trailing zero bits and max is the mask moved down by it: 0x7C00
        // gives shift 10 and max 31. A zero mask gives max 0, and that channel comes out 0.
        channel.shift = masks[c] ? std::countr_zero(masks[c]) : 0;
        channel.max = masks[c] >> channel.shift;
    }
}

void BmpRowReader::readMasked(uint8_t* destination, int count) {
    if (count <= 0 || (bitCount_ != 16 && bitCount_ != 24 && bitCount_ != 32)) return;
    raw_.resize(bmpStoredRowBytes(bitCount_, count));
    const size_t got = in_.read(raw_.data(), raw_.size());
    const int bytes = bitCount_ / 8;
    const int whole = static_cast<int>(std::min<uint64_t>(got / bytes, count));
    const uint8_t* r = raw_.data();
    for (int i = 0; i < whole; ++i, r += bytes, destination += 3) {
        uint32_t value = 0;
        for (int b = 0; b < bytes; ++b) value |= static_cast<uint32_t>(r[b]) << (8 * b);
        for (int c = 0; c < 3; ++c) {
            const Channel& channel = channels_[c];
            if (channel.max == 0) {
                destination[c] = 0;
                continue;
            }
            const uint64_t v = (value & channel.mask) >> channel.shift;
            // The value is scaled to 0..255 with rounding: v 16 of max 31 gives (4080 + 15) / 31 =
            // 132.
            destination[c] = static_cast<uint8_t>((v * 255 + channel.max / 2) / channel.max);
        }
    }
}

void BmpRowReader::readRle(uint8_t* destination, int count, bool fourBits) {
    // The row is cleared first, so skipped pixels, rows after the end of bitmap and the blank rows
    // of a delta are all index 0.
    std::fill(destination, destination + std::max(count, 0), 0);
    if (ended_) return;
    if (blankRows_ > 0) {
        --blankRows_;
        return;
    }
    int x = resume_ ? resumeX_ : 0;
    resume_ = false;
    auto put = [&](int value) {
        if (x < count) destination[x] = static_cast<uint8_t>(value);
        ++x;
    };
    while (status_ == kOk) {
        const int n = in_.getByte();
        const int v = in_.getByte();
        // A stream that ends inside a pair ends the row; status() then reports the end of file.
        if (n < 0 || v < 0) return;
        if (n > 0) {
            // An encoded run: one value, or two nibbles taking turns.
            for (int i = 0; i < n && x < count; ++i) {
                put(fourBits ? ((i & 1) ? (v & 15) : (v >> 4)) : v);
            }
            continue;
        }
        // An end of line: the next row starts at column 0.
        if (v == 0) return;
        if (v == 1) {
            ended_ = true;
            status_ = kEndOfBitmap;
            return;
        }
        if (v == 2) {
            // A delta: right and down (in file order); the pixels passed over stay 0.
            const int right = in_.getByte();
            const int down = in_.getByte();
            if (right < 0 || down < 0) return;
            x += right;
            // A delta with down 0 moves right within this row. With down 3, this row ends here, 2
            // blank rows follow, and the next row resumes at x.
            if (down == 0) continue;
            blankRows_ = down - 1;
            resume_ = true;
            resumeX_ = x;
            return;
        }
        // An absolute run of v pixels, its bytes padded to an even count.
        const int bytes = fourBits ? (v + 1) / 2 : v;
        for (int i = 0; i < bytes; ++i) {
            const int b = in_.getByte();
            if (b < 0) return;
            if (fourBits) {
                put(b >> 4);
                // When v is odd, the low nibble of the last byte is not a pixel.
                if (2 * i + 1 < v) put(b & 15);
            } else {
                put(b);
            }
        }
        if (bytes & 1) in_.getByte();
    }
}

}  // namespace qv
