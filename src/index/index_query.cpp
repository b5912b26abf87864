#include "index/index_query.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>

namespace qv {

namespace {

struct Filters {
    std::string sql;                  // " AND ..." conditions on files f
    std::vector<std::string> values;  // bound after the words, in order
};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The query's words split at blanks outside double quotes.
std::vector<std::string> splitWords(const std::string& query) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : query) {
        if (c == '"') quoted = !quoted;
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool wholeNumber(const std::string& text, long* value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

std::string unquoted(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// A filter word ("year:1996"): false when it is none; *error set when it is one of no sense.
bool takeFilter(const std::string& word, Filters* filters, std::string* error) {
    const size_t colon = word.find(':');
    if (colon == std::string::npos) return false;
    const std::string key = lower(word.substr(0, colon));
    const std::string value = unquoted(word.substr(colon + 1));
    if (key != "year" && key != "format" && key != "font" && key != "width") return false;
    if (value.empty()) {
        *error = key + ": needs a value";
        return true;
    }
    long first = 0, last = 0;
    if (key == "year") {
        const size_t dash = value.find('-');
        const bool range = dash != std::string::npos;
        if (!wholeNumber(value.substr(0, dash), &first) ||
            !wholeNumber(range ? value.substr(dash + 1) : value, &last)) {
            *error =
                "year: takes a year or two joined by a dash (1996, 1995-1997), not '" + value + "'";
            return true;
        }
        filters->sql +=
            " AND f.year BETWEEN " + std::to_string(first) + " AND " + std::to_string(last);
    } else if (key == "width") {
        if (!wholeNumber(value, &first)) {
            *error = "width: takes a number, not '" + value + "'";
            return true;
        }
        filters->sql += " AND f.width = " + std::to_string(first);
    } else if (key == "format") {
        filters->sql += " AND f.format = ? COLLATE NOCASE";
        filters->values.push_back(value);
    } else {
        filters->sql += " AND instr(lower(f.font), ?) > 0";
        filters->values.push_back(lower(value));
    }
    return true;
}

// A plain word the engine could not read as one (a dash, a dot, an apostrophe in it) is
// given to it as a phrase of the words it holds; operators, field names, phrases and
// prefixes are left as they are.
std::string engineWord(const std::string& word) {
    for (char c : word) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || std::isalnum(b) || c == '_') continue;
        if (c == '"' || c == ':' || c == '*' || c == '(' || c == ')' || c == '^' || c == '+')
            return word;
        return "\"" + word + "\"";
    }
    return word;
}

}  // namespace

QueryStatus runIndexQuery(IndexDatabase& db, const IndexQuery& query,
                          std::vector<std::string>* paths, std::string* error) {
    Filters filters;
    std::string match;
    for (const std::string& word : splitWords(query.words)) {
        if (takeFilter(word, &filters, error)) {
            if (!error->empty()) return QueryStatus::BadQuery;
            continue;
        }
        if (!match.empty()) match += ' ';
        match += engineWord(word);
    }
    std::string below;
    if (!query.below.empty()) {
        below =
            query.below.back() == '/' ? query.below.substr(0, query.below.size() - 1) : query.below;
        filters.sql += " AND f.path >= ? || '/' AND f.path < ? || '0'";
        filters.values.push_back(below);
        filters.values.push_back(below);
    }
    // Rank: a word in the title counts most, then the author and group, the comments, the
    // file's name, and its text least (it is the longest).
    const std::string sql =
        match.empty()
            ? "SELECT f.path FROM files f WHERE 1" + filters.sql + " ORDER BY f.path LIMIT ?"
            : "SELECT f.path FROM words w JOIN files f ON f.id = w.rowid WHERE words MATCH ?" +
                  filters.sql +
                  " ORDER BY bm25(words, 3.0, 10.0, 5.0, 5.0, 2.0, 1.0), f.path LIMIT ?";
    Statement select(db, sql);
    if (!select.ok()) {
        *error = "cannot read the index " + db.path() + ": " + db.lastError();
        return QueryStatus::Failed;
    }
    int at = 1;
    if (!match.empty()) select.bind(at++, match);
    for (const std::string& value : filters.values) select.bind(at++, value);
    select.bind(at, query.limit == 0 ? int64_t{-1} : static_cast<int64_t>(query.limit));
    while (select.step()) paths->push_back(select.text(0));
    if (!select.failed()) return QueryStatus::Ok;
    // The engine's words for a query it cannot parse come from the statement it ran.
    const int code = sqlite3_errcode(db.handle());
    *error = db.lastError();
    if (code == SQLITE_ERROR) return QueryStatus::BadQuery;
    *error = "cannot read the index " + db.path() + ": " + *error;
    return QueryStatus::Failed;
}

}  // namespace qv
