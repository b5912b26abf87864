// The names of directories, each read from the host once: for looking up many masks in the
// same directories (hundreds of names on the command line, a list file of thousands of
// lines) without reading a whole directory again for each one.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos/files.h"

namespace qv {

class DirectoryNames {
  public:
    // The entries of the directory ("" for the current one, else with a trailing separator)
    // whose names match the DOS mask, sorted by name, as DirectorySearch gives them. A name
    // without wildcards is found without going through the directory.
    std::vector<DirEntry> find(const std::string& directory, const std::string& mask,
                               uint8_t attributes);

  private:
    struct Listing {
        std::vector<std::string> names;
        std::unordered_multimap<std::string, size_t> byLowerName;
    };
    const Listing& listing(const std::string& directory);
    std::map<std::string, Listing> listings_;
};

}  // namespace qv
