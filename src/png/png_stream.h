// The writing side of a PNG file, without libpng: chunks written as they are made, the image
// data deflated a band of rows at a time on several cores. Each band is a deflate block of
// its own, ended with a full flush, and the blocks are joined into one zlib stream with one
// Adler-32, as parallel gzip tools join theirs: any PNG reader reads it as one stream. A tall
// picture of text costs a fraction of the time of one long deflate on one core. The bands
// are compressed by the row matcher of row_deflate.h, which measured about twice as fast as
// zlib's fastest levels on text art, photographs and drawn pictures alike, at about the
// same size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// The cores band compression may use in this process (at least 1); a process that runs
// beside others of its kind (export workers) keeps to one.
void setPngThreads(int threads);

class PngStream {
  public:
    PngStream();
    ~PngStream();

    // Starts the file: signature, header and palette (paletteSize 0 for 8-bit RGB).
    // bitDepth is 8, or 4 for a palette of at most 16 colours.
    bool begin(std::FILE* file, uint32_t width, uint32_t height, int bitDepth,
               const uint32_t* palette, int paletteSize);
    // One row of image bytes, packed as the header says (without the filter byte).
    bool addRow(const uint8_t* bytes);
    // Writes what is still being compressed and the end of the file.
    bool finish();

  private:
    struct Pending;  // bands being compressed, oldest first
    bool writeChunk(const char type[4], const uint8_t* data, size_t size);
    bool submitBand(bool last);
    bool writeOldestBand();

    std::FILE* file_ = nullptr;
    size_t rowBytes_ = 0;
    uint32_t rowsLeft_ = 0;
    size_t bandRows_ = 0;
    std::vector<uint8_t> band_;  // rows with their filter bytes, waiting to be submitted
    std::unique_ptr<Pending> pending_;
    size_t threads_ = 1;
    uint32_t adler_ = 1;
    bool headerWritten_ = false;
    bool failed_ = false;
};

}  // namespace qv
