// The files of a host directory tree, for exporting a whole folder: every regular file below
// it, in name order, folders walked depth first. Symbolic links never lead out of the tree: a
// link to a file inside the tree counts as that file's name, a link to anything outside it
// is left out, and a link to a directory is not entered (what it leads to inside the tree
// is walked anyway, and loops cannot happen).
#pragma once

#include <string>
#include <vector>

namespace qv {

struct WalkProblem {
    std::string path;
    std::string reason;  // the system's words
};

struct DirectoryWalk {
    std::vector<std::string> files;     // the root's path joined with each file's path in it
    std::vector<WalkProblem> problems;  // folders that could not be read
};

// Walks the tree at root; a folder whose identity (fileIdentity) is `skipped` is left out,
// as an export leaves out the folder its pictures go to.
DirectoryWalk walkDirectory(const std::string& root, const std::string& skipped = "");

}  // namespace qv
