/*
 * Answers DOS-style directory searches from a kept listing of each host directory, read once per
 * directory string. Masks with wildcards are tested against every name, and other masks are found
 * by a case-blind lookup. Paths that go into an archive bypass the listing and are searched
 * through DirectorySearch. Host matches become entries through readDirEntry and are sorted by
 * name.
 */
#include "dos/directory_names.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>

#include "dos/archive/archives.h"

namespace qv {

namespace {

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool hasWildcards(const std::string& mask) {
    return mask.find_first_of("*?") != std::string::npos;
}

}  // namespace

// Listings are keyed by the directory string as given, so "art" and "art/" are read separately; a
// directory that fails to open keeps an empty listing and is not retried.
const DirectoryNames::Listing& DirectoryNames::listing(const std::string& directory) {
    auto found = listings_.find(directory);
    if (found != listings_.end()) return found->second;
    Listing& listing = listings_[directory];
    DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!d) return listing;
    while (dirent* de = ::readdir(d)) {
        std::string name = de->d_name;
        if (name[0] == '.') continue;  // dotfiles, "." and ".." are never files to show
        // Names that differ only in case give the same lowered key, which is why lookups walk an
        // equal_range.
        listing.byLowerName.emplace(lowerCase(name), listing.names.size());
        listing.names.push_back(std::move(name));
    }
    ::closedir(d);
    return listing;
}

std::vector<DirEntry> DirectoryNames::find(const std::string& directory, const std::string& mask,
                                           uint8_t attributes) {
    // Inside an archive the members are listed from memory already.
    if (archiveNodeAt(directory.empty() || directory.back() == '/' ? directory : directory + "/") !=
        ArchiveNodeKind::NotInArchive) {
        std::vector<DirEntry> entries;
        DirectorySearch search;
        DirEntry entry;
        for (bool ok = search.findFirst(directory + mask, attributes, &entry); ok;
             ok = search.findNext(&entry))
            if (entry.name != "..") entries.push_back(entry);
        return entries;
    }
    const Listing& names = listing(directory);
    std::vector<size_t> matches;
    if (hasWildcards(mask)) {
        for (size_t i = 0; i < names.names.size(); ++i)
            if (matchesMask(mask, names.names[i])) matches.push_back(i);
    } else {
        // Without wildcards a mask matches only its own name in any case ("NAME." also
        // "NAME").
        std::string key = lowerCase(mask);
        // For "README." the keys tried are "readme" and "readme.", and matchesMask still decides
        // each hit.
        if (!key.empty() && key.back() == '.') key.pop_back();
        for (const std::string& k : {key, key + "."}) {
            auto [first, last] = names.byLowerName.equal_range(k);
            for (auto it = first; it != last; ++it)
                if (matchesMask(mask, names.names[it->second])) matches.push_back(it->second);
        }
    }
    std::vector<DirEntry> entries;
    for (size_t i : matches) {
        DirEntry entry;
        // Names that readDirEntry turns down under these attributes are left out.
        if (readDirEntry(directory, names.names[i], attributes, &entry))
            entries.push_back(std::move(entry));
    }
    // Byte order, so capitals sort before lower case; the archive branch above keeps the search's
    // own order.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace qv
