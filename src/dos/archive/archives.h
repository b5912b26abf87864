// Archives as read-only directories. A path may go through an archive file as through a
// directory ("/art/pack.zip/1996/x.ans"), and through an archive inside it the same way, one
// level at a time; the platform's file services list and open members through this layer.
// Member names are only ever keys inside their archive: they are cleaned (".", "..", empty
// parts, a leading "/" and a drive letter dropped) and never reach the host as paths, so no
// name leads out of its archive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// The names archives have: .zip .lha .lzh .rar .7z .cab .arj .tar and compressed tars.
bool hasArchiveExtension(const std::string& name);

// A member at most this large is read; a larger one is refused.
inline constexpr int64_t kMaxMemberBytes = int64_t{64} << 20;
// An archive gives at most this much in all before its members are refused (a zip bomb
// costs nothing).
inline constexpr int64_t kMaxArchiveUnpackedBytes = int64_t{1} << 30;

// The archives read lately are kept, their lists of members and the bytes of archives inside
// archives, up to this much memory in all (the one in use is kept whatever its size).
inline constexpr size_t kArchiveCacheBytes = size_t{128} << 20;
// An archive whose list of members alone would take more is refused (millions of names).
inline constexpr size_t kMaxArchiveIndexBytes = size_t{64} << 20;

struct ArchiveEntry {
    std::string name;  // the cleaned name within its directory
    bool isDirectory = false;
    int64_t size = 0;  // -1 when the archive does not say
};

enum class ArchiveNodeKind { NotInArchive, Missing, File, Directory };

// What the path names: NotInArchive when it does not go into an archive (the host answers
// for it), else the member it names, Missing when there is none. A host file with an
// archive's name counts as a directory when the path goes on past it or ends with "/".
ArchiveNodeKind archiveNodeAt(const std::string& path);

// The entries of a directory inside an archive (or of an archive's root); false with the
// reason when the path is no such directory or the archive cannot be read.
bool listArchiveDirectory(const std::string& path, std::vector<ArchiveEntry>* entries,
                          std::string* error);

// The bytes of a member; false with the reason ("the member is encrypted", "larger than the
// 64 MB a member may have", libarchive's own words for a damaged archive).
bool readArchiveMember(const std::string& path, std::shared_ptr<const std::vector<uint8_t>>* bytes,
                       std::string* error);

// The last `count` bytes of a member and its length, without unpacking it again: the first
// call for an archive reads every member once and keeps their ends (what the browser's SAUCE
// scan looks at), so a folder of a thousand members costs one pass, not a thousand.
bool readArchiveMemberTail(const std::string& path, size_t count, std::vector<uint8_t>* tail,
                           int64_t* length, std::string* error);

// Forgets the archives read so far, so that the next visit reads them afresh (what a
// benchmark of a first visit needs).
void forgetArchives();

// Every file member below the path (an archive or a directory in one), as paths through the
// archive, in the archive's order.
std::vector<std::string> archiveFilesBelow(const std::string& path);

}  // namespace qv
