/*
 * Runs the index half of the command line: it builds or updates the search index over the
 * arguments that are not switches, then answers a query against it. Results go to standard output
 * and complaints to standard error. runIndex works out the index path once and passes it to both
 * steps, and a build that fails ends the run before any query. buildIndex creates its progress
 * display only when updateIndex reports how many files it plans to read, and the finished callback
 * feeds that display.
 */
#include "app/index_run.h"

#include <memory>

#include "dos/files.h"
#include "export/export_progress.h"
#include "index/index_database.h"
#include "index/index_query.h"
#include "index/index_update.h"

namespace qv {

namespace {

void complain(Process& process, const std::string& text) {
    process.writeError("quorvane: " + text + "\n");
}

// The names to index: the arguments that are not the program's switches.
std::vector<std::string> rootsOf(const RunOptions& options) {
    std::vector<std::string> roots;
    const std::vector<std::string>& args = options.programArguments;
    bool namesOnly = false;
    // Starts at 1 to pass over args[0]. After "--" every argument is a name, so a name beginning
    // with '-' can still be given; a lone "-" is always taken as a name.
    for (size_t i = 1; i < args.size(); ++i) {
        if (!namesOnly && args[i] == "--")
            namesOnly = true;
        else if (!namesOnly && args[i].size() > 1 && args[i][0] == '-')
            continue;
        else
            roots.push_back(absoluteFromHere(args[i]));
    }
    return roots;
}

int buildIndex(Process& process, const RunOptions& options, const std::string& path) {
    IndexRequest request;
    request.roots = rootsOf(options);
    if (request.roots.empty()) {
        complain(process, "--index needs a folder to index");
        return 2;
    }
    // A job count of zero or less means one worker per available core.
    request.workers = options.exportJobs > 0 ? options.exportJobs : availableCores();
    request.textWidth = options.textWidth;
    request.indexPath = path;
    IndexDatabase db;
    std::string error;
    if (!db.open(path, IndexDatabase::Access::Write, &error)) {
        complain(process, error);
        return 1;
    }
    std::unique_ptr<ExportProgress> progress;
    // Progress is drawn only when the run is not quiet and standard error is a terminal.
    const bool shown = !options.quiet && process.errorIsTerminal();
    IndexObserver observer;
    observer.planned = [&](size_t files) {
        progress = std::make_unique<ExportProgress>(process, files, shown);
    };
    observer.finished = [&](const std::string& file, const std::string& problem) {
        // A file reported before the planned count arrives has no display to update and is passed
        // over.
        if (progress == nullptr) return;
        progress->finished(file, !problem.empty());
        if (!problem.empty()) progress->message("quorvane: " + file + ": " + problem + "\n");
    };
    IndexCounts counts;
    const bool done = updateIndex(db, request, observer, &counts, &error);
    if (progress != nullptr) progress->end();
    int status = 0;
    // A missing root sets status 1 but does not stop the run, so the summary is still printed when
    // the update itself succeeded.
    for (const std::string& root : counts.missingRoots) {
        complain(process, "cannot index " + root +
                              ": it is not there (what the index has of "
                              "it is kept)");
        status = 1;
    }
    if (!done) {
        complain(process, error);
        return 1;
    }
    if (!options.quiet)
        process.writeError("quorvane: index " + path + ": " + std::to_string(counts.read) +
                           " files read, " + std::to_string(counts.kept) + " unchanged, " +
                           std::to_string(counts.removed) + " gone, " +
                           std::to_string(counts.problems) + " could not be read\n");
    return status;
}

int query(Process& process, const RunOptions& options, const std::string& path) {
    IndexDatabase db;
    std::string error;
    if (!db.open(path, IndexDatabase::Access::Read, &error)) {
        complain(process, error);
        return 1;
    }
    IndexQuery q;
    q.words = *options.query;
    q.limit = options.queryLimit;
    std::vector<std::string> paths;
    const QueryStatus status = runIndexQuery(db, q, &paths, &error);
    if (status == QueryStatus::BadQuery) {
        complain(process, "bad query '" + q.words + "': " + error);
        return 2;
    }
    if (status == QueryStatus::Failed) {
        complain(process, error);
        return 1;
    }
    const char end = options.listNulSeparated ? '\0' : '\n';
    std::string out;
    for (const std::string& file : paths) {
        out += file;
        out += end;
    }
    process.writeOut(out);
    // The output is written even when it is empty; no match gives status 1, as with grep.
    return paths.empty() ? 1 : 0;
}

}  // namespace

std::string indexPathOf(const Process& process, const RunOptions& options) {
    if (!options.indexFile.empty()) return options.indexFile;
    return absoluteFromHere(
        defaultIndexPath(process.environment("XDG_CACHE_HOME"), process.environment("HOME")));
}

int runIndex(Process& process, const RunOptions& options) {
    const std::string path = indexPathOf(process, options);
    if (options.index) {
        const int status = buildIndex(process, options, path);
        if (status != 0) return status;
    }
    // The query runs only when one was given, so "--index" alone returns the build's status of 0.
    return options.query ? query(process, options, path) : 0;
}

}  // namespace qv
