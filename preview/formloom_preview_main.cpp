// formloom-preview: generates the program of a GUI description (or of a .gui file, scanned
// first) with the default template into a private folder, compiles it against the runtime's
// headers and library, and runs it: in the terminal, under a script, or once into a picture.
#include <algorithm>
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

extern char **environ;

namespace fs = std::filesystem;

namespace {

const char USAGE[] =
    "Usage: formloom-preview DESCRIPTION.ini|GUI.gui [--keep DIR] [--cc CC] [--png FILE]\n"
    "                        [--script FILE] [--trace] [--timeout SECONDS]\n"
    "\n"
    "  Generates the program of the description with the default template, compiles it\n"
    "  with the C compiler against the preview runtime, and runs it.\n"
    "\n"
    "  --keep DIR         leave the generated sources and the program in DIR\n"
    "  --cc CC            the C compiler (default: $CC, else cc)\n"
    "  --png FILE         draw the window once to a PNG picture and exit\n"
    "  --script FILE      scripted events instead of the terminal, then the screen as text:\n"
    "                       click GADGET [ENTRY]   set GADGET LEVEL   type [GADGET] TEXT\n"
    "                       menu TITLE > ITEM [> SUB]   key NAME   scroll LIST LINES\n"
    "                       refresh   print   file PATH   close   (click * / menu *: all)\n"
    "                     GADGET is a label (\"quoted\" with blanks) or #ID\n"
    "  --trace            each message the program receives and each handler it calls,\n"
    "                     on standard error\n"
    "  --timeout SECONDS  end the program after this time (default 600; 0: no limit)\n"
    "  --help             show this text\n";

struct Options {
    std::string input, keep, cc, png, script;
    bool trace = false;
    double timeout = 600;
};

[[noreturn]] void fail(const std::string &message, int status = 1)
{
    std::fprintf(stderr, "formloom-preview: %s\n", message.c_str());
    std::exit(status);
}

std::string selfDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Runs argv in dir; stdout and stderr go to log when given. The exit status, or -1.
int run(const std::vector<std::string> &argv, const std::string &dir, const std::string &log)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(127);
        if (!log.empty()) {
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
        }
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
                fail(std::string(name) + " needs a value\n\n" + USAGE, 2);
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (a == "--keep") o.keep = value("--keep");
        else if (a == "--cc") o.cc = value("--cc");
        else if (a == "--png") o.png = value("--png");
        else if (a == "--script") o.script = value("--script");
        else if (a == "--trace") o.trace = true;
        else if (a == "--timeout") {
            std::string t = value("--timeout");
            char *end = nullptr;
            o.timeout = std::strtod(t.c_str(), &end);
            if (t.empty() || *end || o.timeout < 0)
                fail("--timeout needs a number of seconds, not \"" + t + "\"", 2);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            fail("unknown option " + a + "\n\n" + USAGE, 2);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            fail("one description at a time (" + o.input + ", " + a + ")", 2);
        }
    }
    if (o.input.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::error_code ec;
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
    struct Cleanup {
        std::string dir;
        bool on;
        ~Cleanup() { if (on) { std::error_code e; fs::remove_all(dir, e); } }
    } cleanup{ work, removeWork };

    std::string stem = input.stem().string();
    std::string ext = input.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    std::vector<std::string> descriptions;
    // A plain name for the description: the scanner takes everything after a dot for the
    // extension, and every output is named from it.
    std::string plain = stem;
    for (char &c : plain)
        if (c == '.' || c == ' ')
            c = '_';
    if (plain.empty())
        plain = "preview";
    if (ext == ".gui") {
        std::string log = work + "/gleanor.log";
        auto started = fs::file_time_type::clock::now() - std::chrono::seconds(1);
        int status = run({ layout.bin + "/gleanor", "--batch", input.string(), plain + ".ini" }, work, log);
        if (status != 0) {
            std::fputs(readFile(log).c_str(), stderr);
            fail("gleanor could not scan " + o.input + " (status " + std::to_string(status) + ")");
        }
        // The first window's description, then those of further windows.
        if (!fs::exists(work + "/" + plain + ".ini"))
            fail("gleanor wrote no description for " + o.input);
        descriptions.push_back(plain + ".ini");
        std::vector<std::string> more;
        for (const auto &entry : fs::directory_iterator(work))
            if (entry.path().extension() == ".ini" && entry.path().filename() != plain + ".ini" &&
                entry.last_write_time() >= started)
                more.push_back(entry.path().filename().string());
        std::sort(more.begin(), more.end());
        descriptions.insert(descriptions.end(), more.begin(), more.end());
        for (const std::string &d : descriptions)
            writeFile(work + "/" + d, confineOutputs(readFile(work + "/" + d)));
    } else {
        std::string text = readFile(input.string());
        if (!writeFile(work + "/" + plain + ".ini", confineOutputs(text)))
            fail("cannot copy the description into " + work);
        descriptions.push_back(plain + ".ini");
    }

    // Generate and compile each window's program; run the first (or draw every one).
    std::vector<std::string> programs;
    for (size_t n = 0; n < descriptions.size(); n++) {
        std::string log = work + "/morphane.log";
        auto started = fs::file_time_type::clock::now();
        int status = run({ layout.bin + "/morphane", "--generate", descriptions[n], "--template", layout.templ,
                           "--locale" }, work, log);
        if (status != 0) {
            std::fputs(readFile(log).c_str(), stderr);
            fail("morphane could not generate the program of " + descriptions[n] + " (status " +
                 std::to_string(status) + ")");
        }
        std::string source;
        for (const auto &entry : fs::directory_iterator(work))
            if (entry.path().extension() == ".c" && entry.last_write_time() >= started - std::chrono::seconds(1) &&
                (source.empty() || entry.last_write_time() > fs::last_write_time(source)))
                source = entry.path().string();
        if (source.empty())
            fail("morphane wrote no C source for " + descriptions[n]);
        std::string base = source.substr(0, source.size() - 2);
        std::string guard = fs::path(base).filename().string() + "LOCALE_H";
        for (char &c : guard)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        writeFile(base + "Locale.h", catalogHeader(readFile(base + ".cd"), guard));
        std::string program = base;
        std::vector<std::string> command = { o.cc, "-std=c99", removeWork ? "-g0" : "-g", "-O0", "-w",
                                             "-finstrument-functions",
                                             "-I", layout.include, "-I", work, source, "-o", program,
                                             layout.library };
        std::istringstream extra(FORMLOOM_PREVIEW_LINK_FLAGS);
        for (std::string flag; extra >> flag;)
            command.push_back(flag);
        std::string ccLog = work + "/cc.log";
        status = run(command, work, ccLog);
        if (status != 0) {
            std::fputs(readFile(ccLog).c_str(), stderr);
            fail("the generated program " + source + " does not compile (" + o.cc + " status " +
                 std::to_string(status) + ")" + (removeWork ? "; use --keep DIR to keep it" : ""));
        }
        programs.push_back(program);
        if (o.png.empty())
            break;                          // only the first window runs
    }

    // Run: the settings go to the runtime in the environment.
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "FORMLOOM_PREVIEW_", 17) != 0)
            env.push_back(*e);
    if (o.trace) env.push_back("FORMLOOM_PREVIEW_TRACE=1");
    if (!o.script.empty()) env.push_back("FORMLOOM_PREVIEW_SCRIPT=" + fs::absolute(o.script).string());
    if (o.png.empty() && o.script.empty()) env.push_back("FORMLOOM_PREVIEW_TERMINAL=1");
    termios saved{};
    bool haveTerminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;

    int result = 0;
    for (size_t n = 0; n < programs.size(); n++) {
        std::vector<std::string> runEnv = env;
        if (!o.png.empty()) {
            std::string picture = o.png;
            if (n > 0) {
                fs::path p(o.png);
                picture = (p.parent_path() / (p.stem().string() + "-" + std::to_string(n + 1) + p.extension().string())).string();
            }
            runEnv.push_back("FORMLOOM_PREVIEW_PNG=" + fs::absolute(picture).string());
        }
        std::vector<char *> envp;
        for (std::string &s : runEnv) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = programs[n];
        char *args[] = { program.data(), nullptr };
        pid_t pid;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, envp.data()) != 0)
            fail("cannot run " + program + ": " + std::strerror(errno));
        auto start = std::chrono::steady_clock::now();
        int status = 0;
        bool stopped = false;
        while (true) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (done < 0 && errno != EINTR)
                fail("lost the program: " + std::string(std::strerror(errno)));
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
            if (o.png.empty() && o.script.empty() && isatty(STDOUT_FILENO))
                std::fputs("\033[0m\033[?25h\033[?1000l\033[?1002l\033[?1006l\033[?1049l", stdout);
            std::fflush(stdout);
        }
        if (stopped) {
            std::fprintf(stderr, "formloom-preview: the program did not end within %g seconds and was stopped\n",
                         o.timeout);
            return 124;
        }
        if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "formloom-preview: the program ended with signal %d (%s)\n", WTERMSIG(status),
                         signalName(WTERMSIG(status)).c_str());
            return 128 + WTERMSIG(status);
        }
        result = WEXITSTATUS(status);
        if (result != 0)
            break;
    }
    return result;
}
