// Pictures and text dumps of the screen: PNG files of the rendered picture, and the JSON
// dump of the headless contract (mode, size, text and attributes of the cells shown, DAC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "machine/renderer.h"
#include "machine/video.h"

namespace qv {

bool writePng(const RgbImage& image, const std::string& path);

// Writes a PNG picture a band of rows at a time, so that a tall picture never has to be held
// whole. The picture replaces a file of its name only when close() finished it; until then
// it is a temporary file beside it, removed when the writer goes or the program is killed.
class PngWriter {
  public:
    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool open(const std::string& path, int width, int height);
    // A palette picture (up to 256 0x00RRGGBB colours, 4 bits a pixel for up to 16): its
    // rows come as palette indices through writeIndexRows. For pictures of few colours this
    // is a third to a sixth of the bytes to compress.
    bool open(const std::string& path, int width, int height, const uint32_t* palette,
              int paletteSize);
    // rows rows of width 0x00RRGGBB words (pictures opened without a palette).
    bool writeRows(const uint32_t* pixels, int rows);
    // rows rows of width palette indices, one a word (pictures opened with a palette); an
    // index past the palette fails.
    bool writeIndexRows(const uint32_t* indices, int rows);
    // rows rows of palette indices already packed as the file keeps them (4 or 8 bits a
    // pixel as open() chose, left pixel in the high bits), rowBytes() apart; the caller
    // keeps every index within the palette.
    bool writePackedRows(const uint8_t* packed, int rows);
    size_t rowBytes() const;
    // True when every row was written and the file is complete.
    bool close();
    // errno of a failure to create or write the file, 0 when there was none.
    int error() const;

  private:
    struct State;
    bool fail();
    std::unique_ptr<State> s_;
};
bool readPng(const std::string& path, RgbImage* image);
std::string screenDumpJson(const Video& video);
bool writeScreenDump(const Video& video, const std::string& path);
// Renders the screen and writes it as PNG.
bool writeScreenPng(const Video& video, uint64_t frameCount, const std::string& path);

}  // namespace qv
