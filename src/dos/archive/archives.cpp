#include "dos/archive/archives.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <map>

#include "dos/archive/archive_api.h"

namespace qv {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;
// What an index of members is reckoned to cost beyond its names: the map's node and the
// list entry.
constexpr size_t kNodeOverheadBytes = sizeof(std::string) + 96;

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> splitParts(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// A member's name as a key inside its archive: no way up, no root, no drive, no empty parts.
std::string cleanName(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        name.erase(0, 2);
    std::string clean;
    for (const std::string& part : splitParts(name)) {
        if (part == "." || part == "..") continue;
        clean += (clean.empty() ? "" : "/") + part;
    }
    return clean;
}

std::string parentOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

struct Node {
    bool isDirectory = false;
    int64_t size = 0;
    bool encrypted = false;
    int64_t unpackedSize = -1;  // known once the tail pass has read it
    std::vector<uint8_t> tail;  // the member's last bytes, from the tail pass
};

constexpr size_t kTailBytes = 256;

// Where an archive's bytes come from: a host file, or a member of another archive in memory.
struct Source {
    std::string hostPath;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

// The members of one archive, read once, and what its members have given so far.
struct Index {
    Source source;
    bool tailsRead = false;
    std::map<std::string, Node> nodes;  // by cleaned name; "" is the root
    std::vector<std::string> order;     // file members in the archive's order
    int64_t unpacked = 0;
    std::string error;  // set when the archive could not be read at all
    size_t bytes = 0;   // the memory the index holds, as reckoned for the cache
};

struct Reader {
    const ArchiveApi* api = nullptr;
    archive* a = nullptr;
    ~Reader() {
        if (a) api->archive_read_free(a);
    }
};

bool openReader(const Source& source, Reader* r, std::string* error) {
    r->api = loadArchiveApi(error);
    if (!r->api) return false;
    r->a = r->api->archive_read_new();
    if (!r->a) {
        *error = "out of memory";
        return false;
    }
    r->api->archive_read_support_filter_all(r->a);
    r->api->archive_read_support_format_all(r->a);
    const int opened =
        source.bytes
            ? r->api->archive_read_open_memory(r->a, source.bytes->data(), source.bytes->size())
            : r->api->archive_read_open_filename(r->a, source.hostPath.c_str(), kBlockBytes);
    if (opened != ARCHIVE_OK) {
        const char* why = r->api->archive_error_string(r->a);
        *error = why ? why : "not an archive that can be read";
        return false;
    }
    return true;
}

void addNode(Index& index, const std::string& name, const Node& node) {
    // Every folder on the way exists, whether the archive lists it or not.
    for (std::string dir = parentOf(name); !index.nodes.count(dir); dir = parentOf(dir)) {
        index.nodes[dir].isDirectory = true;
        index.bytes += sizeof(Node) + kNodeOverheadBytes + dir.size();
        if (dir.empty()) break;
    }
    if (!index.nodes.emplace(name, node).second) return;
    index.bytes += sizeof(Node) + kNodeOverheadBytes + name.size();
    if (node.isDirectory) return;
    index.order.push_back(name);
    index.bytes += sizeof(std::string) + name.size();
}

std::shared_ptr<Index> buildIndex(const Source& source) {
    auto index = std::make_shared<Index>();
    index->source = source;
    index->nodes[""].isDirectory = true;
    index->bytes = source.bytes ? source.bytes->size() : 0;
    Reader r;
    if (!openReader(source, &r, &index->error)) return index;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = r.api->archive_read_next_header(r.a, &entry);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            // What was listed before the damage stays; a damaged first header is an error.
            if (index->nodes.size() == 1) {
                const char* why = r.api->archive_error_string(r.a);
                index->error = why ? why : "the archive is damaged";
            }
            break;
        }
        const char* raw = r.api->archive_entry_pathname(entry);
        const std::string name = cleanName(raw ? raw : "");
        if (name.empty()) continue;
        const auto type = r.api->archive_entry_filetype(entry);
        Node node;
        if (type == AE_IFDIR) {
            node.isDirectory = true;
        } else if (type == AE_IFREG) {
            node.size =
                r.api->archive_entry_size_is_set(entry) ? r.api->archive_entry_size(entry) : -1;
            node.encrypted = r.api->archive_entry_is_encrypted(entry) != 0;
        } else {
            continue;  // links and devices are not art
        }
        addNode(*index, name, node);
        if (index->bytes > kMaxArchiveIndexBytes) {
            index->error = "its list of members passes the " +
                           std::to_string(kMaxArchiveIndexBytes >> 20) +
                           " MB an archive's index may take";
            index->nodes.clear();
            index->order.clear();
            index->nodes[""].isDirectory = true;
            break;
        }
    }
    return index;
}

// The archives read lately, newest first, by what identifies their bytes.
std::list<std::pair<std::string, std::shared_ptr<Index>>>& cache() {
    static std::list<std::pair<std::string, std::shared_ptr<Index>>> archives;
    return archives;
}

// Drops the archives used longest ago until the rest fit the cache's bytes; the newest always
// stays, since it is the one in use. An index grows when its tails are read, so the sum is
// taken afresh each time.
void trimCache() {
    auto& archives = cache();
    size_t total = 0;
    for (const auto& entry : archives) total += entry.second->bytes;
    while (archives.size() > 1 && total > kArchiveCacheBytes) {
        total -= archives.back().second->bytes;
        archives.pop_back();
    }
}

std::shared_ptr<Index> cachedIndex(const std::string& key) {
    auto& archives = cache();
    for (auto it = archives.begin(); it != archives.end(); ++it) {
        if (it->first != key) continue;
        archives.splice(archives.begin(), archives, it);
        return it->second;
    }
    return nullptr;
}

std::shared_ptr<Index> keep(const std::string& key, std::shared_ptr<Index> index) {
    cache().emplace_front(key, index);
    trimCache();
    return index;
}

std::shared_ptr<Index> indexOf(const std::string& key, const Source& source) {
    if (auto index = cachedIndex(key)) return index;
    return keep(key, buildIndex(source));
}

bool readMember(Index& index, const std::string& name, std::vector<uint8_t>* bytes,
                std::string* error) {
    auto node = index.nodes.find(name);
    if (node == index.nodes.end() || node->second.isDirectory) {
        *error = "no such member";
        return false;
    }
    if (node->second.encrypted) {
        *error = "the member is encrypted";
        return false;
    }
    if (node->second.size > kMaxMemberBytes) {
        *error = "larger than the 64 MB a member may have";
        return false;
    }
    Reader r;
    if (!openReader(index.source, &r, error)) return false;
    archive_entry* entry = nullptr;
    while (r.api->archive_read_next_header(r.a, &entry) >= ARCHIVE_WARN) {
        const char* raw = r.api->archive_entry_pathname(entry);
        if (cleanName(raw ? raw : "") != name || r.api->archive_entry_filetype(entry) != AE_IFREG)
            continue;
        // The sizes a header claims are not trusted: reading stops at the limits.
        uint8_t block[kBlockBytes];
        for (;;) {
            const la_ssize_t n = r.api->archive_read_data(r.a, block, sizeof block);
            if (n == 0) return true;
            if (n < 0) {
                const char* why = r.api->archive_error_string(r.a);
                *error = why ? why : "the member is damaged";
                return false;
            }
            bytes->insert(bytes->end(), block, block + n);
            index.unpacked += n;
            if (static_cast<int64_t>(bytes->size()) > kMaxMemberBytes) {
                *error = "larger than the 64 MB a member may have";
                return false;
            }
            if (index.unpacked > kMaxArchiveUnpackedBytes) {
                *error = "the archive unpacks to more than 1 GB";
                return false;
            }
        }
    }
    *error = "the member cannot be found again in the archive";
    return false;
}

// The archive inside another at `key`, read from its member `name` the first time.
std::shared_ptr<Index> innerIndexOf(const std::string& key, Index& outer, const std::string& name) {
    if (auto index = cachedIndex(key)) return index;
    std::string error;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (readMember(outer, name, bytes.get(), &error))
        return keep(key, buildIndex(Source{"", bytes}));
    // An archive inside that cannot be read is an empty one that says why.
    auto index = std::make_shared<Index>();
    index->nodes[""].isDirectory = true;
    index->error = error;
    return keep(key, index);
}

// One pass over every member, keeping the end of each: what the SAUCE scan needs.
void readTails(Index& index) {
    index.tailsRead = true;
    Reader r;
    std::string error;
    if (!openReader(index.source, &r, &error)) return;
    archive_entry* entry = nullptr;
    std::vector<uint8_t> block(kBlockBytes);
    while (r.api->archive_read_next_header(r.a, &entry) >= ARCHIVE_WARN) {
        const char* raw = r.api->archive_entry_pathname(entry);
        auto node = index.nodes.find(cleanName(raw ? raw : ""));
        if (node == index.nodes.end() || node->second.isDirectory || node->second.encrypted ||
            node->second.unpackedSize >= 0 || r.api->archive_entry_filetype(entry) != AE_IFREG)
            continue;
        std::vector<uint8_t>& tail = node->second.tail;
        int64_t length = 0;
        for (;;) {
            const la_ssize_t n = r.api->archive_read_data(r.a, block.data(), block.size());
            if (n <= 0 || length + n > kMaxMemberBytes) break;
            length += n;
            index.unpacked += n;
            tail.insert(tail.end(), block.begin(), block.begin() + n);
            if (tail.size() > kTailBytes) tail.erase(tail.begin(), tail.end() - kTailBytes);
        }
        node->second.unpackedSize = length;
        index.bytes += tail.capacity();
        if (index.unpacked > kMaxArchiveUnpackedBytes) return;
    }
}

// A path split at its archives: the index of the innermost archive it goes into and the
// name inside it; null when the path goes into no archive.
struct Located {
    std::shared_ptr<Index> index;
    std::string inner;
};

bool isHostArchiveFile(const std::string& path, std::string* key) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *key = path + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtime);
    return true;
}

Located locate(const std::string& path) {
    const std::vector<std::string> parts = splitParts(path);
    const bool asDirectory = !path.empty() && path.back() == '/';
    std::string host = path.empty() || path[0] != '/' ? "" : "/";
    Located at;
    size_t i = 0;
    // Through the host's directories to the first archive file that the path goes on past.
    for (; i < parts.size() && !at.index; ++i) {
        host += (host.empty() || host.back() == '/' ? "" : "/") + parts[i];
        const bool goesOn = i + 1 < parts.size() || asDirectory;
        std::string key;
        if (goesOn && hasArchiveExtension(parts[i]) && isHostArchiveFile(host, &key))
            at.index = indexOf(key, Source{host, nullptr});
    }
    if (!at.index) return at;
    // Inside: names, and archives inside archives one level at a time.
    std::string archivePath = host;
    for (; i < parts.size(); ++i) {
        const std::string name = at.inner + (at.inner.empty() ? "" : "/") + parts[i];
        const bool goesOn = i + 1 < parts.size() || asDirectory;
        auto node = at.index->nodes.find(name);
        if (goesOn && node != at.index->nodes.end() && !node->second.isDirectory &&
            hasArchiveExtension(parts[i])) {
            archivePath += "/" + name;
            at.index = innerIndexOf(archivePath, *at.index, name);
            at.inner.clear();
            continue;
        }
        at.inner = name;
    }
    return at;
}

}  // namespace

bool hasArchiveExtension(const std::string& name) {
    static const char* const kExtensions[] = {
        ".zip", ".lha", ".lzh",  ".rar", ".7z",     ".cab",     ".arj",    ".tar",
        ".tgz", ".tbz", ".tbz2", ".txz", ".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst"};
    const std::string lower = lowerCase(name);
    for (const char* extension : kExtensions)
        if (endsWith(lower, extension) && lower.size() > std::char_traits<char>::length(extension))
            return true;
    return false;
}

ArchiveNodeKind archiveNodeAt(const std::string& path) {
    const Located at = locate(path);
    if (!at.index) return ArchiveNodeKind::NotInArchive;
    auto node = at.index->nodes.find(at.inner);
    if (node == at.index->nodes.end()) return ArchiveNodeKind::Missing;
    return node->second.isDirectory ? ArchiveNodeKind::Directory : ArchiveNodeKind::File;
}

bool listArchiveDirectory(const std::string& path, std::vector<ArchiveEntry>* entries,
                          std::string* error) {
    const Located at = locate(path.empty() || path.back() == '/' ? path : path + "/");
    if (!at.index) {
        *error = "not an archive";
        return false;
    }
    if (!at.index->error.empty()) {
        *error = at.index->error;
        return false;
    }
    auto dir = at.index->nodes.find(at.inner);
    if (dir == at.index->nodes.end() || !dir->second.isDirectory) {
        *error = "no such folder in the archive";
        return false;
    }
    const std::string prefix = at.inner.empty() ? "" : at.inner + "/";
    for (auto it = at.index->nodes.lower_bound(prefix); it != at.index->nodes.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        const std::string rest = it->first.substr(prefix.size());
        if (rest.empty() || rest.find('/') != std::string::npos) continue;
        entries->push_back({rest, it->second.isDirectory, it->second.size});
    }
    return true;
}

bool readArchiveMember(const std::string& path, std::shared_ptr<const std::vector<uint8_t>>* bytes,
                       std::string* error) {
    const Located at = locate(path);
    if (!at.index) {
        *error = "not in an archive";
        return false;
    }
    if (!at.index->error.empty()) {
        *error = at.index->error;
        return false;
    }
    auto data = std::make_shared<std::vector<uint8_t>>();
    if (!readMember(*at.index, at.inner, data.get(), error)) return false;
    *bytes = std::move(data);
    return true;
}

bool readArchiveMemberTail(const std::string& path, size_t count, std::vector<uint8_t>* tail,
                           int64_t* length, std::string* error) {
    const Located at = locate(path);
    if (!at.index) {
        *error = "not in an archive";
        return false;
    }
    auto node = at.index->nodes.find(at.inner);
    if (node == at.index->nodes.end() || node->second.isDirectory) {
        *error = "no such member";
        return false;
    }
    if (!at.index->tailsRead) {
        readTails(*at.index);
        trimCache();
    }
    if (node->second.unpackedSize < 0) {
        *error = node->second.encrypted ? "the member is encrypted" : "the member cannot be read";
        return false;
    }
    const std::vector<uint8_t>& kept = node->second.tail;
    const size_t n = std::min(count, kept.size());
    tail->assign(kept.end() - static_cast<std::ptrdiff_t>(n), kept.end());
    *length = node->second.unpackedSize;
    return true;
}

void forgetArchives() {
    cache().clear();
}

std::vector<std::string> archiveFilesBelow(const std::string& path) {
    std::vector<std::string> files;
    std::string base = path;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const Located at = locate(base + "/");
    if (!at.index) return files;
    const std::string prefix = at.inner.empty() ? "" : at.inner + "/";
    const std::string outer = base.substr(0, base.size() - at.inner.size());
    for (const std::string& name : at.index->order)
        if (name.compare(0, prefix.size(), prefix) == 0)
            files.push_back((outer.empty() || outer.back() == '/' ? outer : outer + "/") + name);
    return files;
}

}  // namespace qv
