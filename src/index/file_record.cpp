/*
 * Gathers what the index keeps of one file without drawing it. readFileRecord opens the stream,
 * picks its format and copies any SAUCE fields. It then hands the stream to one reader, chosen by
 * what the format offers: cells, a picture, a RIPscrip drawing or text art. Text and cell readers
 * pass their rows through VisibleText, while a picture gives only its size, caught by a sink that
 * refuses on open. encodeRecord and decodeRecord turn a record into bytes and back in one fixed
 * field order: ten length-prefixed strings, then five 8-byte numbers.
 */
#include "index/file_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dos/files.h"
#include "export/export_file.h"
#include "formats/byte_stream.h"
#include "formats/format_table.h"
#include "formats/picture/picture_sink.h"
#include "formats/sauce/sauce_record.h"
#include "formats/text/ansi_interpreter.h"
#include "formats/text/buffer_target.h"
#include "formats/text/text_art.h"
#include "formats/text/text_canvas.h"
#include "index/rip_text.h"
#include "index/visible_text.h"
#include "machine/cp437.h"

namespace qv {

namespace {

// A picture's size is all the index needs of it: the sink takes the size the decoder
// announces and stops it there, before a row is read.
class SizeSink : public PictureSink {
  public:
    // readPicture judges success by opened_, not by the decoder's result. So this refusal, which
    // ends decoding as soon as the size is known, never becomes the record's problem.
    static constexpr int kStop = kViewModeNotSupported;
    int open(int width, int height, PixelType) override {
        width_ = width;
        height_ = height;
        opened_ = true;
        return kStop;
    }
    void setPalette(const uint8_t*, int) override {}
    void putRow(const uint8_t*, int, int, int) override {}
    void finish() override {}
    // Each stop question is answered yes, so a decoder that polls these rather than heeding open's
    // return also ends at once.
    bool stopRequested(bool) override { return true; }
    bool pauseStops(int) override { return true; }
    bool replayStops() override { return true; }
    bool opened_ = false;
    int width_ = 0, height_ = 0;
};

// A RIPscrip file larger than this is read only this far for its text.
constexpr size_t kMaxRipBytes = size_t{16} << 20;
// Rows of a text canvas copied at a time.
constexpr uint32_t kBandRows = 256;

std::string problemText(const Result& result) {
    std::string text = exportResultText(result.code);
    if (!result.reason.empty()) text += ": " + result.reason;
    return text;
}

// Without a SAUCE record nothing is copied. Comment lines are each converted from CP437 to UTF-8
// and joined with newlines. Title, author, group and font are converted in place afterwards, while
// date stays as read, which is the form year() expects.
void takeSauce(const SauceRecord& sauce, FileRecord* record) {
    if (!sauce.present) return;
    record->title = sauce.title;
    record->author = sauce.author;
    record->group = sauce.group;
    record->date = sauce.date;
    record->font = sauce.font;
    record->flags = sauce.flags;
    for (const std::string& line : sauce.comments) {
        if (!record->comments.empty()) record->comments += '\n';
        record->comments += cp437ToUtf8(line);
    }
    for (std::string* field : {&record->title, &record->author, &record->group, &record->font})
        *field = cp437ToUtf8(*field);
}

// The interpreter runs over the whole stream first. The canvas is then copied out kBandRows rows
// at a time, so only one band is held beside it, and copying stops once VisibleText holds its byte
// limit. Example: 600 lines give bands of 256, 256 and 88 rows.
void readText(ByteStream& in, const FileFormat& format, int textWidth, FileRecord* record) {
    ByteReader reader(in);
    const TextArt art = prepareTextArt(reader, format.codes, textWidth);
    TextCanvas canvas(art.width);
    BufferTarget<TextCanvas> target(canvas);
    AnsiInterpreter<BufferTarget<TextCanvas>> interpreter(reader, target, art.width, art.codes);
    interpreter.run();
    const uint32_t lines = target.lineCount(art.lines);
    record->width = art.width;
    record->height = static_cast<int>(lines);
    VisibleText text;
    std::vector<uint8_t> band;
    for (uint32_t row = 0; row < lines && text.text().size() < VisibleText::kMaxBytes;
         row += kBandRows) {
        const uint32_t rows = std::min(kBandRows, lines - row);
        band.resize(size_t{rows} * canvas.lineBytes());
        canvas.copyLines(row, rows, band.data());
        for (uint32_t r = 0; r < rows; ++r)
            text.addRow(band.data() + size_t{r} * canvas.lineBytes(), art.width);
    }
    record->text = text.text();
}

// Any failure to read or decode stores only the problem, so width and height stay 0.
void readCells(ByteStream& in, const FileFormat& format, FileRecord* record) {
    std::vector<uint8_t> bytes;
    Result result = readCellFile(in, &bytes);
    CellPicture pic;
    if (result == kViewOk) result = decodeCellFile(format, bytes.data(), bytes.size(), &pic);
    if (result != kViewOk) {
        record->problem = problemText(result);
        return;
    }
    record->width = pic.width;
    record->height = static_cast<int>(pic.rows);
    VisibleText text;
    const size_t rowBytes = size_t{pic.width} * 2;
    // Each cell takes two bytes, and the size check stops at the last whole row: width 80 gives
    // rowBytes 160, so 500 bytes of cells give 3 rows.
    for (uint32_t row = 0; row < pic.rows && (row + 1) * rowBytes <= pic.cells.size(); ++row)
        text.addRow(pic.cells.data() + row * rowBytes, pic.width);
    record->text = text.text();
}

void readPicture(ByteStream& in, const FileFormat& format, FileRecord* record) {
    SizeSink sink;
    const Result result = format.decodePicture(in, sink);
    // A decoder that returns kViewOk without announcing a size still counts as a read failure.
    if (!sink.opened_) {
        record->problem = problemText(result == kViewOk ? Result(kViewReadFailed) : result);
        return;
    }
    record->width = sink.width_;
    record->height = sink.height_;
}

// One read of at most kMaxRipBytes, with a negative length counting as zero; the buffer is then
// cut to the count read returns.
void readRip(ByteStream& in, FileRecord* record) {
    std::vector<uint8_t> bytes(static_cast<size_t>(
        std::min<int64_t>(std::max<int64_t>(in.length(), 0), int64_t{kMaxRipBytes})));
    bytes.resize(in.read(bytes.data(), bytes.size()));
    // The drawing's screen: 640 x 350 pixels.
    record->width = 640;
    record->height = 350;
    VisibleText text;
    for (const std::string& line : ripDrawnText(bytes.data(), bytes.size())) {
        std::string words;
        for (char c : line) {
            const auto b = static_cast<uint8_t>(c);
            // Bytes that isDrawingCharacter marks become spaces, so drawn lines and boxes do not
            // join letters into words; other bytes are converted one at a time.
            words += isDrawingCharacter(b) ? std::string(" ") : cp437ToUtf8(std::string(1, c));
        }
        text.addLine(words);
    }
    record->text = text.text();
}

// The value's 8 bytes go out in the machine's own byte order.
void putNumber(std::string* out, int64_t value) {
    char bytes[8];
    std::memcpy(bytes, &value, 8);
    out->append(bytes, 8);
}

void putString(std::string* out, const std::string& value) {
    putNumber(out, static_cast<int64_t>(value.size()));
    *out += value;
}

// Reads back putNumber and putString output from the front of a string it only refers to, which
// must outlive it. A read returns false when too few bytes remain.
class Taker {
  public:
    explicit Taker(const std::string& bytes) : bytes_(bytes) {}
    bool number(int64_t* value) {
        if (bytes_.size() - at_ < 8) return false;
        std::memcpy(value, bytes_.data() + at_, 8);
        at_ += 8;
        return true;
    }
    bool number(int* value) {
        int64_t wide = 0;
        if (!number(&wide)) return false;
        *value = static_cast<int>(wide);
        return true;
    }
    bool string(std::string* value) {
        int64_t length = 0;
        // A negative length, or one longer than what is left, fails before any copy.
        if (!number(&length) || length < 0 || uint64_t(length) > bytes_.size() - at_) return false;
        value->assign(bytes_, at_, static_cast<size_t>(length));
        at_ += static_cast<size_t>(length);
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
};

}  // namespace

// The first four characters must all be digits, else the year is 0: "19960412" gives 1996, and
// "96" gives 0.
int FileRecord::year() const {
    if (date.size() < 4) return 0;
    int value = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (date[i] < '0' || date[i] > '9') return 0;
        value = value * 10 + (date[i] - '0');
    }
    return value;
}

// An open failure still returns true, so the file is indexed with its problem. False comes only
// for a program format, before anything past path and size is set.
bool readFileRecord(const std::string& path, int textWidth, FileRecord* record) {
    record->path = path;
    ByteStream in;
    if (!in.open(path)) {
        record->problem = fileProblem(path);
        if (record->problem.empty()) record->problem = exportResultText(kViewOpenFailed);
        return true;
    }
    record->size = in.length();
    const FileFormat& format = formatOfStream(path, in);
    if (format.program) return false;
    record->format = format.name;
    takeSauce(readSauce(in), record);
    // The first capability the format has wins, in this order; a format with none keeps only its
    // size and SAUCE fields.
    if (format.decodeCells != nullptr)
        readCells(in, format, record);
    else if (format.decodePicture != nullptr)
        readPicture(in, format, record);
    else if (format.ripDrawing)
        readRip(in, record);
    else if (format.readsText)
        readText(in, format, textWidth, record);
    return true;
}

// This order is the byte layout decodeRecord reads, so the two must change together.
std::string encodeRecord(const FileRecord& r) {
    std::string out;
    for (const std::string* s : {&r.path, &r.format, &r.font, &r.title, &r.author, &r.group,
                                 &r.date, &r.comments, &r.text, &r.problem})
        putString(&out, *s);
    for (int64_t n : {r.size, r.mtime, int64_t{r.width}, int64_t{r.height}, int64_t{r.flags}})
        putNumber(&out, n);
    return out;
}

bool decodeRecord(const std::string& bytes, FileRecord* r) {
    Taker take(bytes);
    for (std::string* s : {&r->path, &r->format, &r->font, &r->title, &r->author, &r->group,
                           &r->date, &r->comments, &r->text, &r->problem})
        if (!take.string(s)) return false;
    // atEnd rejects trailing bytes as well as missing ones.
    return take.number(&r->size) && take.number(&r->mtime) && take.number(&r->width) &&
           take.number(&r->height) && take.number(&r->flags) && take.atEnd();
}

}  // namespace qv
