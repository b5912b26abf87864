/*
 * Runs the options form, which edits p.settings in place. Rows 1 to 5 are two columns of choices
 * that Space cycles. Rows 6 to 8 are path fields, and rows 9 to 13 are four columns of mask
 * fields; both kinds are typed into and erased at their end. A form is built for each visit, and
 * it copies the record bytes and the command-line names when it is built, so Esc can put both
 * back. run draws the screen once, then repaints the highlight and passes each key to handleKey
 * until a key ends the visit.
 */
#include "app/options_screen.h"

#include "app/browser_words.h"
#include "app/settings_file.h"
#include "data/crunch.h"
#include "data/screens.h"
#include "screen/fatal.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr uint8_t kValueAttr = 0x07;
constexpr uint8_t kHighlightAttr = 0x0F;
// Path fields stop at 60 characters, the width of their highlight bar.
constexpr size_t kPathChars = 60;
// A mask slot holds 9 characters and its terminating zero; typing stops there so nothing
// reaches the next slot.
constexpr size_t kMaskChars = Settings::kMaskSlotBytes - 1;
// Screen columns of the mask fields: include slots 0–4, include slots 5–9, exclude slots 0–4,
// exclude slots 5–9.
constexpr int kMaskColumns[4] = {9, 25, 42, 58};

// The form: a cursor over the fields and the record as it was on entry.
class OptionsForm {
  public:
    // The record bytes and names are copied now, so Esc can undo every edit of this visit.
    explicit OptionsForm(Program& p)
        : p_(p), s_(p.settings), saved_(p.settings.bytes()), savedNames_(p.commandLineNames) {}

    void run();

  private:
    // item_ numbers the rows 1 to 13: 1–5 choices, 6–8 paths, 9–13 masks; column_ runs 1–2 on
    // choice rows and 1–4 on mask rows.
    bool isChoice() const { return item_ <= 5; }
    bool isPath() const { return item_ >= 6 && item_ <= 8; }
    bool isMask() const { return item_ >= 9; }

    void drawScreen();
    void drawChoice(int item, int column);
    void setHighlight(uint8_t attr);
    bool handleKey(uint16_t key);  // false: leave
    void moveVertical(int delta);
    void moveHorizontal(int delta);
    void placeCursorAtEnd();
    void cycleChoice();
    void typeCharacter(char c);
    void eraseCharacter();

    // The text field under the cursor: its value, where it starts and how long it may get.
    std::string fieldText() const;
    void setFieldText(const std::string& text);
    int fieldColumn() const;
    int fieldRow() const;
    size_t fieldLimit() const { return isPath() ? kPathChars : kMaskChars; }
    // Columns 1 and 3 hold slots 0–4, and columns 2 and 4 hold slots 5–9; item 11 in column 4
    // gives 2 + 1*5 = slot 7, an exclude mask.
    int maskSlot() const { return item_ - 9 + ((column_ - 1) % 2) * 5; }
    bool maskIsExclude() const { return column_ >= 3; }

    Program& p_;
    Settings& s_;
    std::array<uint8_t, Settings::kBytes> saved_;
    std::array<std::string, Settings::kMaskSlots> savedNames_;
    int item_ = 1;
    int column_ = 1;
};

void OptionsForm::drawChoice(int item, int column) {
    // Choice values sit at screen columns 22 and 55, on rows 6 to 10.
    const int col = column == 1 ? 22 : 55;
    const int row = item + 5;
    std::string text;
    if (column == 1) {
        switch (item) {
            case 1:
                text = settingWord(WordTable::Resolution, s_.resolution());
                break;
            case 2:
                // The font word comes from the text-size table at resolution 0, else from the
                // cell-size table.
                text = settingWord(s_.resolution() == 0 ? WordTable::TextSize : WordTable::CellSize,
                                   s_.fontIndex());
                break;
            case 3:
                text = settingWord(WordTable::ColorType, s_.colorType());
                break;
            case 4:
                text = settingWord(WordTable::OnOff, s_.iceColor());
                break;
            default:
                text = settingWord(WordTable::OnOff, s_.animation());
                break;
        }
    } else {
        switch (item) {
            case 1:
                text = settingWord(WordTable::SortLong, s_.sortMode());
                break;
            case 2:
                text = settingWord(WordTable::Baud, s_.baudIndex());
                break;
            case 3:
                text = settingWord(WordTable::Scrolling, s_.smoothScroll());
                break;
            // The on/off word and the string's terminating zero.
            case 4:
                text = settingWord(WordTable::OnOff, s_.autoScroll()) + '\0';
                break;
            default:
                text = settingWord(WordTable::OnOff, s_.bouncing()) + '\0';
                break;
        }
    }
    putText(p_, col, row, kValueAttr, text);
}

void OptionsForm::drawScreen() {
    waitRetrace(p_);
    // The packed screen is unpacked over a cleared page, then the current values are written over
    // it.
    fillRect(p_, 1, 1, 80, p_.pc.video().textRows(), 0x07, ' ');
    uncrunchScreen(kOptionsScreen.bytes, kOptionsScreen.length, p_.pc.video().textMemory(),
                   Video::kTextMemoryBytes);
    for (int item = 1; item <= 5; ++item) {
        drawChoice(item, 1);
        drawChoice(item, 2);
    }
    putText(p_, 10, 13, kValueAttr, s_.tempDirectory());
    putText(p_, 10, 15, kValueAttr, s_.pkzipPath());
    putText(p_, 10, 17, kValueAttr, s_.pkunzipPath());
    // Slots 0–4 go on rows 22–26 of the first include and exclude columns, and slots 5–9 go on the
    // same rows of the second ones.
    for (int slot = 0; slot < 10; ++slot) {
        const int col = slot < 5 ? 0 : 1;
        const int row = 22 + slot % 5;
        putText(p_, kMaskColumns[col], row, kValueAttr, s_.includeMask(slot));
        putText(p_, kMaskColumns[col + 2], row, kValueAttr, s_.excludeMask(slot));
    }
}

// Widths are 10 cells for choices, 60 for paths and 12 for masks, at the positions drawScreen and
// the field methods use.
void OptionsForm::setHighlight(uint8_t attr) {
    if (isChoice()) {
        setAttrRect(p_, 22 + (column_ - 1) * 33, item_ + 5, 10, 1, attr);
    } else if (isPath()) {
        setAttrRect(p_, 10, 2 * item_ + 1, 60, 1, attr);
    } else {
        setAttrRect(p_, kMaskColumns[column_ - 1], item_ + 13, 12, 1, attr);
    }
}

std::string OptionsForm::fieldText() const {
    switch (item_) {
        case 6:
            return s_.tempDirectory();
        case 7:
            return s_.pkzipPath();
        case 8:
            return s_.pkunzipPath();
        default:
            return maskIsExclude() ? s_.excludeMask(maskSlot()) : s_.includeMask(maskSlot());
    }
}

void OptionsForm::setFieldText(const std::string& text) {
    switch (item_) {
        case 6:
            s_.setTempDirectory(text);
            break;
        case 7:
            s_.setPkzipPath(text);
            break;
        case 8:
            s_.setPkunzipPath(text);
            break;
        default:
            if (maskIsExclude()) {
                s_.setExcludeMask(maskSlot(), text);
            } else {
                s_.setIncludeMask(maskSlot(), text);
                // The edited slot now lists by what it holds, not by a long command-line name.
                p_.commandLineNames[static_cast<size_t>(maskSlot())].clear();
            }
            break;
    }
}

int OptionsForm::fieldColumn() const {
    return isPath() ? 10 : kMaskColumns[column_ - 1];
}
int OptionsForm::fieldRow() const {
    return isPath() ? 2 * item_ + 1 : item_ + 13;
}

void OptionsForm::placeCursorAtEnd() {
    // The cursor goes one cell past the text, where the next typed character lands.
    setCursorPos(p_, fieldColumn() + static_cast<int>(fieldText().size()), fieldRow());
}

void OptionsForm::moveVertical(int delta) {
    // A move past row 1 or row 13 does nothing, the highlight included.
    const int next = item_ + delta;
    if (next < 1 || next > 13) return;
    // The old field goes back to the plain attribute; run paints the highlight on the new one
    // before the next key.
    setHighlight(kValueAttr);
    const bool fromPath = isPath();
    item_ = next;
    // Leaving a path row always lands in column 1, whatever column was kept when the path row was
    // entered.
    if (fromPath) column_ = 1;
    // The cursor is shown on entering a path row from above. Mask rows are reached only through
    // row 8, so it is already visible there. Going up out of the paths hides it.
    if (isPath()) {
        if (delta > 0) showCursor(p_);
        placeCursorAtEnd();
    } else if (isMask()) {
        placeCursorAtEnd();
    } else if (fromPath) {
        hideCursor(p_);
    }
}

void OptionsForm::moveHorizontal(int delta) {
    // Left stops at column 1; right stops at column 2 on choice rows and at column 4 on mask rows,
    // and does nothing on path rows.
    if (delta < 0) {
        if (column_ == 1) return;
    } else if (isPath() || (isChoice() && column_ == 2) || column_ == 4) {
        return;
    }
    setHighlight(kValueAttr);
    column_ += delta;
    if (isMask()) placeCursorAtEnd();
}

void OptionsForm::cycleChoice() {
    // The value wraps to 0 at count, so next(2, 3) is 0.
    const auto next = [](int value, int count) { return value + 1 >= count ? 0 : value + 1; };
    if (column_ == 1) {
        switch (item_) {
            case 1:
                // Without VESA the resolution stays as it is; with VESA it cycles 0, 1, 2.
                if (!p_.vesaPresent) return;
                s_.setResolution(next(s_.resolution(), 3));
                break;
            case 2: {
                // At resolution 0 without VESA there are four font sizes; otherwise there are
                // eight.
                const int limit = (s_.resolution() == 0 && !p_.vesaPresent) ? 4 : 8;
                s_.setFontIndex(next(s_.fontIndex(), limit));
                break;
            }
            case 3:
                s_.setColorType(next(s_.colorType(), 3));
                break;
            case 4:
                s_.setIceColor(!s_.iceColor());
                break;
            default:
                s_.setAnimation(!s_.animation());
                break;
        }
    } else {
        switch (item_) {
            case 1:
                s_.setSortMode(next(s_.sortMode(), 3));
                break;
            case 2:
                s_.setBaudIndex(next(s_.baudIndex(), 10));
                break;
            case 3:
                s_.setSmoothScroll(!s_.smoothScroll());
                break;
            case 4:
                s_.setAutoScroll(!s_.autoScroll());
                break;
            default:
                s_.setBouncing(!s_.bouncing());
                break;
        }
    }
    // Only the changed value is redrawn.
    drawChoice(item_, column_);
}

void OptionsForm::typeCharacter(char c) {
    std::string text = fieldText();
    // A full field ignores the key: 9 characters in a mask, 60 in a path.
    if (text.size() >= fieldLimit()) return;
    const int col = fieldColumn() + static_cast<int>(text.size());
    text += c;
    setFieldText(text);
    // Only the new character is drawn, at the old end of the text.
    putText(p_, col, fieldRow(), kValueAttr, 1, &c);
    setCursorPos(p_, col + 1, fieldRow());
}

void OptionsForm::eraseCharacter() {
    std::string text = fieldText();
    if (text.empty()) return;
    text.pop_back();
    setFieldText(text);
    const int col = fieldColumn() + static_cast<int>(text.size());
    // The removed character's cell is blanked, and the cursor moves onto it.
    putChars(p_, col, fieldRow(), 1, " ");
    setCursorPos(p_, col, fieldRow());
}

bool OptionsForm::handleKey(uint16_t key) {
    switch (key) {
        case kKeyUp:
            moveVertical(-1);
            return true;
        case kKeyDown:
            moveVertical(1);
            return true;
        case kKeyLeft:
            moveHorizontal(-1);
            return true;
        case kKeyRight:
            moveHorizontal(1);
            return true;
        case kKeySpace:
            if (isChoice()) cycleChoice();
            return true;
        case kKeyBackspace:
            if (!isChoice()) eraseCharacter();
            return true;
        case kKeyEnter:
            // Enter leaves with the edits kept in the record in memory; nothing is written.
            return false;
        case kKeyEsc:
            // The bytes and names copied at construction are put back, undoing every edit of this
            // visit.
            s_.bytes() = saved_;
            p_.commandLineNames = savedNames_;
            return false;
        case kKeyAltS:
            // Alt+S writes the record and leaves; a failed write calls fatalError with 2.
            if (!saveSettings(p_)) fatalError(p_, 2);
            return false;
        default:
            break;
    }
    // Any other key types its low byte into a text field; a zero low byte is ignored, and choice
    // rows take no typing.
    const char c = static_cast<char>(key & 0xFF);
    if (c != 0 && !isChoice()) typeCharacter(c);
    return true;
}

void OptionsForm::run() {
    drawScreen();
    do {
        // The highlight is repainted before each key, because moves reset the old field to the
        // plain attribute.
        setHighlight(kHighlightAttr);
    } while (handleKey(waitKey(p_)));
    // The cursor is left hidden for the screen that follows.
    hideCursor(p_);
}

}  // namespace

void runOptionsScreen(Program& p) {
    OptionsForm form(p);
    form.run();
}

}  // namespace qv
