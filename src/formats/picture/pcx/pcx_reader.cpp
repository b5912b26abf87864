/*
 * Parses the PCX header and decodes the run-length rows that follow it. PcxRowReader takes its
 * depth, plane count and bytes per line from the header. start seeks past the 128-byte header and
 * clears the run state, and each readRow then pulls bytesPerLine_ values for every plane through
 * nextValue. status folds the stream's error and end of file into a sticky status, and readRow
 * reads nothing once that status is not kOk.
 */
#include "formats/picture/pcx/pcx_reader.h"

#include <cstring>

#include "formats/little_endian.h"

namespace qv {

PCXHEADER pcxHeaderFrom(const uint8_t* bytes) {
    PCXHEADER h;
    h.format = bytes[0];
    h.version = bytes[1];
    h.rleflag = bytes[2];
    h.bitpx = static_cast<int8_t>(bytes[3]);
    h.x1 = le16(bytes + 4);
    h.y1 = le16(bytes + 6);
    h.x2 = le16(bytes + 8);
    h.y2 = le16(bytes + 10);
    std::memcpy(h.palette16, bytes + 16, sizeof h.palette16);
    h.nplanes = static_cast<int8_t>(bytes[65]);
    h.bplin = le16(bytes + 66);
    return h;
}

bool readPcxHeader(ByteStream& in, PCXHEADER* header) {
    uint8_t bytes[PCXHEADER::kBytes];
    if (in.read(bytes, sizeof bytes) != sizeof bytes) return false;
    *header = pcxHeaderFrom(bytes);
    return true;
}

PcxRowReader::PcxRowReader(ByteStream& in, const PCXHEADER& header)
    : in_(in),
      bits_(header.bits()),
      planes_(header.planes()),
      bytesPerLine_(header.bplin),
      mask_(bits_ > 0 && bits_ < 8 ? (1 << bits_) - 1 : 0xFF) {}

uint16_t PcxRowReader::start() {
    status_ = kOk;
    code_ = runLeft_ = runValue_ = 0;
    in_.seekStart(PCXHEADER::kBytes);
    return status();
}

uint16_t PcxRowReader::status() {
    if (in_.error()) status_ = kReadError;
    // End of file is checked last, so it wins over a read error when both hold.
    if (in_.eof()) status_ = kEndOfFile;
    return status_;
}

int PcxRowReader::nextValue() {
    // A run of count 0 gives no value: the next code follows at once.
    while (runLeft_ == 0) {
        code_ = in_.getByte();
        if (code_ < 0) return -1;
        // A code without both top bits set is a literal byte. The pair 0xC3 0x7F instead gives
        // 0x7F three times, because the count is the low six bits.
        if ((code_ & 0xC0) != 0xC0) return code_;
        const int value = in_.getByte();
        if (value < 0) return -1;
        runValue_ = value;
        runLeft_ = static_cast<int16_t>(code_ & 0x3F);
    }
    --runLeft_;
    return runValue_;
}

uint16_t PcxRowReader::readRow(uint8_t* destination, int count) {
    if (status_ != kOk || count <= 0 || planes_ < 1) return status();
    if (bits_ == 8) {
        readRowOfBytes(destination, count);
    } else {
        readRowOfFields(destination, count);
    }
    // Runs do not carry over into the next row.
    runLeft_ = 0;
    return status();
}

void PcxRowReader::readRowOfBytes(uint8_t* destination, int count) {
    std::memset(destination, 0, static_cast<size_t>(count) * planes_);
    for (int p = 0; p < planes_; ++p) {
        for (int i = 0; i < bytesPerLine_; ++i) {
            const int value = nextValue();
            if (value < 0) return;
            // Bytes past count, the padding up to bytesPerLine_, are still read to stay in step,
            // then dropped. Plane p of pixel i lands at i x planes + p, so pixel 2, plane 1 of
            // three goes to byte 7.
            if (i < count) destination[static_cast<size_t>(i) * planes_ + p] = value;
        }
    }
}

void PcxRowReader::readRowOfFields(uint8_t* destination, int count) {
    std::memset(destination, 0, static_cast<size_t>(count));
    if (bits_ <= 0 || bits_ > 8) return;
    const int perByte = 8 / bits_;
    for (int p = 0; p < planes_; ++p) {
        const int shift = p * bits_;
        for (int i = 0; i < bytesPerLine_; ++i) {
            const int value = nextValue();
            if (value < 0) return;
            const int first = i * perByte;
            for (int k = 0; k < perByte && first + k < count; ++k) {
                // Fields are taken from the high bits down: with 4 bits, k 0 is value >> 4 and k 1
                // is value & 0x0F. Plane p is ORed in p x bits higher, so four 1-bit planes build
                // a 4-bit index.
                const int field = (value >> (8 - bits_ * (k + 1))) & mask_;
                if (shift < 8) destination[first + k] |= static_cast<uint8_t>(field << shift);
            }
        }
    }
}

}  // namespace qv
