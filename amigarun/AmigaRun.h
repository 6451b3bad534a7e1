// Running AmigaOS executables on the emulated Amiga (fs-uae with its built-in AROS ROM), with no
// display and no mouse: each program runs in turn from a private drive, the helper program
// winshot pictures its first window from the screen's own bitmap and closes it with an
// IDCMP_CLOSEWINDOW message, and the program's return code comes back through a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace amigarun {

struct Options {
    std::string emulator = "fs-uae";   // a name looked up in PATH, or a path
    std::string helper;                // winshot; empty: DefaultHelper()
    double timeout = 60;               // seconds a program may run, from its start to its end
    double bootTimeout = 90;           // seconds until the emulated machine runs the first one
    std::string workBase;              // where the private folder goes; empty: $TMPDIR or /tmp
};

struct Program {
    std::string executable;            // an AmigaOS load file
    std::string picture;               // PNG of its window; empty: none written
};

struct Result {
    // Stopped: over the time limit, or its window (a requester?) takes no close message.
    // Unclosable: its GadTools window has no close gadget, so no user could end the program
    // either; it was ended after the picture (as formloom-preview --png ends it).
    enum State { NotRun, Ended, Stopped, Unclosable } state = NotRun;
    int status = 0;                    // the return code when Ended
    bool window = false;               // a window opened, was pictured and sent the close
    int left = 0, top = 0, width = 0, height = 0;   // on its screen, in pixels
    double seconds = 0;                // from its start to its end (or to the stop)
    std::string message;               // what went wrong, for this program
};

// Runs the programs one after the other in one boot (a new boot after a program that had to
// be ended, so the ones after it still run). False (with error) when the run itself
// failed: no emulator, no helper, a file that cannot be prepared, the machine did not boot,
// an interrupting signal. Results holds one entry per program either way.
bool Run(const Options &options, const std::vector<Program> &programs, std::vector<Result> &results,
         std::string &error);

// The helper beside the running program: <bin>/../share/formloom/amigarun/winshot.
std::string DefaultHelper();

// Whether the emulator can be found (for a visible skip instead of a failure).
bool EmulatorAvailable(const Options &options);

// FILE for the first of several pictures, FILE with -2, -3 ... before the extension after it.
std::string NumberedPicture(const std::string &file, size_t index);

// The helper's picture file: "WINSHOT left top width height colours closable gadtools\n", the
// palette as RGB triples, then width x height pens. False with a message for anything else.
struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    bool closable = true;              // the window takes IDCMP_CLOSEWINDOW
    bool gadtools = true;              // it holds a GadTools gadget (a system requester does not)
    std::vector<uint8_t> palette;      // colours x 3
    std::vector<uint8_t> pens;         // width x height, each below the number of colours
};
bool ReadPicture(const std::string &bytes, Picture &picture, std::string &error);

// The boot script for n programs whose Amiga names are given (see AmigaName).
std::string StartupSequence(const std::vector<std::string> &amigaNames);

// The name a program gets on the Amiga drive: its own when it is a plain name (letters,
// digits, '_', '-', '.', not starting with '.', at most 30 characters), else "Program".
std::string AmigaName(const std::string &executable);

} // namespace amigarun
