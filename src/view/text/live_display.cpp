#include "view/text/live_display.h"

#include "formats/text/text_art.h"
#include "screen/message_box.h"
#include "screen/text_look.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

// The interpreter's target for a reading before the show: it notes every code and
// character each cell is given, with the attribute that picks its font bank.
class BeyondRecorder {
  public:
    BeyondRecorder(BeyondNeeds& needs, bool ascii) : needs_(needs), ascii_(ascii) {}

    bool stopRequested() const { return false; }
    bool store(AnsiState& s, uint8_t ch, char32_t beyond = 0) {
        const uint8_t attr = ascii_ ? 0x07 : s.attribute;
        if (beyond != 0)
            needs_.needs(beyond, attr);
        else
            needs_.shows(ch, attr);
        if (++s.column >= s.width) {
            s.column = 0;
            lineFeed(s);
        }
        return false;
    }
    // Rows matter to nothing noted here: they only have to stay in range.
    void lineFeed(AnsiState& s) { s.row = std::min(s.row + 1, kRows); }
    void clearScreen() {}
    void eraseInLine(const AnsiState&) {}
    static constexpr bool kFormFeedAlwaysClears = true;
    uint32_t cursorDown(uint32_t row, int n) const {
        return std::min(row + static_cast<uint32_t>(std::clamp(n, 0, 1 << 16)), kRows);
    }
    void iceColors(bool) {}

  private:
    static constexpr uint32_t kRows = 1u << 30;
    BeyondNeeds& needs_;
    bool ascii_;
};

// Reads UTF-8 text once through the interpreter to place the characters code page 437
// lacks, and goes back to the start of the file. Nothing is placed in a file that cannot
// go back (a pipe), which is read once as it plays.
BeyondBanks planBeyond(ByteStream& file, TextCodes codes, int width, bool ascii) {
    if (file.length() <= 0) return {};
    BeyondNeeds needs;
    {
        ByteReader reader(file);
        const TextArt art = prepareTextArt(reader, codes, width);
        if (art.utf8) {
            BeyondRecorder recorder(needs, ascii);
            AnsiInterpreter<BeyondRecorder> interpreter(reader, recorder, art.width, art.codes);
            interpreter.run();
        }
    }
    if (!file.seekStart(0) || needs.empty()) return {};
    return BeyondBanks(needs);
}

}  // namespace

ScreenTarget::ScreenTarget(ViewingContext& p, ScreenSize screen, const BeyondBanks* beyond)
    : p_(p),
      keys_(p.viewerKeys),
      screen_(p.pc.video().textMemory()),
      rows_(std::max(screen.rows, 1)),
      columns_(std::max(screen.columns, 1)),
      margin_((columns_ - 80) / 2),
      ascii_(p.settings.colorType() == 2),
      delayMs_(p.charDelay),
      beyond_(beyond) {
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
    const BeyondBanks beyond = planBeyond(file, codes, p.textWidth, p.settings.colorType() == 2);
    ByteReader reader(file);
    const TextArt art = prepareTextArt(reader, codes, p.textWidth, p.textCodes);
    if (p.pc.video().isText()) {
        applyTextArtLook(p.pc.video(), art, true);
        beyond.load(p.pc.video());
        screen.rows = p.pc.video().textRows();
    }
    if (art.sauce.iceColors()) setBlink(p, false);
    if (beyond.overflowed()) showCenteredNotice(p, kBeyondOverflowNotice);
    ScreenTarget target(p, screen, &beyond);
    AnsiInterpreter<ScreenTarget> interpreter(reader, target, art.width, art.codes);
    if (interpreter.run() == ReadEnd::Finished) {
        p.pc.host().viewShownWhole(p.pc);
        while (!endKeyDown(p.viewerKeys)) p.pc.waitRetrace();
    }
    waitEndKeysUp(p);
}

}  // namespace qv
