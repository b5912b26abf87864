/*
 * Implements the DOS-like services over POSIX calls, with archives as read-only directories. When
 * stat finds nothing at a path, archiveNodeAt decides whether it lies inside an archive; a member
 * is then read into memory and served through fmemopen, so File's stream calls work the same for
 * it. DirectorySearch builds its whole sorted result list in findFirst, and findNext hands it out
 * one entry at a time. matchesMask splits mask and name at their last dot and matches the two
 * parts separately. Dos maps the single drive C onto the host's file system and current directory.
 */
#include "dos/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "dos/archive/archives.h"
#include "dos/replacing_file.h"

namespace qv {

namespace {

std::string withSlash(const std::string& path) {
    return path.empty() || path.back() == '/' ? path : path + "/";
}

}  // namespace

File& File::operator=(File&& other) noexcept {
    // Closes whatever this file held before taking over the stream and the member bytes; other is
    // left closed, so its destructor closes nothing.
    if (this != &other) {
        close();
        f_ = other.f_;
        memory_ = std::move(other.memory_);
        other.f_ = nullptr;
    }
    return *this;
}

bool File::open(const std::string& path, Mode mode) {
    close();
    // Indexed by Mode's order: Read "rb", ReadWrite "rb+", Append "ab", Create "wb".
    static const char* kModes[] = {"rb", "rb+", "ab", "wb"};
    // Only regular files are opened: a directory or a device named like a file fails here
    // instead of failing later at its first read.
    struct stat st;
    if (mode != Mode::Create && mode != Mode::Append) {
        // A path stat cannot see may still be an archive member, but only when reading; any other
        // mode fails here.
        if (::stat(path.c_str(), &st) != 0) return mode == Mode::Read && openMember(path);
        if (!S_ISREG(st.st_mode)) return false;
    }
    f_ = std::fopen(path.c_str(), kModes[static_cast<int>(mode)]);
    return f_ != nullptr;
}

bool File::openSequential(const std::string& path) {
    close();
    if (path == "-") {
        // Standard input is duplicated, so close() closes the copy and descriptor 0 stays open for
        // the rest of the process.
        const int fd = ::dup(STDIN_FILENO);
        if (fd < 0) return false;
        f_ = ::fdopen(fd, "rb");
        // When fdopen fails nothing owns the duplicate descriptor, so it is closed here.
        if (!f_) ::close(fd);
        return f_ != nullptr;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return openMember(path);
    // Unlike open, this lets pipes, terminals and devices through and refuses only directories.
    if (S_ISDIR(st.st_mode)) return false;
    f_ = std::fopen(path.c_str(), "rb");
    return f_ != nullptr;
}

// A member of an archive reads from its bytes in memory, through the same stream calls.
bool File::openMember(const std::string& path) {
    // Only a member that is a file opens; Missing, Directory and NotInArchive all fail.
    if (archiveNodeAt(path) != ArchiveNodeKind::File) return false;
    std::string error;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    if (!readArchiveMember(path, &bytes, &error)) return false;
    return openMemory(std::move(bytes));
}

bool File::openMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    close();
    static const uint8_t kNothing[1] = {0};
    // fmemopen is given a real buffer even for zero bytes, so an empty member reads from a
    // one-byte static array with size 0. const is cast away only for fmemopen's parameter, and the
    // "rb" stream does not write to the buffer.
    void* data = const_cast<uint8_t*>(bytes->empty() ? kNothing : bytes->data());
    f_ = ::fmemopen(data, bytes->size(), "rb");
    // The bytes are kept only once the stream exists; close() closes f_ before it resets memory_,
    // so the buffer outlives the stream.
    if (f_) memory_ = std::move(bytes);
    return f_ != nullptr;
}

void File::close() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    memory_.reset();
}

size_t File::read(void* bytes, size_t count) {
    return f_ ? std::fread(bytes, 1, count, f_) : 0;
}

size_t File::write(const void* bytes, size_t count) {
    return f_ ? std::fwrite(bytes, 1, count, f_) : 0;
}

bool File::seekStart(int64_t offset) {
    // A negative offset is refused before it reaches fseeko.
    return f_ && offset >= 0 && ::fseeko(f_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool File::seekEnd(int64_t offsetFromEnd) {
    if (!f_) return false;
    int64_t len = length();
    // The target may not fall before the start: on a 100-byte file, seekEnd(-100) goes to 0 and
    // seekEnd(-101) fails.
    if (len < 0 || len + offsetFromEnd < 0) return false;
    return ::fseeko(f_, static_cast<off_t>(offsetFromEnd), SEEK_END) == 0;
}

bool File::seekCurrent(int64_t offset) {
    if (!f_) return false;
    int64_t at = tell();
    // The same guard measured from the current position: at 10, seekCurrent(-10) is allowed and
    // seekCurrent(-11) fails.
    if (at < 0 || at + offset < 0) return false;
    return ::fseeko(f_, static_cast<off_t>(offset), SEEK_CUR) == 0;
}

int64_t File::tell() const {
    return f_ ? static_cast<int64_t>(::ftello(f_)) : -1;
}

int64_t File::length() {
    if (!f_) return -1;
    // A memory stream has no descriptor to fstat, so its length is the size of the bytes it holds.
    if (memory_) return static_cast<int64_t>(memory_->size());
    struct stat st;
    // fstat reads the size without moving the stream, which is how length keeps the position.
    if (::fstat(::fileno(f_), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool File::atEndWithoutError() const {
    return f_ && std::feof(f_) && !std::ferror(f_);
}

bool File::readLine(std::string* line, size_t maxChars) {
    line->clear();
    if (!f_) return false;
    int c = std::getc(f_);
    // Returns false only when the first read already meets the end, so a last line without a
    // newline is still returned.
    if (c == EOF) return false;
    while (c != EOF) {
        if (c == '\n') break;
        line->push_back(static_cast<char>(c));
        // A line reaching maxChars is cut there and the rest comes with the next call: maxChars 3
        // on "abcde\n" gives "abc", then "de".
        if (line->size() >= maxChars) break;
        c = std::getc(f_);
    }
    // Drops one trailing CR so CRLF lines read like LF lines; a CR that ends a piece cut at
    // maxChars is dropped as well.
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>* bytes, size_t maxBytes) {
    File f;
    return f.open(path, File::Mode::Read) && readWholeFile(f, bytes, maxBytes);
}

bool readWholeFile(File& file, std::vector<uint8_t>* bytes, size_t maxBytes) {
    const int64_t len = file.length();
    if (len < 0 || !file.seekStart(0)) return false;
    // A file longer than maxBytes yields only its first maxBytes and still succeeds: length 10
    // with maxBytes 4 reads 4 bytes and returns true.
    const size_t want = static_cast<size_t>(std::min<int64_t>(len, static_cast<int64_t>(maxBytes)));
    bytes->resize(want);
    const size_t got = want ? file.read(bytes->data(), want) : 0;
    bytes->resize(got);
    // Fails when fewer bytes arrive than length reported, as when the file shrank in between.
    return got == want;
}

bool readSequentialFile(const std::string& path, std::vector<uint8_t>* bytes, size_t maxBytes,
                        std::string* problem) {
    File file;
    // errno is cleared so that a stale value is not reported; for "-" an unset errno becomes
    // EBADF.
    errno = 0;
    if (!file.openSequential(path)) {
        *problem =
            path == "-" ? std::string(std::strerror(errno ? errno : EBADF)) : fileProblem(path);
        // Fallback for when fileProblem finds nothing to report.
        if (problem->empty()) *problem = "it cannot be opened";
        return false;
    }
    uint8_t block[64 * 1024];
    bytes->clear();
    for (;;) {
        const size_t n = file.read(block, sizeof block);
        if (n == 0) break;
        // The check subtracts rather than adds, so it cannot overflow. bytes never grows past
        // maxBytes, so the difference is never negative: with maxBytes 100 and 90 held, a 20-byte
        // block fails.
        if (n > maxBytes - bytes->size()) {
            *problem = "longer than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes->insert(bytes->end(), block, block + n);
    }
    // A read of zero ends the loop both at the end and on an error; atEndWithoutError tells the
    // two apart.
    if (file.atEndWithoutError()) return true;
    *problem = std::strerror(errno ? errno : EIO);
    return false;
}

std::string absoluteFromHere(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    // Joins without normalizing: "../x" in /home/u becomes "/home/u/../x".
    return Dos().currentDirectory() + "/" + path;
}

std::string fileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    // Device and inode as "dev:ino" text, so two paths give equal strings when they reach the same
    // file.
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

uint64_t fileSizeOrZero(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

std::string fileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // errno is saved before archiveNodeAt can change it.
        const int error = errno;
        switch (archiveNodeAt(path)) {
            case ArchiveNodeKind::NotInArchive:
                return std::strerror(error);
            case ArchiveNodeKind::Missing:
                return "no such member in the archive";
            case ArchiveNodeKind::Directory:
                return "it is a directory";
            case ArchiveNodeKind::File:
                break;
        }
        std::string reason;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        // A member that is a file is unpacked in full only to learn whether it reads; its bytes
        // are discarded.
        return readArchiveMember(path, &bytes, &reason) ? "" : reason;
    }
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file (a pipe, device or socket)";
    // Opening the file tests the permission; the descriptor is closed at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "";
}

std::string directoryProblem(const std::string& path) {
    // The path is tested in its directory form with a trailing slash; any answer other than
    // NotInArchive hands it to the archive lister, whose error is returned.
    if (archiveNodeAt(withSlash(path)) != ArchiveNodeKind::NotInArchive) {
        std::vector<ArchiveEntry> entries;
        std::string error;
        return listArchiveDirectory(path, &entries, &error) ? "" : error;
    }
    DIR* d = ::opendir(path.c_str());
    if (!d) return std::strerror(errno);
    ::closedir(d);
    return "";
}

bool readFileTail(const std::string& path, size_t count, std::vector<uint8_t>* tail,
                  int64_t* length) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        std::string error;
        // Members have their own tail reader; its error text is discarded and only success is
        // reported.
        return archiveNodeAt(path) == ArchiveNodeKind::File &&
               readArchiveMemberTail(path, count, tail, length, &error);
    }
    File f;
    if (!f.open(path, File::Mode::Read)) return false;
    *length = f.length();
    // Count 128 on a 50-byte file gives n 50, read after seekEnd(-50).
    const int64_t n = std::min<int64_t>(*length, static_cast<int64_t>(count));
    tail->resize(static_cast<size_t>(n));
    if (n == 0) return true;
    return f.seekEnd(-n) && f.read(tail->data(), tail->size()) == tail->size();
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t count) {
    ReplacingFile file;
    // Short-circuit order: the write runs only after open succeeds, and commit only after the
    // write.
    return file.open(path) && file.write(bytes, count) && file.commit();
}

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// One part of a DOS mask: "*" matches any run, "?" one character or nothing at the end.
// The mask is walked once, going back only to just after the last "*" seen: a later "*"
// can stand for whatever an earlier one would, so work is at most mask x name, where trying
// every run for every "*" took exponential time on a mask of many stars.
bool matchPart(std::string_view mask, std::string_view name) {
    constexpr size_t kNoStar = std::string_view::npos;
    // m and n index the mask and the name; afterStar is the mask position just after the latest
    // star, and starName is the name position where that star's run currently ends.
    size_t m = 0, n = 0, afterStar = kNoStar, starName = 0;
    while (true) {
        if (m < mask.size() && mask[m] == '*') {
            afterStar = ++m;
            starName = n;
            continue;
        }
        if (n == name.size()) {
            size_t rest = m;
            while (rest < mask.size() && (mask[rest] == '?' || mask[rest] == '*')) ++rest;
            if (rest == mask.size()) return true;
        } else if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
            continue;
        } else if (m == mask.size() && afterStar == mask.size()) {
            return true;  // a final "*" takes the rest
        }
        // Backtrack: the latest star takes one more name character and matching resumes just after
        // it. "*B" on "ABB" tries the star as "", then "A" (failing on the leftover B), then "AB",
        // which matches.
        if (afterStar == kNoStar || starName >= name.size()) return false;
        m = afterStar;
        n = ++starName;
    }
}

// Base name and extension, split at the last dot; a leading dot starts no extension.
std::pair<std::string_view, std::string_view> splitAtLastDot(std::string_view s) {
    const size_t dot = s.rfind('.');
    // ".profile" keeps its whole name as base with no extension; "a.b.c" splits into "a.b" and
    // "c".
    if (dot == std::string_view::npos || dot == 0) return {s, {}};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

}  // namespace

bool matchesMask(const std::string& mask, const std::string& name) {
    const auto [maskBase, maskExt] = splitAtLastDot(mask);
    // ".." is kept whole; splitting it at its last dot would give "." and an empty extension.
    const auto [nameBase, nameExt] = name == ".."
                                         ? std::pair<std::string_view, std::string_view>{name, {}}
                                         : splitAtLastDot(name);
    // Both parts must match. "*.*" matches "README" because each "*" matches an empty part, but
    // "*" misses "a.txt" because an empty mask extension matches only an empty one.
    return matchPart(maskBase, nameBase) && matchPart(maskExt, nameExt);
}

PathParts splitPath(const std::string& path) {
    PathParts parts;
    std::string rest = path;
    // A drive is a letter and a colon, and either slash separates: "c:\pics\a.gif" gives "c:",
    // "\pics\", "a" and ".gif".
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    size_t slash = rest.find_last_of("/\\");
    if (slash != std::string::npos) {
        parts.directory = rest.substr(0, slash + 1);
        rest = rest.substr(slash + 1);
    }
    size_t dot = rest.rfind('.');
    // Like splitAtLastDot, a leading dot and ".." start no extension, but here the extension keeps
    // its dot.
    if (dot != std::string::npos && dot != 0 && rest != "..") {
        parts.name = rest.substr(0, dot);
        parts.extension = rest.substr(dot);
    } else {
        parts.name = rest;
    }
    return parts;
}

bool readDirEntry(const std::string& dir, const std::string& name, uint8_t attributes,
                  DirEntry* entry) {
    struct stat st;
    std::string full = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + name;
    // stat follows links, so a link reports its target's kind and size, and a broken link is no
    // entry.
    if (::stat(full.c_str(), &st) != 0) return false;
    entry->name = name;
    entry->size = static_cast<int64_t>(st.st_size);
    // An archive is listed as a directory: it is entered like one.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && hasArchiveExtension(name))) {
        // A directory, or an archive file, is not returned at all unless the caller asked for
        // directories.
        if (!(attributes & kAttrDirectory)) return false;
        entry->attributes = kAttrDirectory;
    } else {
        entry->attributes = kAttrArchive;
        // access checks with the process's real user; anything it may not write is marked
        // read-only.
        if (::access(full.c_str(), W_OK) != 0) entry->attributes |= kAttrReadOnly;
    }
    return true;
}

bool DirectorySearch::findFirst(const std::string& pathWithMask, uint8_t attributes,
                                DirEntry* entry) {
    // Each findFirst starts a new search and drops earlier results.
    results_.clear();
    next_ = 0;
    size_t slash = pathWithMask.find_last_of('/');
    std::string dir(".");
    std::string mask(pathWithMask);
    if (slash != std::string::npos) {
        dir.assign(pathWithMask, 0, slash + 1);
        mask.assign(pathWithMask, slash + 1, std::string::npos);
    }
    if (archiveNodeAt(withSlash(dir)) != ArchiveNodeKind::NotInArchive) {
        listArchive(dir, mask, attributes);
        return findNext(entry);
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    char resolved[PATH_MAX];
    // At the host's root "." and ".." are left out, as a DOS root has neither; elsewhere they
    // appear when the mask matches them.
    const bool isRoot = ::realpath(dir.c_str(), resolved) && std::strcmp(resolved, "/") == 0;
    while (dirent* de = ::readdir(d)) {
        std::string name = de->d_name;
        bool dotName = name == "." || name == "..";
        if (name[0] == '.' && !dotName) continue;
        if (dotName && isRoot) continue;
        if (!matchesMask(mask, name)) continue;  // before the stat: most names miss a narrow mask
        DirEntry e;
        if (readDirEntry(dir, name, attributes, &e)) results_.push_back(std::move(e));
    }
    ::closedir(d);
    // Sorted by bytes, so uppercase names come before lowercase ones.
    std::sort(results_.begin(), results_.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    // findNext hands out the first entry, so findFirst fails when nothing matched.
    return findNext(entry);
}

// Members are read-only files; folders and archives inside are directories, and ".." leads
// back out.
void DirectorySearch::listArchive(const std::string& dir, const std::string& mask,
                                  uint8_t attributes) {
    std::vector<ArchiveEntry> members;
    std::string error;
    if (!listArchiveDirectory(dir, &members, &error)) return;
    // ".." goes first and the sort below starts after it, so it stays ahead of the members.
    if ((attributes & kAttrDirectory) && matchesMask(mask, ".."))
        results_.push_back({"..", kAttrDirectory, 0});
    for (const ArchiveEntry& member : members) {
        if (!matchesMask(mask, member.name)) continue;
        const bool directory = member.isDirectory || hasArchiveExtension(member.name);
        if (directory && !(attributes & kAttrDirectory)) continue;
        results_.push_back(
            {member.name,
             static_cast<uint8_t>(directory ? kAttrDirectory : kAttrArchive | kAttrReadOnly),
             member.size < 0 ? 0 : member.size});
    }
    std::sort(results_.begin() + (results_.empty() || results_[0].name != ".." ? 0 : 1),
              results_.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
}

bool DirectorySearch::findNext(DirEntry* entry) {
    if (next_ >= results_.size()) return false;
    *entry = results_[next_++];
    return true;
}

std::string Dos::currentDirectory() const {
    char buf[PATH_MAX];
    // Falls back to the root when getcwd fails.
    if (!::getcwd(buf, sizeof buf)) return "/";
    return buf;
}

bool Dos::changeDirectory(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string Dos::absolutePath(const std::string& path) const {
    // Resolves by text alone, without following links, and ".." at the root stays there:
    // "/a/./b/../c" gives "/a/c", "/.." gives "/".
    std::string full = (!path.empty() && path[0] == '/') ? path : currentDirectory() + "/" + path;
    std::vector<std::string> parts;
    size_t i = 0;
    // i runs up to size inclusive, so the part after the last slash is still taken.
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

bool Dos::isDirectory(const std::string& path) const {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    // Inside an archive only a Directory answer for the slashed form counts.
    return archiveNodeAt(withSlash(path)) == ArchiveNodeKind::Directory;
}

bool Dos::insideArchive(const std::string& path) const {
    return archiveNodeAt(withSlash(path)) != ArchiveNodeKind::NotInArchive;
}

bool Dos::exists(const std::string& path) const {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return true;
    const ArchiveNodeKind kind = archiveNodeAt(path);
    // Missing and NotInArchive both mean nothing is there.
    return kind == ArchiveNodeKind::File || kind == ArchiveNodeKind::Directory;
}

bool Dos::makeDirectories(const std::string& path) {
    // Each prefix ending at a slash is made in turn, so "a/b/c" makes "a", "a/b", then "a/b/c";
    // starting at 1 keeps "/x" from trying an empty prefix.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            // A prefix fails only if it is still no directory after mkdir, so one that already
            // exists or appears meanwhile is fine; 0755 is further reduced by the umask.
            if (!isDirectory(part) && ::mkdir(part.c_str(), 0755) != 0 && !isDirectory(part))
                return false;
        }
    }
    return isDirectory(path);
}

}  // namespace qv
