// The result every reader and viewer returns: 0 when the file was shown (or read), else why
// it was not.
#pragma once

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

}  // namespace qv
