/*
 * Runs the F9 index search. It reads words in a box, queries the index database for files below
 * the listed folder, offers to build the index when that folder has none, and then puts the
 * matches in the file list with p.searchResults set. Each box saves the text rows it covers
 * through CoveredRows and restores them when its function returns. leaveSearchResults reads the
 * directory again and redraws the list.
 */
#include "app/browser_search.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "app/browser_list.h"
#include "app/browser_panel.h"
#include "app/file_list.h"
#include "dos/process.h"
#include "index/index_database.h"
#include "index/index_query.h"
#include "index/index_update.h"
#include "machine/cp437.h"
#include "machine/key_codes.h"
#include "screen/message_box.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

constexpr uint8_t kBoxAttr = 0x8B;  // the colours of the program's other boxes
constexpr uint8_t kFieldAttr = 0x1F;
constexpr int kBoxTop = 11, kBoxBottom = 15;
constexpr int kBoxLeft = 8, kBoxRight = 74;
constexpr int kFieldCol = 11, kFieldCells = 60;
constexpr size_t kMaxWords = 200;
// 80 cells of character and attribute bytes per text row.
constexpr int kTextRowBytes = 160;

// The rows a box covers, put back when it goes.
class CoveredRows {
  public:
    // Rows are 1-based and inclusive; the copy is taken now and written back by the destructor on
    // every return path.
    CoveredRows(Program& p, int first, int last)
        : p_(p),
          offset_(size_t(first - 1) * kTextRowBytes),
          bytes_(size_t(last - first + 1) * kTextRowBytes) {
        const uint8_t* screen = p.pc.video().textMemory();
        std::copy(screen + offset_, screen + offset_ + bytes_.size(), bytes_.begin());
    }
    ~CoveredRows() {
        std::copy(bytes_.begin(), bytes_.end(), p_.pc.video().textMemory() + offset_);
    }
    // Copying is disabled so the rows are not restored twice.
    CoveredRows(const CoveredRows&) = delete;
    CoveredRows& operator=(const CoveredRows&) = delete;

  private:
    Program& p_;
    size_t offset_;
    std::vector<uint8_t> bytes_;
};

// Unlike the directory line, this resolves the path even when it is set and drops the trailing
// slash, except for the root "/".
std::string listedDirectory(Program& p) {
    std::string dir = p.currentDirectory.empty() ? p.pc.dos().absolutePath(".")
                                                 : p.pc.dos().absolutePath(p.currentDirectory);
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void drawSearchBox(Program& p, const std::string& title) {
    drawBox(p, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kBoxAttr);
    putChars(p, kFieldCol, kBoxTop + 1, title.substr(0, kFieldCells));
}

// The words typed on the search line; false for Esc.
bool readWords(Program& p, std::string* words) {
    CoveredRows covered(p, kBoxTop, kBoxBottom);
    drawSearchBox(p, "Search the index below this folder (Enter, Esc):");
    for (;;) {
        // At 60 bytes or more only the last 59 show, leaving the last cell for the cursor.
        // Example: 70 bytes show from byte 11 with the cursor at column 70.
        const std::string shown =
            words->size() < kFieldCells ? *words : words->substr(words->size() - kFieldCells + 1);
        fillRect(p, kFieldCol, kBoxTop + 2, kFieldCells, 1, kFieldAttr, ' ');
        putChars(p, kFieldCol, kBoxTop + 2, shown);
        setCursorPos(p, kFieldCol + static_cast<int>(shown.size()), kBoxTop + 2);
        showCursor(p);
        const uint16_t key = waitKey(p);
        const uint8_t c = key & 0xFF;
        if (key == kKeyEsc || key == kKeyEnter) {
            hideCursor(p);
            return key == kKeyEnter;
        }
        // Printable ASCII is kept as is; bytes of 0x80 and up are read as code page 437 and stored
        // as UTF-8. The 200 limit counts bytes.
        if (key == kKeyBackspace) {
            if (!words->empty()) words->pop_back();
        } else if (c >= 0x20 && c < 0x7F && words->size() < kMaxWords) {
            *words += static_cast<char>(c);
        } else if (c >= 0x80 && words->size() < kMaxWords) {
            appendUtf8(words, cp437ToUnicode(c));
        }
    }
}

bool askToBuild(Program& p, const std::string& folder) {
    CoveredRows covered(p, kBoxTop, kBoxBottom);
    drawSearchBox(p, "There is no index of this folder. Build it now? (Y/N)");
    const std::string name = utf8ToCp437(folder);
    putChars(
        p, kFieldCol, kBoxTop + 2,
        name.size() <= kFieldCells ? name : "..." + name.substr(name.size() - kFieldCells + 3));
    for (;;) {
        // Only Y, N or Esc ends the question; other keys are ignored.
        const uint8_t c = waitKey(p) & 0xFF;
        if (c == 'y' || c == 'Y') return true;
        if (c == 'n' || c == 'N' || c == 0x1B) return false;
    }
}

// Builds the index of the folder, its progress in a box; false with a notice when it fails.
bool buildIndex(Program& p, const std::string& folder) {
    IndexDatabase db;
    std::string error;
    // The database is opened for writing before the box is drawn; failure shows the error and
    // builds nothing.
    if (!db.open(p.indexPath, IndexDatabase::Access::Write, &error)) {
        showCenteredNotice(p, utf8ToCp437(error));
        return false;
    }
    CoveredRows covered(p, kBoxTop, kBoxBottom);
    drawSearchBox(p, "Building the index of this folder...");
    size_t total = 0, done = 0;
    double drawnAt = -1;
    auto draw = [&](const std::string& file) {
        const double now = p.pc.nowMs();
        // Redraws at most every 100 ms, except when done equals total, so the final count always
        // shows.
        if (done != total && now - drawnAt < 100) return;
        drawnAt = now;
        fillRect(p, kFieldCol, kBoxTop + 2, kFieldCells, 2, kBoxAttr, ' ');
        putChars(p, kFieldCol, kBoxTop + 2,
                 std::to_string(done) + " of " + std::to_string(total) + " files");
        const std::string name = utf8ToCp437(file);
        putChars(p, kFieldCol, kBoxTop + 3,
                 name.size() <= kFieldCells ? name : "..." + name.substr(name.size() - 57));
        p.pc.pauseMs(1);  // lets the screen show it
    };
    IndexObserver observer;
    observer.planned = [&](size_t files) {
        total = files;
        draw("");
    };
    observer.finished = [&](const std::string& file, const std::string&) {
        ++done;
        draw(file);
    };
    IndexRequest request;
    request.roots = {folder};
    request.workers = availableCores();
    request.textWidth = p.textWidth;
    request.indexPath = p.indexPath;
    IndexCounts counts;
    // The box goes when the function returns, before the caller queries again.
    if (!updateIndex(db, request, observer, &counts, &error)) {
        showCenteredNotice(p, utf8ToCp437(error));
        return false;
    }
    return true;
}

// The matches as list entries, each with its own directory.
void listMatches(Program& p, const std::vector<std::string>& paths) {
    FileList& l = p.files;
    unhighlightRow(p, l.cursorRow);
    l.entries.clear();
    l.dirCount = 0;
    for (const std::string& path : paths) {
        // Without a slash, npos + 1 is 0: the whole path is the name and the directory is empty.
        const size_t slash = path.find_last_of('/');
        FileEntry entry;
        entry.name = path.substr(slash + 1);
        std::string shown = entry.name;
        if (p.settings.lowerCaseNames())
            for (char& c : shown)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        entry.displayName = utf8ToCp437(shown);
        entry.directory = path.substr(0, slash + 1);
        l.entries.push_back(std::move(entry));
    }
    l.selectedIndex = 1;
    l.cursorRow = 1;
    l.sauceIndex = 1;
    // Reading SAUCE restarts at entry 1, so runBrowser fills in titles and authors of the matches.
    l.sauceDone = false;  // titles and authors come in as the browser reads them
    p.searchResults = true;
    blankListArea(p);
    drawListWindow(p);
}

enum class Found { Matches, Nothing, NoIndex, Failed };

Found query(Program& p, const std::string& folder, const std::string& words,
            std::vector<std::string>* paths) {
    IndexDatabase db;
    std::string error;
    // A failed open that could be fixed by building counts as no index; any other failure shows
    // its error.
    if (!db.open(p.indexPath, IndexDatabase::Access::Read, &error))
        return db.buildable() ? Found::NoIndex
                              : (showCenteredNotice(p, utf8ToCp437(error)), Found::Failed);
    // A place the index holds nothing of has no index yet.
    std::vector<std::string> any;
    // An empty query limited to one path probes whether anything below the folder is indexed. A
    // failed probe falls through to the real query.
    if (runIndexQuery(db, {"", 1, folder}, &any, &error) == QueryStatus::Ok && any.empty())
        return Found::NoIndex;
    // At most kMaxEntries matches are returned.
    IndexQuery q{words, size_t{FileList::kMaxEntries}, folder};
    switch (runIndexQuery(db, q, paths, &error)) {
        case QueryStatus::Ok:
            return paths->empty() ? Found::Nothing : Found::Matches;
        case QueryStatus::BadQuery:
            showCenteredNotice(p, "Bad query: " + utf8ToCp437(error));
            return Found::Failed;
        default:
            showCenteredNotice(p, utf8ToCp437(error));
            return Found::Failed;
    }
}

}  // namespace

void searchIndex(Program& p) {
    std::string words;
    if (!readWords(p, &words)) return;
    const std::string folder = listedDirectory(p);
    std::vector<std::string> paths;
    Found found = query(p, folder, words, &paths);
    if (found == Found::NoIndex) {
        // When the index is declined or its build fails nothing more happens; a second NoIndex
        // shows no notice.
        if (!askToBuild(p, folder) || !buildIndex(p, folder)) return;
        found = query(p, folder, words, &paths);
    }
    if (found == Found::Nothing) showCenteredNotice(p, "Nothing found");
    if (found == Found::Matches) listMatches(p, paths);
}

void leaveSearchResults(Program& p) {
    FileList& l = p.files;
    p.searchResults = false;
    unhighlightRow(p, l.cursorRow);
    l.entries.clear();
    l.dirCount = 0;
    blankListArea(p);
    readFileList(p);
    l.cursorRow = 1;
    writeDirectoryLine(p);
    drawListWindow(p);
    // The bar is drawn here because runBrowser goes straight to its next pass after this Esc.
    highlightRow(p, l.cursorRow);
}

}  // namespace qv
