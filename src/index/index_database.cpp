/*
 * Opens the index's SQLite file and decides whether it may be used. open makes the folder of a new
 * writable index and opens the file. check then reads the application id, user version and table
 * count without writing, and refuses a foreign or later index. A read of an empty or older index
 * is refused with buildable_ set, while a write turns on WAL and lets makeSchema drop and create
 * the tables in one write transaction. Statement wraps one prepared statement whose step remembers
 * any failure, for callers that never look at rows.
 */
#include "index/index_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qv {

namespace {

// Written in the database's header: what tells our index from another program's database.
constexpr int kApplicationId = 0x51564958;

// words is an FTS5 table whose rowid the writer sets to the files row's id, so matches join back
// to files. Its group column is quoted because GROUP is an SQL keyword.
const char* const kSchema = R"(
CREATE TABLE sources(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,
                     mtime INTEGER NOT NULL);
CREATE TABLE files(id INTEGER PRIMARY KEY, source INTEGER NOT NULL, path TEXT NOT NULL,
                   size INTEGER, mtime INTEGER, format TEXT, width INTEGER, height INTEGER,
                   font TEXT, flags INTEGER, title TEXT, author TEXT, grp TEXT, date TEXT,
                   year INTEGER, comments TEXT, problem TEXT);
CREATE INDEX files_source ON files(source);
CREATE INDEX files_path ON files(path);
CREATE INDEX files_year ON files(year);
CREATE INDEX files_format ON files(format COLLATE NOCASE, path);
CREATE VIRTUAL TABLE words USING fts5(name, title, author, "group", comments, text,
                                      tokenize = 'unicode61 remove_diacritics 2');
)";

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

IndexDatabase::~IndexDatabase() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

std::string IndexDatabase::lastError() const {
    // db_ is null before open, and after sqlite3_open_v2 only when SQLite could not allocate a
    // handle.
    return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
}

bool IndexDatabase::open(const std::string& path, Access access, std::string* error) {
    path_ = path;
    const bool fresh = !exists(path);
    // A missing file is refused for reading here, so the message names --index instead of giving
    // SQLite's open error.
    if (fresh && access == Access::Read) {
        buildable_ = true;
        *error = "there is no index " + path + " (make it with --index)";
        return false;
    }
    if (fresh) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) {
            *error = "cannot make the folder of the index " + path + ": " + ec.message();
            return false;
        }
    }
    const int flags =
        access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // Even a failed open may leave a handle in db_, which the destructor closes.
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        *error = "cannot open the index " + path + ": " + lastError();
        return false;
    }
    // Later statements wait up to kBusyWaitMs for another connection's lock before failing as
    // busy.
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    return check(access, error);
}

// Reads the header and tables without writing: only a file that is our index, or an empty
// database, goes on.
bool IndexDatabase::check(Access access, std::string* error) {
    int appId = 0, version = 0, tables = 0;
    {
        Statement id(*this, "PRAGMA application_id");
        Statement user(*this, "PRAGMA user_version");
        Statement count(*this, "SELECT count(*) FROM sqlite_master");
        // SQLite reads the file's header only when the file is first used, so a file that is not a
        // database fails here rather than at open.
        if (!id.ok() || !user.ok() || !count.ok() || !id.step() || !user.step() || !count.step()) {
            const int code = sqlite3_errcode(db_);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                *error = "the index " + path_ + " is in use by another run; try again later";
            else
                *error = path_ + " is not a search index of this program (" + lastError() + ")";
            return false;
        }
        appId = static_cast<int>(id.number(0));
        version = static_cast<int>(user.number(0));
        tables = static_cast<int>(count.number(0));
    }
    // Empty means id 0 and no tables; tables with id 0 belong to another program.
    const bool empty = appId == 0 && tables == 0;
    if (!empty && appId != kApplicationId) {
        *error = path_ + " is not a search index of this program (another program's database)";
        return false;
    }
    // A later schema is refused for writing too, so it is never dropped and rebuilt.
    if (version > kSchemaVersion) {
        *error = path_ + " is a search index of an unknown kind (schema " +
                 std::to_string(version) + "); it is left as it is";
        return false;
    }
    if (access == Access::Read) {
        if (empty || version < kSchemaVersion) {
            buildable_ = true;
            *error = "the index " + path_ + (empty ? " is empty" : " is of an older version") +
                     " (make it anew with --index)";
            return false;
        }
        return true;
    }
    // Readers keep seeing the last whole index while a run writes the next.
    if (!exec("PRAGMA journal_mode = WAL", error)) return false;
    if (empty || version < kSchemaVersion) return makeSchema(error);
    return true;
}

// A new index, or an older one rebuilt: its tables are dropped and made anew in one
// transaction, so a run ended half-way leaves the old one.
bool IndexDatabase::makeSchema(std::string* error) {
    if (!beginWrite(error)) return false;
    std::string drops;
    {
        // The names are collected and the statement closed before the drops run. SQLite's own
        // tables and the words_ shadow tables are skipped, since dropping words removes its
        // shadows.
        Statement tables(*this,
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                         "name NOT LIKE 'sqlite_%' AND name NOT LIKE 'words_%'");
        while (tables.step()) drops += "DROP TABLE IF EXISTS \"" + tables.text(0) + "\";";
    }
    const std::string version = std::to_string(kSchemaVersion);
    if (!exec(drops + kSchema + "PRAGMA application_id = " + std::to_string(kApplicationId) +
                  "; PRAGMA user_version = " + version + ";",
              error)) {
        // Undoes the drops too, leaving the old tables as they were.
        exec("ROLLBACK", nullptr);
        return false;
    }
    return commit(error);
}

int64_t IndexDatabase::lastInsertedRow() const {
    return sqlite3_last_insert_rowid(db_);
}

bool IndexDatabase::exec(const std::string& sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    // A null error, as for ROLLBACK, asks for no message; sqlite3_exec's message is freed either
    // way.
    if (error != nullptr)
        *error = "cannot write the index " + path_ + ": " + (message ? message : lastError());
    sqlite3_free(message);
    return false;
}

bool IndexDatabase::beginWrite(std::string* error) {
    // IMMEDIATE takes the write lock at once, so a second writer waits out the busy timeout here
    // rather than failing part-way through its writes.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    const int code = sqlite3_errcode(db_);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        *error = "the index " + path_ + " is in use by another run (waited " +
                 std::to_string(kBusyWaitMs / 1000) + " s); try again when it ends";
    else
        *error = "cannot write the index " + path_ + ": " + lastError();
    return false;
}

bool IndexDatabase::commit(std::string* error) {
    return exec("COMMIT", error);
}

Statement::Statement(IndexDatabase& db, const std::string& sql) {
    // A failed prepare leaves stmt_ null, which ok() reports and step() answers with false.
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        failed_ = true;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go before the step.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

bool Statement::step() {
    if (stmt_ == nullptr) return false;
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    // Only codes other than ROW and DONE set failed_, and reset does not clear it.
    if (code != SQLITE_DONE) failed_ = true;
    return false;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Clearing the bindings makes a parameter left unbound next time NULL, not the last value.
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    const auto* bytes = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    // A NULL column gives an empty string.
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size)
                            : std::string();
}

int64_t Statement::number(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string defaultIndexPath(const std::string& xdgCacheHome, const std::string& home) {
    std::string base = xdgCacheHome;
    // An empty cache folder falls back to home's .cache, and an empty home to the current folder.
    if (base.empty()) base = (home.empty() ? std::string(".") : home) + "/.cache";
    return base + "/quorvane/index.sqlite";
}

}  // namespace qv
