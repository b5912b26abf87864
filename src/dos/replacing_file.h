// A file that replaces its target only when it is whole. The bytes go to a temporary file
// beside the target, and commit() renames it over the target; until then the target keeps
// its old contents. A temporary file is removed when the writer is dropped uncommitted and
// also when the host ends the program with a signal (termination_cleanup), so no cut-off
// picture or settings block is ever left under the target's name.
#pragma once

#include <cstdio>
#include <string>

namespace qv {

class ReplacingFile {
  public:
    ReplacingFile() = default;
    ~ReplacingFile() { discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the temporary file. A target that is a symbolic link is replaced at the file
    // the link points to, so the link stays a link.
    bool open(const std::string& target);
    // The stream to write through (null before open()).
    std::FILE* stream() const { return file_; }
    bool write(const void* bytes, size_t count);
    // Flushes the bytes to the disk and renames the temporary file over the target.
    bool commit();
    // Removes the temporary file; the target is left as it was.
    void discard();
    // errno of the first failure, 0 when there was none.
    int error() const { return error_; }

  private:
    bool fail();
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    int cleanupSlot_ = -1;
    int error_ = 0;
};

// Whether commit() flushes each file to the disk before the rename (the default). A batch
// that writes thousands of files turns it off and flushes the file system once at its end:
// waiting on the disk for every file cost more than drawing the pictures and kept workers
// from running side by side. Set before workers are forked, it holds for them too.
void setSyncEachReplace(bool each);
// Flushes everything written to the file system that holds path to the disk; false when
// that fails.
bool syncFileSystem(const std::string& path);

// The system's words for the last failure of a ReplacingFile on this thread ("No space left
// on device"), for messages about pictures and dumps that could not be written.
std::string lastReplaceErrorText();

// The final file a path names after following symbolic links (a dangling link gives the
// file it would create); the path itself when it is not a link.
std::string followLinks(const std::string& path);

}  // namespace qv
