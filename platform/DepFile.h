// DepFile: make dependency files, in the form compilers write them with -MD, so that make,
// ninja and CMake rebuild what the programs write when what they read changes.
#pragma once

#include <string>
#include <vector>

// One file name as GNU make reads it back: blanks and tabs, "#", ":", "*", "?", "[" and "|" get
// a backslash (and the backslashes right before them are doubled), "$" becomes "$$", "=" becomes
// "$(subst ,,=)", and in a target "%" gets a backslash. False, with out untouched, for a name
// make cannot read back: empty, holding a line end or ";", ending in a backslash, starting with
// "~", or of the form "x(y)".
bool EscapeMakeName(const std::string &name, bool target, std::string *out);

// The rule "T1 T2: P1 \\\n P2\n"; a first target that starts with a directive word of make
// ("export x.c") is written with "./" before it. False when a name cannot be written; *badName names it.
bool FormatDepFile(const std::vector<std::string> &targets,
                   const std::vector<std::string> &prerequisites, std::string *text,
                   std::string *badName);

// The first of names (Amiga paths) that is the same existing file as path (by device and
// inode, so also through links); empty when none is.
std::string SameFileAmong(const std::string &path, const std::vector<std::string> &names);

// EEXIST, after a message on standard error, when the dependency file path is one of names
// (a program checks its inputs before it writes anything); else 0.
int DepFileClash(const std::string &path, const std::vector<std::string> &names);

// Writes that rule to path (an Amiga path, as every path of the programs) whole or not at all.
// Names are written as the host paths they stand for. 0, or the system's error code after a
// message on standard error naming the file; EEXIST when path is one of the targets or
// prerequisites, which is left as it is.
int WriteDepFile(const std::string &path, const std::vector<std::string> &targets,
                 const std::vector<std::string> &prerequisites);
