#include "formats/picture/gif/gif_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "formats/picture/gif/gif_decoder.h"
#include "formats/picture/gif/gif_records.h"
#include "formats/picture/pixel_rows.h"
#include "formats/view_result.h"

namespace qv {

namespace {

constexpr int kStopped = 10;  // a key ended the view

int interlaceStart(int pass) {
    return pass == 1 ? 0 : pass == 2 ? 4 : pass == 3 ? 2 : 1;
}
int interlaceStep(int pass) {
    return pass <= 2 ? 8 : pass == 3 ? 4 : 2;
}

// A colour table of ncolors RGB entries, read one byte at a time.
struct ColourTable {
    std::vector<uint8_t> rgb;
    int count = 0;
};

int readColourTable(ByteStream& in, int ncolors, ColourTable* table) {
    table->rgb.assign(static_cast<size_t>(ncolors) * 3, 0);
    table->count = ncolors;
    for (auto& byte : table->rgb) byte = static_cast<uint8_t>(in.getByte());
    return in.eof() || in.error() ? kViewReadFailed : kViewOk;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The logical screen as palette indices, centred on the video screen: each image is drawn
// into it at its own position and the rows it changes are put on the screen.
class GifPlayer {
  public:
    GifPlayer(PictureSink& sink, ByteStream& in, const GIFSCDESC& screen, const ColourTable& global)
        : sink_(sink), in_(in), screen_(screen), global_(global) {}

    // Reads and draws the image whose separator was just read; kViewOk, kStopped or a
    // ViewResult error. The first image stops for Esc only; later ones, an animation's
    // frames, for any key.
    int drawImage(const GifControl& control, bool anyKeyStops);
    // The background everywhere again, for the next play of a looping file.
    void restartPlay();

  private:
    int openScreen(const GIFIMDESC& image);
    void fillBackground(const Rect& area);
    void putCanvasRows(const Rect& area);
    void dispose();
    void loadPalette(const ColourTable& local, bool hasLocal);
    Rect clip(const GIFIMDESC& image) const;

    PictureSink& sink_;
    ByteStream& in_;
    GIFSCDESC screen_;
    const ColourTable& global_;
    bool opened_ = false;
    int width_ = 0, height_ = 0;
    std::unique_ptr<uint8_t[]> canvas_;
    const ColourTable* loaded_ = nullptr;
    ColourTable local_;
    Rect last_;
    int lastDisposal_ = 0;
    std::vector<uint8_t> saved_;  // the rectangle under an image to be put back after it
};

Rect GifPlayer::clip(const GIFIMDESC& image) const {
    Rect r;
    r.x = std::min<int>(image.xleft, width_);
    r.y = std::min<int>(image.ytop, height_);
    r.width = std::min<int>(image.imwidth, width_ - r.x);
    r.height = std::min<int>(image.imheight, height_ - r.y);
    return r;
}

// The first image sets the mode: the logical screen, grown to hold that image where it
// reaches beyond it, in a 256-colour mode.
int GifPlayer::openScreen(const GIFIMDESC& image) {
    width_ = std::max<int>(screen_.scwidth, image.xleft + image.imwidth);
    height_ = std::max<int>(screen_.scheight, image.ytop + image.imheight);
    opened_ = true;
    if (const int result = sink_.open(width_, height_, kPixelPalette); result != kViewOk) {
        return result;
    }
    const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    canvas_.reset(new (std::nothrow) uint8_t[std::max<size_t>(bytes, 1)]);
    if (!canvas_) return kViewOutOfMemory;
    std::memset(canvas_.get(), screen_.bgclr, bytes);
    return kViewOk;
}

void GifPlayer::putCanvasRows(const Rect& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        const uint8_t* row = canvas_.get() + static_cast<size_t>(y) * width_ + area.x;
        sink_.putRow(row, area.width, area.x, y);
    }
}

void GifPlayer::fillBackground(const Rect& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::memset(canvas_.get() + static_cast<size_t>(y) * width_ + area.x, screen_.bgclr,
                    static_cast<size_t>(area.width));
    }
    putCanvasRows(area);
}

void GifPlayer::restartPlay() {
    if (!canvas_) return;
    fillBackground({0, 0, width_, height_});
    lastDisposal_ = 0;
}

// What the image drawn last leaves behind it: 2 the background, 3 what was there before.
void GifPlayer::dispose() {
    if (lastDisposal_ == 2) fillBackground(last_);
    if (lastDisposal_ == 3 && saved_.size() == static_cast<size_t>(last_.width) * last_.height) {
        for (int y = 0; y < last_.height; ++y) {
            std::memcpy(canvas_.get() + static_cast<size_t>(last_.y + y) * width_ + last_.x,
                        saved_.data() + static_cast<size_t>(y) * last_.width,
                        static_cast<size_t>(last_.width));
        }
        putCanvasRows(last_);
    }
    lastDisposal_ = 0;
}

// A 256-colour screen shows one table at a time: each image loads its own, or the global
// one (grey levels when the file has neither) when that is not already loaded.
void GifPlayer::loadPalette(const ColourTable& local, bool hasLocal) {
    const ColourTable* table = hasLocal ? &local : &global_;
    if (table == loaded_ && !hasLocal) return;
    loaded_ = table;
    if (table->count > 0) {
        sink_.setPalette(table->rgb.data(), table->count);
    } else {
        sink_.setPalette(greyRampPalette(), 256);
    }
}

int GifPlayer::drawImage(const GifControl& control, bool anyKeyStops) {
    GIFIMDESC image;
    if (image.read(in_) != 0) return kViewReadFailed;
    if (image.lct() && readColourTable(in_, image.ncolors(), &local_) != kViewOk) {
        return kViewReadFailed;
    }
    const int minCodeSize = in_.getByte();
    GifDecoder decoder(in_, minCodeSize, image.imwidth);
    if (decoder.status() == GifDecoder::kNoMemory) return kViewOutOfMemory;
    decoder.start();

    const bool first = !opened_;
    if (first) {
        if (const int result = openScreen(image); result != kViewOk) return result;
    } else {
        dispose();
    }
    loadPalette(local_, image.lct());
    const Rect area = clip(image);
    const bool covers = area.width == width_ && area.height == height_;
    if (first && (!covers || control.transparent >= 0)) putCanvasRows({0, 0, width_, height_});
    if (control.disposal == 3) {
        saved_.resize(static_cast<size_t>(area.width) * area.height);
        for (int y = 0; y < area.height; ++y) {
            std::memcpy(saved_.data() + static_cast<size_t>(y) * area.width,
                        canvas_.get() + static_cast<size_t>(area.y + y) * width_ + area.x,
                        static_cast<size_t>(area.width));
        }
    }
    last_ = area;
    lastDisposal_ = control.disposal;

    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[image.imwidth + 1u]);
    if (!row) return kViewOutOfMemory;
    InterlaceOrder order(image.imheight);
    for (int i = 0; i < image.imheight; ++i) {
        decoder.readRow(row.get(), image.imwidth);
        const int y = image.interlaced() ? order.nextInterlacedRow() : i;
        if (y < area.height && area.width > 0) {
            uint8_t* target = canvas_.get() + static_cast<size_t>(area.y + y) * width_ + area.x;
            if (control.transparent < 0) {
                std::memcpy(target, row.get(), static_cast<size_t>(area.width));
            } else {
                for (int x = 0; x < area.width; ++x) {
                    if (row[x] != control.transparent) target[x] = row[x];
                }
            }
            sink_.putRow(target, area.width, area.x, area.y + y);
        }
        if (sink_.stopRequested(anyKeyStops)) {
            sink_.finish();
            return kStopped;
        }
    }
    sink_.finish();
    decoder.skipRemainingData();
    return kViewOk;
}

// One play of the file from its first block (again, when replay); kViewOk, kStopped or a
// ViewResult error. images counts the images drawn; delay is that of the last one.
int playOnce(PictureSink& sink, ByteStream& in, GifPlayer& player, bool replay, bool* loops,
             int* images, int* delay) {
    GifControl control;
    for (int block = in.getByte(); block > 0; block = in.getByte()) {
        if (block == 0x21) {
            readExtension(in, &control, loops);
            continue;
        }
        // A trailer or anything else ends the file; a file without an image is unreadable.
        if (block != 0x2C) return *images == 0 ? kViewReadFailed : kViewOk;
        // The image before waits out its delay first.
        if (*images > 0 && sink.pauseStops(*delay)) return kStopped;
        const int result = player.drawImage(control, *images > 0 || replay);
        if (result != kViewOk) return result;
        ++*images;
        *delay = control.delay;
        control = GifControl{};
    }
    return kViewOk;
}

}  // namespace

int InterlaceOrder::nextInterlacedRow() {
    if (pass_ == 0) {
        pass_ = 1;
        row_ = 0;
    } else {
        row_ += interlaceStep(pass_);
    }
    while (row_ >= height_ && pass_ < 4) {
        ++pass_;
        row_ = interlaceStart(pass_);
    }
    return row_ < height_ ? row_ : height_;
}

Result decodeGif(ByteStream& in, PictureSink& sink) {
    GIFHEADER header;
    if (header.read(in) != 0) return {kViewOpenFailed, "shorter than a GIF header"};
    GIFSCDESC screen;
    ColourTable global;
    if (!header.isValid()) return {kViewReadFailed, "no GIF87a or GIF89a signature"};
    if (screen.read(in) != 0)
        return {kViewReadFailed, "the file ends inside its screen descriptor"};
    if (screen.gct() && readColourTable(in, screen.ncolors(), &global) != kViewOk)
        return {kViewReadFailed, "the colour table is cut short"};
    const int64_t firstBlock = in.tell();
    GifPlayer player(sink, in, screen, global);
    bool loops = false;
    for (bool replay = false;; replay = true) {
        int images = 0;
        int delay = 0;
        const int result = playOnce(sink, in, player, replay, &loops, &images, &delay);
        if (result == kViewReadFailed)
            return {result, images == 0 ? "no image in the file" : "an image is cut short"};
        if (result == kStopped) return kViewOk;
        if (result != kViewOk) return result;
        // An animation with a looping extension plays again until the sink ends it.
        if (!loops || images < 2) break;
        if (sink.pauseStops(delay) || sink.replayStops()) return kViewOk;
        if (!in.seekStart(firstBlock)) break;
        player.restartPlay();
    }
    return kViewOk;
}

bool hasGifSignature(const uint8_t* head, size_t count) {
    return count >= 6 &&
           (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
}

}  // namespace qv
