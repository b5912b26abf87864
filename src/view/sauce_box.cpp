/*
 * Builds the lines that describe a SAUCE record and draws them in a frame in the middle of the
 * text screen, writing character and attribute bytes straight into text memory, then waits for a
 * closing key to be pressed and released. sauceBoxLines makes the label and value lines, or a
 * short notice when there is no record. showSauceBox cuts those lines to the screen's rows,
 * centres the frame and draws every piece through put. put clips each write to the screen and to
 * text memory.
 */
#include "view/sauce_box.h"

#include <algorithm>

#include "screen/text_modes.h"

namespace qv {

namespace {

constexpr int kInnerWidth = 66;  // a comment line (64) and a blank either side
constexpr uint8_t kBoxAttr = 0x1F;

// Only a value of exactly eight characters is split 4-2-2, so "12345678" becomes "1234-56-78"; any
// other length is shown as stored.
std::string dateText(const std::string& date) {
    if (date.size() != 8) return date;
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

// The record's first type-info value, followed by the canvas width that characterWidth gives when
// the record is character art.
std::string widthText(const SauceRecord& r) {
    std::string text = std::to_string(r.tInfo[0]);
    if (r.isCharacterArt()) text += " (canvas " + std::to_string(r.characterWidth()) + " columns)";
    return text;
}

// Writes text at (col, row) of a screen `columns` wide, cells outside it left alone.
void put(Video& video, int col, int row, const std::string& text, uint8_t attr) {
    const int columns = video.textColumns();
    uint8_t* mem = video.textMemory();
    // When the video keeps a colour layer, each cell written has its two entries in that layer
    // cleared, so the box shows in its attribute and not in colours left behind by the art.
    uint32_t* own = video.cellColorsOrNull() != nullptr ? video.cellColors() : nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (c < 0 || c >= columns || row < 0) continue;
        const size_t cell = static_cast<size_t>(row) * columns + c;
        // Later characters of the same call only lie further along, so the first cell past text
        // memory ends the write.
        if (cell * 2 + 1 >= Video::kTextMemoryBytes) return;
        mem[cell * 2] = static_cast<uint8_t>(text[i]);
        mem[cell * 2 + 1] = attr;
        if (own) own[cell * 2] = own[cell * 2 + 1] = 0;
    }
}

// F2 closes the box as well as every key that endKeyDown counts.
bool closingKeyDown(const ViewerKeys& k) {
    return k.f2 || endKeyDown(k);
}

}  // namespace

std::vector<std::string> sauceBoxLines(const SauceRecord& r, int64_t fileLength,
                                       const std::string& widthNote) {
    // A missing record still shows the width note when one is given, as a second line.
    if (!r.present && widthNote.empty()) return {"This file has no SAUCE record."};
    if (!r.present) return {"This file has no SAUCE record.", "Width:   " + widthNote};
    std::vector<std::string> lines = {
        "Title:   " + r.title,
        "Author:  " + r.author,
        "Group:   " + r.group,
        "Date:    " + dateText(r.date),
        "Size:    " + std::to_string(r.fileSize) + " bytes (file " + std::to_string(fileLength) +
            ")",
        "Type:    " + sauceTypeName(r),
        "Width:   " + widthText(r) + (widthNote.empty() ? "" : " (" + widthNote + ")"),
        "Flags:   " + sauceFlagsText(r),
        "Font:    " + (r.font.empty() ? std::string("(none: IBM VGA)") : r.font),
    };
    // A blank line sets the comments apart from the fields.
    if (!r.comments.empty()) {
        lines.push_back("");
        for (const std::string& c : r.comments) lines.push_back(c);
    }
    return lines;
}

void showSauceBox(ViewingContext& p, const SauceRecord& record, int64_t fileLength,
                  const std::string& widthNote) {
    Video& video = p.pc.video();
    std::vector<std::string> lines = sauceBoxLines(record, fileLength, widthNote);
    const int rows = video.textRows();
    // Comments that do not fit end with a line that says how many are left out.
    const int room = std::max(rows - 4, 1);
    if (static_cast<int>(lines.size()) > room) {
        const size_t kept = static_cast<size_t>(room - 1);
        const size_t dropped = lines.size() - kept;
        lines.resize(kept);
        lines.push_back("... and " + std::to_string(dropped) + " more lines");
    }
    const int height = static_cast<int>(lines.size()) + 2;
    // On an 80-column screen the frame, 68 cells wide with its edges, starts at column 6.
    const int left = std::max((video.textColumns() - (kInnerWidth + 2)) / 2, 0);
    const int top = std::max((rows - height) / 2, 0);
    const std::string bar(kInnerWidth, '\xCD');
    put(video, left, top, "\xC9" + bar + "\xBB", kBoxAttr);
    // The title is written over the top edge after that edge has been drawn, starting two cells
    // in.
    put(video, left + 2, top, " SAUCE ", kBoxAttr);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = " " + lines[i];
        // Each line is padded or cut to the inner width so that the right edge lines up; text past
        // 65 characters is lost.
        text.resize(kInnerWidth, ' ');
        put(video, left, top + 1 + static_cast<int>(i), "\xBA" + text + "\xBA", kBoxAttr);
    }
    put(video, left, top + height - 1, "\xC8" + bar + "\xBC", kBoxAttr);
    // The art stays under the box until a closing key has come and gone.
    while (!closingKeyDown(p.viewerKeys)) p.pc.waitRetrace();
    while (closingKeyDown(p.viewerKeys)) p.pc.waitRetrace();
}

}  // namespace qv
