/*
 * Shows the first image of a GIF file in a 256-colour mode chosen for the logical screen size.
 * viewGif reads the header, the screen descriptor and any global colour table, skips extensions,
 * and passes the first image descriptor to showImage. showImage decodes rows through GifDecoder
 * and draws each one centred, placing interlaced rows through InterlaceOrder. The view then
 * flushes pending keys and waits for one.
 */
#include "picture/gif/gif_viewer.h"

#include <memory>
#include <new>
#include <vector>

#include "frame/toolkit.h"
#include "picture/display/picture_display.h"
#include "picture/display/picture_stream.h"
#include "picture/gif/gif_decoder.h"
#include "picture/gif/gif_records.h"

namespace qv {

namespace {

// A private result of showImage that viewGif turns into kViewOk, so Esc ends the view without
// waiting for a key.
constexpr int kEscPressed = 10;

// Any pass other than 1 to 3 starts at row 1, which is pass 4.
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

// At end of file getByte gives -1, stored as 255; the eof check afterwards turns such a short
// table into kViewReadFailed.
int readColourTable(PictureStream& in, int ncolors, ColourTable* table) {
    table->rgb.assign(static_cast<size_t>(ncolors) * 3, 0);
    table->count = ncolors;
    for (auto& byte : table->rgb) byte = static_cast<uint8_t>(in.getByte());
    return in.eof() || in.error() ? kViewReadFailed : kViewOk;
}

// True when Esc was pressed; other keys are dropped.
bool escPressed(Program& p) {
    // keyWaiting is checked first, so the check never blocks when no key is pending.
    return keyWaiting(p) && waitKey(p) == kKeyEsc;
}

int showImage(Program& p, PictureStream& in, uint16_t mode, const ColourTable& global) {
    GIFIMDESC image;
    if (image.read(in) != 0) return kViewReadFailed;
    ColourTable local;
    if (image.lct() && readColourTable(in, image.ncolors(), &local) != kViewOk) {
        return kViewReadFailed;
    }
    const int minCodeSize = in.getByte();
    GifDecoder decoder(in, minCodeSize, image.imwidth);
    if (decoder.status() == GifDecoder::kNoMemory) return kViewOutOfMemory;
    decoder.start();

    // Pictures that bring no colour table are shown in grey levels.
    const ColourTable& table = image.lct() ? local : global;
    PictureDisplay display(p, mode);
    if (display.failed()) {
        decoder.finish();
        return kViewModeNotSupported;
    }
    // count stays 0 when neither table was read, so the grey ramp fills the palette.
    if (table.count > 0) {
        display.setPalette(table.rgb.data(), table.count);
    } else {
        display.setPalette(greyRampPalette(), 256);
    }
    const int x = display.centreX(image.imwidth);
    const int y = display.centreY(image.imheight);

    // One byte a pixel; nothrow new lets a failed allocation become kViewOutOfMemory.
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[image.imwidth + 1u]);
    if (!row) return kViewOutOfMemory;
    InterlaceOrder order(image.imheight);
    for (int i = 0; i < image.imheight; ++i) {
        decoder.readRow(row.get(), image.imwidth);
        const int displayRow = image.interlaced() ? order.nextInterlacedRow() : i;
        display.putRow(row.get(), image.imwidth, x, y + displayRow);
        if (escPressed(p)) return kEscPressed;
    }
    decoder.finish();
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
    // Moves on to later passes while the row lies past the bottom; for height 10 the rows come as
    // 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, then 10.
    while (row_ >= height_ && pass_ < 4) {
        ++pass_;
        row_ = interlaceStart(pass_);
    }
    // Once pass 4 runs out, the height is returned on this call and on every later one.
    return row_ < height_ ? row_ : height_;
}

int viewGif(Program& p, const std::string& fileName) {
    PictureStream in;
    if (!in.open(p.currentDirectory + fileName)) return kViewOpenFailed;
    GIFHEADER header;
    if (header.read(in) != 0) return kViewOpenFailed;
    if (!header.isValid()) return kViewReadFailed;
    GIFSCDESC screen;
    if (screen.read(in) != 0) return kViewReadFailed;

    // Every GIF pixel is one byte, whatever colour resolution the file states, so every
    // GIF is shown in a 256-colour mode.
    const uint16_t mode = chooseVideoMode(p, screen.scwidth, screen.scheight, kPixelPalette);
    if (mode == 0) return kViewModeNotSupported;
    ColourTable global;
    if (screen.gct() && readColourTable(in, screen.ncolors(), &global) != kViewOk) {
        return kViewReadFailed;
    }

    // A block byte of 0 or end of file (-1) ends the loop; the break after showImage means only
    // the first image is drawn.
    for (int block = in.getByte(); block > 0; block = in.getByte()) {
        if (block == 0x2C) {
            const int result = showImage(p, in, mode, global);
            if (result == kEscPressed) return kViewOk;
            if (result != kViewOk) return result;
            break;
        }
        // Any byte other than an image or extension introducer is a read failure.
        if (block != 0x21) return kViewReadFailed;
        skipExtension(in);
    }
    in.close();
    flushKeys(p);
    waitAnyKey(p);
    return kViewOk;
}

}  // namespace qv
