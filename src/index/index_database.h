// The search index's database file: opened only when it is our index (or new), its schema
// made or rebuilt when it is of an older version, and statements over it. A file that is not
// our index (not a database, another program's, a schema of a later version) is refused
// with its name before anything is written to it.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class IndexDatabase {
  public:
    enum class Access { Read, Write };
    // The version of the tables and what they hold; an index of an older one is rebuilt.
    static constexpr int kSchemaVersion = 1;
    // How long a run waits for another that holds the index before it gives up.
    static constexpr int kBusyWaitMs = 3000;

    IndexDatabase() = default;
    ~IndexDatabase();
    IndexDatabase(const IndexDatabase&) = delete;
    IndexDatabase& operator=(const IndexDatabase&) = delete;

    // Opens the index at path. Write makes the file and its folders when there is none and
    // an empty index in it, and rebuilds an index of an older schema. False with the reason
    // (naming the file) when it cannot be used.
    bool open(const std::string& path, Access access, std::string* error);
    // Runs statements without results; false with the engine's words.
    bool exec(const std::string& sql, std::string* error);
    // Takes the write lock for a transaction, waiting a little for another run; false with
    // words that say the index is in use.
    bool beginWrite(std::string* error);
    bool commit(std::string* error);
    // After a refused open: true when building the index would mend it (no index there, an
    // empty one, one of an older schema), false for a file that is not ours or is in use.
    bool buildable() const { return buildable_; }
    sqlite3* handle() const { return db_; }
    int64_t lastInsertedRow() const;
    const std::string& path() const { return path_; }
    // The engine's words for its last error.
    std::string lastError() const;

  private:
    bool check(Access access, std::string* error);
    bool makeSchema(std::string* error);
    sqlite3* db_ = nullptr;
    std::string path_;
    bool buildable_ = false;
};

// One prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(IndexDatabase& db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    // Parameters from 1.
    void bind(int index, const std::string& text);
    void bind(int index, int64_t value);
    // True while it gives a row; false at the end or on an error (error() then says).
    bool step();
    bool failed() const { return failed_; }
    void reset();
    std::string text(int column) const;
    int64_t number(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

// Where the index is kept when --index-file names none: $XDG_CACHE_HOME/quorvane, else
// ~/.cache/quorvane.
std::string defaultIndexPath(const std::string& xdgCacheHome, const std::string& home);

}  // namespace qv
