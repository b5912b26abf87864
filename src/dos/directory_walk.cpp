/*
 * Collects the regular files of a host tree for walkDirectory. A Walker resolves the root's real
 * path once. walk then lists each folder's names in sorted order, lstats each one, recurses into
 * real directories, and keeps regular files and links whose target is a regular file inside that
 * real root. Files and problems gather in the one DirectoryWalk passed down, so files come out
 * depth first in name order. A folder that is too deep or cannot be opened is recorded as a
 * problem, and the walk goes on.
 */
#include "dos/directory_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dos/files.h"

namespace qv {

namespace {

// Folders deeper than this are reported instead of walked: a tree that deep is a trap, not
// a collection.
constexpr int kMaxDepth = 64;

// Empty when the path cannot be resolved, such as a missing file or a broken link; callers take
// empty to mean there is no real path.
std::string realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Compares whole path components: root "/a" holds "/a/b" but neither "/ab" nor "/a" itself. "/" is
// handled first because it already ends in the separator.
bool isWithin(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

// Adds a separator only when one is needed, so "/x/" and "/x" with "y" both give "/x/y".
std::string joined(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

class Walker {
  public:
    Walker(const std::string& root, const std::string& skipped)
        : realRoot_(realPathOf(root)), skipped_(skipped) {}

    void walk(const std::string& dir, int depth, DirectoryWalk* out) const {
        // Depth counts folders below the root, with the root at 0, so a folder at depth 65 is
        // reported without being listed.
        if (depth > kMaxDepth) {
            out->problems.push_back(
                {dir, "folders nested more than " + std::to_string(kMaxDepth) + " deep"});
            return;
        }
        std::vector<std::string> names;
        if (!listNames(dir, &names)) {
            // errno still holds opendir's error, because listNames returns as soon as opendir
            // fails.
            out->problems.push_back({dir, std::strerror(errno)});
            return;
        }
        for (const std::string& name : names) {
            const std::string path = joined(dir, name);
            struct stat st {};
            // lstat sees a link as a link, so a link to a directory is never recursed into; an
            // entry that vanished after the listing is skipped silently.
            if (::lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                // A folder is compared with skipped by device and inode, and only when a skipped
                // identity was given.
                if (skipped_.empty() || fileIdentity(path) != skipped_) walk(path, depth + 1, out);
            } else if (S_ISREG(st.st_mode) || (S_ISLNK(st.st_mode) && linksToFileInTree(path))) {
                out->files.push_back(path);
            }
        }
    }

  private:
    static bool listNames(const std::string& dir, std::vector<std::string>* names) {
        DIR* d = ::opendir(dir.c_str());
        if (!d) return false;
        while (const dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names->push_back(name);
        }
        ::closedir(d);
        // Sorting each folder's names is what gives the name order; readdir's own order is
        // whatever the host gives.
        std::sort(names->begin(), names->end());
        return true;
    }

    bool linksToFileInTree(const std::string& link) const {
        struct stat st {};
        // stat follows the link, so only an existing regular file qualifies as a target, and
        // nothing qualifies when the root had no real path.
        if (realRoot_.empty() || ::stat(link.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        const std::string target = realPathOf(link);
        return !target.empty() && isWithin(target, realRoot_);
    }

    std::string realRoot_;
    std::string skipped_;
};

}  // namespace

DirectoryWalk walkDirectory(const std::string& root, const std::string& skipped) {
    DirectoryWalk out;
    Walker(root, skipped).walk(root, 0, &out);
    return out;
}

}  // namespace qv
