// Searching the index: words and phrases in the text engine's own syntax (title:, author:
// and group: pick a field, "quoted words" a phrase, AND, OR, NOT), and filters of the
// records' fields beside them (year:1996 or year:1995-1997, format:, font:, width:).
// Matching files come best first.
#pragma once

#include <string>
#include <vector>

#include "index/index_database.h"

namespace qv {

struct IndexQuery {
    std::string words;
    size_t limit = 0;   // 0: every match
    std::string below;  // a folder: only the files below it ("" for all)
};

enum class QueryStatus { Ok, BadQuery, Failed };

// The matching paths into *paths. BadQuery with the reason for a query that cannot be read
// (a filter of no sense, the engine's own words for its syntax), Failed with the reason
// when the index cannot be read.
QueryStatus runIndexQuery(IndexDatabase& db, const IndexQuery& query,
                          std::vector<std::string>* paths, std::string* error);

}  // namespace qv
