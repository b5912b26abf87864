/*
 * Turns an RGB picture into what a terminal can show: resized and fitted to the 4:3 shape, as
 * half-block cells, or as kitty, sixel or iTerm2 escape sequences. Kitty and iTerm2 carry the
 * picture as a PNG built in memory and then base64-encoded, with kitty's cut into chunks; sixel
 * carries its own palette and draws six pixel rows at a time. kittyUpdate and sixelUpdate compare
 * the picture before with the one after through changedRect, crop what changed and send only that.
 * With no earlier picture of the same size they send the whole picture at the top left. Every
 * sequence can be wrapped by passThrough for tmux or screen.
 */
#include "backends/terminal/terminal_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "png/png_stream.h"

namespace qv {

namespace {

// One 8-bit channel of a 0xRRGGBB pixel: shift 16 gives red, 8 green and 0 blue.
int channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 255);
}

int percent(int v) {
    // Rounds a 0-255 channel to 0-100: 255 gives 25627/255 = 100, and 128 gives 12927/255 = 50.
    return (v * 100 + 127) / 255;
}

void appendNumber(std::string* out, long n) {
    *out += std::to_string(n);
}

// A run of the same sixel character: repeated with "!n" once that is shorter.
void appendRun(std::string* out, char c, int count) {
    // "!3x" is as long as "xxx", so the repeat form is used only from 4 on, where it is shorter:
    // "!4x" is 3 characters against 4.
    if (count >= 4) {
        *out += '!';
        appendNumber(out, count);
        *out += c;
    } else {
        out->append(static_cast<size_t>(count), c);
    }
}

// The picture's pixels as palette indices: its own colours when they are at most 256, else
// the nearest of a 6x7x6 cube.
void paletteOf(const RgbImage& picture, std::vector<uint32_t>* palette,
               std::vector<uint8_t>* indices) {
    indices->resize(picture.pixels.size());
    palette->clear();
    // Pixels come in runs of one colour: the colour before is looked up only when it changes.
    std::unordered_map<uint32_t, int> seen;
    // No pixel masked to 24 bits can equal ~0u, so the first pixel is always looked up.
    uint32_t last = ~0u;
    int lastIndex = 0;
    bool fits = true;
    for (size_t i = 0; i < picture.pixels.size() && fits; ++i) {
        const uint32_t p = picture.pixels[i] & 0xFFFFFF;
        if (p != last) {
            auto [at, added] = seen.emplace(p, static_cast<int>(palette->size()));
            if (added) {
                // When the palette already holds 256 colours, a new one makes fits false and ends
                // the loop; the cube below then replaces everything built so far.
                fits = palette->size() < 256;
                palette->push_back(p);
            }
            last = p;
            // at points at the entry whether it was just added or already there, so lastIndex is
            // right in both cases.
            lastIndex = at->second;
        }
        (*indices)[i] = static_cast<uint8_t>(lastIndex);
    }
    if (fits) return;
    palette->clear();
    // 6 red by 7 green by 6 blue levels, 252 entries, with the entry for r, g, b at r*42+g*6+b;
    // each level is spread evenly over 0-255, so red level 4 is 204 and green level 3 is 127.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 7; ++g)
            for (int b = 0; b < 6; ++b)
                palette->push_back(static_cast<uint32_t>((r * 255 / 5) << 16 | (g * 255 / 6) << 8 |
                                                         (b * 255 / 5)));
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t p = picture.pixels[i];
        // Each channel rounds to its nearest level: red 200 gives 1127/255 = 4, which is 204 in
        // the cube.
        const int r = (channel(p, 16) * 5 + 127) / 255, g = (channel(p, 8) * 6 + 127) / 255,
                  b = (channel(p, 0) * 5 + 127) / 255;
        (*indices)[i] = static_cast<uint8_t>(r * 42 + g * 6 + b);
    }
}

}  // namespace

void resizePicture(const RgbImage& in, int width, int height, RgbImage* out) {
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
    // An empty source leaves every output pixel 0 at the asked size, and nothing is read from it.
    if (in.width <= 0 || in.height <= 0) return;
    for (int y = 0; y < height; ++y) {
        // Output row y averages source rows [y*in.height/height, (y+1)*in.height/height), and the
        // max keeps at least one row when growing. Growing 3 rows to 6, y=1 gives [0,1), so row 0
        // is repeated; shrinking 6 rows to 3, y=1 gives rows 2 and 3. The long products keep
        // y*in.height from overflowing int.
        const int y0 = static_cast<int>(static_cast<long>(y) * in.height / height);
        const int y1 =
            std::max(y0 + 1, static_cast<int>(static_cast<long>(y + 1) * in.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(static_cast<long>(x) * in.width / width);
            const int x1 =
                std::max(x0 + 1, static_cast<int>(static_cast<long>(x + 1) * in.width / width));
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = in.at(sx, sy);
                    r += (p >> 16) & 255;
                    g += (p >> 8) & 255;
                    b += p & 255;
                    ++n;
                }
            }
            // Each channel is the mean of the box, rounded by adding n/2 before dividing; n is at
            // least 1 because of the max above.
            out->pixels[static_cast<size_t>(y) * width + x] =
                (r + n / 2) / n << 16 | (g + n / 2) / n << 8 | (b + n / 2) / n;
        }
    }
}

void fitMonitorShape(int width, int height, double unitShape, int* outWidth, int* outHeight) {
    const double tall = height * unitShape;  // the height in widths of a unit
    // If the full width at 4:3 needs no more height than there is, the width is kept and the
    // height follows; otherwise the full height is kept. For 80x24 units with unitShape 2, tall is
    // 48 and 80*3/4 = 60 > 48, so the result is 64x24.
    if (width * 3.0 / 4.0 <= tall) {
        *outWidth = width;
        *outHeight = std::max(1, static_cast<int>(width * 3.0 / 4.0 / unitShape + 0.5));
    } else {
        *outHeight = height;
        *outWidth = std::max(1, static_cast<int>(tall * 4.0 / 3.0 + 0.5));
    }
    *outWidth = std::min(*outWidth, width);
    *outHeight = std::min(*outHeight, height);
}

void halfBlockCells(const RgbImage& picture, CellScreen* out) {
    // picture.height / 2 rounds down, so an odd last pixel row is not shown.
    out->resize(picture.width, picture.height / 2);
    for (int row = 0; row < out->rows; ++row) {
        for (int col = 0; col < out->columns; ++col) {
            TermCell& cell = out->at(col, row);
            cell.ch = U'\u2580';
            cell.fg = picture.at(col, row * 2);
            cell.bg = picture.at(col, row * 2 + 1);
        }
    }
}

std::string pngBytes(const RgbImage& picture) {
    char* data = nullptr;
    size_t size = 0;
    // open_memstream gives a growing buffer whose data and size are set on flush or close, and the
    // caller must free it.
    std::FILE* file = ::open_memstream(&data, &size);
    if (!file) return {};
    PngStream stream;
    bool ok = stream.begin(file, static_cast<uint32_t>(picture.width),
                           static_cast<uint32_t>(picture.height), 8, nullptr, 0);
    // One row of 3 bytes a pixel, in red, green, blue order, is reused for every line of the
    // picture.
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
    for (int y = 0; ok && y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.at(x, y);
            row[x * 3] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(p);
        }
        ok = stream.addRow(row.data());
    }
    ok = ok && stream.finish();
    // The stream is closed before data and size are read, so they hold every byte written; data is
    // freed whether or not encoding succeeded.
    std::fclose(file);
    // Any failure in begin, addRow or finish yields an empty string.
    std::string bytes = ok ? std::string(data, size) : std::string();
    std::free(data);
    return bytes;
}

std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Whole 3-byte groups become 4 digits each; the i + 2 < size test leaves 1 or 2 bytes for the
    // tail.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                           static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One leftover byte gives two digits and "==", and two leftover bytes give three digits and
    // "=": "M" becomes "TQ==".
    if (i < bytes.size()) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// The data base64-encoded in chunks of at most 4096 characters, the first with the keys.
std::string kittyChunks(const std::string& keys, const std::string& data) {
    const std::string encoded = base64(data);
    constexpr size_t kChunk = 4096;
    std::string out;
    // The at == 0 test and the break below let empty data still send one chunk, holding the keys,
    // m=0 and no payload.
    for (size_t at = 0; at < encoded.size() || at == 0; at += kChunk) {
        // m=1 marks that more chunks follow, and the last chunk has m=0: 9000 characters go as
        // 4096, 4096 and 808, with only the third carrying m=0.
        const bool more = at + kChunk < encoded.size();
        out += "\x1b_G";
        if (at == 0) out += keys + ",";
        out += more ? "m=1;" : "m=0;";
        out += encoded.substr(at, kChunk);
        out += "\x1b\\";
        if (encoded.empty()) break;
    }
    return out;
}

// Three bytes a pixel in red, green, blue order, the layout the f=24 key announces.
std::string rawRgb(const RgbImage& picture) {
    std::string data;
    data.reserve(picture.pixels.size() * 3);
    for (uint32_t p : picture.pixels) {
        data += static_cast<char>(p >> 16);
        data += static_cast<char>(p >> 8);
        data += static_cast<char>(p);
    }
    return data;
}

}  // namespace

std::string kittyImage(const RgbImage& picture, int columns, int rows, KittyPayload payload) {
    // q=2: no answers, which would arrive as input. C=1: the cursor stays put.
    std::string keys = payload == KittyPayload::Png ? "a=T,f=100" : "a=T,f=24";
    keys += std::string(",s=") + std::to_string(picture.width) + std::string(",v=") +
            std::to_string(picture.height);
    // The fixed i=1 and p=1 make a new picture take the place of the one before, and c and r scale
    // it over columns x rows cells.
    keys += std::string(",i=1,p=1,q=2,C=1,c=") + std::to_string(columns) + std::string(",r=") +
            std::to_string(rows);
    return kittyChunks(keys, payload == KittyPayload::Png ? pngBytes(picture) : rawRgb(picture));
}

std::string kittyPatch(const RgbImage& patch, int x, int y) {
    // a=f edits frame r=1, the picture itself; opaque pixels replace what was there.
    const std::string keys = std::string("a=f,i=1,r=1,f=100,q=2,x=") + std::to_string(x) +
                             std::string(",y=") + std::to_string(y) + std::string(",s=") +
                             std::to_string(patch.width) + std::string(",v=") +
                             std::to_string(patch.height);
    return kittyChunks(keys, pngBytes(patch));
}

PixelRect changedRect(const RgbImage& before, const RgbImage& after) {
    // left and top start past the far edges and right and bottom at -1, so the first differing row
    // sets all four, and bottom stays -1 when no row differs.
    int left = after.width, right = -1, top = after.height, bottom = -1;
    for (int y = 0; y < after.height; ++y) {
        const uint32_t* a = before.pixels.data() + static_cast<size_t>(y) * before.width;
        const uint32_t* b = after.pixels.data() + static_cast<size_t>(y) * after.width;
        int x = 0;
        while (x < after.width && ((a[x] ^ b[x]) & 0xFFFFFF) == 0) ++x;
        // A row that matches throughout leaves the rectangle as it is.
        if (x == after.width) continue;
        // The backward scan always stops on a differing pixel, because the forward scan found one
        // in this row.
        int last = after.width - 1;
        while (((a[last] ^ b[last]) & 0xFFFFFF) == 0) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (bottom < 0) return {};
    // Differences at (3,1) and (5,4) give x 3, y 1, width 3 and height 4.
    return {left, top, right - left + 1, bottom - top + 1};
}

// rect has to lie inside in, as changedRect's rectangles and sixelUpdate's band do, because rows
// are copied without bounds checks.
void cropPicture(const RgbImage& in, const PixelRect& rect, RgbImage* out) {
    out->width = rect.width;
    out->height = rect.height;
    out->pixels.resize(static_cast<size_t>(rect.width) * rect.height);
    for (int y = 0; y < rect.height; ++y)
        std::copy_n(in.pixels.begin() + static_cast<ptrdiff_t>(rect.y + y) * in.width + rect.x,
                    rect.width, out->pixels.begin() + static_cast<ptrdiff_t>(y) * rect.width);
}

bool changedCellRows(const RgbImage& before, const RgbImage& after, int cellHeight, int* first,
                     int* end) {
    const PixelRect rect = changedRect(before, after);
    // first rounds the top down to its cell row and end rounds the bottom up: with cellHeight 16,
    // changed pixel rows 20 to 40 give first 1 and end (41+15)/16 = 3.
    if (rect.empty()) return false;
    *first = rect.y / cellHeight;
    *end = (rect.y + rect.height + cellHeight - 1) / cellHeight;
    return true;
}

std::string kittyDelete() {
    // Uses the same image number, i=1, as kittyImage and kittyPatch, and q=2 so that no answer
    // comes back.
    return "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
}

std::string sixelImage(const RgbImage& picture) {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    paletteOf(picture, &palette, &indices);
    const int w = picture.width, h = picture.height;
    // P2=1: pixels no colour sets keep what is behind (every pixel here gets its colour).
    std::string out = "\x1bP0;1;0q\"1;1;";
    // The raster attributes give a 1:1 pixel aspect and the size w x h.
    appendNumber(&out, w);
    out += ';';
    appendNumber(&out, h);
    // Each palette entry is defined as #i;2;r;g;b, where 2 selects RGB given in percents.
    for (size_t i = 0; i < palette.size(); ++i) {
        out += '#';
        appendNumber(&out, static_cast<long>(i));
        out += ";2;";
        appendNumber(&out, percent(channel(palette[i], 16)));
        out += ';';
        appendNumber(&out, percent(channel(palette[i], 8)));
        out += ';';
        appendNumber(&out, percent(channel(palette[i], 0)));
    }
    // For each colour and column, bits holds the band's six-bit pattern, with bit dy set where
    // pixel (x, band+dy) has that colour; used marks the colours present in the band.
    std::vector<uint8_t> bits(palette.size() * static_cast<size_t>(w));
    std::vector<uint8_t> used(palette.size());
    for (int band = 0; band < h; band += 6) {
        std::fill(bits.begin(), bits.end(), 0);
        std::fill(used.begin(), used.end(), 0);
        // The last band can have fewer than 6 rows, and their bits stay 0.
        for (int dy = 0; dy < 6 && band + dy < h; ++dy) {
            const uint8_t* row = indices.data() + static_cast<size_t>(band + dy) * w;
            for (int x = 0; x < w; ++x) {
                bits[static_cast<size_t>(row[x]) * w + x] |= static_cast<uint8_t>(1 << dy);
                used[row[x]] = 1;
            }
        }
        bool first = true;
        for (size_t color = 0; color < palette.size(); ++color) {
            if (!used[color]) continue;
            if (!first) out += '$';  // back to the band's start for the next colour
            first = false;
            out += '#';
            appendNumber(&out, static_cast<long>(color));
            const uint8_t* line = bits.data() + color * w;
            // Trailing empty sixels are left out: the colour draws nothing there.
            int end = w;
            while (end > 0 && line[end - 1] == 0) --end;
            for (int x = 0; x < end;) {
                int run = 1;
                while (x + run < end && line[x + run] == line[x]) ++run;
                // The sixel character is '?' plus the six-bit pattern: 0 is '?' and 63 is '~'.
                appendRun(&out, static_cast<char>('?' + line[x]), run);
                x += run;
            }
        }
        // '-' moves down to the next band of six rows.
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

std::string itermImage(const RgbImage& picture, int columns, int rows) {
    const std::string png = pngBytes(picture);
    // size is the PNG's length in bytes, before base64; the payload ends at the BEL.
    std::string out = std::string("\x1b]1337;File=inline=1;size=") + std::to_string(png.size()) +
                      std::string(";width=") + std::to_string(columns) + std::string(";height=") +
                      std::to_string(rows) + ";preserveAspectRatio=0:";
    out += base64(png);
    out += '\a';
    return out;
}

std::string passThrough(const std::string& sequence, Multiplexer multiplexer) {
    switch (multiplexer) {
        case Multiplexer::None:
            return sequence;
        case Multiplexer::Tmux: {
            std::string out = "\x1bPtmux;";
            for (char c : sequence) {
                // Every Esc is doubled, so an Esc inside the sequence is not taken as the start of
                // the end of tmux's own wrapper.
                if (c == '\x1b') out += '\x1b';
                out += c;
            }
            return out + "\x1b\\";
        }
        case Multiplexer::Screen: {
            // screen keeps a string of at most 768 bytes: the sequence goes in pieces, each
            // passed on as it is.
            constexpr size_t kPiece = 760;
            std::string out;
            for (size_t at = 0; at < sequence.size(); at += kPiece)
                out += std::string("\x1bP") + sequence.substr(at, kPiece) + "\x1b\\";
            return out;
        }
    }
    // Reached only with a value outside the enum's three names.
    return sequence;
}

namespace {

bool sameSize(const RgbImage* before, const RgbImage& after) {
    // A null before counts as a different size, so a first picture is always sent whole.
    return before && before->width == after.width && before->height == after.height;
}

}  // namespace

std::string kittyUpdate(const RgbImage* before, const RgbImage& after, int columns, int rows,
                        Multiplexer multiplexer) {
    // The cursor is sent home outside the wrapper, because kitty places the picture at the cursor.
    if (!sameSize(before, after))
        return std::string("\x1b[H") +
               passThrough(kittyImage(after, columns, rows, KittyPayload::Png), multiplexer);
    const PixelRect rect = changedRect(*before, after);
    // If nothing changed, nothing is sent, and the empty string tells the caller so.
    if (rect.empty()) return {};
    RgbImage patch;
    cropPicture(after, rect, &patch);
    // The patch goes at the rectangle's own pixel position, so kitty redraws only that part of the
    // placed picture.
    return passThrough(kittyPatch(patch, rect.x, rect.y), multiplexer);
}

std::string sixelUpdate(const RgbImage* before, const RgbImage& after, int cellHeight,
                        Multiplexer multiplexer) {
    // Without a cell height the changed rows cannot be placed, so the picture goes whole from the
    // top left.
    if (!sameSize(before, after) || cellHeight <= 0)
        return std::string("\x1b[H") + passThrough(sixelImage(after), multiplexer);
    int first = 0, end = 0;
    if (!changedCellRows(*before, after, cellHeight, &first, &end)) return {};
    const int top = first * cellHeight;
    RgbImage band;
    // The band runs to the bottom of end's cell row, cut at the picture's height: height 100,
    // cellHeight 16 and end 7 give 112, cut to 100.
    cropPicture(after, {0, top, after.width, std::min(after.height, end * cellHeight) - top},
                &band);
    // CSI row;1H counts rows from 1, so cell row first is row first + 1.
    return std::string("\x1b[") + std::to_string(first + 1) + ";1H" +
           passThrough(sixelImage(band), multiplexer);
}

}  // namespace qv
