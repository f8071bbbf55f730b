#pragma once
#include <string>

namespace pelvaro {

// SIGINT and SIGTERM as a request to stop: long runs poll stopRequested() and end cleanly with
// what they have done so far. A second signal ends the process at once, removing the file
// named by setStopCleanupPath first.
void installStopHandlers();
bool stopRequested();
// The signal that asked to stop (SIGINT or SIGTERM), or 0.
int stopSignal();
// "SIGINT", "SIGTERM" or "a signal".
const char* stopSignalName();
// The exit status of a run the signal stopped: 128 plus its number, as the shell reports it.
int stoppedStatus();
// A file to unlink if a second signal ends the process; empty for none. Set it before the
// work starts and clear it after; the path is copied.
void setStopCleanupPath(const std::string& path);
// Called first thing in a worker thread, so the signals reach the thread that waits on slow
// output (its blocked write then returns) rather than one busy playing.
void keepStopSignalsFromThisThread();
// Tests only: forget an earlier request.
void clearStopRequest();

}  // namespace pelvaro
