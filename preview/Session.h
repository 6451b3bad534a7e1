// One run of formloom-preview: its command line, and the steps from a GUI or description to
// its windows' programs, built (or taken from the build cache) and run one after the other.
#pragma once

#include <string>
#include <vector>

namespace preview {

extern const char USAGE[];

struct Options {
    std::string input, keep, png, script, window;
    std::string compiler = "cc";    // --cc, else $CC, else cc: split into words as make splits $(CC)
    bool trace = false, oneWindow = false, noCache = false;
    double timeout = 600;
};

// What a command line asks for. WRONG carries its message in error (empty when no input was
// given: the usage alone is the answer).
struct CommandLine {
    enum Action { RUN, HELP, VERSION, WRONG } action = RUN;
    Options options;
    std::string error;
};
CommandLine parseCommandLine(const std::vector<std::string> &args, const char *ccFromEnvironment);

// Previews what o asks for; the exit status. A failure before any program runs ends the
// process through fail().
int runPreview(const Options &o);

} // namespace preview
