// DOS-like file services over the host file system: binary files, directory search with
// DOS masks and attributes, the current directory and drives, path splitting. Archives are
// read-only directories here: a path may go through one, and its members open and list like
// files (platform/archive).
//
// Host mapping: drive C is the root directory "/", other letters are not present. Names are
// kept as the host has them; masks match without regard to case with DOS rules ("*.*"
// matches every name, also names without a dot). Dotfiles other than ".." are not listed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// A file opened in binary mode. Closed by close() or by the destructor; every operation on
// a closed file fails.
class File {
  public:
    enum class Mode { Read, ReadWrite, Append, Create };

    File() = default;
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept : f_(other.f_), memory_(std::move(other.memory_)) {
        other.f_ = nullptr;
    }
    File& operator=(File&& other) noexcept;

    bool open(const std::string& path, Mode mode);
    // Opens a file to be read once from start to end: a regular file, an archive's member, a
    // pipe or a terminal too, and standard input for "-". Such a file cannot seek.
    bool openSequential(const std::string& path);
    // Reads bytes already in memory (an archive member, a fuzz input, a test's file) through
    // the same calls; the file keeps them alive.
    bool openMemory(std::shared_ptr<const std::vector<uint8_t>> bytes);
    bool isOpen() const { return f_ != nullptr; }
    void close();
    // Reads up to count bytes; returns the number read (0 at the end or on error).
    size_t read(void* bytes, size_t count);
    size_t write(const void* bytes, size_t count);
    bool seekStart(int64_t offset);
    bool seekEnd(int64_t offsetFromEnd);  // offset is added to the end (usually negative)
    bool seekCurrent(int64_t offset);
    int64_t tell() const;
    int64_t length();  // keeps the position
    // True once a read has met the end, and no read has failed on the way.
    bool atEndWithoutError() const;
    // Reads one byte; -1 at the end.
    int getByte() { return f_ ? std::getc(f_) : -1; }
    // Reads a text line of at most maxChars characters without its line end. Returns false
    // at the end of the file. A longer line is returned in pieces.
    bool readLine(std::string* line, size_t maxChars);

  private:
    bool openMember(const std::string& path);
    std::FILE* f_ = nullptr;
    std::shared_ptr<const std::vector<uint8_t>> memory_;  // an archive member's bytes
};

// A path the user gave, joined to the host's current directory unless it is absolute, so
// that it keeps naming the same file after the program changes directory.
std::string absoluteFromHere(const std::string& path);

// What tells an existing file from every other (its device and inode), whatever links or
// directory names lead there; empty when there is no such file.
std::string fileIdentity(const std::string& path);

// The size of a regular file in bytes; 0 for anything else or nothing there.
uint64_t fileSizeOrZero(const std::string& path);

// Why a file cannot be read as a picture's or text's bytes, in the system's words ("No such
// file or directory", "Permission denied"), or "it is a directory" / "it is not a regular
// file (a pipe, device or socket)"; empty when it is a regular file that opens.
std::string fileProblem(const std::string& path);

// Why a directory cannot be listed, in the system's words; empty when it can.
std::string directoryProblem(const std::string& path);

// The last `count` bytes of a file (fewer when it is shorter) and its whole length: for an
// archive's member, without unpacking it again for each one a folder lists.
bool readFileTail(const std::string& path, size_t count, std::vector<uint8_t>* tail,
                  int64_t* length);

// Reads a whole file (at most maxBytes). Returns false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>* bytes, size_t maxBytes);
// The same from an open file, from its start whatever its position (a reader that looked at
// the SAUCE record first); false when it cannot be read or ends early.
bool readWholeFile(File& file, std::vector<uint8_t>* bytes, size_t maxBytes);
// Reads what a file opened with openSequential gives until its end; false with the reason
// when it cannot be opened or read ("it is a directory", the system's words) or gives more
// than maxBytes ("longer than N bytes").
bool readSequentialFile(const std::string& path, std::vector<uint8_t>* bytes, size_t maxBytes,
                        std::string* problem);
// Replaces a file atomically: writes a temporary file beside it, then renames it (a link is
// replaced at its target).
bool writeFileAtomically(const std::string& path, const void* bytes, size_t count);

// DOS file attributes.
enum : uint8_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

struct DirEntry {
    std::string name;  // the host's name
    uint8_t attributes = 0;
    int64_t size = 0;
};

// The entry of one name in a directory ("" for the current one); false when it does not
// exist, or is a directory and kAttrDirectory is not in the attributes.
bool readDirEntry(const std::string& dir, const std::string& name, uint8_t attributes,
                  DirEntry* entry);

// Find first / find next: every entry of the directory of `pathWithMask` whose name matches
// the mask. Directories are returned only when kAttrDirectory is in the attributes.
class DirectorySearch {
  public:
    bool findFirst(const std::string& pathWithMask, uint8_t attributes, DirEntry* entry);
    bool findNext(DirEntry* entry);

  private:
    void listArchive(const std::string& dir, const std::string& mask, uint8_t attributes);
    std::vector<DirEntry> results_;
    size_t next_ = 0;
};

// DOS mask matching without regard to case: "*" and "?" in name and extension.
bool matchesMask(const std::string& mask, const std::string& name);

struct PathParts {
    std::string drive;      // "c:" or empty
    std::string directory;  // with trailing separator, or empty
    std::string name;
    std::string extension;  // with its dot, or empty
};
PathParts splitPath(const std::string& path);

class Dos {
  public:
    std::string currentDirectory() const;  // absolute, ends without separator unless root
    bool changeDirectory(const std::string& path);
    // Absolute form of a path, "." and ".." resolved, with a trailing "/" for directories
    // when asked.
    std::string absolutePath(const std::string& path) const;
    int currentDrive() const { return 2; }  // C
    bool selectDrive(int drive) { return drive == 2; }
    bool driveReady(int drive) const { return drive == 2; }  // the one-sector probe
    bool isDirectory(const std::string& path) const;
    bool exists(const std::string& path) const;
    // Creates a directory and its parents; true when it exists afterwards.
    bool makeDirectories(const std::string& path);
    // True when the path goes into an archive (its members are read-only, nothing in it runs).
    bool insideArchive(const std::string& path) const;
};

}  // namespace qv
