// formloom-preview: generates the program of a GUI description (or the programs of a .gui
// file's windows, scanned first) with the default template into a private folder, compiles
// them against the runtime's headers and library (or takes them from the build cache), and runs
// them one after the other: in the terminal, under a script, or once into a picture.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "Children.h"
#include "ExitCodes.h"
#include "Session.h"

int main(int argc, char **argv)
{
    const preview::CommandLine line =
        preview::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::getenv("CC"));
    switch (line.action) {
    case preview::CommandLine::HELP:
        std::fputs(preview::USAGE, stdout);
        return exitcode::OK;
    case preview::CommandLine::VERSION:
        std::puts("formloom-preview (Formloom) 0.1");
        return exitcode::OK;
    case preview::CommandLine::WRONG:
        if (line.error.empty())
            std::fputs(preview::USAGE, stderr);
        else
            std::fprintf(stderr, "formloom-preview: %s\n", line.error.c_str());
        return exitcode::PREVIEW_USAGE;
    case preview::CommandLine::RUN:
        break;
    }
    // Running out of memory ends the preview with its own status, its private folder removed.
    try {
        return preview::runPreview(line.options);
    } catch (const std::bad_alloc &) {
        preview::fail("out of memory", exitcode::NO_MEMORY);
    }
}
