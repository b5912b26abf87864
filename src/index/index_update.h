// Building and updating the search index over folders: every file the program shows below
// them, members of archives (and of archives inside those) included. A host file whose size
// and time are as recorded is not read again; one that changed is read anew, and one that is
// gone is dropped. The files are read on worker processes; the whole update is one
// transaction, so a run that is ended leaves the index as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "index/index_database.h"

namespace qv {

struct IndexRequest {
    std::vector<std::string> roots;  // folders (or single files), absolute
    int workers = 1;
    int textWidth = 0;  // canvas width of text art whose SAUCE record gives none (0: 80)
    // The index's own file: it and the engine's files beside it are not indexed.
    std::string indexPath;
};

struct IndexCounts {
    size_t read = 0;                        // files read (anew)
    size_t kept = 0;                        // host files unchanged since the last run
    size_t removed = 0;                     // host files gone since
    size_t problems = 0;                    // files recorded with why they could not be read
    std::vector<std::string> missingRoots;  // roots not there: what the index has is kept
};

// What the update tells as it goes.
struct IndexObserver {
    std::function<void(size_t files)> planned;  // the files to read, once, before reading
    // A file read, with the reason when it could not be ("" when it could).
    std::function<void(const std::string& path, const std::string& problem)> finished;
};

// False with the reason when the index cannot be written (locked, a disk error); nothing of
// the update is then kept.
bool updateIndex(IndexDatabase& db, const IndexRequest& request, const IndexObserver& observer,
                 IndexCounts* counts, std::string* error);

}  // namespace qv
