/*
 * Brings the index up to date for a list of roots inside one write transaction. For each root,
 * planRoot compares the host files found on disk with the sources rows below it. Unchanged files
 * are kept, changed and new ones get their sources row written and become jobs, and rows whose
 * files are gone are dropped. planFile and planArchive turn an archive into one job per member,
 * within a nesting depth and a member count. readJobs then has readOne encode each job's
 * FileRecord and store decode it into files and words rows; any failed statement marks the run
 * failed, and updateIndex rolls everything back.
 */
#include "index/index_update.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <new>

#include "dos/archive/archives.h"
#include "dos/directory_walk.h"
#include "export/worker_pool.h"
#include "index/file_record.h"

namespace qv {

namespace {

// Archives inside archives are entered this deep at most, and one archive gives at most
// this many files with those inside it, as in the batch export.
constexpr int kMaxArchiveNesting = 8;
constexpr size_t kMaxFilesFromOneArchive = 100000;
// A worker may map this much memory beyond what it starts with.
constexpr size_t kWorkerMemoryBytes = size_t{512} << 20;

// Size and modification time in nanoseconds; a host file counts as unchanged only when both equal
// what its sources row holds.
struct HostFile {
    int64_t size = 0, mtime = 0;
};

struct Stored {
    int64_t id = 0;
    HostFile file;
};

// A file to read: the path (through its archive for a member), the host file it comes from.
struct Job {
    std::string path;
    // The sources row id, shared by every member of one archive. mtime is the host file's, which
    // members take as their own.
    int64_t source = 0;
    int64_t mtime = 0;
    std::string refusal;  // why it is recorded without being read, when it is
};

bool statFile(const std::string& path, HostFile* file) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    file->size = st.st_size;
    file->mtime = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// True when path is below (or is) the folder: folder "/a" holds "/a/b", not "/ab".
bool isBelow(const std::string& path, const std::string& folder) {
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

class Updater {
  public:
    Updater(IndexDatabase& db, const IndexRequest& request, const IndexObserver& observer,
            IndexCounts& counts)
        : db_(db), request_(request), observer_(observer), counts_(counts) {}

    // Planning writes the sources rows and drops stale rows for every root before any file is
    // read, and the observer learns the job count in between.
    bool run(std::string* error) {
        if (!prepareStatements(error)) return false;
        for (const std::string& root : request_.roots) planRoot(root);
        if (observer_.planned) observer_.planned(jobs_.size());
        readJobs();
        if (failed_) {
            *error = "cannot write the index " + db_.path() + ": " + db_.lastError();
            return false;
        }
        return true;
    }

  private:
    // Each statement is prepared once and reused through bind and finish for every file; one that
    // fails to prepare stops the run before anything is written.
    bool prepareStatements(std::string* error) {
        insertSource_ = std::make_unique<Statement>(
            db_, "INSERT INTO sources(path, size, mtime) VALUES(?1, ?2, ?3)");
        updateSource_ = std::make_unique<Statement>(
            db_, "UPDATE sources SET size = ?2, mtime = ?3 WHERE id = ?1");
        dropWords_ = std::make_unique<Statement>(
            db_, "DELETE FROM words WHERE rowid IN (SELECT id FROM files WHERE source = ?1)");
        dropFiles_ = std::make_unique<Statement>(db_, "DELETE FROM files WHERE source = ?1");
        dropSource_ = std::make_unique<Statement>(db_, "DELETE FROM sources WHERE id = ?1");
        insertFile_ = std::make_unique<Statement>(
            db_,
            "INSERT INTO files(source, path, size, mtime, format, width, height, font, flags, "
            "title, author, grp, date, year, comments, problem) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        insertWords_ = std::make_unique<Statement>(
            db_,
            "INSERT INTO words(rowid, name, title, author, \"group\", comments, text) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        for (auto* s : {insertSource_.get(), updateSource_.get(), dropWords_.get(),
                        dropFiles_.get(), dropSource_.get(), insertFile_.get(), insertWords_.get()})
            if (!s->ok()) {
                *error = "cannot use the index " + db_.path() + ": " + db_.lastError();
                return false;
            }
        return true;
    }

    // The host files recorded below a root, by path.
    std::map<std::string, Stored> storedBelow(const std::string& root) {
        std::map<std::string, Stored> stored;
        // The range takes exactly the paths that start with root and '/', since '0' is the
        // character after '/': root "/a" takes "/a/x" but not "/ab".
        Statement below(db_,
                        "SELECT id, path, size, mtime FROM sources WHERE path = ?1 OR "
                        "(path >= ?1 || '/' AND path < ?1 || '0')");
        // A trailing '/' is dropped so "/a/" and "/a" find the same rows.
        below.bind(1, root.back() == '/' ? root.substr(0, root.size() - 1) : root);
        while (below.step())
            stored[below.text(1)] = {below.number(0), {below.number(2), below.number(3)}};
        return stored;
    }

    // A root that is not there is told and left as the index has it.
    void planRoot(const std::string& root) {
        struct stat st {};
        // Its rows stay as they are, because storedBelow is never asked for it, so nothing below
        // it is removed.
        if (::stat(root.c_str(), &st) != 0) {
            counts_.missingRoots.push_back(root);
            return;
        }
        std::vector<std::string> files;
        std::vector<std::string> unreadable;
        if (S_ISDIR(st.st_mode)) {
            DirectoryWalk walk = walkDirectory(root);
            files = std::move(walk.files);
            for (const WalkProblem& problem : walk.problems) {
                // What lies in a folder that cannot be read now is kept as it was.
                unreadable.push_back(problem.path);
                ++counts_.problems;
                if (observer_.finished)
                    observer_.finished(problem.path,
                                       "the folder cannot be read: " + problem.reason);
            }
        } else {
            files.push_back(root);
        }
        std::map<std::string, Stored> stored = storedBelow(root);
        for (const std::string& path : files) {
            // The index's own file and its side files change while this runs, so they are never
            // read into it when they lie below a root.
            if (isIndexFile(path)) continue;
            HostFile file;
            // A file that can no longer be stat'd is skipped; if the index had it, it stays in
            // stored and is removed below.
            if (!statFile(path, &file)) continue;
            auto it = stored.find(path);
            // Unchanged: it is counted as kept and taken out of stored, so the removal loop spares
            // it.
            if (it != stored.end() && it->second.file.size == file.size &&
                it->second.file.mtime == file.mtime) {
                ++counts_.kept;
                stored.erase(it);
                continue;
            }
            int64_t source = 0;
            // Changed: its old files and words rows go and the sources row is updated in place, so
            // its id stays.
            if (it != stored.end()) {
                source = it->second.id;
                dropRowsOf(source);
                updateSource_->bind(1, source);
                updateSource_->bind(2, file.size);
                updateSource_->bind(3, file.mtime);
                finish(*updateSource_);
                stored.erase(it);
            } else {
                insertSource_->bind(1, path);
                insertSource_->bind(2, file.size);
                insertSource_->bind(3, file.mtime);
                finish(*insertSource_);
                // New: the id is the row just inserted.
                source = lastRow();
            }
            planFile(path, source, file.mtime);
        }
        // What is left in stored was not found on disk; it is kept only when it lies below a
        // folder the walk could not read.
        for (const auto& [path, gone] : stored) {
            bool keep = false;
            for (const std::string& folder : unreadable) keep = keep || isBelow(path, folder);
            if (keep) continue;
            dropRowsOf(gone.id);
            dropSource_->bind(1, gone.id);
            finish(*dropSource_);
            ++counts_.removed;
        }
    }

    bool isIndexFile(const std::string& path) const {
        const std::string& index = request_.indexPath;
        // Example: with index "/x/i.sqlite", "/x/i.sqlite-wal" matches but "/x/i.sqlite.bak" does
        // not.
        if (index.empty() || path.compare(0, index.size(), index) != 0) return false;
        const std::string rest = path.substr(index.size());
        return rest.empty() || rest == "-wal" || rest == "-shm" || rest == "-journal";
    }

    void planFile(const std::string& path, int64_t source, int64_t mtime) {
        if (!hasArchiveExtension(path)) {
            jobs_.push_back({path, source, mtime, ""});
            return;
        }
        // The member budget is set once for each top-level archive and shared by all archives
        // nested in it.
        membersLeft_ = kMaxFilesFromOneArchive;
        filesLeftOut_ = false;
        planArchive(path, source, mtime, 1);
        // The members planned before the budget ran out are still read; this extra job records the
        // archive itself with the refusal.
        if (filesLeftOut_)
            jobs_.push_back({path, source, mtime,
                             "it gives more than " + std::to_string(kMaxFilesFromOneArchive) +
                                 " files with the archives inside it; the rest are left out"});
    }

    void planArchive(const std::string& archive, int64_t source, int64_t mtime, int depth) {
        std::vector<ArchiveEntry> entries;
        std::string problem;
        // An archive that cannot be listed is recorded with its problem in place of its members.
        if (!listArchiveDirectory(archive, &entries, &problem)) {
            jobs_.push_back(
                {archive, source, mtime, "it cannot be read as an archive: " + problem});
            return;
        }
        for (const std::string& member : archiveFilesBelow(archive)) {
            if (!hasArchiveExtension(member)) {
                // Only plain members count against the budget. Once it is spent this level
                // returns, and each outer level returns at its next plain member.
                if (membersLeft_ == 0) {
                    filesLeftOut_ = true;
                    return;
                }
                --membersLeft_;
                jobs_.push_back({member, source, mtime, ""});
            } else if (depth >= kMaxArchiveNesting) {
                jobs_.push_back({member, source, mtime,
                                 "archives nested more than " + std::to_string(kMaxArchiveNesting) +
                                     " deep are not entered"});
            } else {
                planArchive(member, source, mtime, depth + 1);
            }
        }
    }

    void readJobs() {
        const PoolLimits limits{request_.workers, 0, kWorkerMemoryBytes};
        // readOne gives each job's record as bytes, and store takes each outcome and writes it to
        // the database.
        runJobs(
            jobs_.size(), limits, [this](size_t i) { return readOne(jobs_[i]); },
            [this](size_t i, const JobOutcome& outcome) { store(jobs_[i], outcome); });
    }

    // On a worker: the record as bytes; nothing for a file the program does not show.
    JobOutcome readOne(const Job& job) const {
        FileRecord record;
        record.path = job.path;
        if (!job.refusal.empty()) {
            record.problem = job.refusal;
        } else {
            try {
                // An encoded record is never empty, since it holds at least ten lengths, so the
                // empty message returned here can only mean a file that is not indexed.
                if (!readFileRecord(job.path, request_.textWidth, &record)) return {0, "", false};
            } catch (const std::bad_alloc&) {
                // The record is started afresh so no field half-filled by the failed read is kept.
                record = FileRecord{};
                record.path = job.path;
                record.problem = "it needs more than the " +
                                 std::to_string(kWorkerMemoryBytes >> 20) +
                                 " MB of memory one file may take";
            }
        }
        // The first value is 1 when the record has a problem and 0 when it has none.
        return {record.problem.empty() ? 0 : 1, encodeRecord(record), false};
    }

    void store(const Job& job, const JobOutcome& outcome) {
        FileRecord record;
        // The job ended without a record of its own; it is still recorded, with its message when
        // there is one.
        if (outcome.stopped) {
            record.path = job.path;
            record.problem = outcome.message.empty() ? "reading it stopped" : outcome.message;
        } else if (outcome.message.empty()) {
            return;  // not a file the program shows
        } else if (!decodeRecord(outcome.message, &record)) {
            record = FileRecord{};
            record.path = job.path;
            record.problem = "its record came back damaged from the worker";
        }
        // readFileRecord sets no mtime, so each record takes the host file's, members included.
        record.mtime = job.mtime;
        insert(job.source, record);
        ++counts_.read;
        if (!record.problem.empty()) ++counts_.problems;
        if (observer_.finished) observer_.finished(job.path, record.problem);
    }

    void insert(int64_t source, const FileRecord& r) {
        Statement& f = *insertFile_;
        // The files row goes in first because the words row takes its id as rowid, the key a
        // search joins on.
        f.bind(1, source);
        f.bind(2, r.path);
        f.bind(3, r.size);
        f.bind(4, r.mtime);
        f.bind(5, r.format);
        f.bind(6, int64_t{r.width});
        f.bind(7, int64_t{r.height});
        f.bind(8, r.font);
        f.bind(9, int64_t{r.flags});
        f.bind(10, r.title);
        f.bind(11, r.author);
        f.bind(12, r.group);
        f.bind(13, r.date);
        f.bind(14, int64_t{r.year()});
        f.bind(15, r.comments);
        f.bind(16, r.problem);
        finish(f);
        Statement& w = *insertWords_;
        w.bind(1, lastRow());
        // The name column gets the part after the last '/', or the whole path when it has none,
        // since npos + 1 is 0.
        w.bind(2, r.path.substr(r.path.find_last_of('/') + 1));
        w.bind(3, r.title);
        w.bind(4, r.author);
        w.bind(5, r.group);
        w.bind(6, r.comments);
        w.bind(7, r.text);
        finish(w);
    }

    void dropRowsOf(int64_t source) {
        // words rows are dropped before files rows because their delete finds the rowids through
        // files.source.
        for (Statement* s : {dropWords_.get(), dropFiles_.get()}) {
            s->bind(1, source);
            finish(*s);
        }
    }

    // Runs a statement that gives no rows and makes it ready for the next.
    void finish(Statement& s) {
        // A failed step marks the whole run failed but does not stop it. run reports the failure
        // once planning and reading are done, and updateIndex then rolls back.
        s.step();
        if (s.failed()) failed_ = true;
        s.reset();
    }

    int64_t lastRow() const { return db_.lastInsertedRow(); }

    IndexDatabase& db_;
    const IndexRequest& request_;
    const IndexObserver& observer_;
    IndexCounts& counts_;
    std::vector<Job> jobs_;
    std::unique_ptr<Statement> insertSource_, updateSource_, dropWords_, dropFiles_, dropSource_,
        insertFile_, insertWords_;
    size_t membersLeft_ = 0;
    bool filesLeftOut_ = false;
    bool failed_ = false;
};

}  // namespace

bool updateIndex(IndexDatabase& db, const IndexRequest& request, const IndexObserver& observer,
                 IndexCounts* counts, std::string* error) {
    // The write lock is held across planning and reading, and a failure rolls back everything this
    // run did, so the index is left as it was before the run.
    if (!db.beginWrite(error)) return false;
    Updater updater(db, request, observer, *counts);
    if (!updater.run(error)) {
        db.exec("ROLLBACK", nullptr);
        return false;
    }
    return db.commit(error);
}

}  // namespace qv
