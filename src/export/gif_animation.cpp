// Animated GIF through giflib. The screen's frames are drawn from the VGA's 256 DAC
// colours, so every frame fits a colour table exactly and nothing is quantised: the first
// frame's colours are the global table, a frame with others carries its own. A frame of
// more than 256 colours (a true-colour picture) is refused, never reduced.
#include <gif_lib.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "export/animation_encoder.h"
#include "export/export_file.h"

namespace qv {

namespace {

constexpr const char* kTooManyColours =
    "a frame has more than the 256 colours a GIF holds; export it as APNG (.png) or WebP "
    "(.webp), which keep every colour";

int writeToFile(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* file = static_cast<ReplacingFile*>(gif->UserData);
    return file->write(bytes, static_cast<size_t>(count)) ? count : 0;
}

// The colours of a frame in the order first met, with each pixel's index; false past 256.
bool indexColours(const uint32_t* pixels, size_t count, std::vector<uint32_t>* colours,
                  std::vector<GifPixelType>* indices) {
    std::unordered_map<uint32_t, uint8_t> index;
    colours->clear();
    indices->resize(count);
    uint32_t last = ~0u;
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t c = pixels[i];
        if (c != last) {
            auto [it, fresh] = index.emplace(c, static_cast<uint8_t>(colours->size()));
            if (fresh) {
                if (colours->size() == 256) return false;
                colours->push_back(c);
            }
            last = c;
            lastIndex = it->second;
        }
        (*indices)[i] = lastIndex;
    }
    return true;
}

ColorMapObject* makeMap(const std::vector<uint32_t>& colours) {
    int size = 2;
    while (size < static_cast<int>(colours.size())) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    if (map == nullptr) return nullptr;
    for (int i = 0; i < size; ++i) {
        const uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
        map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                          static_cast<GifByteType>(c)};
    }
    return map;
}

class GifEncoder : public AnimationEncoder {
  public:
    ~GifEncoder() override {
        if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
        if (global_ != nullptr) GifFreeMapObject(global_);
    }
    int unitMs() const override { return 10; }
    int minUnits() const override { return 2; }
    int maxUnits() const override { return 65535; }

    Result begin(ReplacingFile& file, int width, int height) override {
        if (width > 65535 || height > 65535) return {kExportTooLarge, "too large for a GIF"};
        file_ = &file;
        width_ = width;
        height_ = height;
        return kViewOk;
    }

    Result addFrame(const uint32_t* pixels, const FrameRect& rect, int units) override {
        const size_t count = static_cast<size_t>(rect.width) * rect.height;
        if (!indexColours(pixels, count, &colours_, &indices_))
            return {kAnimationFormatRefused, kTooManyColours};
        if (gif_ == nullptr && !startFile()) return fail();
        ColorMapObject* local = nullptr;
        if (!inGlobalTable()) {
            local = makeMap(colours_);
            if (local == nullptr) return fail();
        }
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = units;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        bool ok =
            EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                GIF_OK &&
            EGifPutImageDesc(gif_, rect.x, rect.y, rect.width, rect.height, false, local) == GIF_OK;
        if (local != nullptr) GifFreeMapObject(local);
        for (int y = 0; ok && y < rect.height; ++y)
            ok = EGifPutLine(gif_, &indices_[static_cast<size_t>(y) * rect.width], rect.width) ==
                 GIF_OK;
        // The library keeps its own copy of a local table and loses it when the next image
        // has none: it is let go here, once the image is written.
        if (gif_->Image.ColorMap != nullptr) {
            GifFreeMapObject(gif_->Image.ColorMap);
            gif_->Image.ColorMap = nullptr;
        }
        return ok ? Result(kViewOk) : fail();
    }

    Result finish() override {
        if (gif_ == nullptr) return fail();
        GifFileType* gif = gif_;
        gif_ = nullptr;
        return EGifCloseFile(gif, nullptr) == GIF_OK ? Result(kViewOk) : fail();
    }

  private:
    // The file begins with the first frame's colours as the global table, and loops.
    bool startFile() {
        gif_ = EGifOpen(file_, writeToFile, nullptr);
        if (gif_ == nullptr) return false;
        EGifSetGifVersion(gif_, true);
        global_ = makeMap(colours_);
        if (global_ == nullptr) return false;
        for (size_t i = 0; i < colours_.size(); ++i) globalIndex_.emplace(colours_[i], i);
        if (EGifPutScreenDesc(gif_, width_, height_, global_->BitsPerPixel, 0, global_) != GIF_OK)
            return false;
        static const GifByteType kApplication[] = "NETSCAPE2.0";
        static const GifByteType kLoopForever[] = {1, 0, 0};
        return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 11, kApplication) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 3, kLoopForever) == GIF_OK &&
               EGifPutExtensionTrailer(gif_) == GIF_OK;
    }

    // A frame whose colours are all in the global table is written through it.
    bool inGlobalTable() {
        remap_.resize(colours_.size());
        for (size_t i = 0; i < colours_.size(); ++i) {
            auto it = globalIndex_.find(colours_[i]);
            if (it == globalIndex_.end()) return false;
            remap_[i] = static_cast<GifPixelType>(it->second);
        }
        for (GifPixelType& index : indices_) index = remap_[index];
        return true;
    }

    Result fail() { return {kExportWriteFailed, ""}; }

    ReplacingFile* file_ = nullptr;
    GifFileType* gif_ = nullptr;
    ColorMapObject* global_ = nullptr;
    std::unordered_map<uint32_t, size_t> globalIndex_;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> colours_;
    std::vector<GifPixelType> indices_;
    std::vector<GifPixelType> remap_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> makeGifEncoder() {
    return std::make_unique<GifEncoder>();
}

}  // namespace qv
