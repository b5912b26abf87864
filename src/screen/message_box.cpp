/*
 * Draws framed message boxes on the 80x25 text screen and removes them again. Each box copies the
 * rows it covers into a SavedRows, whose destructor writes them back when the box function
 * returns, after the key or the pause. showResultBox picks a fixed layout by result code, showBox
 * widens it for a reason line, and drawBox paints the frame with fillRect.
 */
#include "screen/message_box.h"

#include <algorithm>
#include <vector>

#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr uint8_t kBoxAttr = 0x8B;  // light cyan on dark grey (bright backgrounds are on)
// 80 cells of a character byte and an attribute byte each.
constexpr int kRowBytes = 160;

// The text rows a box covers, copied out before it is drawn and back after it is gone.
class SavedRows {
  public:
    SavedRows(MachineState& p, int firstRow, int lastRow)
        : p_(p),
          offset_(static_cast<size_t>(firstRow - 1) * kRowBytes),
          bytes_(static_cast<size_t>(lastRow - firstRow + 1) * kRowBytes) {
        const uint8_t* screen = p_.pc.video().textMemory();
        std::copy(screen + offset_, screen + offset_ + bytes_.size(), bytes_.begin());
    }
    ~SavedRows() { std::copy(bytes_.begin(), bytes_.end(), p_.pc.video().textMemory() + offset_); }
    SavedRows(const SavedRows&) = delete;
    SavedRows& operator=(const SavedRows&) = delete;

  private:
    MachineState& p_;
    size_t offset_;
    std::vector<uint8_t> bytes_;
};

struct BoxLayout {
    int x1, y1, x2, y2;
    int line1Col;
    const char* line1;
    int line2Col;  // 0: no second line
    const char* line2;
};

// The box; a reader's reason, when there is one, goes on a line of its own below the
// box's own words, the box widened round it where it is longer.
void showBox(MachineState& p, BoxLayout box, const std::string& reason = "") {
    constexpr int kReasonRow = 16;
    // The reason is cut to 72 characters so the widened box stays within 80 columns.
    const std::string line = reason.substr(0, 72);
    if (!line.empty()) {
        const int width = static_cast<int>(line.size()) + 4;
        // Centres the reason's width around column 41 and only ever widens. A 40-character reason
        // gives width 44, x1 at most 19 and x2 at least 63.
        box.x1 = std::min(box.x1, 41 - width / 2);
        box.x2 = std::max(box.x2, box.x1 + width);
        // The frame reaches at least row 17 so the reason on row 16 sits inside it.
        box.y2 = std::max(box.y2, kReasonRow + 1);
    }
    SavedRows saved(p, box.y1, box.y2);
    drawBox(p, box.x1, box.y1, box.x2, box.y2, kBoxAttr);
    putChars(p, box.line1Col, 14, box.line1);
    if (box.line2Col != 0) putChars(p, box.line2Col, 15, box.line2);
    if (!line.empty())
        putChars(p, (box.x1 + box.x2 - static_cast<int>(line.size())) / 2, kReasonRow, line);
    waitKey(p);
}

}  // namespace

void drawBox(MachineState& p, int x1, int y1, int x2, int y2, uint8_t attr) {
    const int width = x2 - x1;
    // Needs two columns for the corners and at least two rows; smaller boxes draw nothing.
    if (width < 2 || y2 <= y1) return;
    auto row = [&](int y, uint8_t left, uint8_t middle, uint8_t right) {
        // x2 is excluded, so the right edge is column x2-1.
        fillRect(p, x1, y, 1, 1, attr, left);
        fillRect(p, x1 + 1, y, width - 2, 1, attr, middle);
        fillRect(p, x2 - 1, y, 1, 1, attr, right);
    };
    row(y1, 0xDA, 0xC4, 0xB7);
    for (int y = y1 + 1; y < y2; ++y) row(y, 0xB3, ' ', 0xBA);
    row(y2, 0xC0, 0xCD, 0xBC);
}

void showResultBox(MachineState& p, int resultCode, const std::string& reason) {
    struct ResultBox {
        int code;
        BoxLayout layout;
    };
    static const ResultBox kBoxes[] = {
        {kViewModeNotSupported,
         {24, 12, 59, 17, 26, "Sorry, your video card does not", 29, "support the required mode."}},
        {kViewOpenFailed,
         {22, 12, 60, 17, 26, "There was an error opening the", 24,
          "specified file. Sharing violation?"}},
        {kViewReadFailed,
         {22, 12, 60, 17, 26, "There was an error reading the", 24,
          "specified file. Sharing violation?"}},
        {kViewEgaFailed,
         {22, 12, 60, 17, 26, "There was an error setting your", 24,
          "video card to display EGA graphics."}},
        {kViewBinWidthUnknown, {24, 12, 60, 16, 28, "Could not identify bin width.", 0, nullptr}},
        {kViewOutOfMemory,
         {22, 12, 61, 17, 24, "Out of memory error. Free some more", 24,
          "conventional memory and try again."}},
    };
    for (const ResultBox& box : kBoxes) {
        // A code with no entry shows nothing and waits for no key.
        if (box.code == resultCode) showBox(p, box.layout, reason);
    }
}

void showVesaBox(MachineState& p) {
    showBox(p, {22, 12, 61, 17, 24, "Sorry, your video card must support", 30,
                "VESA for this operation."});
}

void showTimedNotice(MachineState& p, int x1, int x2, int textCol, const std::string& text) {
    SavedRows saved(p, 12, 16);
    drawBox(p, x1, 12, x2, 16, kBoxAttr);
    putChars(p, textCol, 14, text);
    // The saved rows come back once the pause ends.
    p.pc.pauseMs(750);
}

void showCenteredNotice(MachineState& p, const std::string& text) {
    // Text past 74 characters is cut. A 20-character notice gets textCol 31 and a box from 29 to
    // 52.
    const int length = std::min(static_cast<int>(text.size()), 74);
    const int textCol = (80 - length) / 2 + 1;
    showTimedNotice(p, textCol - 2, textCol + length + 1, textCol, text.substr(0, 74));
}

}  // namespace qv
