// The exit statuses of gleanor, morphane and formloom-preview: one list for the three programs.
// The README's table, each program's --help and its manual page give the same codes; the
// trailing comment of each line says which programs give it (tests/man_check.sh reads it).
// Any other status is the system's error number (errno) of a file that could not be opened or
// written (17, EEXIST, when an output would replace an input of the run), or with
// formloom-preview the status of the program it ran.
#pragma once

namespace exitcode {

constexpr int OK = 0;                      // gleanor morphane preview: success
constexpr int DIFFERS = 1;                 // gleanor morphane: --check found a difference, --lint an unknown placeholder
constexpr int NOT_BUILT = 1;               // preview: the input could not be scanned or generated, or its program does not compile
constexpr int PREVIEW_USAGE = 2;           // preview: wrong use, an unknown window, a script line that names nothing
constexpr int NO_PROJECT_GROUP = 4;        // morphane: the description has no [ProjectDataTags] group
constexpr int MISSING_ITEM = 5;            // morphane: the description lacks an item
constexpr int USAGE_ASKED = 5;             // gleanor: "?" as the first argument
constexpr int DESCRIPTION_UNREADABLE = 9;  // morphane: the description cannot be read
constexpr int WOULD_REPLACE_INPUT = 17;    // gleanor morphane: an output would replace an input of the run (EEXIST)
constexpr int FAIL = 20;                   // gleanor morphane: not an IFF file or an IFF error; no settings file
constexpr int REFUSED_NAME = 22;           // gleanor morphane: a file name holds a character it may not (EINVAL)
constexpr int NO_MEMORY = 103;             // gleanor morphane preview: out of memory
constexpr int WRONG_ARGUMENTS = 116;       // gleanor morphane: wrong command line, or no author
constexpr int NO_LIBRARY = 122;            // gleanor morphane: a library could not be opened
constexpr int TIMED_OUT = 124;             // preview: a program ran out of time
constexpr int NOT_STARTED = 127;           // preview: a program could not be started
constexpr int HANGUP = 129;                // gleanor: the terminal went away in a project window
constexpr int INTERRUPTED = 130;           // gleanor: Ctrl-C in a project window

} // namespace exitcode
