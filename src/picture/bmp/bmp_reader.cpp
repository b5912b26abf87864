/*
 * Reads a bitmap's pixel data one row per call. readRow picks the decoder from the compression
 * code, then status() folds stream errors and end of file into status_. Uncompressed rows of 1, 4
 * or 8 bits come out as one palette index per byte, 16-bit rows as their two stored bytes, and 24-
 * or 32-bit rows as red, green, blue. The RLE loop runs only while status_ is kOk, so a stored
 * end-of-bitmap or delta status stops further decoding.
 */
#include "picture/bmp/bmp_reader.h"

#include <algorithm>

namespace qv {

uint32_t bmpStoredRowBytes(int bitCount, int width) {
    // The product is taken in 64 bits and rounded up to whole 32-bit words. For example, 4 bits ×
    // 13 pixels = 52 bits, which takes 2 words, so 8 bytes. A negative depth or width counts as 0.
    const uint64_t bits = static_cast<uint64_t>(std::max(bitCount, 0)) * std::max(width, 0);
    return static_cast<uint32_t>((bits + 31) / 32 * 4);
}

uint16_t BmpRowReader::status() {
    if (in_.error()) status_ = kReadError;
    // End of file is tested after the error, so when both hold the status is kEndOfFile.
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
        // Bit fields and any other code read nothing and only set the status.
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
        // This skips the padding up to a multiple of four. A count of 5 skips 3 bytes; a count of
        // 4 skips none.
        in_.skip(3 - ((count + 3) % 4));
        return;
    }
    // Other depths read nothing and leave the destination as it was.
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
                // The high nibble comes first, at even positions.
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
            // The fourth stored byte is dropped, and the destination moves on three bytes per
            // pixel.
            for (int i = 0; i < whole; ++i, r += 4, destination += 3) {
                destination[0] = r[2];
                destination[1] = r[1];
                destination[2] = r[0];
            }
            break;
    }
}

void BmpRowReader::readRle(uint8_t* destination, int count, bool fourBits) {
    int x = 0;
    // x advances even past count, so pixels beyond the row width are counted but not written.
    auto put = [&](int value) {
        if (x < count) destination[x] = static_cast<uint8_t>(value);
        ++x;
    };
    // Reading goes in byte pairs until an end-of-line, end-of-bitmap or delta escape, or until a
    // read fails.
    while (status_ == kOk) {
        const int n = in_.getByte();
        const int v = in_.getByte();
        if (n < 0 || v < 0) return;
        if (n > 0) {
            // An encoded run: one value, or two nibbles taking turns.
            for (int i = 0; i < n && x < count; ++i) {
                put(fourBits ? ((i & 1) ? (v & 15) : (v >> 4)) : v);
            }
            continue;
        }
        // End of line returns with status_ still kOk, so the next call decodes the next row.
        if (v == 0) return;
        if (v == 1) {
            status_ = kEndOfBitmap;
            return;
        }
        if (v == 2) {
            status_ = kDelta;
            return;
        }
        // An absolute run of v pixels, its bytes padded to an even count.
        const int bytes = fourBits ? (v + 1) / 2 : v;
        for (int i = 0; i < bytes; ++i) {
            const int b = in_.getByte();
            if (b < 0) return;
            if (fourBits) {
                put(b >> 4);
                if (2 * i + 1 < v) put(b & 15);
            } else {
                put(b);
            }
        }
        // An odd byte count is followed by one pad byte, which is read and dropped.
        if (bytes & 1) in_.getByte();
    }
}

}  // namespace qv
