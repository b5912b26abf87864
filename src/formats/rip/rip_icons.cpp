/*
 * Finds RIPscrip icon files by name in an ordered list of directories and turns them into image
 * blocks. loadRipIcon refuses names with path separators, wildcards, a colon or "..", and adds
 * ".ICN" when the name has no dot. It asks findEntry for a match in each directory, reads the
 * first match up to kMaxIconBytes, and hands it to ripIconToBlock, which reverses each row's plane
 * order.
 */
#include "formats/rip/rip_icons.h"

#include <algorithm>

#include "dos/files.h"

namespace qv {

namespace {

constexpr size_t kMaxIconBytes = 1u << 20;

// The host's name of an entry of the directory that matches the name without regard to
// case ("" when there is none).
std::string findEntry(const std::string& directory, const std::string& name, bool wantDir) {
    DirectorySearch search;
    DirEntry e;
    uint8_t attributes = wantDir ? kAttrDirectory : 0;
    for (bool ok = search.findFirst(directory + name, attributes, &e); ok;
         ok = search.findNext(&e)) {
        // Only entries whose directory bit agrees with wantDir are returned, so a folder named
        // like an icon file, or a file named icons, is passed over.
        if (((e.attributes & kAttrDirectory) != 0) == wantDir) return e.name;
    }
    return "";
}

}  // namespace

bool ripIconToBlock(const std::vector<uint8_t>& file, std::vector<uint8_t>* block) {
    if (file.size() < 4) return false;
    const size_t width = (file[0] | (file[1] << 8)) + 1u;
    const size_t height = (file[2] | (file[3] << 8)) + 1u;
    const size_t planeBytes = (width + 7) / 8;
    // Example: header bytes 9, 0, 2, 0 give a 10 by 3 icon with planeBytes 2, so at least 4 + 4 *
    // 2 * 3 = 28 bytes are needed; any bytes past that are dropped.
    if (file.size() < 4 + 4 * planeBytes * height) return false;
    block->assign(file.begin(), file.begin() + 4 + 4 * planeBytes * height);
    // The file's planes run from the value 8 down; the block's from the value 1 up.
    for (size_t row = 0; row < height; ++row) {
        // Rows are 4 * planeBytes apart after the 4-byte header; block plane p takes file plane 3
        // - p.
        const size_t start = 4 + row * 4 * planeBytes;
        for (size_t plane = 0; plane < 4; ++plane)
            std::copy_n(file.begin() + static_cast<long>(start + (3 - plane) * planeBytes),
                        planeBytes, block->begin() + static_cast<long>(start + plane * planeBytes));
    }
    return true;
}

namespace {

std::string withSlash(const std::string& directory) {
    return directory.empty() || directory.back() == '/' ? directory : directory + "/";
}

}  // namespace

std::vector<std::string> ripIconDirectories(const std::string& fileDirectory,
                                            const std::string& userDirectory) {
    const std::string dir = withSlash(fileDirectory);
    std::vector<std::string> directories{dir};
    const std::string icons = findEntry(dir, "icons", true);
    if (!icons.empty()) directories.push_back(dir + icons + "/");
    if (!userDirectory.empty()) directories.push_back(withSlash(userDirectory));
    return directories;
}

bool loadRipIcon(const std::vector<std::string>& directories, const std::string& name,
                 std::vector<uint8_t>* block) {
    if (name.empty() || name.find_first_of("/\\:*?") != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    const std::string fileName = name.find('.') == std::string::npos ? name + ".ICN" : name;
    for (const std::string& dir : directories) {
        const std::string found = findEntry(dir, fileName, false);
        if (found.empty()) continue;
        std::vector<uint8_t> bytes;
        // The first directory holding a match decides: if its file cannot be read or is too short,
        // later directories are not tried.
        return readWholeFile(dir + found, &bytes, kMaxIconBytes) && ripIconToBlock(bytes, block);
    }
    return false;
}

}  // namespace qv
