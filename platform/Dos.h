// Dos stand-in: Amiga paths on a Linux host, files, the last error code.
//   "RAM:x"    -> x in a private per-user directory: FORMLOOM_RAM, else $XDG_RUNTIME_DIR/formloom,
//                 else /tmp/formloom-ram-<uid>; a default folder not ours alone is refused
//   "Dravik:x" -> x in the installation's data tree, found beside the running program
//   "C:x"      -> Dravik:C/x, the commands that the data tree holds
// Any other path, volume names of other machines included, is an ordinary host path.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The host path for an Amiga path; empty when a needed directory cannot be made or is unsafe.
std::string HostPath(const char *amigaPath);

// fopen of HostPath(path). Files in RAM: are never opened through a symbolic link.
// Failure gives none with errno set (ENOENT for an unresolvable path).
FILE *DosOpen(const char *amigaPath, const char *mode);

// The last error code of the system (errno), never 0 after a failure this layer reported.
int IoErr();

// 0 when the path names a file this process may read, else the system's error code (EISDIR
// for a folder). The file is only looked at, not opened: a FIFO keeps its bytes for the reader.
int UnreadableFile(const char *amigaPath);

// Whether the file-name part of a path (after its last "/" or ":") holds a control character,
// a double quote or a backslash: a description's name reaches a generated program's #include
// line and its files' names, where such a character would change what the program includes.
bool FileNameRefused(const char *path);

// The directory behind RAM:, created 0700 when missing (no existing folder's mode is changed);
// empty on failure, and for a default folder owned by another user or writable by others,
// which is reported once on standard error.
std::string RamDir();
// The data tree behind Dravik:, or empty when none is found. FORMLOOM_DRAVIK overrides it.
std::string DravikDir();
// The directory of the running program.
std::string ProgramDir();
// Whether a path names a file in Dravik:.
bool IsDravikPath(const char *amigaPath);
// Where Dravik: points and how to point it elsewhere, for a message about a missing file there.
std::string DravikNote();

// Commands run without a shell. A command text is split into words: blanks and tabs separate
// them, and a stretch in double or single quotes belongs to one word without its quotes.
std::vector<std::string> SplitCommandWords(const char *text);
// The host file that a command's first word names: an Amiga path as above; a bare name is
// looked for in Dravik:C first (Amiga names, case aside) and is otherwise left to the PATH.
std::string CommandProgram(const std::string &word);
// Runs words[0] with the further words as its arguments and waits for it. The result is its exit
// status, 128 + the signal's number when a signal ended it, or -1 with errno set when it could
// not be started. While it runs, interrupt and quit keys of the terminal reach only the command.
int32_t RunCommand(const std::vector<std::string> &words);

// The program a command's first word runs: a path as it stands, a bare name looked for in the
// folders of path (PATH's form; none: /usr/bin:/bin), an executable regular file. Empty when
// none is found.
std::string ProgramOnPath(const std::string &word, const char *path);

// How StartCommand starts a command.
struct CommandStart {
    std::string folder;      // the folder it runs in; empty: this process's own
    std::string output;      // its standard output: a file made anew (never through a link); empty: ours
    std::string errors;      // its standard error likewise; empty: with its output (ours when both are)
    bool ownGroup = false;   // the leader of a process group of its own, so that it and its
                             // children can be ended together
    const std::vector<std::string> *environment = nullptr;  // its NAME=VALUE texts; none: ours
};
// Starts words[0] (a host path, from folder when relative, or a bare name looked for in the
// PATH) with the further words as its arguments, without waiting for it: its process id, or -1
// with errno set when it could not be started (a missing program or folder, an output file that
// cannot be made). It starts with the default handling of every signal and nothing blocked.
int StartCommand(const std::vector<std::string> &words, const CommandStart &how);
