// formloom-preview: generates the program of a GUI description (or the programs of a .gui
// file's windows, scanned first) with the default template into a private folder, compiles
// them against the runtime's headers and library, and runs them one after the other: in the
// terminal, under a script, or once into a picture.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BuildCache.h"
#include "ExitCodes.h"
#include "Preview.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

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

struct Options {
    std::string input, keep, png, script, window;
    std::vector<std::string> cc;
    bool trace = false, oneWindow = false, noCache = false;
    double timeout = 600;
};

// One window of the GUI and what is made for it; every path is in the private folder.
struct Window {
    std::string description;
    std::string name;           // as the GUI names it, printable
    std::string source, program;
    std::string script;         // the script it runs (its part of --script), if any
};

// What an interruption must undo, for the signal path and fail(): std::exit runs no
// destructors of main's locals, and a signal can come at any point of the run.
struct Leftovers {
    std::string folder;              // the private folder while it is to be removed
    std::vector<pid_t> groups;       // process groups of the running helpers and compilers
    std::string picture;             // a picture's temporary file beside its target
};
Leftovers leftovers;
volatile sig_atomic_t stopSignal = 0;

extern "C" void noteStopSignal(int sig) { stopSignal = sig; }

// Ends every helper still running: each is the leader of a process group of its own, so its
// own children (the compiler's passes) end with it.
void endChildren()
{
    for (pid_t group : leftovers.groups)
        kill(-group, SIGTERM);
    for (pid_t group : leftovers.groups)
        while (waitpid(group, nullptr, 0) < 0 && errno == EINTR) {
        }
    leftovers.groups.clear();
}

void removeLeftovers()
{
    endChildren();
    if (!leftovers.picture.empty())
        unlink(leftovers.picture.c_str());
    leftovers.picture.clear();
    if (!leftovers.folder.empty()) {
        std::error_code e;
        fs::remove_all(leftovers.folder, e);
        leftovers.folder.clear();
    }
}

[[noreturn]] void fail(const std::string &message, int status = exitcode::NOT_BUILT)
{
    std::fprintf(stderr, "formloom-preview: %s\n", message.c_str());
    removeLeftovers();
    std::exit(status);
}

// After SIGINT, SIGTERM or SIGHUP: nothing of the run stays behind, and the preview ends by
// that signal, as it would have without a handler.
void stopIfSignalled()
{
    const int sig = stopSignal;
    if (!sig)
        return;
    removeLeftovers();
    signal(sig, SIG_DFL);
    raise(sig);
    std::_Exit(128 + sig);
}

void catchStopSignals()
{
    for (int sig : { SIGINT, SIGTERM, SIGHUP }) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN)          // nohup: stays ignored
            continue;
        struct sigaction action {};
        action.sa_handler = noteStopSignal;     // no SA_RESTART: a wait returns at once
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}

std::string selfDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Starts argv in dir as the leader of a new process group; its standard output goes to out
// and its standard error to err (to out when err is empty), when given. The child's process
// id, or -1. Everything the child needs is made before the fork, so that it only calls what
// is safe there.
pid_t start(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
            const std::string &err = "")
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::string failed = "cannot run " + argv[0] + "\n";
    pid_t pid = fork();
    if (pid != 0) {
        if (pid > 0) {
            setpgid(pid, pid);
            leftovers.groups.push_back(pid);
        }
        return pid;
    }
    setpgid(0, 0);
    for (int sig : { SIGINT, SIGTERM, SIGHUP })
        signal(sig, SIG_DFL);
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        _exit(exitcode::NOT_STARTED);
    if (!out.empty()) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
        int fe = err.empty() ? fd : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
        if (fd < 0 || fe < 0)
            _exit(exitcode::NOT_STARTED);
        dup2(fd, 1);
        dup2(fe, 2);
    }
    execvp(args[0], args.data());
    (void) !write(2, failed.data(), failed.size());
    _exit(exitcode::NOT_STARTED);
}

// The exit status of a started child, or -1. An interruption meanwhile ends the run.
int finish(pid_t pid)
{
    if (pid < 0)
        return -1;
    int status = 0;
    for (;;) {
        stopIfSignalled();
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    leftovers.groups.erase(std::remove(leftovers.groups.begin(), leftovers.groups.end(), pid),
                           leftovers.groups.end());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
        const std::string &err = "")
{
    return finish(start(argv, dir, out, err));
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new file of the private folder (never through a link planted there).
bool writeFile(const std::string &path, const std::string &text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0 && done == text.size();
}

// A path a helper named, resolved against the private folder, and refused unless it is a
// file there: a name from a description never leads the preview to write or run elsewhere.
std::string inFolder(const std::string &work, const std::string &name)
{
    std::string path = !name.empty() && name[0] == '/' ? name : work + "/" + name;
    if (!preview::fileInFolder(work, path))
        fail("refused " + preview::printable(path) + ": it is not a file in the private folder " + work);
    return path;
}

std::string signalName(int sig)
{
    const char *name = strsignal(sig);
    return name ? name : std::to_string(sig);
}

// Why FILE cannot take a picture, or nothing: only a regular file is replaced.
std::string pictureTargetProblem(const std::string &file)
{
    struct stat st;
    if (lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    return S_ISREG(st.st_mode) ? "" : "it is not a regular file";
}

// Puts the picture made into file: through a new private name in file's folder (created
// exclusively, so never through a link), renamed over file only when whole. The error, or
// nothing.
std::string installPicture(const std::string &made, const std::string &file)
{
    if (std::string problem = pictureTargetProblem(file); !problem.empty())
        return problem;
    fs::path target(file);
    std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    std::string pattern = folder + "/." + target.filename().string().substr(0, 100) + ".XXXXXX";
    sigset_t stops, saved;
    sigemptyset(&stops);
    for (int sig : { SIGINT, SIGTERM, SIGHUP })
        sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &saved);        // registered before a signal can see it
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        leftovers.picture = pattern;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (fd < 0)
        return std::strerror(errno);
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    fchmod(fd, stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
    const std::string bytes = readFile(made);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    int error = done == bytes.size() ? 0 : (errno ? errno : EIO);
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && bytes.empty())
        error = ENODATA;
    sigprocmask(SIG_BLOCK, &stops, &saved);
    if (!error && rename(pattern.c_str(), file.c_str()) != 0)
        error = errno;
    if (error)
        unlink(pattern.c_str());
    leftovers.picture.clear();
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    return error ? std::strerror(error) : "";
}

struct Layout {
    std::string bin, include, library, templ;
};

Layout findLayout()
{
    // The build tree and the installed tree have the same shape around bin/.
    std::string bin = selfDir();
    fs::path root = fs::path(bin).parent_path();
    Layout l;
    l.bin = bin;
    l.include = (root / "share/formloom/preview/include").string();
    l.library = (root / "lib/formloom/libformloomrt.a").string();
    l.templ = (root / "share/formloom/dravik/Formloom/GenC.template").string();
    return l;
}

std::vector<std::string> namesOf(const std::vector<Window> &windows)
{
    std::vector<std::string> names;
    for (const Window &w : windows)
        names.push_back(w.name);
    return names;
}

int previewMain(int argc, char **argv)
{
    Options o;
    const char *cc = std::getenv("CC");
    std::string compiler = cc && *cc ? cc : "cc";
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&](const char *name) -> std::string {
            if (i + 1 >= argc)
                fail(std::string(name) + " needs a value\n\n" + USAGE, exitcode::PREVIEW_USAGE);
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return exitcode::OK;
        } else if (a == "--version") {
            std::puts("formloom-preview (Formloom) 0.1");
            return exitcode::OK;
        } else if (a == "--keep") o.keep = value("--keep");
        else if (a == "--cc") compiler = value("--cc");
        else if (a == "--png") o.png = value("--png");
        else if (a == "--script") o.script = value("--script");
        else if (a == "--window") {
            o.window = value("--window");
            o.oneWindow = true;
        }
        else if (a == "--trace") o.trace = true;
        else if (a == "--no-cache") o.noCache = true;
        else if (a == "--timeout") {
            std::string t = value("--timeout");
            char *end = nullptr;
            o.timeout = std::strtod(t.c_str(), &end);
            if (t.empty() || *end || o.timeout < 0)
                fail("--timeout needs a number of seconds, not \"" + t + "\"", exitcode::PREVIEW_USAGE);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            fail("unknown option " + a + "\n\n" + USAGE, exitcode::PREVIEW_USAGE);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            fail("one description at a time (" + o.input + ", " + a + ")", exitcode::PREVIEW_USAGE);
        }
    }
    if (o.input.empty()) {
        std::fputs(USAGE, stderr);
        return exitcode::PREVIEW_USAGE;
    }
    std::error_code ec;
    // $(CC) as make reads it: "gcc -O0" is a compiler and a flag. It runs in the private
    // folder; a path to it means the caller's folder.
    o.cc = preview::compilerWords(compiler);
    if (o.cc.empty())
        fail("the C compiler \"" + preview::printable(compiler) + "\" names no program", exitcode::PREVIEW_USAGE);
    if (o.cc[0].find('/') != std::string::npos)
        o.cc[0] = fs::absolute(o.cc[0], ec).string();
    fs::path input = fs::absolute(o.input, ec);
    // A FIFO or a device is read like a file; a folder is not a description.
    struct stat inputStat;
    if (stat(input.c_str(), &inputStat) != 0)
        fail("cannot read " + o.input + ": " + std::strerror(errno));
    if (S_ISDIR(inputStat.st_mode))
        fail("cannot read " + o.input + ": it is a folder");
    if (!o.script.empty() && access(o.script.c_str(), R_OK) != 0)
        fail("cannot read the script " + o.script + ": " + std::strerror(errno));
    // A picture replaces only a regular file, and a refusal comes before any work.
    if (!o.png.empty()) {
        if (std::string problem = pictureTargetProblem(o.png); !problem.empty())
            fail("cannot write the picture " + o.png + ": " + problem, exitcode::PREVIEW_USAGE);
    }
    uint64_t cacheLimit = 0;
    if (!preview::cacheLimit(std::getenv("FORMLOOM_PREVIEW_CACHE_MB"), cacheLimit))
        fail("FORMLOOM_PREVIEW_CACHE_MB needs a number of megabytes, not \"" +
             preview::printable(std::getenv("FORMLOOM_PREVIEW_CACHE_MB")) + "\"", exitcode::PREVIEW_USAGE);
    catchStopSignals();
    Layout layout = findLayout();
    if (!fs::exists(layout.library) || !fs::exists(layout.include))
        fail("the preview runtime is missing beside " + layout.bin + " (" + layout.library + ")");

    // The private folder: a new one (removed at the end), or the --keep folder.
    std::string work;
    bool removeWork = o.keep.empty();
    if (removeWork) {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/formloom-preview-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (!mkdtemp(name.data()))
            fail("cannot make a private folder: " + std::string(std::strerror(errno)));
        work = name.data();
    } else {
        fs::create_directories(o.keep, ec);
        if (ec || !fs::is_directory(o.keep))
            fail("cannot make the folder " + o.keep);
        work = fs::absolute(o.keep).string();
    }
    if (removeWork)
        leftovers.folder = work;
    // A program kept in --keep DIR is built there, with its debugging information.
    preview::BuildCache cache;
    if (removeWork && !o.noCache && cacheLimit > 0) {
        std::string problem;
        cache = preview::BuildCache(preview::cacheHome(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
                                    cacheLimit, problem);
        if (!problem.empty())
            std::fprintf(stderr, "formloom-preview: the build cache is not used: %s\n", problem.c_str());
    }
    struct Cleanup {
        ~Cleanup() { removeLeftovers(); }
    } cleanup;
    stopIfSignalled();

    std::string stem = input.stem().string();
    std::string ext = input.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    std::vector<Window> windows;
    // A plain name for the description: the scanner takes everything after a dot for the
    // extension, and every output is named from it.
    std::string plain = stem;
    for (char &c : plain)
        if (c == '.' || c == ' ')
            c = '_';
    if (plain.empty())
        plain = "preview";
    if (ext == ".gui") {
        // One description per window, in the order of the GUI: the order gleanor writes them.
        // A GUI that is not a plain file (a FIFO) is read once, into the private folder.
        std::string gui = input.string();
        if (!S_ISREG(inputStat.st_mode)) {
            gui = work + "/" + plain + ".gui";
            if (!writeFile(gui, readFile(input.string())))
                fail("cannot copy the GUI into " + work);
        }
        std::string out = work + "/gleanor.out", log = work + "/gleanor.log";
        int status = run({ layout.bin + "/gleanor", "--batch", gui, plain + ".ini" }, work, out, log);
        if (status != 0) {
            std::fputs(readFile(log).c_str(), stderr);
            fail("gleanor could not scan " + o.input + " (status " + std::to_string(status) + ")");
        }
        for (const std::string &name : preview::writtenFiles(readFile(out)))
            if (fs::path(name).extension() == ".ini")
                windows.push_back(Window{ inFolder(work, name), "", "", "", "" });
        if (windows.empty())
            fail("gleanor wrote no description for " + o.input);
    } else {
        std::string copy = inFolder(work, plain + ".ini");
        if (!writeFile(copy, readFile(input.string())))
            fail("cannot copy the description into " + work);
        windows.push_back(Window{ copy, "", "", "", "" });
    }
    // Where the outputs go is the generator's --output-dir, whatever the descriptions say.
    for (Window &w : windows) {
        w.name = preview::printable(preview::projectName(readFile(w.description)));
        if (w.name.empty())
            w.name = fs::path(w.description).stem().string();
    }

    // The windows to run: all of them, or the one --window names.
    std::vector<size_t> chosen;
    if (o.oneWindow) {
        int n = preview::findWindow(namesOf(windows), o.window);
        if (n < 0)
            fail(o.input + " has no window \"" + preview::printable(o.window) + "\"; its windows are:\n" +
                 preview::windowList(namesOf(windows)), exitcode::PREVIEW_USAGE);
        chosen.push_back(static_cast<size_t>(n));
    } else {
        for (size_t n = 0; n < windows.size(); n++)
            chosen.push_back(n);
    }
    if (!o.script.empty()) {
        struct stat st;
        bool plainFile = stat(o.script.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        std::string text = readFile(o.script);
        preview::ScriptParts split = preview::splitScript(text, namesOf(windows));
        if (!split.error.empty())
            fail(split.error, exitcode::PREVIEW_USAGE);
        // A script without window parts is the user's file itself, unless it could be read
        // only once (a FIFO): then every window runs the copy.
        if (split.parts.empty() && !plainFile)
            split.parts.assign(windows.size(), text);
        for (size_t n = 0; n < windows.size(); n++) {
            if (split.parts.empty()) {
                windows[n].script = fs::absolute(o.script).string();
                continue;
            }
            windows[n].script = inFolder(work, "script-" + std::to_string(n + 1) + ".txt");
            if (!writeFile(windows[n].script, split.parts[n]))
                fail("cannot write the script of window " + std::to_string(n + 1) + " into " + work);
        }
    }

    // Generate every chosen window's program and compile them all side by side; each compile
    // starts as soon as its source is there. A window whose program does not compile is
    // reported before any window opens.
    struct Job { size_t window; pid_t pid; std::string log; int status; std::vector<std::string> command; std::string key; };
    const int RUNNING = -2;
    std::vector<Job> generators, jobs;
    for (size_t n : chosen) {
        std::string out = work + "/morphane-" + std::to_string(n + 1) + ".out";
        std::string log = work + "/morphane-" + std::to_string(n + 1) + ".log";
        pid_t pid = start({ layout.bin + "/morphane", "--generate", windows[n].description, "--template",
                            layout.templ, "--locale", "--output-dir", work }, work, out, log);
        generators.push_back(Job{ n, pid, log, RUNNING, {}, "" });
    }
    // What every program's build depends on besides its own sources.
    auto compileCommand = [&](const std::string &folder, const std::string &source, const std::string &program) {
        std::vector<std::string> command = o.cc;
        for (const std::string &word : { std::string("-std=c99"), std::string(removeWork ? "-g0" : "-g"),
                                         std::string("-O0"), std::string("-w"), std::string("-finstrument-functions"),
                                         std::string("-I"), layout.include, std::string("-I"), folder, source,
                                         std::string("-o"), program, layout.library })
            command.push_back(word);
        std::istringstream extra(FORMLOOM_PREVIEW_LINK_FLAGS);
        for (std::string flag; extra >> flag;)
            command.push_back(flag);
        return command;
    };
    std::vector<std::string> buildParts;
    if (cache.usable()) {
        buildParts = preview::compilerKeyParts(compileCommand("FOLDER", "SOURCE", "PROGRAM"), std::getenv("PATH"));
        for (const std::string &part : { std::string("runtime"), preview::fileIdentity(layout.library),
                                         std::string("headers"), preview::folderIdentity(layout.include) })
            buildParts.push_back(part);
    }
    size_t parallel = std::max(1u, std::thread::hardware_concurrency());
    for (Job &generator : generators) {
        Window &w = windows[generator.window];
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
        for (const std::string &name : preview::writtenFiles(readFile(out)))
            if (fs::path(name).extension() == ".c")
                w.source = inFolder(work, name);
        if (w.source.empty())
            fail("morphane wrote no C source for " + w.description);
        std::string base = w.source.substr(0, w.source.size() - 2);
        std::string guard = fs::path(base).filename().string() + "LOCALE_H";
        for (char &c : guard)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        std::string header = inFolder(work, base + "Locale.h");
        const std::string catalog = preview::catalogHeader(readFile(inFolder(work, base + ".cd")), guard);
        if (!writeFile(header, catalog))
            fail("cannot write " + header);
        w.program = inFolder(work, base);

        std::string key;
        if (cache.usable()) {
            std::vector<std::string> parts = buildParts;
            for (const std::string &part : { std::string("source"), readFile(w.source), std::string("catalog"), catalog })
                parts.push_back(part);
            key = preview::cacheKey(parts);
            if (cache.fetch(key, w.program))
                continue;
        }
        std::vector<std::string> command = compileCommand(work, w.source, w.program);
        size_t running = 0;
        for (const Job &j : jobs)
            running += j.status == RUNNING;
        for (size_t k = 0; running >= parallel && k < jobs.size(); k++)
            if (jobs[k].status == RUNNING) {
                jobs[k].status = finish(jobs[k].pid);
                running--;
            }
        std::string log = work + "/cc-" + std::to_string(generator.window + 1) + ".log";
        std::vector<std::string> fast = command;
        if (*FORMLOOM_PREVIEW_FAST_LINK)
            fast.insert(fast.begin() + 1, FORMLOOM_PREVIEW_FAST_LINK);
        pid_t pid = start(fast, work, log);
        jobs.push_back(Job{ generator.window, pid, log, pid < 0 ? -1 : RUNNING, command, key });
    }
    bool compiled = true;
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
        const Window &w = windows[j.window];
        std::fputs(readFile(j.log).c_str(), stderr);
        std::string which = windows.size() > 1 ? preview::caption(namesOf(windows), j.window) + ": " : "";
        std::fprintf(stderr, "formloom-preview: %sthe generated program %s does not compile (%s status %d)%s\n",
                     which.c_str(), w.source.c_str(), compiler.c_str(), j.status,
                     removeWork ? "; use --keep DIR to keep it" : "");
    }
    if (!compiled)
        return exitcode::NOT_BUILT;
    if (cache.usable() && !jobs.empty()) {
        for (const Job &j : jobs)
            cache.store(j.key, windows[j.window].program);
        cache.trim();
    }

    // Run: the settings go to the runtime in the environment.
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "FORMLOOM_PREVIEW_", 17) != 0)
            env.push_back(*e);
    if (o.trace) env.push_back("FORMLOOM_PREVIEW_TRACE=1");
    bool terminal = o.png.empty() && o.script.empty();
    if (terminal) env.push_back("FORMLOOM_PREVIEW_TERMINAL=1");
    termios saved{};
    bool haveTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;

    int result = 0;
    for (size_t k = 0; k < chosen.size(); k++) {
        stopIfSignalled();
        const Window &w = windows[chosen[k]];
        std::vector<std::string> runEnv = env;
        std::string title = preview::caption(namesOf(windows), chosen[k]);
        std::string picture, made;
        if (!o.png.empty()) {
            // The program draws into the private folder; the picture replaces FILE once whole.
            picture = preview::pictureName(o.png, chosen[k], chosen.size());
            made = inFolder(work, "picture-" + std::to_string(chosen[k] + 1) + ".png");
            runEnv.push_back("FORMLOOM_PREVIEW_PNG=" + made);
        }
        if (!w.script.empty()) runEnv.push_back("FORMLOOM_PREVIEW_SCRIPT=" + w.script);
        if (terminal && !title.empty()) runEnv.push_back("FORMLOOM_PREVIEW_CAPTION=" + title);
        if (!title.empty()) {
            std::printf("%s%s\n", title.c_str(), picture.empty() ? "" : (" (" + picture + ")").c_str());
            std::fflush(stdout);
            if (o.trace)
                std::fprintf(stderr, "[trace] %s\n", title.c_str());
        }
        std::vector<char *> envp;
        for (std::string &s : runEnv) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = inFolder(work, w.program);
        char *args[] = { program.data(), nullptr };
        pid_t pid;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, envp.data()) != 0)
            fail("cannot run " + program + ": " + std::strerror(errno));
        auto begun = std::chrono::steady_clock::now();
        int status = 0;
        bool stopped = false;
        while (true) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (done < 0 && errno != EINTR)
                fail("lost the program: " + std::string(std::strerror(errno)));
            if (stopSignal) {
                // The program ends with the preview; the terminal is given back as it was.
                kill(pid, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (waitpid(pid, &status, WNOHANG) != pid) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                }
                if (haveTerminal)
                    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
                stopIfSignalled();
            }
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            if (o.timeout > 0 && elapsed > o.timeout && !stopped) {
                stopped = true;
                kill(pid, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                if (waitpid(pid, &status, WNOHANG) == pid)
                    break;
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (haveTerminal) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);      // whatever state the program left
            if (terminal && isatty(STDOUT_FILENO))
                std::fputs("\033[0m\033[?25h\033[?1000l\033[?1002l\033[?1006l\033[?1049l", stdout);
            std::fflush(stdout);
        }
        std::string which = title.empty() ? "the program" : "the program of " + title;
        std::string rest = k + 1 < chosen.size() ? "; the windows after it were not opened" : "";
        if (stopped) {
            std::fprintf(stderr, "formloom-preview: %s did not end within %g seconds and was stopped%s\n",
                         which.c_str(), o.timeout, rest.c_str());
            return exitcode::TIMED_OUT;
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "formloom-preview: %s ended with signal %d (%s)%s\n", which.c_str(),
                         WTERMSIG(status), signalName(WTERMSIG(status)).c_str(), rest.c_str());
            return 128 + WTERMSIG(status);
        }
        result = WEXITSTATUS(status);
        if (result == 0 && !made.empty()) {
            if (std::string problem = installPicture(made, picture); !problem.empty())
                fail("cannot write the picture " + picture + ": " + problem);
        }
        if (result != 0) {
            if (!rest.empty())
                std::fprintf(stderr, "formloom-preview: %s ended with status %d%s\n", which.c_str(), result,
                             rest.c_str());
            break;
        }
    }
    stopIfSignalled();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Running out of memory ends the preview with its own status, its private folder removed.
    try {
        return previewMain(argc, argv);
    } catch (const std::bad_alloc &) {
        fail("out of memory", exitcode::NO_MEMORY);
    }
}
