// Animated PNG by our own chunk writer: the frames as 8-bit RGB, each deflated by the row
// matcher of the still export. The frame count in the header is only known at the end, so
// the animation-control chunk is written first and filled in when the file is finished.
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "export/animation_encoder.h"
#include "export/export_file.h"
#include "png/row_deflate.h"

namespace qv {

namespace {

void put32(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v >> 24));
    out->push_back(static_cast<uint8_t>(v >> 16));
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

void put16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

class ApngEncoder : public AnimationEncoder {
  public:
    int maxUnits() const override { return 65535; }  // milliseconds over a denominator of 1000

    Result begin(ReplacingFile& file, int width, int height) override {
        file_ = &file;
        static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        std::vector<uint8_t> header;
        put32(&header, static_cast<uint32_t>(width));
        put32(&header, static_cast<uint32_t>(height));
        header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
        if (!file.write(kSignature, sizeof kSignature) || !chunk("IHDR", header)) return fail();
        controlAt_ = std::ftell(file.stream());
        return chunk("acTL", animationControl()) ? Result(kViewOk) : fail();
    }

    Result addFrame(const uint32_t* pixels, const FrameRect& rect, int units) override {
        std::vector<uint8_t> control;
        put32(&control, sequence_++);
        put32(&control, static_cast<uint32_t>(rect.width));
        put32(&control, static_cast<uint32_t>(rect.height));
        put32(&control, static_cast<uint32_t>(rect.x));
        put32(&control, static_cast<uint32_t>(rect.y));
        put16(&control, static_cast<uint16_t>(units));
        put16(&control, 1000);
        control.push_back(0);  // the frame stays
        control.push_back(0);  // and replaces what was there
        if (!chunk("fcTL", control)) return fail();
        std::vector<uint8_t> data;
        if (frames_ > 0) put32(&data, sequence_++);
        appendImageData(pixels, rect, &data);
        ++frames_;
        return chunk(frames_ == 1 ? "IDAT" : "fdAT", data) ? Result(kViewOk) : fail();
    }

    Result finish() override {
        if (!chunk("IEND", {})) return fail();
        // The frame count, now known, into the control chunk at the start.
        std::FILE* stream = file_->stream();
        if (std::fseek(stream, controlAt_, SEEK_SET) != 0 || !chunk("acTL", animationControl()) ||
            std::fseek(stream, 0, SEEK_END) != 0)
            return fail();
        return kViewOk;
    }

  private:
    std::vector<uint8_t> animationControl() const {
        std::vector<uint8_t> control;
        put32(&control, frames_);
        put32(&control, 0);  // plays for ever
        return control;
    }

    // The rows with a filter byte of none each, as one zlib stream.
    static void appendImageData(const uint32_t* pixels, const FrameRect& rect,
                                std::vector<uint8_t>* out) {
        const size_t rowBytes = 1 + static_cast<size_t>(rect.width) * 3;
        std::vector<uint8_t> rows(rowBytes * rect.height);
        uint8_t* at = rows.data();
        for (int y = 0; y < rect.height; ++y) {
            *at++ = 0;
            const uint32_t* row = pixels + static_cast<size_t>(y) * rect.width;
            for (int x = 0; x < rect.width; ++x) {
                *at++ = static_cast<uint8_t>(row[x] >> 16);
                *at++ = static_cast<uint8_t>(row[x] >> 8);
                *at++ = static_cast<uint8_t>(row[x]);
            }
        }
        out->push_back(0x78);
        out->push_back(0x01);
        const std::vector<uint8_t> deflated = deflateRows(rows.data(), rows.size(), rowBytes, true);
        out->insert(out->end(), deflated.begin(), deflated.end());
        put32(out, static_cast<uint32_t>(adler32(1, rows.data(), static_cast<uInt>(rows.size()))));
    }

    bool chunk(const char type[4], const std::vector<uint8_t>& data) {
        std::vector<uint8_t> head;
        put32(&head, static_cast<uint32_t>(data.size()));
        head.insert(head.end(), type, type + 4);
        uLong crc = crc32(0, head.data() + 4, 4);
        if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
        std::vector<uint8_t> tail;
        put32(&tail, static_cast<uint32_t>(crc));
        return file_->write(head.data(), head.size()) &&
               (data.empty() || file_->write(data.data(), data.size())) &&
               file_->write(tail.data(), tail.size());
    }

    Result fail() { return {kExportWriteFailed, ""}; }

    ReplacingFile* file_ = nullptr;
    long controlAt_ = 0;
    uint32_t sequence_ = 0;
    uint32_t frames_ = 0;
};

}  // namespace

std::unique_ptr<AnimationEncoder> makeApngEncoder() {
    return std::make_unique<ApngEncoder>();
}

}  // namespace qv
