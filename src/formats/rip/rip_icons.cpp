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
    if (file.size() < 4 + 4 * planeBytes * height) return false;
    block->assign(file.begin(), file.begin() + 4 + 4 * planeBytes * height);
    // The file's planes run from the value 8 down; the block's from the value 1 up.
    for (size_t row = 0; row < height; ++row) {
        const size_t start = 4 + row * 4 * planeBytes;
        for (size_t plane = 0; plane < 4; ++plane)
            std::copy_n(file.begin() + static_cast<long>(start + (3 - plane) * planeBytes),
                        planeBytes, block->begin() + static_cast<long>(start + plane * planeBytes));
    }
    return true;
}

bool loadRipIcon(const std::string& directory, const std::string& name,
                 std::vector<uint8_t>* block) {
    if (name.empty() || name.find_first_of("/\\:*?") != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    std::string fileName = name.find('.') == std::string::npos ? name + ".ICN" : name;
    std::string dir = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    std::string found = findEntry(dir, fileName, false);
    if (found.empty()) {
        std::string icons = findEntry(dir, "icons", true);
        if (icons.empty()) return false;
        dir += icons + "/";
        found = findEntry(dir, fileName, false);
        if (found.empty()) return false;
    }
    std::vector<uint8_t> bytes;
    if (!readWholeFile(dir + found, &bytes, kMaxIconBytes)) return false;
    return ripIconToBlock(bytes, block);
}

}  // namespace qv
