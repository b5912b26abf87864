#include "export/export_file.h"

#include <vector>

#include "dos/files.h"
#include "export/beyond_glyphs.h"
#include "export/export_cells.h"
#include "export/picture_image.h"
#include "export/thumbnail.h"
#include "formats/format_table.h"
#include "formats/sauce/sauce_record.h"
#include "formats/text/buffer_target.h"
#include "formats/text/text_art.h"
#include "formats/text/text_canvas.h"
#include "screen/cell_look.h"
#include "screen/rip_drawing.h"
#include "screen/screen_capture.h"
#include "screen/text_look.h"
#include "screen/text_modes.h"
#include "screen/video_modes.h"

namespace qv {

namespace {

int written(bool ok) {
    return ok ? int{kViewOk} : int{kExportWriteFailed};
}

// A thumbnail shows the first screen of text.
constexpr uint32_t kFirstScreenRows = 25;

bool nineDotCells(const Video& video, const ExportStyle& style) {
    return style.cellWidth == 0 ? video.cellWidth() == 9 : style.cellWidth == 9;
}

// Text art is drawn for an 80x25 screen of 400 lines, which a CRT showed 4:3: with the
// legacy aspect its rows are stretched to that (1.35 with 9-pixel cells, 1.2 with 8-pixel
// ones), whatever the size of the text mode the export uses.
double rowStretchOf(const CellGrid& grid, const ExportStyle& style, bool fileAsksLegacy) {
    const bool stretch = style.aspect == ExportAspect::Legacy ||
                         (style.aspect == ExportAspect::FromFile && fileAsksLegacy);
    if (!stretch) return 1.0;
    return legacyRowStretch(80 * (grid.nineDotCells ? 9 : 8), 400);
}

// The grid as the text screen now shows it: font, colours and blink of the current mode.
CellGrid screenGrid(const Video& video, const ExportStyle& style, const uint32_t* colors) {
    CellGrid grid;
    grid.font = video.font();
    grid.charHeight = video.charHeight();
    grid.nineDotCells = nineDotCells(video, style);
    grid.colors = colors;
    grid.blinkMode = video.blink();
    grid.blinkHidden = false;  // blinking characters as they are first shown
    grid.ownColorLook = video.ownColorLook();
    return grid;
}

bool writeImage(const RgbImage& image, const std::string& outPath, const ExportStyle& style) {
    return style.thumbnailSize != 0 ? writeThumbnailPng(image, style.thumbnailSize, outPath)
                                    : writePng(image, outPath);
}

bool writeGrid(const CellGrid& grid, const std::string& outPath, const ExportStyle& style,
               double rowStretch) {
    if (style.thumbnailSize != 0)
        return writeThumbnailPng(grid, style.thumbnailSize, outPath, rowStretch);
    CellPngOptions options;
    options.rowStretch = rowStretch;
    return writeCellGridPng(grid, outPath, options);
}

// Text art: the file interpreted as the viewer reads it into its scroll-back buffer, but
// onto a canvas of the file's width with no line limit of the machine's, then every line in
// the text size, colour type and iCE setting of the settings and the file, written a band at
// a time.
Result exportText(ViewingContext& p, ByteStream& file, TextCodes codes, const std::string& outPath,
                  const ExportStyle& style) {
    ByteReader reader(file);
    const TextArt art = prepareTextArt(reader, codes, p.textWidth, p.textCodes);
    TextCanvas canvas(art.width);
    const bool thumbnail = style.thumbnailSize != 0;
    BufferTarget<TextCanvas> target(canvas);
    // A thumbnail stores its first screen only, but reads to the end: a later page may
    // replace it.
    if (thumbnail) target.keepRows(kFirstScreenRows);
    AnsiInterpreter<BufferTarget<TextCanvas>> interpreter(reader, target, art.width, art.codes);
    interpreter.run();
    if (canvas.full())
        return {kExportTooLarge, "its text fills more than the " +
                                     std::to_string(TextCanvas::kMaxBytes >> 20) +
                                     " MB of cells an export holds"};
    // An empty text is one blank line: a picture needs at least one row.
    uint32_t lines = std::max<uint32_t>(target.lineCount(art.lines), 1);
    if (thumbnail) lines = std::min(lines, kFirstScreenRows);

    ViewerPalettes pals;
    buildViewerPalettes(pals);
    FileIceScope ice(p, fileIceOf(art, target.fileIce()));
    const int resolution = p.settings.resolution();
    enterViewerTextMode(p, resolution, p.settings.fontIndex());
    Video& video = p.pc.video();
    applyTextArtLook(video, art, true);
    // The palette the viewer's fade ends on.
    if (resolution == 0)
        video.setDacBlock(0, 64, colorTypePalette(p, pals, p.settings.colorType()));
    uint32_t colors[16];
    textColors(video, colors);
    CellGrid grid = screenGrid(video, style, colors);
    grid.columns = canvas.width();
    grid.rows = static_cast<int>(lines);
    const double rowStretch = rowStretchOf(grid, style, art.sauce.legacyAspect());
    BeyondGlyphs beyond(canvas.beyond437(), canvas.width(), grid.charHeight);
    std::vector<uint8_t> band;
    if (thumbnail) {
        band.resize(size_t{lines} * canvas.lineBytes());
        canvas.copyLines(0, lines, band.data());
        grid.cells = band.data();
        grid.extraGlyphs = beyond.band(0, static_cast<int>(lines));
        return written(writeGrid(grid, outPath, style, rowStretch));
    }
    auto cellsOf = [&canvas, &band](int firstRow, int rows) {
        band.resize(static_cast<size_t>(rows) * canvas.lineBytes());
        canvas.copyLines(static_cast<uint32_t>(firstRow), static_cast<uint32_t>(rows), band.data());
        return band.data();
    };
    CellPngOptions options;
    options.rowStretch = rowStretch;
    if (!beyond.empty())
        options.glyphs = [&beyond](int firstRow, int rows) { return beyond.band(firstRow, rows); };
    std::vector<uint32_t> colorBand;
    if (!canvas.colors().empty()) {
        options.colors = [&canvas, &colorBand](int firstRow, int rows) {
            colorBand.resize(static_cast<size_t>(rows) * canvas.lineBytes());
            canvas.colors().copyLines(static_cast<uint32_t>(firstRow), static_cast<uint32_t>(rows),
                                      colorBand.data());
            return colorBand.data();
        };
    }
    return written(writeCellGridPng(grid, cellsOf, outPath, options));
}

// A picture of cells whole (a BIN dump at its SAUCE width, a canvas with its own font and
// colours), drawn with the font and palette loaded into the screen as its viewer loads them,
// in the viewer's cells.
Result exportCells(ViewingContext& p, const FileFormat& format, ByteStream& in,
                   const std::string& outPath, const ExportStyle& style) {
    const bool legacyAspect = readSauce(in).legacyAspect();
    std::vector<uint8_t> bytes;
    Result result = readCellFile(in, &bytes);
    CellPicture pic;
    const uint32_t maxRows = style.thumbnailSize != 0 ? kFirstScreenRows : UINT32_MAX;
    if (result == kViewOk)
        result = decodeCellFile(format, bytes.data(), bytes.size(), &pic, maxRows);
    bytes = {};
    // A BIN dump's refusal has no words: its own code says it.
    if (result == kViewOutOfMemory)
        return result.reason.empty() ? Result(kExportBinTooLarge)
                                     : Result(kExportTooLarge, result.reason);
    if (result != kViewOk) return result;
    if (pic.rows == 0) return kViewReadFailed;
    setVideoMode(p, 3);
    Video& video = p.pc.video();
    applyCellLook(video, pic);
    uint32_t colors[16];
    textColors(video, colors);
    CellGrid grid = screenGrid(video, style, colors);
    grid.secondFont = video.secondFont();
    grid.cells = pic.cells.data();
    grid.columns = pic.width;
    grid.rows = static_cast<int>(pic.rows);
    const double rowStretch = rowStretchOf(grid, style, legacyAspect);
    std::vector<uint32_t> colorBand;
    if (style.thumbnailSize != 0) {
        if (!pic.colors.empty()) {
            colorBand.resize(size_t{pic.rows} * pic.width * 2);
            pic.colors.copyLines(0, pic.rows, colorBand.data());
            grid.cellColors = colorBand.data();
        }
        return written(writeGrid(grid, outPath, style, rowStretch));
    }
    CellPngOptions options;
    options.rowStretch = rowStretch;
    if (!pic.colors.empty()) {
        options.colors = [&pic, &colorBand](int firstRow, int rows) {
            colorBand.resize(size_t(rows) * pic.width * 2);
            pic.colors.copyLines(uint32_t(firstRow), uint32_t(rows), colorBand.data());
            return colorBand.data();
        };
    }
    return written(writeCellGridPng(grid, outPath, options));
}

int exportRip(ViewingContext& p, const std::string& path, const std::string& outPath,
              const ExportStyle& style) {
    RgbImage image;
    const int result = drawRipPicture(p, path, &image);
    if (result != kViewOk) return result;
    return written(writeImage(image, outPath, style));
}

// A picture read by its decoder straight into memory, in the colours and at the size its
// viewer shows it (a picture no mode holds at its own size).
Result exportPicture(ViewingContext& p, const FileFormat& format, ByteStream& in,
                     const std::string& outPath, const ExportStyle& style) {
    if (!p.vesaPresent) return kExportNeedsVesa;
    PictureImage image(p);
    Result result = format.decodePicture(in, image);
    if (image.tooLarge())
        return {kExportTooLarge, pictureTooLargeReason(image.width(), image.height())};
    if (result != kViewOk) return result;
    RgbImage picture;
    if (!image.take(&picture)) return kViewReadFailed;
    return written(writeImage(picture, outPath, style));
}

}  // namespace

Result exportFile(ViewingContext& p, const std::string& path, const std::string& outPath,
                  const ExportStyle& style) {
    // One open file: the table looks at its start and record, then the row's decoder reads
    // it, text and pictures streamed in blocks (a thumbnail reads no further than its first
    // screen), cells whole.
    ByteStream in;
    if (!in.open(path)) return kViewOpenFailed;
    const FileFormat& format = formatOfStream(path, in);
    if (format.decodeCells != nullptr) return exportCells(p, format, in, outPath, style);
    if (format.decodePicture != nullptr) return exportPicture(p, format, in, outPath, style);
    // The drawing reads its file itself: it looks for its icons beside it.
    if (format.ripDrawing) return exportRip(p, path, outPath, style);
    if (format.readsText) return exportText(p, in, format.codes, outPath, style);
    return kExportNotAPicture;
}

std::string exportResultText(int result) {
    switch (result) {
        case kViewOpenFailed:
            return "the file cannot be opened";
        case kViewReadFailed:
            return "the file cannot be read (damaged or cut short)";
        case kViewModeNotSupported:
            return "no video mode shows a picture of this size or kind";
        case kViewEgaFailed:
            return "the graphics screen cannot be set up";
        case kViewBinWidthUnknown:
            return "the width of the BIN dump is unknown (no SAUCE record giving it)";
        case kViewOutOfMemory:
            return "not enough memory";
        case kExportNotAPicture:
            return "it is a program, not a picture";
        case kExportNeedsVesa:
            return "pictures need a card with a VESA BIOS";
        case kExportWriteFailed:
            return "the picture cannot be written";
        case kExportBinTooLarge:
            return "larger than the 64 MB a BIN may have";
        case kExportTooLarge:
            return "too large to export";
        default:
            return "the viewer gave result " + std::to_string(result);
    }
}

}  // namespace qv
