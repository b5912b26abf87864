// What the program leaves behind when the host ends it with SIGINT, SIGTERM or SIGHUP: the
// handlers remove every temporary file still registered (a picture or settings block not yet
// renamed into place), then end the process by the same signal, so the shell sees the usual
// status. Nothing else needs undoing: files are replaced only by rename, the window goes
// with the process.
#pragma once

namespace qv {

// Installs the handlers once; later calls do nothing.
void installTerminationCleanup();
// Registers a temporary file to remove on such a signal; returns its slot, or -1 when every
// slot is taken (the file is then only removed by its owner).
int registerTemporaryFile(const char* path);
void unregisterTemporaryFile(int slot);

}  // namespace qv
