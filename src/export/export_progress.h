// The progress of an export of many files: on a terminal, one line redrawn as files finish
// (done of total, failures, files a second, the file last finished) and a summary line at the
// end; off a terminal, or when quiet, nothing but the messages.
#pragma once

#include <string>

#include "dos/process.h"

namespace qv {

class ExportProgress {
  public:
    ExportProgress(Process& process, size_t total, bool shown);
    void finished(const std::string& file, bool failed);
    // A message (an error) on a line of its own, above the progress line.
    void message(const std::string& text);
    // The summary in place of the progress line.
    void end();

  private:
    std::string line() const;
    void draw(bool force);
    Process& process_;
    size_t total_;
    bool shown_;
    size_t done_ = 0, failures_ = 0;
    std::string last_;
    double start_ = 0, drawnAt_ = -1;
};

}  // namespace qv
