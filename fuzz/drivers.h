// One driver per reader of outside bytes. Each takes the fuzzer's input as the bytes the
// reader meets (a file's contents, the command line, a list file, a settings block, a
// directory's names) and drives the reader the way the program does. targets.list names
// the driver of each fuzz target; a line whose driver is format:NAME feeds the decoder of
// the format table's row of that name through fuzzFormat, so a new format needs only its line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

int fuzzAnsi(const uint8_t* data, size_t size);
int fuzzAnsiLive(const uint8_t* data, size_t size);
int fuzzBin(const uint8_t* data, size_t size);
int fuzzSauce(const uint8_t* data, size_t size);
int fuzzRip(const uint8_t* data, size_t size);
int fuzzGif(const uint8_t* data, size_t size);
int fuzzBmp(const uint8_t* data, size_t size);
int fuzzPcx(const uint8_t* data, size_t size);
int fuzzJpeg(const uint8_t* data, size_t size);
int fuzzPng(const uint8_t* data, size_t size);
int fuzzGifRows(const uint8_t* data, size_t size);
int fuzzBmpRows(const uint8_t* data, size_t size);
int fuzzPcxRows(const uint8_t* data, size_t size);
int fuzzTextCanvas(const uint8_t* data, size_t size);
int fuzzRipDrawing(const uint8_t* data, size_t size);
int fuzzArchive(const uint8_t* data, size_t size);
int fuzzListFile(const uint8_t* data, size_t size);
int fuzzCommandLine(const uint8_t* data, size_t size);
int fuzzSettings(const uint8_t* data, size_t size);
int fuzzDirectory(const uint8_t* data, size_t size);
int fuzzPcb(const uint8_t* data, size_t size);
int fuzzAvt(const uint8_t* data, size_t size);
int fuzzTnd(const uint8_t* data, size_t size);
int fuzzFormat(const char* name, const uint8_t* data, size_t size);

}  // namespace qv::fuzz
