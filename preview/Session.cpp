/*
 * Carries one preview from its arguments to its exit status. parseCommandLine turns the words into
 * Options without printing or running anything; runPreview then hands a single Run through
 * checking, making the folders, describing, choosing, building and running. The order is fixed,
 * because each step reads what earlier ones left in Run: windows come from the descriptions,
 * chosen holds indexes into windows, and programs are built for the chosen ones. Most problems end
 * the run through fail, while a program that does not compile or ends badly comes back as a
 * status. The helpers and compilers work in the private folder.
 */
#include "Session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "BuildCache.h"
#include "Children.h"
#include "Dos.h"
#include "ExitCodes.h"
#include "Outputs.h"
#include "Preview.h"

// POSIX leaves the declaration of environ to the program. runWindows copies it for the programs it
// starts.
extern char **environ;

namespace fs = std::filesystem;

namespace preview {

// Also the tail of the messages for an unknown option and a missing value. The defaults named in
// it are set elsewhere, so a change to one of them has to be made here too.
const char USAGE[] =
    "Usage: formloom-preview DESCRIPTION.ini|GUI.gui [--window NAME|NUMBER]\n"
    "                        [--keep DIR] [--cc CC] [--png FILE] [--script FILE]\n"
    "                        [--trace] [--timeout SECONDS] [--no-cache]\n"
    "\n"
    "  Generates the program of the description with the default template,\n"
    "  compiles it with the C compiler against the preview runtime, and runs it.\n"
    "  A .gui file is scanned first; each of its windows is a program of its own.\n"
    "  All are compiled before the first one opens, and they run one after the\n"
    "  other in the file's order: the next opens when the previous one is closed\n"
    "  (\"window 2 of 3: Name\" on standard output). A description (.ini) is one\n"
    "  window.\n"
    "\n"
    "  --window NAME|NUMBER  only this window: its name in the GUI, or its\n"
    "                     number counting from 1; an unknown one lists the windows\n"
    "  --keep DIR         leave the generated sources and the programs in DIR\n"
    "  --cc CC            the C compiler (default: $CC, else cc), split into words\n"
    "                     as make splits $(CC)\n"
    "  --png FILE         draw each window once to a PNG picture and exit: the\n"
    "                     first to FILE, window N of the GUI to FILE-N (x.png,\n"
    "                     x-2.png, ...); one window alone (or --window) to FILE.\n"
    "                     FILE is replaced only when the picture is whole, and\n"
    "                     only a regular file is (a device or FIFO is refused)\n"
    "  --script FILE      scripted events instead of the terminal, then the screen as text:\n"
    "                       click GADGET [ENTRY]   set GADGET LEVEL   type [GADGET] TEXT\n"
    "                       menu TITLE > ITEM [> SUB]   key NAME   scroll LIST LINES\n"
    "                       refresh   print   file PATH   close   (click * / menu *: all)\n"
    "                     GADGET is a label (\"quoted\" with blanks) or #ID.\n"
    "                     The script runs for every window; the lines after\n"
    "                     \"window NAME|NUMBER\" only for that window, which then\n"
    "                     skips those before the first \"window\" line\n"
    "  --trace            each message the program receives and each handler it calls,\n"
    "                     on standard error\n"
    "  --timeout SECONDS  end a window's program after this time (default 600;\n"
    "                     0: no limit)\n"
    "  --no-cache         compile every program, neither reusing nor keeping one\n"
    "                     in the build cache\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "  Everything is made in a new private folder, which is removed at the end and\n"
    "  on Ctrl-C, SIGTERM and SIGHUP (the compilers still running end too); a path\n"
    "  that resolves outside it is refused.\n"
    "\n"
    "  A program that was built before from the same sources, runtime, compiler and\n"
    "  flags is taken from the build cache instead of being compiled again: the\n"
    "  folder formloom/preview in $XDG_CACHE_HOME (else ~/.cache), the user's alone,\n"
    "  held to FORMLOOM_PREVIEW_CACHE_MB megabytes (default 200; 0: no cache) by\n"
    "  removing the least recently used programs. --keep builds without it.\n"
    "\n"
    "  Exit status: the program's own; the first window that ends with another\n"
    "  status than 0 ends the run. Besides: 1 the input could not be scanned or\n"
    "  generated, or its program does not compile; 2 wrong use, an unknown window,\n"
    "  or a script line that names nothing; 103 out of memory; 124 a program ran\n"
    "  out of time; 127 a program could not be started; 128+N a program ended with\n"
    "  signal N.\n";

// Words are read from left to right and the first one that settles the matter ends the reading:
// "a.gui --help --bogus" asks for help, while "--bogus --help" is wrong use. $CC is taken first so
// that a later --cc replaces it.
CommandLine parseCommandLine(const std::vector<std::string> &args, const char *ccFromEnvironment)
{
    CommandLine line;
    Options &o = line.options;
    if (ccFromEnvironment && *ccFromEnvironment)
        o.compiler = ccFromEnvironment;
    auto wrong = [&](const std::string &error) {
        line.action = CommandLine::WRONG;
        line.error = error;
        return line;
    };
    for (size_t i = 0; i < args.size(); i++) {
        const std::string &a = args[i];
        std::string value;
        // Moves i past the value, so the loop does not look at that word again: after --png even a
        // word that begins with "-" is the file's name. The reference a still means the option
        // itself.
        auto needsValue = [&]() {
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };
        // The value is fetched here, before the branches, so each of them can rely on it being
        // there.
        const bool takesValue = a == "--keep" || a == "--cc" || a == "--png" || a == "--script" || a == "--window" ||
                                a == "--timeout";
        if (takesValue && !needsValue())
            return wrong(a + " needs a value\n\n" + USAGE);
        if (a == "--help" || a == "-h") {
            line.action = CommandLine::HELP;
            return line;
        } else if (a == "--version") {
            line.action = CommandLine::VERSION;
            return line;
        } else if (a == "--keep") o.keep = value;
        else if (a == "--cc") o.compiler = value;
        else if (a == "--png") o.png = value;
        else if (a == "--script") o.script = value;
        else if (a == "--window") {
            o.window = value;
            // Kept apart from the text so that --window "" is still a choice of window. It is then
            // refused as unknown instead of running the whole GUI.
            o.oneWindow = true;
        } else if (a == "--trace") o.trace = true;
        else if (a == "--no-cache") o.noCache = true;
        else if (a == "--timeout") {
            char *end = nullptr;
            o.timeout = std::strtod(value.c_str(), &end);
            // strtod stops at the first character it cannot use, so "5s" leaves *end on the "s".
            // The empty text has to be tested by itself, because it leaves nothing behind and
            // reads as 0. The comparison is negated because NaN fails every comparison: "< 0"
            // would let it through.
            if (value.empty() || *end || !(o.timeout >= 0))
                return wrong("--timeout needs a number of seconds, not \"" + printable(value) + "\"");
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // A lone "-" is no option and goes on to be the input.
            return wrong("unknown option " + printable(a) + "\n\n" + USAGE);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return wrong("one description at a time (" + printable(o.input) + ", " + printable(a) + ")");
        }
    }
    // An empty argument leaves input empty as well, so it counts as none. The error stays empty,
    // and the action alone tells the caller.
    if (o.input.empty())
        return wrong("");
    return line;
}

namespace {

// One window of the GUI and what is made for it; every path is in the private folder.
struct Window {
    // Path of the window's own .ini file, set by describeWindows before the name is read from it.
    std::string description;
    std::string name;           // as the GUI names it, printable
    // Empty until buildPrograms fills them, which it does for the chosen windows. The program's
    // path is that of the source without ".c".
    std::string source, program;
    std::string script;         // the script it runs (its part of --script), if any
};

// Where the preview finds its helpers, the runtime and the template: the build tree and the
// installed tree have the same shape around bin/.
struct Layout {
    // bin is the folder of this executable; the other three paths lie below the parent of bin.
    std::string bin, include, library, templ;
};

// Works from the running executable, not from the current folder or PATH. For
// /opt/f/bin/formloom-preview, bin is /opt/f/bin, the root is /opt/f, and the runtime is looked
// for at /opt/f/lib/formloom/libformloomrt.a. Whether these files exist is checked by runPreview.
Layout findLayout()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string bin = ec ? std::string(".") : exe.parent_path().string();
    fs::path root = fs::path(bin).parent_path();
    Layout l;
    l.bin = bin;
    l.include = (root / "share/formloom/preview/include").string();
    l.library = (root / "lib/formloom/libformloomrt.a").string();
    l.templ = (root / "share/formloom/dravik/Formloom/GenC.template").string();
    return l;
}

// The state of one run, handed from step to step.
struct Run {
    Options o;
    std::vector<std::string> cc;       // the compiler command's words
    fs::path input;
    // Filled by checkInputs. describeWindows uses it to tell a plain file from a FIFO, which can
    // be read only once.
    struct stat inputStat {};
    Layout layout;
    std::string work;                  // the private folder
    // Decides more than the removal: with a folder to keep, programs get debugging information and
    // the build cache is left alone.
    bool removeWork = true;            // a new folder, not --keep DIR
    BuildCache cache;
    std::vector<Window> windows;
    // Indexes rather than copies, because captions and the names of logs, scripts and pictures use
    // the window's number in the whole GUI. With --window 2 this holds just the index 1.
    std::vector<size_t> chosen;        // the windows to run, by index

    // Has the order of windows, so an index found in this list is valid there too.
    std::vector<std::string> names() const
    {
        std::vector<std::string> list;
        for (const Window &w : windows)
            list.push_back(w.name);
        return list;
    }
};

// strsignal may return null, in which case the number stands in for the name.
std::string signalName(int sig)
{
    const char *name = strsignal(sig);
    return name ? name : std::to_string(sig);
}

// Everything that can be refused is refused before any work.
void checkInputs(Run &r)
{
    std::error_code ec;
    // $(CC) as make reads it: "gcc -O0" is a compiler and a flag. It runs in the private
    // folder; a path to it means the caller's folder.
    r.cc = compilerWords(r.o.compiler);
    // The lines below use the first word, so a command of blanks alone has to end here.
    if (r.cc.empty())
        fail("the C compiler \"" + printable(r.o.compiler) + "\" names no program", exitcode::PREVIEW_USAGE);
    // A bare name such as "gcc" is left for the search in PATH; "tools/gcc" gets the caller's
    // folder in front.
    if (r.cc[0].find('/') != std::string::npos)
        r.cc[0] = fs::absolute(r.cc[0], ec).string();
    // Made absolute because gleanor is started in the private folder, where a relative path would
    // mean something else. Messages keep the path as the user typed it.
    r.input = fs::absolute(r.o.input, ec);
    // A FIFO or a device is read like a file; a folder is not a description.
    if (stat(r.input.c_str(), &r.inputStat) != 0)
        fail("cannot read " + r.o.input + ": " + std::strerror(errno));
    if (S_ISDIR(r.inputStat.st_mode))
        fail("cannot read " + r.o.input + ": it is a folder");
    // access asks without opening the file. Opening and closing a FIFO here could lose the text
    // that chooseWindows reads later.
    if (!r.o.script.empty() && access(r.o.script.c_str(), R_OK) != 0)
        fail("cannot read the script " + r.o.script + ": " + std::strerror(errno));
    // A picture replaces only a regular file.
    if (!r.o.png.empty()) {
        // Asked before anything is generated or compiled, so a refused target costs no build.
        if (std::string problem = pictureTargetProblem(r.o.png); !problem.empty())
            fail("cannot write the picture " + r.o.png + ": " + problem, exitcode::PREVIEW_USAGE);
    }
}

// The private folder (a new one, removed at the end, or the --keep folder) and the build cache.
void makeFolders(Run &r, uint64_t cacheBytes)
{
    r.removeWork = r.o.keep.empty();
    if (r.removeWork) {
        const char *tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp changes this string in place and makes a folder
        // that only its owner can enter, so the name is copied to work after the call.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/formloom-preview-XXXXXX";
        if (!mkdtemp(pattern.data()))
            fail("cannot make a private folder: " + std::string(std::strerror(errno)));
        r.work = pattern;
        // Registered while the folder is still empty, so that whatever ends the run later finds it
        // on the list. A --keep folder is never registered.
        removeFolderAtEnd(r.work);
    } else {
        std::error_code ec;
        // A folder that exists already is no error, and what it holds is left there. The second
        // test catches a path that is something other than a folder.
        fs::create_directories(r.o.keep, ec);
        if (ec || !fs::is_directory(r.o.keep))
            fail("cannot make the folder " + r.o.keep);
        // Absolute, since child processes start inside this folder and also receive it as an
        // argument.
        r.work = fs::absolute(r.o.keep).string();
    }
    // A program kept in --keep DIR is built there, with its debugging information.
    if (r.removeWork && !r.o.noCache && cacheBytes > 0) {
        std::string problem;
        // The cache only saves time, so a problem with it is a warning and the run goes on by
        // compiling.
        r.cache = BuildCache(cacheHome(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")), cacheBytes, problem);
        if (!problem.empty())
            std::fprintf(stderr, "formloom-preview: the build cache is not used: %s\n", problem.c_str());
    }
}

// One description per window: the scanner's for a .gui file, in the order of the GUI (the order
// gleanor writes them), or a copy of the description given.
void describeWindows(Run &r)
{
    const std::string &work = r.work;
    std::string ext = r.input.extension().string();
    // Lower case lets X.GUI be scanned like x.gui. Any other extension is taken for a description.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    // A plain name for the description: the scanner takes everything after a dot for the
    // extension, and every output is named from it.
    std::string plain = r.input.stem().string();
    // For "my.app v2.gui" the stem is "my.app v2", which becomes "my_app_v2".
    for (char &c : plain)
        if (c == '.' || c == ' ')
            c = '_';
    if (plain.empty())
        plain = "preview";
    if (ext == ".gui") {
        // A GUI that is not a plain file (a FIFO) is read once, into the private folder.
        std::string gui = r.input.string();
        if (!S_ISREG(r.inputStat.st_mode)) {
            gui = work + "/" + plain + ".gui";
            if (!writeFile(gui, readFile(r.input.string())))
                fail("cannot copy the GUI into " + work);
        }
        std::string out = work + "/gleanor.out", log = work + "/gleanor.log";
        // Runs to its end before going on, because the number and names of the windows are known
        // only from its report.
        int status = run({ r.layout.bin + "/gleanor", "--batch", gui, plain + ".ini" }, work, out, log);
        if (status != 0) {
            std::fputs(readFile(log).c_str(), stderr);
            fail("gleanor could not scan " + r.o.input + " (status " + std::to_string(status) + ")");
        }
        // The position in this report becomes the window's number for --window, captions and
        // pictures, so the order must be kept. Names that do not end in .ini are passed over.
        for (const std::string &name : writtenFiles(readFile(out)))
            if (fs::path(name).extension() == ".ini")
                r.windows.push_back(Window{ inFolder(work, name), "", "", "", "" });
        if (r.windows.empty())
            fail("gleanor wrote no description for " + r.o.input);
    } else {
        // Reading the input here once also serves a FIFO, and the later steps work on the copy.
        std::string copy = inFolder(work, plain + ".ini");
        if (!writeFile(copy, readFile(r.input.string())))
            fail("cannot copy the description into " + work);
        r.windows.push_back(Window{ copy, "", "", "", "" });
    }
    for (Window &w : r.windows) {
        // The printable form is stored, so this is also the text that --window and the script's
        // "window" lines are compared with. A description without a project name goes by its file
        // name, which leaves no window unnamed in a list.
        w.name = printable(projectName(w.description));
        if (w.name.empty())
            w.name = fs::path(w.description).stem().string();
    }
}

// The windows to run (all of them, or the one --window names), and the script of each.
void chooseWindows(Run &r)
{
    if (r.o.oneWindow) {
        int n = findWindow(r.names(), r.o.window);
        if (n < 0)
            fail(r.o.input + " has no window \"" + printable(r.o.window) + "\"; its windows are:\n" +
                 windowList(r.names()), exitcode::PREVIEW_USAGE);
        // findWindow gives an index from 0 and -1 for none, so the conversion is sound only after
        // the test above.
        r.chosen.push_back(static_cast<size_t>(n));
    } else {
        for (size_t n = 0; n < r.windows.size(); n++)
            r.chosen.push_back(n);
    }
    if (r.o.script.empty())
        return;
    struct stat st;
    bool plainFile = stat(r.o.script.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    std::string text = readFile(r.o.script);
    // Split against the names of all windows even when --window picks one. A "window About" line
    // in the script thus stays valid when only Main is run.
    ScriptParts split = splitScript(text, r.names());
    if (!split.error.empty())
        fail(split.error, exitcode::PREVIEW_USAGE);
    // A script without window parts is the user's file itself, unless it could be read only
    // once (a FIFO): then every window runs the copy.
    if (split.parts.empty() && !plainFile)
        split.parts.assign(r.windows.size(), text);
    // Goes over all windows, not just the chosen ones, because parts has one entry for each window
    // of the GUI, in the same order.
    for (size_t n = 0; n < r.windows.size(); n++) {
        if (split.parts.empty()) {
            r.windows[n].script = fs::absolute(r.o.script).string();
            continue;
        }
        r.windows[n].script = inFolder(r.work, "script-" + std::to_string(n + 1) + ".txt");
        if (!writeFile(r.windows[n].script, split.parts[n]))
            fail("cannot write the script of window " + std::to_string(n + 1) + " into " + r.work);
    }
}

// Used for the real compile and, with fixed words for the paths, for the cache key, so a new flag
// added here changes the key as well. The library follows the source because a linker takes from
// an archive only what is still missing when it reaches it. -w keeps warnings about generated code
// out of the log.
std::vector<std::string> compileCommand(const Run &r, const std::string &folder, const std::string &source,
                                        const std::string &program)
{
    std::vector<std::string> command = r.cc;
    for (const std::string &word : { std::string("-std=c99"), std::string(r.removeWork ? "-g0" : "-g"),
                                     std::string("-O0"), std::string("-w"), std::string("-finstrument-functions"),
                                     std::string("-I"), r.layout.include, std::string("-I"), folder, source,
                                     std::string("-o"), program, r.layout.library })
        command.push_back(word);
    // Split at blanks, without any grouping by quotes. These flags come after the runtime library
    // so that they can supply what it needs.
    std::istringstream extra(FORMLOOM_PREVIEW_LINK_FLAGS);
    for (std::string flag; extra >> flag;)
        command.push_back(flag);
    return command;
}

// Generates every chosen window's program and compiles them all side by side, each compile
// starting as soon as its source is there; a program built before comes from the build cache.
// A window whose program does not compile is reported before any window opens: NOT_BUILT.
int buildPrograms(Run &r)
{
    const std::string &work = r.work;
    // One child process and the window it works for, as an index into r.windows. For a compile,
    // command keeps the plain words for a second try and key the name under which the program is
    // stored in the cache.
    struct Job { size_t window; pid_t pid; std::string log; int status; std::vector<std::string> command; std::string key; };
    // No program can exit with this value, since exit statuses run from 0 to 255.
    const int RUNNING = -2;
    std::vector<Job> generators, jobs;
    // The generators all start at once; the limit further down holds for compilers.
    for (size_t n : r.chosen) {
        std::string out = work + "/morphane-" + std::to_string(n + 1) + ".out";
        std::string log = work + "/morphane-" + std::to_string(n + 1) + ".log";
        // Where the outputs go is the generator's --output-dir, whatever the descriptions say.
        pid_t pid = start({ r.layout.bin + "/morphane", "--generate", r.windows[n].description, "--template",
                            r.layout.templ, "--locale", "--output-dir", work }, work, out, log);
        generators.push_back(Job{ n, pid, log, RUNNING, {}, "" });
    }
    // What every program's build depends on besides its own sources.
    std::vector<std::string> buildParts;
    if (r.cache.usable()) {
        // The words FOLDER, SOURCE and PROGRAM stand in for the real paths. The private folder has
        // a new random name in each run, and with it in the key no program would be found again.
        // PATH is passed because it decides which file a bare compiler name means.
        buildParts = compilerKeyParts(compileCommand(r, "FOLDER", "SOURCE", "PROGRAM"), std::getenv("PATH"));
        for (const std::string &part : { std::string("runtime"), fileIdentity(r.layout.library),
                                         std::string("headers"), folderIdentity(r.layout.include) })
            buildParts.push_back(part);
    }
    // hardware_concurrency may return 0 when the number is not known, and a limit of 0 would count
    // as reached before the first compile.
    size_t parallel = std::max(1u, std::thread::hardware_concurrency());
    // Taken in the order they were started. While this loop waits for one generator, compilers
    // started for earlier windows keep working.
    for (Job &generator : generators) {
        Window &w = r.windows[generator.window];
        int status = finish(generator.pid);
        if (status != 0) {
            // The others are of no use now; they end before the folder is removed.
            auto stop = [](Job &j) {
                if (j.pid > 0 && j.status == RUNNING) {
                    kill(j.pid, SIGTERM);
                    j.status = finish(j.pid);
                }
            };
            generator.status = status;
            std::for_each(generators.begin(), generators.end(), stop);
            std::for_each(jobs.begin(), jobs.end(), stop);
            std::fputs(readFile(generator.log).c_str(), stderr);
            fail("morphane could not generate the program of " + w.description + " (status " +
                 std::to_string(status) + ")");
        }
        std::string out = work + "/morphane-" + std::to_string(generator.window + 1) + ".out";
        // If the report names more than one .c file, the last one is the source.
        for (const std::string &name : writtenFiles(readFile(out)))
            if (fs::path(name).extension() == ".c")
                w.source = inFolder(work, name);
        if (w.source.empty())
            fail("morphane wrote no C source for " + w.description);
        // Drops the two characters ".c": Main.c leaves Main, from which Main.cd, MainLocale.h and
        // the program Main are named.
        std::string base = w.source.substr(0, w.source.size() - 2);
        // A macro name has no room for punctuation, so a source about-box.c gets the guard
        // about_boxLOCALE_H.
        std::string guard = fs::path(base).filename().string() + "LOCALE_H";
        for (char &c : guard)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        std::string header = inFolder(work, base + "Locale.h");
        const std::string catalog = catalogHeader(readFile(inFolder(work, base + ".cd")), guard);
        if (!writeFile(header, catalog))
            fail("cannot write " + header);
        w.program = inFolder(work, base);

        // Stays empty without a cache, and then nothing is fetched or stored.
        std::string key;
        if (r.cache.usable()) {
            std::vector<std::string> parts = buildParts;
            // The catalog text counts beside the source, because a changed default text has to
            // give a new program even when the C file is the same. The words "source" and
            // "catalog" mark which text follows.
            for (const std::string &part : { std::string("source"), readFile(w.source), std::string("catalog"), catalog })
                parts.push_back(part);
            key = cacheKey(parts);
            // On a hit the program is already in its place, so no job is made and the window is
            // skipped by the waiting and storing below.
            if (r.cache.fetch(key, w.program))
                continue;
        }
        std::vector<std::string> command = compileCommand(r, work, w.source, w.program);
        size_t running = 0;
        for (const Job &j : jobs)
            running += j.status == RUNNING;
        // Makes room for one more compiler by waiting for the oldest one still marked as running.
        // With a limit of 4 and 4 running, one wait brings the count to 3 and the loop ends; below
        // the limit it does not wait at all.
        for (size_t k = 0; running >= parallel && k < jobs.size(); k++)
            if (jobs[k].status == RUNNING) {
                jobs[k].status = finish(jobs[k].pid);
                running--;
            }
        std::string log = work + "/cc-" + std::to_string(generator.window + 1) + ".log";
        // A copy, so that command stays without the linker flag for the second try.
        std::vector<std::string> fast = command;
        if (*FORMLOOM_PREVIEW_FAST_LINK)
            fast.insert(fast.begin() + 1, FORMLOOM_PREVIEW_FAST_LINK);
        // A compiler that could not be started is noted as a finished job with a failing status,
        // so it is reported below with the other failures instead of ending the run here.
        pid_t pid = start(fast, work, log);
        jobs.push_back(Job{ generator.window, pid, log, pid < 0 ? exitcode::NOT_STARTED : RUNNING, command, key });
    }
    bool compiled = true;
    // Goes through all jobs even after a failure, so one run shows the messages of each window
    // that does not compile, and no compiler is left running.
    for (Job &j : jobs) {
        if (j.status == RUNNING)
            j.status = finish(j.pid);
        // A compiler without that linker builds it with its own, and its messages are the ones
        // that count.
        if (j.status != 0 && *FORMLOOM_PREVIEW_FAST_LINK)
            j.status = run(j.command, work, j.log);
        if (j.status == 0)
            continue;
        compiled = false;
        const Window &w = r.windows[j.window];
        std::fputs(readFile(j.log).c_str(), stderr);
        std::string which = r.windows.size() > 1 ? caption(r.names(), j.window) + ": " : "";
        std::fprintf(stderr, "formloom-preview: %sthe generated program %s does not compile (%s status %d)%s\n",
                     which.c_str(), w.source.c_str(), r.o.compiler.c_str(), j.status,
                     r.removeWork ? "; use --keep DIR to keep it" : "");
    }
    if (!compiled)
        return exitcode::NOT_BUILT;
    // Reached only when all programs compiled, so a run with a failure stores nothing. Fetched
    // programs have no job and are not stored again. Trimming comes last so that the new programs
    // count towards the limit.
    if (r.cache.usable() && !jobs.empty()) {
        for (const Job &j : jobs)
            r.cache.store(j.key, r.windows[j.window].program);
        r.cache.trim();
    }
    return exitcode::OK;
}

// Runs the chosen windows' programs one after the other; the settings go to the runtime in the
// environment. The first program that ends with another status than 0 ends the run.
int runWindows(Run &r)
{
    // The prefix is 17 characters long. Settings of that kind in the caller's environment are
    // dropped, so an old FORMLOOM_PREVIEW_PNG in the shell cannot turn a window on the terminal
    // into a picture.
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "FORMLOOM_PREVIEW_", 17) != 0)
            env.push_back(*e);
    if (r.o.trace) env.push_back("FORMLOOM_PREVIEW_TRACE=1");
    // Picture and script runs need no keys, so the program is told about the terminal only when
    // neither was asked for.
    bool terminal = r.o.png.empty() && r.o.script.empty();
    if (terminal) env.push_back("FORMLOOM_PREVIEW_TERMINAL=1");
    // Taken once, before the first program can change anything, and put back after each of them.
    // If standard input is no terminal, nothing is saved or restored.
    termios saved{};
    bool haveTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;

    int result = 0;
    for (size_t k = 0; k < r.chosen.size(); k++) {
        stopIfSignalled();
        const Window &w = r.windows[r.chosen[k]];
        // A fresh copy for each window: the picture, script and caption entries of one must not
        // reach the next.
        std::vector<std::string> runEnv = env;
        std::string title = caption(r.names(), r.chosen[k]);
        std::string picture, made;
        if (!r.o.png.empty()) {
            // The program draws into the private folder; the picture replaces FILE once whole.
            picture = pictureName(r.o.png, r.chosen[k], r.chosen.size());
            made = inFolder(r.work, "picture-" + std::to_string(r.chosen[k] + 1) + ".png");
            runEnv.push_back("FORMLOOM_PREVIEW_PNG=" + made);
        }
        if (!w.script.empty()) runEnv.push_back("FORMLOOM_PREVIEW_SCRIPT=" + w.script);
        if (terminal && !title.empty()) runEnv.push_back("FORMLOOM_PREVIEW_CAPTION=" + title);
        if (!title.empty()) {
            std::printf("%s%s\n", title.c_str(), picture.empty() ? "" : (" (" + picture + ")").c_str());
            // The program writes to the same output, and a line still in this process's buffer
            // would appear after the program's text.
            std::fflush(stdout);
            if (r.o.trace)
                std::fprintf(stderr, "[trace] %s\n", title.c_str());
        }
        // The program stays in the terminal's foreground group: it reads the keys.
        std::string program = inFolder(r.work, w.program);
        CommandStart how;
        how.environment = &runEnv;
        const pid_t pid = StartCommand({ program }, how);
        if (pid < 0)
            fail("cannot run " + program + ": " + std::strerror(errno));
        // A steady clock, so that setting the system time neither ends a program early nor lets it
        // run on.
        auto begun = std::chrono::steady_clock::now();
        int status = 0;
        bool stopped = false;
        while (true) {
            // Returns 0 at once while the program runs. A blocking wait would leave no chance to
            // look at the stop signal and the time limit, which are checked about every 5
            // milliseconds.
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (done < 0 && errno != EINTR)
                fail("lost the program: " + std::string(std::strerror(errno)));
            if (stopSignal()) {
                // The program ends with the preview; the terminal is given back as it was.
                kill(pid, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (waitpid(pid, &status, WNOHANG) != pid) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                }
                // Has to come before stopIfSignalled, since nothing below it runs once that ends
                // the preview.
                if (haveTerminal)
                    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
                stopIfSignalled();
            }
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            // A limit of 0 makes the first test fail, so the time is never checked.
            if (r.o.timeout > 0 && elapsed > r.o.timeout && !stopped) {
                // Remembered apart from the wait status, which would show SIGTERM, or even exit
                // status 0 if the program handles the signal. The report below asks for this
                // first, so both cases count as out of time.
                stopped = true;
                kill(pid, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                if (waitpid(pid, &status, WNOHANG) == pid)
                    break;
                kill(pid, SIGKILL);
                // SIGKILL cannot be caught or ignored, so a blocking wait is fine here.
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (haveTerminal) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);      // whatever state the program left
            // Resets colours, shows the cursor, turns mouse reports off and leaves the alternate
            // screen, for a program that ended without doing so itself. Skipped when output goes
            // to a file or pipe, where these bytes would only be clutter.
            if (terminal && isatty(STDOUT_FILENO))
                std::fputs("\033[0m\033[?25h\033[?1000l\033[?1002l\033[?1006l\033[?1049l", stdout);
            std::fflush(stdout);
        }
        std::string which = title.empty() ? "the program" : "the program of " + title;
        std::string rest = k + 1 < r.chosen.size() ? "; the windows after it were not opened" : "";
        if (stopped) {
            std::fprintf(stderr, "formloom-preview: %s did not end within %g seconds and was stopped%s\n",
                         which.c_str(), r.o.timeout, rest.c_str());
            return exitcode::TIMED_OUT;
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "formloom-preview: %s ended with signal %d (%s)%s\n", which.c_str(),
                         WTERMSIG(status), signalName(WTERMSIG(status)).c_str(), rest.c_str());
            // The shell's convention: a program ended by signal 11 gives 139.
            return 128 + WTERMSIG(status);
        }
        result = WEXITSTATUS(status);
        // The picture is installed only after a clean end, so a failing program leaves the user's
        // old file as it was. Pictures of earlier windows are in place by then and stay.
        if (result == 0 && !made.empty()) {
            if (std::string problem = installPicture(made, picture); !problem.empty())
                fail("cannot write the picture " + picture + ": " + problem);
        }
        // The message appears only if windows are left unopened. For the last or single window the
        // status is passed on without a word.
        if (result != 0) {
            if (!rest.empty())
                std::fprintf(stderr, "formloom-preview: %s ended with status %d%s\n", which.c_str(), result,
                             rest.c_str());
            break;
        }
    }
    // A stop signal that arrived as the last program ended still counts, ahead of that program's
    // status.
    stopIfSignalled();
    return result;
}

} // namespace

// The path from parsed options to exit status. The inputs and the cache limit are checked first,
// while there is nothing to clean up.
int runPreview(const Options &options)
{
    Run r;
    r.o = options;
    checkInputs(r);
    uint64_t cacheBytes = 0;
    if (!cacheLimit(std::getenv("FORMLOOM_PREVIEW_CACHE_MB"), cacheBytes))
        fail("FORMLOOM_PREVIEW_CACHE_MB needs a number of megabytes, not \"" +
             printable(std::getenv("FORMLOOM_PREVIEW_CACHE_MB")) + "\"", exitcode::PREVIEW_USAGE);
    // Has to come before makeFolders, so that the private folder never exists without the handlers
    // that lead to its removal.
    catchStopSignals();
    r.layout = findLayout();
    if (!fs::exists(r.layout.library) || !fs::exists(r.layout.include))
        fail("the preview runtime is missing beside " + r.layout.bin + " (" + r.layout.library + ")");
    makeFolders(r, cacheBytes);
    // Its destructor runs on both returns below and when an exception passes through. The value of
    // runWindows is worked out before that, so the programs have ended by the time their folder
    // goes.
    struct Cleanup {
        ~Cleanup() { removeLeftovers(); }
    } cleanup;
    stopIfSignalled();
    describeWindows(r);
    chooseWindows(r);
    // No window opens unless all chosen programs were built, so a GUI is not shown in part and
    // then broken off by a compile error.
    if (int status = buildPrograms(r); status != exitcode::OK)
        return status;
    return runWindows(r);
}

} // namespace preview
