// Animated WebP: each frame encoded losslessly by libwebp, the container written here
// frame by frame (the library's own animation encoder holds every frame until the end).
// Frame offsets in WebP are even, so a rectangle that starts on an odd pixel is widened
// by one pixel to the left or top.
#include <webp/encode.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "export/animation_encoder.h"
#include "export/export_file.h"

namespace qv {

namespace {

void put24(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v >> 16));
}

void put32(std::vector<uint8_t>* out, uint32_t v) {
    put24(out, v);
    out->push_back(static_cast<uint8_t>(v >> 24));
}

class WebpEncoder : public AnimationEncoder {
  public:
    int maxUnits() const override { return 0xFFFFFF; }

    Result begin(ReplacingFile& file, int width, int height) override {
        if (width > 16384 || height > 16384) return {kExportTooLarge, "too large for a WebP"};
        file_ = &file;
        width_ = width;
        std::vector<uint8_t> head = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
        std::vector<uint8_t> extended = {0x02, 0, 0, 0};  // an animation, no alpha
        put24(&extended, static_cast<uint32_t>(width - 1));
        put24(&extended, static_cast<uint32_t>(height - 1));
        std::vector<uint8_t> animation = {0, 0, 0, 0xFF, 0, 0};  // black, plays for ever
        if (!file.write(head.data(), head.size()) || !chunk("VP8X", extended) ||
            !chunk("ANIM", animation))
            return fail();
        return kViewOk;
    }

    Result addFrame(const uint32_t* pixels, const FrameRect& given, int units) override {
        // The rectangle from an even corner; the pixel it gains comes from the canvas kept.
        FrameRect rect = given;
        const int padX = rect.x & 1, padY = rect.y & 1;
        rect.x -= padX;
        rect.y -= padY;
        rect.width += padX;
        rect.height += padY;
        updateCanvas(pixels, given);
        std::vector<uint8_t> encoded;
        if (!encode(rect, &encoded)) return {kExportWriteFailed, "the WebP encoder failed"};
        std::vector<uint8_t> frame;
        put24(&frame, static_cast<uint32_t>(rect.x / 2));
        put24(&frame, static_cast<uint32_t>(rect.y / 2));
        put24(&frame, static_cast<uint32_t>(rect.width - 1));
        put24(&frame, static_cast<uint32_t>(rect.height - 1));
        put24(&frame, static_cast<uint32_t>(units));
        frame.push_back(0x02);  // no blending: the frame replaces its rectangle, which stays
        // The encoder's file is RIFF, its size and WEBP, then the image's own chunk.
        frame.insert(frame.end(), encoded.begin() + 12, encoded.end());
        return chunk("ANMF", frame) ? Result(kViewOk) : fail();
    }

    Result finish() override {
        const long size = std::ftell(file_->stream());
        std::vector<uint8_t> riffSize;
        put32(&riffSize, static_cast<uint32_t>(size - 8));
        if (size < 0 || std::fseek(file_->stream(), 4, SEEK_SET) != 0 ||
            !file_->write(riffSize.data(), 4) || std::fseek(file_->stream(), 0, SEEK_END) != 0)
            return fail();
        return kViewOk;
    }

  private:
    void updateCanvas(const uint32_t* pixels, const FrameRect& rect) {
        if (canvas_.empty()) canvas_.resize(static_cast<size_t>(width_) * (rect.y + rect.height));
        for (int y = 0; y < rect.height; ++y)
            std::memcpy(&canvas_[static_cast<size_t>(rect.y + y) * width_ + rect.x],
                        pixels + static_cast<size_t>(y) * rect.width,
                        static_cast<size_t>(rect.width) * 4);
    }

    bool encode(const FrameRect& rect, std::vector<uint8_t>* out) {
        WebPConfig config;
        if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 0)) return false;
        config.exact = 1;
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return false;
        picture.use_argb = 1;
        picture.width = rect.width;
        picture.height = rect.height;
        if (!WebPPictureAlloc(&picture)) return false;
        for (int y = 0; y < rect.height; ++y) {
            const uint32_t* row = &canvas_[static_cast<size_t>(rect.y + y) * width_ + rect.x];
            uint32_t* to = picture.argb + static_cast<size_t>(y) * picture.argb_stride;
            for (int x = 0; x < rect.width; ++x) to[x] = row[x] | 0xFF000000u;
        }
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        const bool ok = WebPEncode(&config, &picture) != 0 && writer.size > 12;
        WebPPictureFree(&picture);
        if (ok) out->assign(writer.mem, writer.mem + writer.size);
        WebPMemoryWriterClear(&writer);
        return ok;
    }

    bool chunk(const char type[4], const std::vector<uint8_t>& data) {
        std::vector<uint8_t> head(type, type + 4);
        put32(&head, static_cast<uint32_t>(data.size()));
        static const uint8_t kPad = 0;
        return file_->write(head.data(), head.size()) && file_->write(data.data(), data.size()) &&
               (data.size() % 2 == 0 || file_->write(&kPad, 1));
    }

    Result fail() { return {kExportWriteFailed, ""}; }

    ReplacingFile* file_ = nullptr;
    int width_ = 0;
    std::vector<uint32_t> canvas_;  // what the animation shows so far, for widened rectangles
};

}  // namespace

std::unique_ptr<AnimationEncoder> makeWebpEncoder() {
    return std::make_unique<WebpEncoder>();
}

}  // namespace qv
