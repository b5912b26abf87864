// What the search index keeps of one file: its format and size in cells or pixels, its
// SAUCE record's fields and comments, and the text it shows. Read by the decoders the export
// uses, without drawing anything; passed from a worker process to the writer as bytes.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

struct FileRecord {
    std::string path;  // as read: a member through its archive ("/art/pack.zip/x.ans")
    int64_t size = 0;
    int64_t mtime = 0;  // nanoseconds since 1970; a member has its archive's
    std::string format;
    int width = 0, height = 0;  // cells for text and cell pictures, pixels for pictures
    std::string font;           // the SAUCE record's font name
    int flags = 0;              // the SAUCE record's flags byte
    std::string title, author, group, date;
    std::string comments;  // the comment lines, one a line
    std::string text;      // what the file shows, as UTF-8 lines
    std::string problem;   // why it could not be read, empty when it was
    // The year of the record's date (CCYYMMDD), 0 when it has none.
    int year() const;
};

// Reads the file at path (a host file or a member through its archive). A file that
// cannot be read gives a record with its problem and what could be learnt before it.
// textWidth is the canvas width of text art whose record gives none (0: 80). False for a
// file the program does not show (a DOS program), which is not indexed.
bool readFileRecord(const std::string& path, int textWidth, FileRecord* record);

// The record as bytes and back; false for bytes that are no whole record.
std::string encodeRecord(const FileRecord& record);
bool decodeRecord(const std::string& bytes, FileRecord* record);

}  // namespace qv
