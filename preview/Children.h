// The helpers and compilers a preview starts, and what an interruption or a failure must undo:
// the children still running (each the leader of a process group of its own, so that a
// compiler's passes end with it), the private folder, and a picture's temporary file. std::exit
// runs no destructors, and a signal can come at any point of the run, so this is kept here for
// the one run of the process rather than in the caller's locals.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "ExitCodes.h"

namespace preview {

// From now on SIGINT, SIGTERM and SIGHUP (unless ignored, as under nohup) are noted and end the
// run at the next stopIfSignalled().
void catchStopSignals();
// The signal that asked the run to end, or 0.
int stopSignal();
// After a noted signal: undoes the run and ends the process by that signal.
void stopIfSignalled();

// The private folder is removed when the run ends, fails or is interrupted.
void removeFolderAtEnd(const std::string &folder);
// The temporary file of a picture being written (empty: none now). Called with the stop
// signals blocked, so that a signal never misses it.
void notePictureTemporary(const std::string &path);
// Ends the children still running and removes the folder and the picture's temporary.
void removeLeftovers();
// "formloom-preview: message" on standard error, the run undone, and the process ended.
[[noreturn]] void fail(const std::string &message, int status = exitcode::NOT_BUILT);

// Starts argv in dir as the leader of a new process group; its standard output goes to out and
// its standard error to err (to out when err is empty), when given. The child's process id, or
// -1 when it could not be started (the reason is then written to out).
pid_t start(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
            const std::string &err = "");
// The exit status of a started child: NOT_STARTED for one that could not be started, -1 for one
// that a signal ended. A noted signal meanwhile ends the run.
int finish(pid_t pid);
int run(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
        const std::string &err = "");

} // namespace preview
