#include "platform/bgi/hershey_font.h"

#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace qv {

namespace {

// The next character that is not a line end; 0 at the end of the text.
char nextChar(const std::string& text, size_t* pos) {
    while (*pos < text.size() && (text[*pos] == '\n' || text[*pos] == '\r')) ++*pos;
    return *pos < text.size() ? text[(*pos)++] : 0;
}

// Reads a field of `width` characters as a number; -1 when it is not one.
int numberField(const std::string& text, size_t* pos, int width) {
    int value = 0;
    bool any = false;
    for (int i = 0; i < width; ++i) {
        char c = nextChar(text, pos);
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        } else if (c != ' ') {
            return -1;
        }
    }
    return any ? value : -1;
}

}  // namespace

bool HersheyFont::load(const std::string& path) {
    // The largest font of the set is about 40 KB; 1 MB leaves room for any other.
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, &bytes, size_t{1} << 20)) return false;
    return parse(std::string(bytes.begin(), bytes.end()));
}

bool HersheyFont::parse(const std::string& text) {
    glyphs_.clear();
    size_t pos = 0;
    while (glyphs_.size() < 96) {
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
        if (pos >= text.size()) break;
        if (numberField(text, &pos, 5) < 0) break;
        int pairs = numberField(text, &pos, 3);
        if (pairs < 1) break;
        Glyph g;
        g.left = nextChar(text, &pos) - 'R';
        g.right = nextChar(text, &pos) - 'R';
        std::vector<Point> stroke;
        for (int i = 1; i < pairs; ++i) {
            char cx = nextChar(text, &pos);
            char cy = nextChar(text, &pos);
            if (cx == 0 || cy == 0) return false;
            if (cx == ' ' && cy == 'R') {  // pen up
                if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
                stroke.clear();
                continue;
            }
            stroke.push_back({cx - 'R', cy - 'R'});
        }
        if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
        glyphs_.push_back(std::move(g));
    }
    return !glyphs_.empty();
}

const HersheyFont::Glyph& HersheyFont::glyph(uint8_t c) const {
    size_t index = c >= 32 ? static_cast<size_t>(c - 32) : 0;
    return index < glyphs_.size() ? glyphs_[index] : glyphs_[0];
}

int HersheyFont::advance(uint8_t c) const {
    const Glyph& g = glyph(c);
    return g.right - g.left;
}

}  // namespace qv
