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
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ExitCodes.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

const char USAGE[] =
    "Usage: formloom-preview DESCRIPTION.ini|GUI.gui [--window NAME|NUMBER]\n"
    "                        [--keep DIR] [--cc CC] [--png FILE] [--script FILE]\n"
    "                        [--trace] [--timeout SECONDS]\n"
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
    "  --cc CC            the C compiler (default: $CC, else cc)\n"
    "  --png FILE         draw each window once to a PNG picture and exit: the\n"
    "                     first to FILE, window N of the GUI to FILE-N (x.png,\n"
    "                     x-2.png, ...); one window alone (or --window) to FILE\n"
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
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "  Exit status: the program's own; the first window that ends with another\n"
    "  status than 0 ends the run. Besides: 1 the input could not be scanned or\n"
    "  generated, or its program does not compile; 2 wrong use, an unknown window,\n"
    "  or a script line that names nothing; 124 a program ran out of time; 127 a\n"
    "  program could not be started; 128+N a program ended with signal N.\n";

struct Options {
    std::string input, keep, cc, png, script, window;
    bool trace = false, oneWindow = false;
    double timeout = 600;
};

// One window of the GUI and what is made for it.
struct Window {
    std::string description;    // in the private folder
    std::string name;           // as the GUI names it, printable
    std::string source, program;
    std::string script;         // the script it runs (its part of --script), if any
};

// The private folder of this run while it is to be removed at the end; every way out of the
// program removes it, fail() included (std::exit runs no destructors of main's locals).
std::string privateFolder;

void removePrivateFolder()
{
    if (privateFolder.empty())
        return;
    std::error_code e;
    fs::remove_all(privateFolder, e);
    privateFolder.clear();
}

[[noreturn]] void fail(const std::string &message, int status = exitcode::NOT_BUILT)
{
    std::fprintf(stderr, "formloom-preview: %s\n", message.c_str());
    removePrivateFolder();
    std::exit(status);
}

std::string selfDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Starts argv in dir; its standard output goes to out and its standard error to err (to out
// when err is empty), when given. The child's process id, or -1. Everything the child needs is
// made before the fork, so that it only calls what is safe there.
pid_t start(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
            const std::string &err = "")
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::string failed = "cannot run " + argv[0] + "\n";
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        _exit(exitcode::NOT_STARTED);
    if (!out.empty()) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int fe = err.empty() ? fd : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || fe < 0)
            _exit(exitcode::NOT_STARTED);
        dup2(fd, 1);
        dup2(fe, 2);
    }
    execvp(args[0], args.data());
    (void) !write(2, failed.data(), failed.size());
    _exit(exitcode::NOT_STARTED);
}

// The exit status of a started child, or -1.
int finish(pid_t pid)
{
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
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

bool writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// The description's ProjectFileName item, made a plain name so that every output stays in
// the private folder whatever path the description gives.
std::string confineOutputs(std::string text)
{
    std::string key = "ProjectFileName";
    size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        if (at > 0 && text[at - 1] != '\n') {
            at += key.size();
            continue;
        }
        size_t eq = text.find('=', at);
        size_t end = text.find('\n', at);
        if (eq == std::string::npos || (end != std::string::npos && eq > end))
            break;
        size_t valueStart = text.find_first_not_of(" \t", eq + 1);
        if (valueStart == std::string::npos || (end != std::string::npos && valueStart > end))
            break;
        std::string value = text.substr(valueStart, (end == std::string::npos ? text.size() : end) - valueStart);
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        size_t cut = value.find_last_of("/:");
        if (cut != std::string::npos)
            text.replace(valueStart, cut + 1, "");
        break;
    }
    return text;
}

// The catalog header of a generated program, made from its catalog description as CatComp
// does on the platform: MSG_x numbers and MSG_x_STR default texts (escaped for C).
std::string catalogHeader(const std::string &cd, const std::string &guard)
{
    std::string numbers, strings;
    std::vector<std::string> seen;
    std::istringstream in(cd);
    std::string line, pending;
    int count = 0;
    auto escape = [](const std::string &text) {
        std::string out;
        for (size_t i = 0; i < text.size(); i++) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\\' || c == '"' || (c == '?' && i > 0 && text[i - 1] == '?')) {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", c);
                out += octal;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    };
    while (std::getline(in, line)) {
        if (!pending.empty()) {
            if (std::find(seen.begin(), seen.end(), pending) == seen.end()) {
                seen.push_back(pending);
                numbers += "#define " + pending + " " + std::to_string(count++) + "\n";
                strings += "#define " + pending + "_STR \"" + escape(line) + "\"\n";
            }
            pending.clear();
            continue;
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        size_t blank = line.find(" (");
        if (blank != std::string::npos && blank > 0 &&
            (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') &&
            line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == blank)
            pending = line.substr(0, blank);
    }
    return "#ifndef " + guard + "\n#define " + guard + "\n\n#ifdef CATCOMP_NUMBERS\n" + numbers +
           "#endif\n\n#ifdef CATCOMP_STRINGS\n" + strings + "#endif\n\n#endif\n";
}

std::string signalName(int sig)
{
    const char *name = strsignal(sig);
    return name ? name : std::to_string(sig);
}

// The files a run of gleanor or morphane reports as written ("wrote NAME"), in its order.
std::vector<std::string> writtenFiles(const std::string &report)
{
    std::vector<std::string> names;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("wrote ", 0) == 0 && line.size() > 6)
            names.push_back(line.substr(6));
    return names;
}

// Bytes of a name from a GUI that are safe to show on a terminal.
std::string printable(std::string text)
{
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return text;
}

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The window's name: the ProjectName item of the description's project group.
std::string projectName(const std::string &description)
{
    std::istringstream in(description);
    bool inProject = false;
    for (std::string line; std::getline(in, line);) {
        std::string t = trim(line);
        if (!t.empty() && t[0] == '[') {
            inProject = t == "[ProjectDataTags]";
            continue;
        }
        if (!inProject || t.compare(0, 11, "ProjectName") != 0)
            continue;
        std::string rest = trim(t.substr(11));
        if (!rest.empty() && rest[0] == '=')
            return trim(rest.substr(1));
    }
    return "";
}

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The window a user means by key: its name, the one name that matches without regard to case,
// or its number counting from 1. -1 when none.
int findWindow(const std::vector<Window> &windows, const std::string &key)
{
    for (size_t i = 0; i < windows.size(); i++)
        if (windows[i].name == key)
            return static_cast<int>(i);
    int found = -1;
    for (size_t i = 0; i < windows.size(); i++)
        if (sameIgnoringCase(windows[i].name, key)) {
            if (found >= 0)
                return -1;
            found = static_cast<int>(i);
        }
    if (found >= 0)
        return found;
    if (!key.empty() && key.size() < 6 && key.find_first_not_of("0123456789") == std::string::npos) {
        int n = std::stoi(key);
        if (n >= 1 && n <= static_cast<int>(windows.size()))
            return n - 1;
    }
    return -1;
}

std::string windowList(const std::vector<Window> &windows)
{
    std::string list;
    for (size_t i = 0; i < windows.size(); i++)
        list += (i ? "\n  " : "  ") + std::to_string(i + 1) + "  " + windows[i].name;
    return list;
}

// "window 2 of 3: About", or nothing for a GUI of one window.
std::string caption(const std::vector<Window> &windows, size_t n)
{
    if (windows.size() < 2)
        return "";
    return "window " + std::to_string(n + 1) + " of " + std::to_string(windows.size()) + ": " + windows[n].name;
}

// Splits a script at its "window NAME|NUMBER" lines: each window with a part of its own gets
// a script file with that part (every other line left blank, so that the runtime's line
// numbers are those of the user's file); the others run the lines before the first such line,
// which is the user's own file when it has no "window" line at all.
void splitScript(const std::string &path, std::vector<Window> &windows, const std::string &work)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(readFile(path));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    std::vector<int> owner(lines.size(), -1);       // -1: every window without a part
    std::vector<bool> header(lines.size(), false);
    bool any = false;
    int current = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string t = trim(lines[i]);
        if (t.compare(0, 6, "window") == 0 && (t.size() == 6 || t[6] == ' ' || t[6] == '\t')) {
            std::string key = trim(t.substr(6));
            if (key.size() >= 2 && key.front() == '"' && key.back() == '"')
                key = key.substr(1, key.size() - 2);
            std::string where = "script line " + std::to_string(i + 1) + ": ";
            if (key.empty())
                fail(where + "window needs a window name or number", exitcode::PREVIEW_USAGE);
            current = findWindow(windows, key);
            if (current < 0)
                fail(where + "no window \"" + printable(key) + "\"; the windows are:\n" + windowList(windows), exitcode::PREVIEW_USAGE);
            any = header[i] = true;
            continue;
        }
        owner[i] = current;
    }
    if (!any) {
        for (Window &w : windows)
            w.script = fs::absolute(path).string();
        return;
    }
    std::vector<bool> hasPart(windows.size(), false);
    for (int o : owner)
        if (o >= 0)
            hasPart[static_cast<size_t>(o)] = true;
    for (size_t n = 0; n < windows.size(); n++) {
        int wanted = hasPart[n] ? static_cast<int>(n) : -1;
        std::string text;
        for (size_t i = 0; i < lines.size(); i++)
            text += (header[i] || owner[i] != wanted ? std::string() : lines[i]) + "\n";
        windows[n].script = work + "/script-" + std::to_string(n + 1) + ".txt";
        if (!writeFile(windows[n].script, text))
            fail("cannot write the script of window " + std::to_string(n + 1) + " into " + work);
    }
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

} // namespace

int main(int argc, char **argv)
{
    Options o;
    const char *cc = std::getenv("CC");
    o.cc = cc && *cc ? cc : "cc";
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
        else if (a == "--cc") o.cc = value("--cc");
        else if (a == "--png") o.png = value("--png");
        else if (a == "--script") o.script = value("--script");
        else if (a == "--window") {
            o.window = value("--window");
            o.oneWindow = true;
        }
        else if (a == "--trace") o.trace = true;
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
    // The compiler runs in the private folder; a path to it means the caller's folder.
    if (o.cc.find('/') != std::string::npos)
        o.cc = fs::absolute(o.cc, ec).string();
    fs::path input = fs::absolute(o.input, ec);
    if (!fs::is_regular_file(input, ec))
        fail("cannot read " + o.input + ": no such file");
    if (!o.script.empty() && access(o.script.c_str(), R_OK) != 0)
        fail("cannot read the script " + o.script + ": " + std::strerror(errno));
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
        privateFolder = work;
    struct Cleanup {
        ~Cleanup() { removePrivateFolder(); }
    } cleanup;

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
        std::string out = work + "/gleanor.out", log = work + "/gleanor.log";
        int status = run({ layout.bin + "/gleanor", "--batch", input.string(), plain + ".ini" }, work, out, log);
        if (status != 0) {
            std::fputs(readFile(log).c_str(), stderr);
            fail("gleanor could not scan " + o.input + " (status " + std::to_string(status) + ")");
        }
        for (const std::string &name : writtenFiles(readFile(out)))
            if (fs::path(name).extension() == ".ini")
                windows.push_back(Window{ name, "", "", "", "" });
        if (windows.empty())
            fail("gleanor wrote no description for " + o.input);
    } else {
        if (!writeFile(work + "/" + plain + ".ini", readFile(input.string())))
            fail("cannot copy the description into " + work);
        windows.push_back(Window{ plain + ".ini", "", "", "", "" });
    }
    for (Window &w : windows) {
        std::string text = readFile(work + "/" + w.description);
        w.name = printable(projectName(text));
        if (w.name.empty())
            w.name = fs::path(w.description).stem().string();
        if (!writeFile(work + "/" + w.description, confineOutputs(text)))
            fail("cannot write " + w.description + " into " + work);
    }

    // The windows to run: all of them, or the one --window names.
    std::vector<size_t> chosen;
    if (o.oneWindow) {
        int n = findWindow(windows, o.window);
        if (n < 0)
            fail(o.input + " has no window \"" + printable(o.window) + "\"; its windows are:\n" + windowList(windows), exitcode::PREVIEW_USAGE);
        chosen.push_back(static_cast<size_t>(n));
    } else {
        for (size_t n = 0; n < windows.size(); n++)
            chosen.push_back(n);
    }
    if (!o.script.empty())
        splitScript(o.script, windows, work);

    // Generate every chosen window's program and compile them all side by side; each compile
    // starts as soon as its source is there. A window whose program does not compile is
    // reported before any window opens.
    struct Job { size_t window; pid_t pid; std::string log; int status; std::vector<std::string> command; };
    const int RUNNING = -2;
    std::vector<Job> generators, jobs;
    for (size_t n : chosen) {
        std::string out = work + "/morphane-" + std::to_string(n + 1) + ".out";
        std::string log = work + "/morphane-" + std::to_string(n + 1) + ".log";
        pid_t pid = start({ layout.bin + "/morphane", "--generate", windows[n].description, "--template",
                            layout.templ, "--locale" }, work, out, log);
        generators.push_back(Job{ n, pid, log, RUNNING, {} });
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
        for (const std::string &name : writtenFiles(readFile(out)))
            if (fs::path(name).extension() == ".c")
                w.source = work + "/" + name;
        if (w.source.empty())
            fail("morphane wrote no C source for " + w.description);
        std::string base = w.source.substr(0, w.source.size() - 2);
        std::string guard = fs::path(base).filename().string() + "LOCALE_H";
        for (char &c : guard)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        writeFile(base + "Locale.h", catalogHeader(readFile(base + ".cd"), guard));
        w.program = base;

        std::vector<std::string> command = { o.cc, "-std=c99", removeWork ? "-g0" : "-g", "-O0", "-w",
                                             "-finstrument-functions",
                                             "-I", layout.include, "-I", work, w.source, "-o", w.program,
                                             layout.library };
        std::istringstream extra(FORMLOOM_PREVIEW_LINK_FLAGS);
        for (std::string flag; extra >> flag;)
            command.push_back(flag);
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
        jobs.push_back(Job{ generator.window, pid, log, pid < 0 ? -1 : RUNNING, command });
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
        std::string which = windows.size() > 1 ? caption(windows, j.window) + ": " : "";
        std::fprintf(stderr, "formloom-preview: %sthe generated program %s does not compile (%s status %d)%s\n",
                     which.c_str(), w.source.c_str(), o.cc.c_str(), j.status,
                     removeWork ? "; use --keep DIR to keep it" : "");
    }
    if (!compiled)
        return exitcode::NOT_BUILT;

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
        const Window &w = windows[chosen[k]];
        std::vector<std::string> runEnv = env;
        std::string title = caption(windows, chosen[k]);
        std::string picture;
        if (!o.png.empty()) {
            picture = o.png;
            if (chosen.size() > 1 && chosen[k] > 0) {
                fs::path p(o.png);
                picture = (p.parent_path() / (p.stem().string() + "-" + std::to_string(chosen[k] + 1) +
                                              p.extension().string())).string();
            }
            runEnv.push_back("FORMLOOM_PREVIEW_PNG=" + fs::absolute(picture).string());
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
        std::string program = w.program;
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
        if (result != 0) {
            if (!rest.empty())
                std::fprintf(stderr, "formloom-preview: %s ended with status %d%s\n", which.c_str(), result,
                             rest.c_str());
            break;
        }
    }
    return result;
}
