#include "formats/picture/gif/gif_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "formats/picture/gif/gif_decoder.h"
#include "formats/picture/gif/gif_records.h"
#include "formats/picture/gif/gif_survey.h"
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

// The logical screen, centred on the video screen: each image is drawn into it at its own
// position and the rows it changes are put on the screen. It holds palette indices while
// one palette shows the whole file, else blue, green, red triples composed from each
// image's own table, so that earlier images keep their colours.
class GifPlayer {
  public:
    GifPlayer(PictureSink& sink, ByteStream& in, const GIFSCDESC& screen, const ColourTable& global,
              bool trueColour)
        : sink_(sink), in_(in), screen_(screen), global_(global), pixelBytes_(trueColour ? 3 : 1) {
        setBackground();
    }

    // Reads and draws the image whose separator was just read; kViewOk, kStopped or a
    // ViewResult error. The first image stops for Esc only; later ones, an animation's
    // frames, for any key.
    int drawImage(const GifControl& control, bool anyKeyStops);
    // The background everywhere again, for the next play of a looping file.
    void restartPlay();

  private:
    bool trueColour() const { return pixelBytes_ == 3; }
    void setBackground();
    int openScreen(const GIFIMDESC& image);
    uint8_t* canvasAt(int x, int y) {
        return canvas_.get() + (static_cast<size_t>(y) * width_ + x) * pixelBytes_;
    }
    size_t rowBytes(const Rect& area) const {
        return static_cast<size_t>(area.width) * pixelBytes_;
    }
    void fillBackground(const Rect& area);
    void putCanvasRows(const Rect& area);
    void saveArea(const Rect& area);
    void dispose();
    void loadPalette(const ColourTable& local, bool hasLocal);
    // Puts the image's row of indices on the canvas row, transparent pixels left as they are.
    void drawRow(const uint8_t* indices, int count, int transparent, uint8_t* target) const;
    Rect clip(const GIFIMDESC& image) const;

    PictureSink& sink_;
    ByteStream& in_;
    GIFSCDESC screen_;
    const ColourTable& global_;
    int pixelBytes_;
    uint8_t background_[3] = {};  // an index, or blue, green, red in true colour
    bool opened_ = false;
    int width_ = 0, height_ = 0;
    std::unique_ptr<uint8_t[]> canvas_;
    const ColourTable* loaded_ = nullptr;
    ColourTable local_;
    // The table of the image being drawn, as blue, green, red per index: the grey levels
    // without a table, black past its end.
    uint8_t colours_[256 * 3] = {};
    Rect last_;
    int lastDisposal_ = 0;
    std::vector<uint8_t> saved_;  // the rectangle under an image to be put back after it
};

// In true colour the background is the global table's colour, black without one (where a
// browser shows the page through); through a palette it is the background index.
void GifPlayer::setBackground() {
    if (!trueColour()) {
        background_[0] = screen_.bgclr;
        return;
    }
    if (screen_.bgclr < global_.count) {
        const uint8_t* e = global_.rgb.data() + 3 * screen_.bgclr;
        background_[0] = e[2];
        background_[1] = e[1];
        background_[2] = e[0];
    }
}

Rect GifPlayer::clip(const GIFIMDESC& image) const {
    Rect r;
    r.x = std::min<int>(image.xleft, width_);
    r.y = std::min<int>(image.ytop, height_);
    r.width = std::min<int>(image.imwidth, width_ - r.x);
    r.height = std::min<int>(image.imheight, height_ - r.y);
    return r;
}

// The first image sets the mode: the screen it opens, in a 256-colour mode or in true colour.
int GifPlayer::openScreen(const GIFIMDESC& image) {
    width_ = gifScreenWidth(screen_, image);
    height_ = gifScreenHeight(screen_, image);
    opened_ = true;
    const PixelType type = trueColour() ? kPixelDirect24 : kPixelPalette;
    if (const int result = sink_.open(width_, height_, type); result != kViewOk) return result;
    const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * pixelBytes_;
    canvas_.reset(new (std::nothrow) uint8_t[std::max<size_t>(bytes, 1)]);
    if (!canvas_) return kViewOutOfMemory;
    fillBackground({0, 0, width_, height_});
    return kViewOk;
}

void GifPlayer::putCanvasRows(const Rect& area) {
    for (int y = area.y; y < area.y + area.height; ++y)
        sink_.putRow(canvasAt(area.x, y), area.width, area.x, y);
}

void GifPlayer::fillBackground(const Rect& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        uint8_t* row = canvasAt(area.x, y);
        for (int x = 0; x < area.width; ++x, row += pixelBytes_)
            std::memcpy(row, background_, static_cast<size_t>(pixelBytes_));
    }
}

void GifPlayer::restartPlay() {
    if (!canvas_) return;
    fillBackground({0, 0, width_, height_});
    putCanvasRows({0, 0, width_, height_});
    lastDisposal_ = 0;
}

void GifPlayer::saveArea(const Rect& area) {
    saved_.resize(rowBytes(area) * area.height);
    for (int y = 0; y < area.height; ++y)
        std::memcpy(saved_.data() + rowBytes(area) * y, canvasAt(area.x, area.y + y),
                    rowBytes(area));
}

// What the image drawn last leaves behind it: 2 the background, 3 what was there before.
void GifPlayer::dispose() {
    if (lastDisposal_ == 2) {
        fillBackground(last_);
        putCanvasRows(last_);
    }
    if (lastDisposal_ == 3 && saved_.size() == rowBytes(last_) * last_.height) {
        for (int y = 0; y < last_.height; ++y)
            std::memcpy(canvasAt(last_.x, last_.y + y), saved_.data() + rowBytes(last_) * y,
                        rowBytes(last_));
        putCanvasRows(last_);
    }
    lastDisposal_ = 0;
}

// A 256-colour screen shows one table at a time: each image loads its own, or the global
// one (grey levels when the file has neither) when that is not already loaded. In true
// colour the image's table only says how its indices are coloured.
void GifPlayer::loadPalette(const ColourTable& local, bool hasLocal) {
    const ColourTable* table = hasLocal ? &local : &global_;
    if (trueColour()) {
        const uint8_t* rgb = table->count > 0 ? table->rgb.data() : greyRampPalette();
        const int count = table->count > 0 ? table->count : 256;
        std::memset(colours_, 0, sizeof colours_);
        for (int i = 0; i < count; ++i) {
            colours_[3 * i] = rgb[3 * i + 2];
            colours_[3 * i + 1] = rgb[3 * i + 1];
            colours_[3 * i + 2] = rgb[3 * i];
        }
        return;
    }
    if (table == loaded_ && !hasLocal) return;
    loaded_ = table;
    if (table->count > 0) {
        sink_.setPalette(table->rgb.data(), table->count);
    } else {
        sink_.setPalette(greyRampPalette(), 256);
    }
}

void GifPlayer::drawRow(const uint8_t* indices, int count, int transparent, uint8_t* target) const {
    if (!trueColour()) {
        if (transparent < 0) {
            std::memcpy(target, indices, static_cast<size_t>(count));
            return;
        }
        for (int x = 0; x < count; ++x)
            if (indices[x] != transparent) target[x] = indices[x];
        return;
    }
    for (int x = 0; x < count; ++x, target += 3) {
        if (indices[x] == transparent) continue;
        std::memcpy(target, colours_ + 3 * indices[x], 3);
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
    if (control.disposal == 3) saveArea(area);
    last_ = area;
    lastDisposal_ = control.disposal;

    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[image.imwidth + 1u]);
    if (!row) return kViewOutOfMemory;
    InterlaceOrder order(image.imheight);
    for (int i = 0; i < image.imheight; ++i) {
        decoder.readRow(row.get(), image.imwidth);
        const int y = image.interlaced() ? order.nextInterlacedRow() : i;
        if (y < area.height && area.width > 0) {
            uint8_t* target = canvasAt(area.x, area.y + y);
            drawRow(row.get(), area.width, control.transparent, target);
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
    const GifSurvey survey = surveyGif(in, screen, global.rgb);
    if (!in.seekStart(firstBlock)) return {kViewReadFailed, "the file cannot be read again"};
    // A file whose images need more colours than one palette holds is composed in true
    // colour where the sink takes it.
    const bool trueColour =
        survey.severalTables && sink.takesTrueColour(gifScreenWidth(screen, survey.firstImage),
                                                     gifScreenHeight(screen, survey.firstImage));
    GifPlayer player(sink, in, screen, global, trueColour);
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
