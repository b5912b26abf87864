/*
 * Writes a file beside its target under a hidden temporary name and renames it over the target on
 * commit, so the target holds either its old or its new contents. open() resolves links, creates
 * and registers the temporary file with the termination cleanup and sets its permissions; write()
 * and commit() follow, and discard() or the destructor undoes an unfinished one. fail() keeps the
 * first errno per writer and copies it to a thread-local value.
 */
#include "dos/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "dos/termination_cleanup.h"

namespace qv {

namespace {

// "pics/a.png" gives "pics/"; a bare "a.png" gives "", so names built from it stay relative.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

// The permissions a new file gets: what the user's umask lets through of rw-rw-rw-, as for
// any file a program creates.
mode_t newFileMode() {
    static const mode_t mode = [] {
        // The umask can only be read by setting it, so it is put back at once; the result is
        // computed once. A umask of 022 gives 0644.
        mode_t mask = ::umask(022);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

thread_local int lastError = 0;
bool syncEachReplace = true;

}  // namespace

void setSyncEachReplace(bool each) {
    syncEachReplace = each;
}

bool syncFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

std::string lastReplaceErrorText() {
    return lastError ? std::strerror(lastError) : "unknown error";
}

std::string followLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::vector<char> target(PATH_MAX);
        ssize_t n = ::readlink(current.c_str(), target.data(), target.size() - 1);
        if (n < 0) return current;
        std::string next(target.data(), static_cast<size_t>(n));
        // A relative link target counts from the link's own directory: "/d/a" linking to "b" gives
        // "/d/b".
        current = next[0] == '/' ? next : directoryOf(current) + next;
    }
    return current;
}

bool ReplacingFile::fail() {
    // Only the first failure is kept; a zero errno still records one, as EIO.
    if (error_ == 0) error_ = errno ? errno : EIO;
    lastError = error_;
    return false;
}

bool ReplacingFile::open(const std::string& target) {
    discard();
    error_ = 0;
    target_ = followLinks(target);
    std::string pattern =
        directoryOf(target_) + "." + target_.substr(directoryOf(target_).size()) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return fail();
    temp_ = name.data();
    cleanupSlot_ = registerTemporaryFile(temp_.c_str());
    struct stat old {};
    ::fchmod(fd, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode());
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        fail();
        discard();
        return false;
    }
    return true;
}

bool ReplacingFile::write(const void* bytes, size_t count) {
    if (!file_) return false;
    if (count && std::fwrite(bytes, 1, count, file_) != count) return fail();
    return true;
}

bool ReplacingFile::commit() {
    if (!file_) return false;
    // With per-file syncing off, only the flush is done here.
    bool ok = std::fflush(file_) == 0 && (!syncEachReplace || ::fsync(::fileno(file_)) == 0);
    if (!ok) fail();
    if (std::fclose(file_) != 0 && ok) ok = fail();
    file_ = nullptr;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) ok = fail();
    if (!ok) {
        discard();
        return false;
    }
    unregisterTemporaryFile(cleanupSlot_);
    cleanupSlot_ = -1;
    // Cleared so that a later discard(), as from the destructor, unlinks nothing under the
    // temporary name.
    temp_.clear();
    return true;
}

void ReplacingFile::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    unregisterTemporaryFile(cleanupSlot_);
    cleanupSlot_ = -1;
}

}  // namespace qv
