#include "formats/rip/rip_interpreter.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The line delays that "|6b0" to "|6b9" choose.
constexpr uint8_t kLineDelays[10] = {0, 99, 48, 36, 24, 15, 12, 9, 6, 3};
constexpr double kTickMs = 55;
// The longest single pause: Esc is looked for between slices.
constexpr double kPauseSliceMs = 50;

// Bytes outside command lines that show nothing: they neither start a new scene nor end
// the hold of the last one (files end "|#|#|#" with line ends and padding after).
bool showsNothing(uint8_t c) {
    return c <= ' ';
}

}  // namespace

RipInterpreter::RipInterpreter(Bgi& bgi, RipInput& input, RipPacing& pacing, uint8_t& drawingColor,
                               uint8_t lineDelayMs)
    : pacing_(pacing),
      drawingColor_(drawingColor),
      bgi_(bgi),
      reader_(input),
      lineDelay_(lineDelayMs),
      textWindow_(bgi) {}

// Characters outside a command line go to the text window one per pass, each costing one
// line delay. A "!", ^A or ^B followed by "|" opens a command line; without the "|" it is
// text like any other.
uint8_t RipInterpreter::run() {
    do {
        if (pacing_.escapePressed()) {
            reader_.stop = kStopEscape;
            break;
        }
        uint8_t c = reader_.readRipChar();
        if ((c == '!' || c == 0x01 || c == 0x02) && !textWindow_.commandsOff()) {
            uint8_t next = reader_.readRipChar();
            if (next == '|') {
                reader_.pendingBar = true;
                commandLine();
            } else if (!reader_.stop) {
                if (c == '!' && beginDrawing()) textWindow_.put(c);
                reader_.unread(next);
            }
        } else if (c != kRipEnd && (showsNothing(c) || beginDrawing())) {
            textWindow_.put(c);
        }
        if (lineDelay_) pacing_.pauseMs(lineDelay_);
    } while (reader_.current != kRipEnd && !reader_.stop);
    return reader_.stop;
}

// A command line runs to its line feed; a text argument that ends at the line feed ends it
// too, since the text's last byte becomes the current character.
void RipInterpreter::commandLine() {
    while (reader_.current != kRipEnd && reader_.current != '\n' && !reader_.stop) {
        if (!findCommandStart()) continue;
        uint8_t command = reader_.readRipChar();
        if (command == '|') {  // an empty command: the next one starts here
            reader_.pendingBar = true;
            continue;
        }
        if (++commandCount_ > commandLimit_) continue;
        if (command != '#' && !beginDrawing()) break;
        execute(command);
    }
}

bool RipInterpreter::beginDrawing() {
    if (!sceneEnded_) return true;
    sceneEnded_ = false;
    if (!pacing_.sceneEnded()) {
        reader_.stop = kStopEscape;
        return false;
    }
    // The next scene draws over the last, as a terminal draws what follows "|#": files whose
    // next scene starts afresh clear the screen themselves (|*, |E, |e), while others add
    // to the screen (a button shown selected, more text in the text window).
    return true;
}

void RipInterpreter::pause(double ms) {
    while (ms > 0 && !reader_.stop) {
        const double slice = std::min(ms, kPauseSliceMs);
        pacing_.pauseMs(slice);
        ms -= slice;
        if (ms > 0 && pacing_.escapePressed()) reader_.stop = kStopEscape;
    }
}

// Looks for the "|" of the next command, taking keys as it goes: Esc stops the viewing,
// other keys are dropped. True when a "|" was found.
bool RipInterpreter::findCommandStart() {
    do {
        if (pacing_.escapePressed()) reader_.stop = kStopEscape;
        if (reader_.pendingBar) {
            reader_.pendingBar = false;
            reader_.current = '|';
        } else {
            reader_.readRipChar();
        }
    } while (reader_.current != '|' && reader_.current != '\n' && reader_.current != kRipEnd &&
             !reader_.stop);
    return reader_.current == '|';
}

void RipInterpreter::execute(uint8_t command) {
    switch (command) {
        case '#':
            sceneEnded_ = true;
            break;
        case '*':
            resetWindows();
            break;
        case 'E':
            if (!viewportOff_) bgi_.clearviewport();
            break;
        case 'e':
            textWindow_.eraseWindow();
            break;
        case 'w': {
            int x0 = number(), y0 = number(), x1 = number(), y1 = number();
            int wrap = reader_.readRipDigit();
            textWindow_.define(x0, y0, x1, y1, wrap, reader_.readRipDigit());
            break;
        }
        case 'g': {
            int x = number();
            textWindow_.gotoXY(x, number());
            break;
        }
        case 'H':
            textWindow_.home();
            break;
        case '>':
            textWindow_.eraseToLineEnd();
            break;
        case 'c':
            drawingColor_ = static_cast<uint8_t>(number());
            bgi_.setcolor(drawingColor_);
            break;
        case 'Q':
            palette();
            break;
        case 'a': {
            int color = number();
            bgi_.setpalette(color, number());
            break;
        }
        case 'W':
            bgi_.setwritemode(number());
            break;
        case 'm': {
            int x = number();
            bgi_.moveto(x, number());
            break;
        }
        case 'T':
            bgi_.outtext(reader_.readRipText());
            break;
        case '@': {
            int x = number();
            int y = number();
            bgi_.outtextxy(x, y, reader_.readRipText());
            break;
        }
        case 'Y':
            textStyle();
            break;
        case 'X': {
            int x = number();
            bgi_.putpixel(x, number(), drawingColor_);
            break;
        }
        case 'L':
        case 'R':
        case 'B': {
            int x0 = number(), y0 = number(), x1 = number(), y1 = number();
            if (command == 'L') bgi_.line(x0, y0, x1, y1);
            if (command == 'R') bgi_.rectangle(x0, y0, x1, y1);
            if (command == 'B') bgi_.bar(x0, y0, x1, y1);
            break;
        }
        case 'C': {
            int x = number(), y = number();
            bgi_.circle(x, y, number());
            break;
        }
        case 'O':
        case 'V': {
            int x = number(), y = number(), st = number(), end = number(), xr = number();
            bgi_.ellipse(x, y, st, end, xr, number());
            break;
        }
        case 'o': {
            int x = number(), y = number(), xr = number();
            bgi_.fillellipse(x, y, xr, number());
            break;
        }
        case 'A':
        case 'I': {
            int x = number(), y = number(), st = number(), end = number(), r = number();
            if (command == 'A') bgi_.arc(x, y, st, end, r);
            if (command == 'I') bgi_.pieslice(x, y, st, end, r);
            break;
        }
        case 'i': {
            int x = number(), y = number(), st = number(), end = number(), xr = number();
            bgi_.sector(x, y, st, end, xr, number());
            break;
        }
        case 'Z':
            bezier();
            break;
        case 'P':
            polygon(false);
            break;
        case 'p':
            polygon(true);
            break;
        case 'l':
            polyline();
            break;
        case 'F': {
            int x = number(), y = number();
            bgi_.floodfill(x, y, number());
            break;
        }
        case '=': {
            // The user pattern is one four-digit number.
            int style = number(), high = number(), low = number();
            bgi_.setlinestyle(style, static_cast<uint16_t>(high * 36 * 36 + low), number());
            break;
        }
        case 'S': {
            int pattern = number();
            bgi_.setfillstyle(pattern, number());
            break;
        }
        case 's':
            fillPattern();
            break;
        case 'v':
            viewport();
            break;
        case '1':
            levelOne();
            break;
        case '6':
            delayCommand();
            break;
        default:
            break;
    }
}

// Mouse regions, queries, variables and file commands draw nothing and are passed over.
void RipInterpreter::levelOne() {
    switch (reader_.readRipChar()) {
        case 'C':
            copyToClipboard();
            break;
        case 'P':
            pasteClipboard();
            break;
        case 'G':
            copyRows();
            break;
        case 'B':
            buttonStyle();
            break;
        case 'U':
            button();
            break;
        case 'I':
            loadIcon();
            break;
        case 'W':
            writeIcon();
            break;
        case 'T':
            beginTextRegion();
            break;
        case 't':
            regionText();
            break;
        case 'E':
            regionOpen_ = false;
            break;
        default:
            break;
    }
}

// A viewport of all zeros turns drawing that uses the viewport off; another that is not a
// rectangle on the screen is passed over.
void RipInterpreter::viewport() {
    int x0 = number(), y0 = number(), x1 = number(), y1 = number();
    if (x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0) {
        viewportOff_ = true;
        return;
    }
    if (x0 > x1 || y0 > y1 || x1 >= Bgi::kWidth || y1 >= Bgi::kHeight) return;
    viewportOff_ = false;
    bgi_.setviewport(x0, y0, x1, y1, 1);
}

// Both windows back to the whole screen, the screen cleared to colour 0, the default
// palette and an empty clipboard; colours, styles and the font stay.
void RipInterpreter::resetWindows() {
    textWindow_.reset();
    viewportOff_ = false;
    int x = bgi_.getx(), y = bgi_.gety();
    bgi_.setviewport(0, 0, Bgi::kWidth - 1, Bgi::kHeight - 1, 1);
    bgi_.cleardevice();
    bgi_.moveto(x, y);
    bgi_.setallpalette(Bgi::getdefaultpalette());
    clipboard_.clear();
    regionOpen_ = false;
}

void RipInterpreter::delayCommand() {
    switch (reader_.readRipChar()) {
        case 'D':
            pause(kTickMs);
            break;
        case 'd':
            pause(static_cast<uint16_t>(number() * 55));
            break;
        case 'M':
            pause(number());
            break;
        case 'b': {
            uint8_t c = reader_.readRipChar();
            if (c >= '0' && c <= '9') lineDelay_ = kLineDelays[c - '0'];
            break;
        }
        default:
            break;
    }
}

int RipInterpreter::readPoints(size_t limit) {
    int n = number();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        int x = number(), y = number();
        if (static_cast<size_t>(i) >= limit) continue;  // beyond the table: read, not kept
        points_[static_cast<size_t>(i)] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ++kept;
    }
    return kept;
}

// The first point is repeated after the last, so the outline closes.
void RipInterpreter::polygon(bool filled) {
    int n = readPoints(kPointTableEntries - 1);
    points_[static_cast<size_t>(n)] = points_[0];
    if (filled)
        bgi_.fillpoly(n + 1, points_.data());
    else
        bgi_.drawpoly(n + 1, points_.data());
}

void RipInterpreter::polyline() {
    int n = readPoints(kPointTableEntries);
    for (size_t i = 1; i < static_cast<size_t>(n); ++i)
        bgi_.line(points_[i - 1].x, points_[i - 1].y, points_[i].x, points_[i].y);
}

// Cubic Bezier through the first four table entries in the file's number of segments
// (200 when it gives none): points at every step of the parameter short of 1, cut down to
// whole pixels, then a last segment to the end point.
void RipInterpreter::bezier() {
    for (size_t i = 0; i < 4; ++i) {
        int x = number(), y = number();
        points_[i] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    int segments = number();
    if (segments < 1) segments = 200;
    const double step = 1.0 / segments;
    int prevX = points_[0].x, prevY = points_[0].y;
    for (double t = step; t < 1; t += step) {
        double u = 1 - t;
        double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        int x = static_cast<int>(std::floor(b0 * points_[0].x + b1 * points_[1].x +
                                            b2 * points_[2].x + b3 * points_[3].x));
        int y = static_cast<int>(std::floor(b0 * points_[0].y + b1 * points_[1].y +
                                            b2 * points_[2].y + b3 * points_[3].y));
        bgi_.line(prevX, prevY, x, y);
        prevX = x, prevY = y;
    }
    bgi_.line(prevX, prevY, points_[3].x, points_[3].y);
}

void RipInterpreter::textStyle() {
    int font = number(), direction = number(), size = number();
    number();
    bgi_.settextstyle(font, direction, size);
}

void RipInterpreter::palette() {
    bgi::palettetype pal;
    pal.size = bgi::kMaxColors;
    for (auto& c : pal.colors) c = static_cast<int8_t>(static_cast<uint8_t>(number()));
    bgi_.setallpalette(pal);
}

void RipInterpreter::fillPattern() {
    uint8_t rows[8];
    for (uint8_t& r : rows) r = static_cast<uint8_t>(number());
    bgi_.setfillpattern(rows, number());
}

void RipInterpreter::copyToClipboard() {
    int x0 = number(), y0 = number(), x1 = number(), y1 = number();
    reader_.readRipChar();
    clipboard_.assign(bgi_.imageBytes(x0, y0, x1, y1), 0);
    if (!bgi_.getimage(x0, y0, x1, y1, clipboard_.data(), clipboard_.size())) clipboard_.clear();
}

void RipInterpreter::pasteClipboard() {
    int x = number(), y = number(), mode = number();
    reader_.readRipChar();
    if (!clipboard_.empty()) bgi_.putimage(x, y, clipboard_.data(), clipboard_.size(), mode);
}

void RipInterpreter::copyRows() {
    int x0 = number(), y0 = number(), x1 = number(), y1 = number();
    number();
    int y = number();
    // The rows are screen rows: the viewport neither moves nor clips them.
    bgi::viewporttype v;
    bgi_.getviewsettings(&v);
    int cpX = bgi_.getx(), cpY = bgi_.gety();
    bgi_.setviewport(0, 0, Bgi::kWidth - 1, Bgi::kHeight - 1, 1);
    std::vector<uint8_t> block(bgi_.imageBytes(x0, y0, x1, y1));
    if (bgi_.getimage(x0, y0, x1, y1, block.data(), block.size()))
        bgi_.putimage(x0, y, block.data(), block.size(), bgi::COPY_PUT);
    bgi_.setviewport(v.left, v.top, v.right, v.bottom, v.clip);
    bgi_.moveto(cpX, cpY);
}

}  // namespace qv
