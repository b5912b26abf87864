#include "view/cells/bin_viewer.h"

#include <algorithm>
#include <vector>

#include "dos/files.h"
#include "screen/cell_look.h"
#include "screen/message_box.h"
#include "screen/text_modes.h"
#include "screen/toolkit.h"
#include "screen/video_modes.h"
#include "view/glide.h"
#include "view/sauce_box.h"

namespace qv {

namespace {

constexpr int kBinTopSpeed = 20;  // pixels or scan lines per frame
constexpr uint32_t kPictureBytes = Video::kTextMemoryBytes;

// What the SAUCE box (F2) shows of the file.
struct CellRecord {
    SauceRecord sauce;
    int64_t fileLength = 0;
    std::string widthNote;  // "width guessed: N" when no record gives the width
};

struct BinPan {
    uint16_t width;
    bool wide, tall;
    bool eightPixelCells;
    GlideAxis x, y;
    int tick = 0;
    int cellHeight = 16;  // scan lines a row
    // The record F2 shows; null for a picture with a font of its own, which would draw
    // the box in its glyphs.
    const CellRecord* record = nullptr;
};

void prepareScreen(ViewingContext& p, const BinPan& pan) {
    Video& video = p.pc.video();
    video.setEightPixelCells(pan.eightPixelCells);
    hideCursor(p);
    if (pan.wide) video.setLineOffset(pan.width);
}

// One frame of movement: the arrow keys of one axis at a time, then slowing down, then the
// move with its edge rules. An axis the picture does not fill stays at 0.
void glideFrame(ViewingContext& p, BinPan& pan) {
    ViewerKeys& k = p.viewerKeys;
    pan.tick ^= 1;
    int d = pan.tick;
    bool held = pan.wide && glideAccelerate(pan.x, k.left, k.right, d, kBinTopSpeed);
    if (!held && pan.tall) held = glideAccelerate(pan.y, k.up, k.down, d, kBinTopSpeed);
    bool arrowUsed = k.arrowUsed != 0;
    if (!held && arrowUsed) {
        if (pan.x.velocity != 0)
            glideSlow(pan.x, d);
        else if (pan.y.velocity != 0)
            glideSlow(pan.y, d);
    }
    if (pan.wide) glideMove(pan.x, arrowUsed);
    if (pan.tall) glideMove(pan.y, arrowUsed);
}

void showFrame(ViewingContext& p, const BinPan& pan) {
    int32_t x = std::clamp(pan.x.position, 0, std::max(pan.x.maxPosition, 0));
    int32_t y = std::clamp(pan.y.position, 0, std::max(pan.y.maxPosition, 0));
    Video& video = p.pc.video();
    video.setStartAddress(static_cast<uint16_t>(x / 8 + (y / pan.cellHeight) * pan.width));
    video.setPixelPan(static_cast<uint8_t>(x % 8));
    video.setPresetRowScan(static_cast<uint8_t>(y % pan.cellHeight));
    p.pc.waitRetrace();
}

// F2: the file's SAUCE box, over a blank 80-column screen, then the picture where it was.
void showRecord(ViewingContext& p, const BinPan& pan) {
    ViewerKeys& k = p.viewerKeys;
    waitKeyUp(p, k.f2);
    Video& video = p.pc.video();
    std::vector<uint8_t> picture(video.textMemory(), video.textMemory() + kPictureBytes);
    std::fill_n(video.textMemory(), kPictureBytes, uint8_t{0});
    // Colours of the cells' own (two words a cell), kept too: the box clears them under it.
    std::vector<uint32_t> colors;
    if (video.cellColorsOrNull() != nullptr) {
        colors.assign(video.cellColors(), video.cellColors() + kPictureBytes);
        std::fill_n(video.cellColors(), kPictureBytes, uint32_t{0});
    }
    video.setLineOffset(80);
    video.setStartAddress(0);
    video.setPixelPan(0);
    video.setPresetRowScan(0);
    showSauceBox(p, pan.record->sauce, pan.record->fileLength, pan.record->widthNote);
    std::copy(picture.begin(), picture.end(), video.textMemory());
    if (!colors.empty()) std::copy(colors.begin(), colors.end(), video.cellColors());
    prepareScreen(p, pan);
}

void panLoop(ViewingContext& p, BinPan& pan) {
    ViewerKeyboardHook hook(p.pc, p.viewerKeys);
    p.viewerKeys.arrowUsed = 0;
    prepareScreen(p, pan);
    for (;;) {
        if (pan.record != nullptr && p.viewerKeys.f2) showRecord(p, pan);
        glideFrame(p, pan);
        showFrame(p, pan);
        p.pc.host().viewShownWhole(p.pc);
        if (endKeyDown(p.viewerKeys)) break;
    }
    waitEndKeysUp(p);
}

// An 80x25 picture is shown still, and only Esc ends it.
void waitForEsc(ViewingContext& p) {
    p.pc.host().viewShownWhole(p.pc);
    while (p.pc.biosWaitKey() != kKeyEsc) {
    }
}

}  // namespace

Result viewCells(ViewingContext& p, const std::string& path, const FileFormat& format) {
    ByteStream in;
    if (!in.open(path)) return kViewOpenFailed;
    std::vector<uint8_t> bytes;
    Result result = readCellFile(in, &bytes);
    in.close();
    CellPicture pic;
    CellRecord record;
    record.fileLength = static_cast<int64_t>(bytes.size());
    // One row past the most the picture area holds tells that the picture goes on.
    if (result == kViewOk) {
        ByteStream memory;
        memory.openMemory(bytes.data(), bytes.size());
        record.sauce = readSauce(memory);
        result = decodeCellFile(format, bytes.data(), bytes.size(), &pic, kPictureBytes / 2 + 1,
                                p.binWidth);
    }
    bytes = {};
    if (result != kViewOk && !result.reason.empty()) {
        showCenteredNotice(p, "Cannot show " + splitPath(path).name + splitPath(path).extension +
                                  ": " + result.reason);
        return kViewOk;
    }
    if (result != kViewOk) return result;
    if (pic.widthGuessed) {
        record.widthNote = "width guessed: " + std::to_string(pic.width);
        p.pc.host().showingNote(record.widthNote);
    }
    setVideoMode(p, 3);
    Video& video = p.pc.video();
    // Rows past the picture area are not loaded: the view stops at its end, and says so,
    // in the screen's own font and colours (a 512-character font would draw the notice's
    // bright letters from the picture's second font bank).
    uint32_t rows = pic.rows;
    const uint32_t fitting = kPictureBytes / 2 / pic.width;
    if (rows > fitting) {
        rows = fitting;
        showCenteredNotice(p, "The picture goes on past row " + std::to_string(fitting));
    }
    applyCellLook(video, pic);
    std::copy_n(pic.cells.data(), size_t{rows} * pic.width * 2, video.textMemory());
    if (!pic.colors.empty()) pic.colors.copyLines(0, rows, video.cellColors());
    const int visibleRows = video.textRows();
    // A guessed width goes the viewer's way, where F2 tells it.
    if (pic.width == 80 && rows == 25 && visibleRows == 25 && !pic.widthGuessed) {
        waitForEsc(p);
        return kViewOk;
    }
    BinPan pan{pic.width,
               pic.width > 80,
               rows > uint32_t(visibleRows),
               pic.eightPixelCells,
               {},
               {},
               0,
               video.charHeight(),
               pic.fontHeight == 0 ? &record : nullptr};
    pan.x.maxPosition = (int32_t{pic.width} - 80) * 8 - 1;
    pan.y.maxPosition = (static_cast<int32_t>(rows) - visibleRows) * pan.cellHeight - 1;
    panLoop(p, pan);
    return kViewOk;
}

}  // namespace qv
