// The archive layer: the input is taken as an archive of any kind libarchive knows (ZIP, tar,
// 7z, RAR, LHA, cut or absurd), listed folder by folder and every member read, as the browser,
// the SAUCE scan and the viewers would.
#include <string>
#include <vector>

#include "dos/archive/archives.h"
#include "drivers.h"
#include "fuzz_rig.h"

namespace qv::fuzz {

namespace {

void walk(const std::string& path, int depth) {
    std::vector<ArchiveEntry> entries;
    std::string error;
    if (depth > 3 || !listArchiveDirectory(path, &entries, &error)) return;
    for (const ArchiveEntry& entry : entries) {
        const std::string inner = path + "/" + entry.name;
        if (entry.isDirectory || hasArchiveExtension(entry.name)) {
            walk(inner, depth + 1);
            continue;
        }
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        readArchiveMember(inner, &bytes, &error);
    }
}

}  // namespace

int fuzzArchive(const uint8_t* data, size_t size) {
    // A new name each time: the layer keeps archives it has read by name, size and time.
    static unsigned run = 0;
    const std::string path =
        writeScratchFile("in" + std::to_string(run++ % 64) + ".zip", data, size);
    walk(path, 0);
    return 0;
}

}  // namespace qv::fuzz
