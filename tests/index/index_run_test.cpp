// The search index from the command line, over a folder and a ZIP of our own fixtures and
// the examples: words a file shows (even spelled between colour codes), SAUCE fields and
// comments, filters, updates after changes, and the files it refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/text_sauce_test.h"
#include "support/write_zip.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Dir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;

// "HARBOUR", a letter at a time in a new colour, on a row of blocks: the bytes never hold
// the word, the screen does.
std::string colouredHeading() {
    // Each letter gets bold and a foreground code from 31 to 37 (1 + i % 7) just before it, so no
    // two letters of the word sit next to each other in the bytes. The reset, the shade blocks and
    // the plain second line follow.
    const std::string word = "HARBOUR";
    std::string bytes = "\xDB\xDB\xB1 ";
    for (size_t i = 0; i < word.size(); ++i)
        bytes += "\x1b[1;3" + std::to_string(1 + i % 7) + "m" + word[i];
    return bytes + "\x1b[0m \xB0\xB0\r\nquiet water\r\n";
}

// Author and group are the same for every file built with this, so one query on both matches each
// sauced file. The date is an eight-digit year-month-day string that the year filters read.
std::string withSauce(const std::string& art, const std::string& title, const std::string& date,
                      std::vector<std::string> comments = {}) {
    texttest::SauceFields f;
    f.title = title;
    f.author = "Lantern";
    f.group = "Moonfall";
    f.date = date;
    f.comments = std::move(comments);
    return art + texttest::sauceTail(f);
}

// A temporary tree: art holds the files indexed, and index.sqlite sits beside it, outside the
// indexed folder.
struct Library {
    Dir dir;
    std::string art = dir / "art";
    std::string index = dir / "index.sqlite";

    Library() {
        fs::create_directories(art + "/packs");
        writeFile(art + "/heading.ans", colouredHeading());
        writeFile(art + "/sauced.ans", withSauce("plain words\r\n", "Copper Dawn", "19960412",
                                                 {"greets to the lighthouse keepers"}));
        // late.ans is written outside art, packed under inner/ in pack.zip with an example GIF,
        // then removed, so the index can reach it only through the archive.
        writeFile(dir / "late.ans", withSauce("late words\r\n", "Glass Tide", "19990101"));
        test::writeZip(art + "/packs/pack.zip",
                       {{"inner/late.ans", test::bytesOf(dir / "late.ans")},
                        {"ocean.gif", test::bytesOf(test::example("pic-plasma.gif"))}});
        fs::remove(dir / "late.ans");
        fs::copy_file(test::example("night_harbour.rip"), art + "/night_harbour.rip");
    }

    // Extra arguments are appended after the folder to index.
    test::RunResult build(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--index-file", index, "--quiet", "--index", art};
        args.insert(args.end(), extra.begin(), extra.end());
        return runQuorvane(args);
    }
    test::RunResult query(const std::string& words, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"--index-file", index, "--query", words};
        args.insert(args.end(), extra.begin(), extra.end());
        return runQuorvane(args);
    }
    // The base names of what a query prints, in its order.
    std::vector<std::string> found(const std::string& words) const {
        // Each newline-ended line of output is one path, and only its last component is kept, so a
        // member of an archive comes out under its own name.
        std::vector<std::string> names;
        std::string out = query(words).out;
        for (size_t i = 0; i < out.size();) {
            size_t end = out.find('\n', i);
            names.push_back(fs::path(out.substr(i, end - i)).filename().string());
            i = end + 1;
        }
        return names;
    }
};

using Names = std::vector<std::string>;

// Used where a check is not about rank, so results compare regardless of their order.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IndexRun, FindsWhatFilesShowTheirRecordsAndFilters) {
    Library lib;
    const auto built = lib.build();
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // grep on the bytes misses the word; the index has it from the screen.
    EXPECT_EQ(readFile(lib.art + "/heading.ans").find("HARBOUR"), std::string::npos);
    // heading.ans can match only through its rendered screen, since the check above shows its
    // bytes lack the word.
    EXPECT_EQ(sorted(lib.found("harbour")), (Names{"heading.ans", "night_harbour.rip"}));
    // What a RIPscrip file draws as text, and a phrase of it.
    EXPECT_EQ(lib.found("\"night harbour\""), (Names{"night_harbour.rip"}));
    EXPECT_EQ(lib.found("\"quiet water\""), (Names{"heading.ans"}));
    // Fields, comments, and a member written through its archive.
    EXPECT_EQ(lib.found("title:copper"), (Names{"sauced.ans"}));
    EXPECT_EQ(lib.found("lighthouse"), (Names{"sauced.ans"}));
    EXPECT_EQ(sorted(lib.found("author:lantern group:moonfall")),
              (Names{"late.ans", "sauced.ans"}));
    // An archive member is printed as the archive's path followed by the member's path inside it.
    EXPECT_EQ(lib.query("glass").out, lib.art + "/packs/pack.zip/inner/late.ans\n");
    const struct {
        const char* query;
        Names names;
    } filters[] = {
        {"year:1996", {"sauced.ans"}},
        {"year:1995-1999 words", {"late.ans", "sauced.ans"}},
        {"format:gif", {"ocean.gif"}},
        {"format:ripscrip", {"night_harbour.rip"}},
        {"width:320 format:GIF", {"ocean.gif"}},
        {"format:ansi year:1999", {"late.ans"}},
    };
    // year:1995-1999 takes both sauced dates, 1996 and 1999; width:320 matches only the GIF, and a
    // format name matches whatever its case.
    for (const auto& f : filters) EXPECT_EQ(sorted(lib.found(f.query)), f.names) << f.query;
    // A title match ranks above a match in the text.
    writeFile(lib.art + "/metals.ans", "copper copper copper\r\n");
    ASSERT_EQ(lib.build().exitCode, 0);
    EXPECT_EQ(lib.found("copper"), (Names{"sauced.ans", "metals.ans"}));
    // --limit 1 keeps just the top-ranked result.
    const auto limited = lib.query("copper", {"--limit", "1"});
    EXPECT_EQ(limited.out, lib.art + "/sauced.ans\n");
    // Nothing matched: status 1 and no output.
    const auto none = lib.query("zeppelin");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
}

TEST(IndexRun, UpdateReadsChangedFilesAndDropsGoneOnes) {
    Library lib;
    ASSERT_EQ(lib.build().exitCode, 0);
    writeFile(lib.art + "/sauced.ans", "rewritten entirely\r\n");
    fs::remove(lib.art + "/heading.ans");
    writeFile(lib.art + "/packs/new.asc", "freshly added\r\n");
    // Run without --quiet, so the summary line reaches stderr.
    const auto updated = runQuorvane({"--index-file", lib.index, "--index", lib.art});
    ASSERT_EQ(updated.exitCode, 0) << updated.err;
    // Three host files read again (two changed or new, the archive unchanged): the members
    // of the unchanged archive are kept without reading.
    EXPECT_NE(updated.err.find("2 files read, 2 unchanged, 1 gone"), std::string::npos)
        << updated.err;
    EXPECT_EQ(lib.found("rewritten"), (Names{"sauced.ans"}));
    // copper was only in the old title, which went with the rewritten file's SAUCE record.
    EXPECT_EQ(lib.found("copper"), Names{});
    EXPECT_EQ(lib.found("harbour"), (Names{"night_harbour.rip"}));
    EXPECT_EQ(lib.found("freshly"), (Names{"new.asc"}));
    // The member of the unchanged archive is still found, though it was not read again.
    EXPECT_EQ(lib.found("glass"), (Names{"late.ans"}));
}

TEST(IndexRun, DamagedFilesAreRecordedAndTheRunGoesOn) {
    Library lib;
    // A GIF signature with one byte after it, and a ZIP local-header signature followed by plain
    // text.
    writeFile(lib.art + "/broken.gif", "GIF89a\x10");
    writeFile(lib.art + "/broken.zip", "PK\x03\x04 not really");
    const auto built = runQuorvane({"--index-file", lib.index, "--index", lib.art});
    // Damaged files are reported on stderr one by one, but the exit status stays 0.
    EXPECT_EQ(built.exitCode, 0);
    EXPECT_NE(built.err.find("broken.gif: "), std::string::npos) << built.err;
    EXPECT_NE(built.err.find("broken.zip: it cannot be read as an archive"), std::string::npos)
        << built.err;
    // The others are there, and a damaged file is still found by its name.
    EXPECT_EQ(lib.found("harbour").size(), 2u);
    EXPECT_EQ(lib.found("broken"), (Names{"broken.gif", "broken.zip"}));
}

TEST(IndexRun, NamesComeOutWholeWithNull) {
    Library lib;
    // A name holding a newline and bytes that are not valid UTF-8.
    const std::string odd = lib.art + "/two\nlines \xff\xfe.ans";
    writeFile(odd, "odd name inside\r\n");
    ASSERT_EQ(lib.build().exitCode, 0);
    const auto result = lib.query("inside", {"--null"});
    EXPECT_EQ(result.exitCode, 0);
    // With --null each path ends in a NUL instead of a newline, so the name comes back byte for
    // byte.
    EXPECT_EQ(result.out, odd + std::string(1, '\0'));
}

TEST(IndexRun, BadQueriesAreUsageErrors) {
    Library lib;
    ASSERT_EQ(lib.build().exitCode, 0);
    // An open quote, a field with no value, a bare operator, and a year or width that is not a
    // number must each give status 2 and the words bad query.
    for (const char* bad : {"\"unclosed", "title:", "AND", "year:ninety", "width:wide"}) {
        const auto result = lib.query(bad);
        EXPECT_EQ(result.exitCode, 2) << bad;
        EXPECT_NE(result.err.find("bad query"), std::string::npos) << bad << result.err;
    }
    // Words the engine would not take bare (a dash) are searched as a phrase.
    writeFile(lib.art + "/dash.ans", "c-64 scene\r\n");
    ASSERT_EQ(lib.build().exitCode, 0);
    EXPECT_EQ(lib.found("c-64"), (Names{"dash.ans"}));
}

// Opens or creates an SQLite file and runs the statements. An ASSERT failure returns from this
// helper only, so the calling test carries on.
void sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(IndexRun, FilesThatAreNotOurIndexAreRefusedUntouched) {
    Library lib;
    // Three files the program must refuse: plain text, an SQLite file of another schema with no
    // application id, and one with the application id of the index in the next test but a
    // user_version of 99.
    writeFile(lib.dir / "text", "just some notes\n");
    sql(lib.dir / "theirs", "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x');");
    sql(lib.dir / "later",
        "PRAGMA application_id = 1364609368; PRAGMA user_version = 99;"
        "CREATE TABLE t(x);");
    for (const char* name : {"text", "theirs", "later"}) {
        const std::string path = lib.dir / name;
        const std::string before = readFile(path);
        // Both building and querying must fail with status 1 and name the file in the error.
        for (const char* mode : {"--index", "--query"}) {
            std::vector<std::string> args = {"--index-file", path, mode};
            args.push_back(mode == std::string("--index") ? lib.art : "words");
            const auto result = runQuorvane(args);
            EXPECT_EQ(result.exitCode, 1) << name << mode;
            EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
        }
        // The bytes are unchanged, and no write-ahead log was left beside the file.
        EXPECT_EQ(readFile(path), before) << name;
        EXPECT_FALSE(fs::exists(path + "-wal")) << name;
    }
}

TEST(IndexRun, AnIndexOfAnOlderSchemaIsRebuilt) {
    Library lib;
    // An older layout: the same application id but no user_version, and a files table of paths
    // only, holding a row for a file that does not exist.
    sql(lib.index,
        "PRAGMA application_id = 1364609368; CREATE TABLE files(path TEXT);"
        "INSERT INTO files VALUES('/nowhere/stale.ans');");
    // Before the rebuild, a query finds nothing and exits with status 1.
    ASSERT_EQ(runQuorvane({"--index-file", lib.index, "--query", "stale"}).exitCode, 1);
    ASSERT_EQ(lib.build().exitCode, 0);
    EXPECT_EQ(lib.found("harbour").size(), 2u);
    // The stale row is gone after the rebuild.
    EXPECT_EQ(lib.query("format:ansi").out.find("stale"), std::string::npos);
}

TEST(IndexRun, ALockedIndexWaitsThenSaysSo) {
    Library lib;
    ASSERT_EQ(lib.build().exitCode, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(lib.index.c_str(), &db), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock and holds it until the ROLLBACK below, so the build
    // started next cannot write.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    const auto result = lib.build();
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Queries go on reading the last whole index meanwhile.
    EXPECT_EQ(lib.found("harbour").size(), 2u);
    // Released only after the query above, which therefore read while the lock was still held.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("in use by another run"), std::string::npos) << result.err;
    // The build waited at least 2 seconds for the lock before giving up.
    EXPECT_GE(waited, 2.0);
}

TEST(IndexRun, AKilledRunLeavesThePreviousIndex) {
    Library lib;
    ASSERT_EQ(lib.build().exitCode, 0);
    for (int i = 0; i < 3000; ++i)
        writeFile(lib.art + "/many" + std::to_string(i) + ".ans",
                  std::string(4000, 'x') + " filler\r\n");
    // One job and 3000 files of about 4 KB each make the run long enough to be caught before it
    // commits.
    const pid_t pid =
        test::startQuorvane({"--index-file", lib.index, "--jobs", "1", "--index", lib.art});
    // Killed once the new rows have begun to reach the disk, before they are committed.
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 30000 && !ended; waited += 10) {
        std::error_code ec;
        // More than 2 MiB (2 << 20) in the write-ahead log means new rows are on disk but not
        // committed. With an error_code, file_size reports a failure as the largest value, so ec
        // is checked too.
        if (fs::file_size(lib.index + "-wal", ec) > (size_t{2} << 20) && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the child has already ended by itself, the loop stops without a kill and the
        // assertion below fails.
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_EQ(lib.found("harbour").size(), 2u);
    // The killed run's rows never became part of the index; the previous one answers as before.
    EXPECT_EQ(lib.found("filler"), Names{});
    // The next run finishes the work.
    ASSERT_EQ(lib.build().exitCode, 0);
    // Status 0 means the rebuilt index now has matches for filler.
    EXPECT_EQ(lib.query("filler", {"--limit", "5"}).exitCode, 0);
}

TEST(IndexRun, TheDefaultIndexIsInTheUsersCache) {
    Library lib;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string savedValue = saved ? saved : "";
    // Set for the two runs below and restored right after them, before any check, so later tests
    // see the original environment.
    setenv("XDG_CACHE_HOME", (lib.dir / "cache").c_str(), 1);
    const auto built = runQuorvane({"--quiet", "--index", lib.art});
    const auto found = runQuorvane({"--query", "lighthouse"});
    if (saved)
        setenv("XDG_CACHE_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(built.exitCode, 0) << built.err;
    // With no --index-file, the index goes to quorvane/index.sqlite under XDG_CACHE_HOME, and the
    // query finds it there as well.
    EXPECT_TRUE(fs::exists(lib.dir / "cache/quorvane/index.sqlite"));
    EXPECT_EQ(found.out, lib.art + "/sauced.ans\n");
}

}  // namespace
}  // namespace qv
