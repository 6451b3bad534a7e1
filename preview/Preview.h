// The parts of formloom-preview that decide without running anything: a window's name, which
// window a name means, what each window's script holds, the catalog header of a program, where
// a picture goes, how the compiler command reads, and whether a path stays in the private
// folder. Session.h holds the run, BuildCache.h the cache of built programs.
#pragma once

#include <string>
#include <vector>

namespace preview {

// Bytes of a name from a GUI that are safe to show on a terminal.
std::string printable(std::string text);

std::string trim(const std::string &s);

// The window's name: the ProjectName item of the project group of the description in file
// path, read by the INI store as the generator reads it. Empty when there is none.
std::string projectName(const std::string &path);

// The window a user means by key among names: its name, the one name that matches without
// regard to case, or its number counting from 1. -1 when none.
int findWindow(const std::vector<std::string> &names, const std::string &key);

// "  1  Main\n  2  About", for a message naming the windows.
std::string windowList(const std::vector<std::string> &names);

// "window 2 of 3: About", or nothing for a GUI of one window.
std::string caption(const std::vector<std::string> &names, size_t n);

// A script split at its "window NAME|NUMBER" lines. Without such lines parts is empty: every
// window runs the user's file. Otherwise each window has a text of its own: its part, or the
// lines before the first "window" line, with every other line left blank so that the runtime's
// line numbers are those of the user's file. error is set (and parts empty) for a "window" line
// that names no window.
struct ScriptParts {
    std::vector<std::string> parts;
    std::string error;
};
ScriptParts splitScript(const std::string &script, const std::vector<std::string> &names);

// The catalog header of a generated program, made from its catalog description as the
// platform's catalog compiler does: MSG_x numbers and MSG_x_STR default texts.
std::string catalogHeader(const std::string &cd, const std::string &guard);

// The files a run of gleanor or morphane reports as written ("wrote NAME"), in its order.
std::vector<std::string> writtenFiles(const std::string &report);

// Where the picture of window n (counting from 0) of a run of count windows goes: FILE for
// the first or only one, FILE-<n+1> with FILE's extension for the others.
std::string pictureName(const std::string &file, size_t n, size_t count);

// The compiler command as make reads $(CC): words split at blanks, quotes grouping.
std::vector<std::string> compilerWords(const std::string &cc);

// Whether path, resolved (its folder, and a link at its end followed), is an entry directly
// in folder (resolved): not the folder itself, not below or outside it.
bool fileInFolder(const std::string &folder, const std::string &path);

} // namespace preview
