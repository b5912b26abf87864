// The result every reader, viewer and the export return: a code, 0 when the file was shown
// (or read), else why it was not, and the reader's own words for it where it has them.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>

namespace qv {

enum ViewResult : int {
    kViewOk = 0,
    kViewModeNotSupported = 1,
    kViewOpenFailed = 2,
    kViewReadFailed = 3,
    kViewEgaFailed = 4,
    kViewBinWidthUnknown = 5,
    kViewOutOfMemory = 8,
};

// A code and the reason in words that goes with it: empty when the code says it all (a file
// shown, one that cannot be opened), else the reader's own (a picture library's message, the
// header a decoder refused). Returned once per file; it compares with the codes themselves.
struct Result {
    int code = kViewOk;
    std::string reason;

    Result() = default;
    // A bare code is a result without words: readers return their codes as they are.
    Result(int resultCode) : code(resultCode) {}  // NOLINT(google-explicit-constructor)
    Result(int resultCode, std::string why) : code(resultCode), reason(std::move(why)) {}

    bool ok() const { return code == kViewOk; }
    bool operator==(int other) const { return code == other; }
};

// The code, and the reason after it when there is one (for test messages).
std::ostream& operator<<(std::ostream& out, const Result& result);

}  // namespace qv
