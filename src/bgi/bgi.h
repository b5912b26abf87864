// Our BGI-compatible drawing library over the emulated VGA: the classic graphics calls on the
// 640x350, 16-colour EGA screen (BIOS mode 10h). The Video keeps one byte per pixel holding
// the colour 0-15; the attribute palette maps colours to the DAC's 64 EGA colours.
//
// Coordinates given to drawing calls are relative to the viewport; with clipping on, nothing
// is drawn outside it. Errors are kept for graphresult() as in the classic library; no call
// ever writes outside the screen or outside a caller's buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/video.h"

namespace qv {

struct StrokeFont;

namespace bgi {

// graphresult() codes.
enum : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grFontNotFound = -8,
    grInvalidMode = -10,
    grError = -11,
    grInvalidFont = -13,
};

// Drivers and modes accepted by initgraph.
enum : int { DETECT = 0, EGA = 3, VGA = 9 };
enum : int { EGALO = 0, EGAHI = 1, VGAMED = 1 };

enum : int {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

enum : int { SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE };
enum : int { NORM_WIDTH = 1, THICK_WIDTH = 3 };
enum : int { COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT };

enum : int {
    EMPTY_FILL,
    SOLID_FILL,
    LINE_FILL,
    LTSLASH_FILL,
    SLASH_FILL,
    BKSLASH_FILL,
    LTBKSLASH_FILL,
    HATCH_FILL,
    XHATCH_FILL,
    INTERLEAVE_FILL,
    WIDE_DOT_FILL,
    CLOSE_DOT_FILL,
    USER_FILL
};

enum : int {
    DEFAULT_FONT,
    TRIPLEX_FONT,
    SMALL_FONT,
    SANS_SERIF_FONT,
    GOTHIC_FONT,
    SCRIPT_FONT,
    SIMPLEX_FONT,
    TRIPLEX_SCR_FONT,
    COMPLEX_FONT,
    EUROPEAN_FONT,
    BOLD_FONT
};
enum : int { HORIZ_DIR, VERT_DIR };
enum : int { LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT };
enum : int { BOTTOM_TEXT, TOP_TEXT = 2 };

constexpr int kMaxColors = 16;

struct palettetype {
    uint8_t size = kMaxColors;
    std::array<int8_t, kMaxColors> colors{};  // -1 leaves an entry unchanged
};

struct pointtype {
    int x = 0;
    int y = 0;
};

struct viewporttype {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool clip = true;
};

struct linesettingstype {
    int linestyle = SOLID_LINE;
    uint16_t upattern = 0xFFFF;
    int thickness = NORM_WIDTH;
};

struct fillsettingstype {
    int pattern = SOLID_FILL;
    int color = WHITE;
};

struct textsettingstype {
    int font = DEFAULT_FONT;
    int direction = HORIZ_DIR;
    int charsize = 1;
    int horiz = LEFT_TEXT;
    int vert = TOP_TEXT;
};

struct arccoordstype {
    int x = 0, y = 0;
    int xstart = 0, ystart = 0, xend = 0, yend = 0;
};

}  // namespace bgi

class Bgi {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 350;
    // The EGA's pixel shape: a circle's vertical radius is radius * kAspectX / kAspectY.
    static constexpr int kAspectX = 7750;
    static constexpr int kAspectY = 10000;

    explicit Bgi(Video& video);
    ~Bgi();
    Bgi(const Bgi&) = delete;
    Bgi& operator=(const Bgi&) = delete;

    // --- start and end -------------------------------------------------------------------
    // Sets mode 10h and every default. driver DETECT, EGA or VGA, mode EGAHI; the path of
    // the classic driver files is not needed. Fails (graphresult) on a card without colour
    // VGA or for any other mode.
    void initgraph(int* graphdriver, int* graphmode, const std::string& pathtodriver);
    // Returns to the BIOS mode that was current before initgraph.
    void closegraph();
    // The last error, which is then reset to grOk.
    int graphresult();
    bool active() const { return active_; }
    int getmaxx() const { return kWidth - 1; }
    int getmaxy() const { return kHeight - 1; }
    int getmaxcolor() const { return bgi::kMaxColors - 1; }
    void getaspectratio(int* xasp, int* yasp) const;
    void graphdefaults();

    // --- screen, viewport, colours --------------------------------------------------------
    void cleardevice();
    void clearviewport();
    void setviewport(int left, int top, int right, int bottom, int clip);
    void getviewsettings(bgi::viewporttype* viewport) const { *viewport = view_; }
    void setcolor(int color) { color_ = color & 15; }
    int getcolor() const { return color_; }
    void setbkcolor(int color);
    int getbkcolor() const { return bkColor_; }
    void setpalette(int colornum, int color);
    void setallpalette(const bgi::palettetype& palette);
    void getpalette(bgi::palettetype* palette) const { *palette = palette_; }
    static bgi::palettetype getdefaultpalette();
    void setwritemode(int mode);

    // --- position and pixels -------------------------------------------------------------
    void moveto(int x, int y) { cpX_ = x, cpY_ = y; }
    void moverel(int dx, int dy) { cpX_ += dx, cpY_ += dy; }
    int getx() const { return cpX_; }
    int gety() const { return cpY_; }
    void putpixel(int x, int y, int color);
    int getpixel(int x, int y) const;

    // --- lines and outlines --------------------------------------------------------------
    void setlinestyle(int linestyle, unsigned upattern, int thickness);
    void getlinesettings(bgi::linesettingstype* settings) const { *settings = line_; }
    void line(int x1, int y1, int x2, int y2);
    void lineto(int x, int y);
    void linerel(int dx, int dy);
    void rectangle(int left, int top, int right, int bottom);
    void drawpoly(int numpoints, const bgi::pointtype* points);
    void circle(int x, int y, int radius);
    void arc(int x, int y, int stangle, int endangle, int radius);
    void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
    void getarccoords(bgi::arccoordstype* coords) const { *coords = arcCoords_; }

    // --- fills ---------------------------------------------------------------------------
    void setfillstyle(int pattern, int color);
    void setfillpattern(const uint8_t* upattern, int color);
    void getfillsettings(bgi::fillsettingstype* settings) const { *settings = fill_; }
    void getfillpattern(uint8_t* pattern) const;
    void bar(int left, int top, int right, int bottom);
    void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
    void fillpoly(int numpoints, const bgi::pointtype* points);
    void fillellipse(int x, int y, int xradius, int yradius);
    void pieslice(int x, int y, int stangle, int endangle, int radius);
    void sector(int x, int y, int stangle, int endangle, int xradius, int yradius);
    // Fills the area around (x, y) bounded by the border colour and the viewport.
    void floodfill(int x, int y, int border);

    // --- images --------------------------------------------------------------------------
    // The classic 16-bit size: 0xFFFF when the block would not fit in 64 KB.
    unsigned imagesize(int left, int top, int right, int bottom) const;
    // The true size of the block getimage writes for the rectangle.
    size_t imageBytes(int left, int top, int right, int bottom) const;
    // Copies the rectangle into the block; false (nothing written) when it does not fit.
    bool getimage(int left, int top, int right, int bottom, uint8_t* bitmap, size_t capacity);
    // Draws a block made by getimage with its top left corner at (left, top); a block whose
    // header does not match its size is refused.
    void putimage(int left, int top, const uint8_t* bitmap, size_t size, int op);

    // --- text ----------------------------------------------------------------------------
    void settextstyle(int font, int direction, int charsize);
    void settextjustify(int horiz, int vert);
    void gettextsettings(bgi::textsettingstype* settings) const { *settings = text_; }
    void outtext(const std::string& text);
    void outtextxy(int x, int y, const std::string& text);
    int textwidth(const std::string& text);
    int textheight(const std::string& text);

  private:
    void plot(int x, int y, int color);      // screen coordinates, write mode, clipped
    void plotCopy(int x, int y, int color);  // screen coordinates, clipped
    bool inClip(int x, int y) const;
    void drawLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool thick, bool useMode);
    void thinLine(int x1, int y1, int x2, int y2, uint16_t pattern, bool useMode, int offX,
                  int offY);
    void ellipsePoints(int x, int y, int stangle, int endangle, int xr, int yr, bool thick);
    void fillSpan(int y, int x1, int x2);  // screen coordinates
    struct PointF {
        double x;
        double y;
    };
    void fillPolygon(const std::vector<PointF>& screenPoints);
    void wedge(int x, int y, int stangle, int endangle, int xr, int yr);
    uint16_t linePattern() const;
    uint8_t patternRow(int y) const;
    void drawBitmapText(int x, int y, const std::string& text);
    void drawStrokedText(int x, int y, const std::string& text, const StrokeFont& font);
    const StrokeFont* strokedFont() const;
    int strokeScaled(int units) const;
    void justify(int width, int height, int* x, int* y) const;
    uint8_t* pixels() { return video_.graphicsMemory(); }
    const uint8_t* pixels() const { return video_.graphicsMemory(); }

    Video& video_;
    bool active_ = false;
    int result_ = bgi::grOk;
    uint16_t savedMode_ = 3;
    bgi::viewporttype view_;
    int color_ = bgi::WHITE;
    int bkColor_ = bgi::BLACK;
    bgi::palettetype palette_;
    int writeMode_ = bgi::COPY_PUT;
    int cpX_ = 0, cpY_ = 0;
    bgi::linesettingstype line_;
    bgi::fillsettingstype fill_;
    std::array<uint8_t, 8> userPattern_{};
    bgi::textsettingstype text_;
    bgi::arccoordstype arcCoords_;
};

}  // namespace qv
