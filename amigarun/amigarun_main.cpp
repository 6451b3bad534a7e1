// formloom-amiga-run: runs AmigaOS executables on the emulated Amiga, pictures and closes each
// one's window, and reports how each ended.
#include "AmigaRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char USAGE[] =
    "usage: formloom-amiga-run [--png FILE] [--timeout SECONDS] PROGRAM...\n"
    "  Runs each AmigaOS executable in turn on fs-uae with its built-in AROS ROM, with no\n"
    "  display. Each program's first window is pictured once it is drawn and then closed as\n"
    "  its user would close it; the program's return code is reported. A window with no close\n"
    "  gadget is ended after its picture, as no user could close it either.\n"
    "  --png FILE         the first program's window to FILE, the next ones to FILE-2,\n"
    "                     FILE-3 ... (before the extension)\n"
    "  --timeout SECONDS  for each program (default 60)\n"
    "Exit status: 0 every program opened a window and ended with 0 after the close (or had no\n"
    "close gadget); 1 one did not; 2 the run failed (the message says why); 77 fs-uae is not installed; 116 wrong\n"
    "command line.\n";

} // namespace

// The command line is parsed in full before anything runs, so a bad option ends with 116 and no
// program started. Options and program names may be mixed in any order.
int main(int argc, char **argv)
{
    amigarun::Options options;
    std::string png;
    std::vector<std::string> executables;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Captures i by reference and steps it past the value, so the loop does not read the value
        // as a program: with "--png out.png prog", i goes from 1 to 2 here and the loop goes on at
        // 3. A missing value exits at once.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "formloom-amiga-run: %s needs a value\n%s", a.c_str(), USAGE);
                std::exit(116);
            }
            return argv[++i];
        };
        if (a == "--png") {
            png = value();
        } else if (a == "--timeout") {
            std::string t = value();
            char *end = nullptr;
            options.timeout = std::strtod(t.c_str(), &end);
            // strtod leaves end at the first character it could not use, so "10s" is refused
            // because of the "s". An empty value converts to 0 and is refused by the range test.
            if (!end || *end || options.timeout <= 0) {
                std::fprintf(stderr, "formloom-amiga-run: --timeout takes seconds above 0, not %s\n%s", t.c_str(), USAGE);
                return 116;
            }
        } else if (a == "-h" || a == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            // Reached only after the known options, so a program whose name starts with a dash has
            // to be given with a path, such as ./-name.
            std::fprintf(stderr, "formloom-amiga-run: unknown option %s\n%s", a.c_str(), USAGE);
            return 116;
        } else {
            executables.push_back(a);
        }
    }
    if (executables.empty()) {
        std::fputs(USAGE, stderr);
        return 116;
    }
    // Tested before the program list is built, so a missing emulator gives 77 and no result lines.
    if (!amigarun::EmulatorAvailable(options)) {
        std::fprintf(stderr, "formloom-amiga-run: %s is not installed (Debian package fs-uae)\n",
                     options.emulator.c_str());
        return 77;
    }
    std::vector<amigarun::Program> programs;
    // Keeps the command line's order, which lets the index i stand for the same program in
    // executables, programs and results. Without --png the picture name stays empty.
    for (size_t i = 0; i < executables.size(); i++)
        programs.push_back({ executables[i], png.empty() ? "" : amigarun::NumberedPicture(png, i) });
    std::vector<amigarun::Result> results;
    std::string error;
    bool ran = amigarun::Run(options, programs, results, error);
    bool good = ran;
    // Results are printed even when Run returned false, so this relies on Run leaving one entry
    // per program in every case.
    for (size_t i = 0; i < programs.size(); i++) {
        const amigarun::Result &r = results[i];
        std::string what;
        switch (r.state) {
        case amigarun::Result::NotRun: what = "not run"; break;
        case amigarun::Result::Stopped: what = "stopped"; break;
        case amigarun::Result::Unclosable: what = "no close gadget, ended after the picture"; break;
        case amigarun::Result::Ended: what = "status " + std::to_string(r.status); break;
        }
        std::string window = r.window ? "window " + std::to_string(r.width) + "x" + std::to_string(r.height) + " at " +
                                            std::to_string(r.left) + "," + std::to_string(r.top)
                                      : "no window";
        // The picture is named only for a result with a window and no message.
        if (r.window && !programs[i].picture.empty() && r.message.empty())
            window += " (" + programs[i].picture + ")";
        std::printf("%s: %s, %s, %.1f s%s%s\n", programs[i].executable.c_str(), what.c_str(), window.c_str(), r.seconds,
                    r.message.empty() ? "" : ": ", r.message.c_str());
        // Unclosable passes whatever its status, while Ended needs 0: a program that returns 7 is
        // printed as "status 7" and makes the exit status 1.
        bool ended = (r.state == amigarun::Result::Ended && r.status == 0) || r.state == amigarun::Result::Unclosable;
        if (!ended || !r.window || !r.message.empty())
            good = false;
    }
    // A failed run takes precedence over failed programs: 2 is returned here before good is looked
    // at.
    if (!ran) {
        std::fprintf(stderr, "formloom-amiga-run: %s\n", error.c_str());
        return 2;
    }
    return good ? 0 : 1;
}
