#include "view/text/live_display.h"

#include "formats/text/text_art.h"
#include "screen/text_look.h"
#include "screen/toolkit.h"

namespace qv {

ScreenTarget::ScreenTarget(ViewingContext& p, ScreenSize screen)
    : p_(p),
      keys_(p.viewerKeys),
      screen_(p.pc.video().textMemory()),
      rows_(std::max(screen.rows, 1)),
      columns_(std::max(screen.columns, 1)),
      margin_((columns_ - 80) / 2),
      ascii_(p.settings.colorType() == 2),
      delayMs_(p.charDelay) {
    // Never more cells than the text memory holds, whatever the current screen claims.
    constexpr int64_t kMaxCells = Video::kTextMemoryBytes / 2;
    if (int64_t{rows_} * columns_ > kMaxCells) rows_ = static_cast<int>(kMaxCells / columns_);
    if (rows_ < 1) {
        rows_ = 1;
        columns_ = static_cast<int>(kMaxCells);
    }
    cells_ = int64_t{rows_} * columns_;
}

void ScreenTarget::iceColors(bool on) {
    setBlink(p_, !on);
}

void ScreenTarget::putColors(const AnsiState& s, int64_t cell) {
    ownColors_ = true;
    uint32_t* own = p_.pc.video().cellColors() + cell * 2;
    own[0] = ascii_ ? 0 : s.foregroundRgb;
    own[1] = ascii_ ? 0 : s.backgroundRgb;
}

void ScreenTarget::eraseInLine(const AnsiState& s) {
    if (s.row >= static_cast<uint32_t>(rows_)) return;
    const size_t first = size_t{s.row} * columns_, count = size_t(columns_);
    std::memset(screen_ + first * 2, 0, count * 2);
    if (ownColors_) std::memset(p_.pc.video().cellColors() + first * 2, 0, count * 8);
}

void ScreenTarget::clearScreen() {
    std::memset(screen_, 0, static_cast<size_t>(cells_) * 2);
    if (ownColors_) std::memset(p_.pc.video().cellColors(), 0, static_cast<size_t>(cells_) * 8);
}

void ScreenTarget::scrollUp() {
    p_.pc.waitRetrace();
    size_t rowBytes = size_t(columns_) * 2;
    std::memmove(screen_, screen_ + rowBytes, size_t(rows_ - 1) * rowBytes);
    std::memset(screen_ + size_t(rows_ - 1) * rowBytes, 0, rowBytes);
    if (ownColors_) {
        uint32_t* own = p_.pc.video().cellColors();
        const size_t rowWords = size_t(columns_) * 2;
        std::memmove(own, own + rowWords, size_t(rows_ - 1) * rowWords * 4);
        std::memset(own + size_t(rows_ - 1) * rowWords, 0, rowWords * 4);
    }
}

void playLive(ViewingContext& p, ByteStream& file, const ViewerPalettes& pals, TextCodes codes) {
    ScreenSize screen = setViewerTextMode(p, pals, p.settings.resolution(), p.settings.fontIndex());
    ByteReader reader(file);
    const TextArt art = prepareTextArt(reader, codes, p.textWidth, p.textCodes);
    if (p.pc.video().isText()) {
        applyTextArtLook(p.pc.video(), art, true);
        screen.rows = p.pc.video().textRows();
    }
    if (art.sauce.iceColors()) setBlink(p, false);
    ScreenTarget target(p, screen);
    AnsiInterpreter<ScreenTarget> interpreter(reader, target, art.width, art.codes);
    if (interpreter.run() == ReadEnd::Finished) {
        p.pc.host().viewShownWhole(p.pc);
        while (!endKeyDown(p.viewerKeys)) p.pc.waitRetrace();
    }
    waitEndKeysUp(p);
}

}  // namespace qv
