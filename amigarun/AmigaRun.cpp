#include "AmigaRun.h"

#include "PngFile.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace fs = std::filesystem;

namespace amigarun {

namespace {

using Clock = std::chrono::steady_clock;

// The only state a signal handler may touch: the number of the interrupting signal.
volatile sig_atomic_t interrupted = 0;

void noteSignal(int signal) { interrupted = signal; }

// The interrupting signals are noted while a run lasts, so that the run can end its emulator
// and remove its folder before the signal takes its ordinary course.
class SignalGuard {
public:
    SignalGuard()
    {
        interrupted = 0;
        struct sigaction note{};
        note.sa_handler = noteSignal;
        sigemptyset(&note.sa_mask);
        for (size_t i = 0; i < COUNT; i++)
            sigaction(SIGNALS[i], &note, &saved_[i]);
    }
    ~SignalGuard()
    {
        for (size_t i = 0; i < COUNT; i++)
            sigaction(SIGNALS[i], &saved_[i], nullptr);
        if (interrupted)
            raise(interrupted);
    }
    SignalGuard(const SignalGuard &) = delete;
    SignalGuard &operator=(const SignalGuard &) = delete;

private:
    static constexpr size_t COUNT = 4;
    static constexpr int SIGNALS[COUNT] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };
    struct sigaction saved_[COUNT];
};

// The private folder, removed on every way out of the run.
struct Folder {
    std::string path;
    ~Folder()
    {
        if (!path.empty()) {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    }
};

// The emulator's process: ended by its id when the run ends, however it ends.
struct Emulator {
    pid_t pid = -1;
    int status = 0;
    bool exited()
    {
        if (pid <= 0)
            return true;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            pid = -1;
            return true;
        }
        return false;
    }
    void stop()
    {
        if (exited())
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 100 && !exited(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    ~Emulator() { stop(); }
};

bool writeFile(const fs::path &path, const std::string &text, std::string &error)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The emulator's log, last lines, for a message.
std::string logTail(const fs::path &path)
{
    std::string log = readFile(path);
    size_t at = log.size(), lines = 0;
    while (at > 0 && lines < 8)
        if (log[--at] == '\n')
            lines++;
    return log.substr(at);
}

std::string findInPath(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : "";
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        std::string dir = dirs.substr(from, to - from);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = to + 1;
    }
    return "";
}

// A value of the emulator's configuration ends at the line's end: a path with a control
// character could add settings of its own.
bool plainPath(const std::string &path)
{
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return false;
    return !path.empty();
}

std::string configuration(const fs::path &drive, const fs::path &state)
{
    // headless: fs-uae runs with no window and no X server; the picture comes from the
    // Amiga's own bitmap. The CPU runs as fast as the host allows (cpu_speed max, no cycle
    // exactness): boot and program take seconds instead of tens of seconds.
    return "[fs-uae]\n"
           "amiga_model = A1200\n"
           "fast_memory = 8192\n"
           "hard_drive_0 = " + drive.string() + "\n"
           "hard_drive_0_label = Work\n"
           "headless = 1\n"
           "audio_driver = null\n"
           "uae_sound_output = none\n"
           "uae_cpu_speed = max\n"
           "uae_cpu_compatible = false\n"
           "accuracy = -1\n"
           "automatic_input_grab = 0\n"
           "base_dir = " + state.string() + "\n"
           "logs_dir = " + state.string() + "\n";
}

bool parseInt(const std::string &text, long &value)
{
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return false;
    size_t b = text.find_last_not_of(" \t\r\n");
    std::string t = text.substr(a, b - a + 1);
    if (t.empty() || t.size() > 11)
        return false;
    char *end = nullptr;
    errno = 0;
    value = std::strtol(t.c_str(), &end, 10);
    return errno == 0 && end && *end == 0;
}

} // namespace

std::string DefaultHelper()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "";
    return (exe.parent_path().parent_path() / "share/formloom/amigarun/winshot").string();
}

bool EmulatorAvailable(const Options &options) { return !findInPath(options.emulator).empty(); }

std::string NumberedPicture(const std::string &file, size_t index)
{
    if (index == 0)
        return file;
    fs::path p(file);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(index + 1) + p.extension().string()))
        .string();
}

std::string AmigaName(const std::string &executable)
{
    std::string name = fs::path(executable).filename().string();
    bool plain = !name.empty() && name.size() <= 30 && name[0] != '.';
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            plain = false;
    return plain ? name : "Program";
}

bool ReadPicture(const std::string &bytes, Picture &picture, std::string &error)
{
    size_t eol = bytes.find('\n');
    if (eol == std::string::npos || eol > 80 || bytes.compare(0, 8, "WINSHOT ") != 0) {
        error = "the picture file has no WINSHOT line";
        return false;
    }
    std::istringstream head(bytes.substr(8, eol - 8));
    long left, top, width, height, colours, closable, gadtools;
    std::string rest;
    if (!(head >> left >> top >> width >> height >> colours >> closable >> gadtools) || (head >> rest) ||
        closable < 0 || closable > 1 || gadtools < 0 || gadtools > 1) {
        error = "the picture file's WINSHOT line is damaged";
        return false;
    }
    if (width < 1 || height < 1 || width > 4096 || height > 4096 || colours < 2 || colours > 256
        || left < -4096 || left > 4096 || top < -4096 || top > 4096) {
        error = "the picture file gives an impossible window or palette";
        return false;
    }
    size_t need = static_cast<size_t>(colours) * 3 + static_cast<size_t>(width) * height;
    if (bytes.size() - eol - 1 != need) {
        error = "the picture file holds " + std::to_string(bytes.size() - eol - 1) + " bytes after its line, not " +
                std::to_string(need);
        return false;
    }
    const uint8_t *at = reinterpret_cast<const uint8_t *>(bytes.data()) + eol + 1;
    picture.left = static_cast<int>(left);
    picture.top = static_cast<int>(top);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.closable = closable == 1;
    picture.gadtools = gadtools == 1;
    picture.palette.assign(at, at + colours * 3);
    picture.pens.assign(at + colours * 3, at + need);
    for (uint8_t pen : picture.pens)
        if (pen >= colours) {
            error = "the picture file has a pen beyond its palette";
            return false;
        }
    return true;
}

std::string StartupSequence(const std::vector<std::string> &amigaNames)
{
    // Every name in the script is made here: r<N> folders, o/<N>.* results, and the program's
    // name checked by AmigaName. The helper starts first and says when it has seen the
    // windows already open; only then the program runs, so its window is the new one.
    std::string s = "Failat 2147483647\n"
                    "Stack 200000\n"
                    "Echo \"\" >Work:o/boot\n";
    for (size_t i = 0; i < amigaNames.size(); i++) {
        std::string n = std::to_string(i + 1), o = "Work:o/" + n;
        s += "Run >NIL: Work:w/winshot " + o + ".pic " + o + ".stop " + o + ".ready\n"
             "Lab wait" + n + "\n"
             "If NOT EXISTS " + o + ".ready\n"
             "Skip wait" + n + " BACK\n"
             "EndIf\n"
             "CD Work:r" + n + "\n"
             "Work:r" + n + "/" + amigaNames[i] + "\n"
             "Echo \"$RC\" >" + o + ".rc\n"
             "Echo \"\" >" + o + ".stop\n"
             "CD Work:\n";
    }
    s += "Echo \"\" >Work:o/done\n";
    return s;
}

namespace {

// One boot of the emulated machine for programs[first] on; next is where a further boot goes on
// (after a program that had to be ended), or the number of programs.
bool boot(const Options &options, const std::string &emulator, const std::string &helper,
          const std::vector<Program> &all, size_t first, std::vector<Result> &allResults, std::string &error,
          size_t &next)
{
    next = all.size();
    const std::vector<Program> programs(all.begin() + static_cast<long>(first), all.end());
    Result *results = allResults.data() + first;
    std::string base = options.workBase;
    if (base.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/formloom-amiga-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data())) {
        error = "cannot make a folder in " + base + ": " + std::strerror(errno);
        return false;
    }
    Folder folder{ buffer.data() };
    if (!plainPath(folder.path)) {
        error = "the folder " + folder.path + " has a control character in its name; set TMPDIR";
        return false;
    }
    const fs::path root(folder.path), drive = root / "drive", state = root / "fs-uae", out = drive / "o";
    std::error_code ec;
    std::vector<std::string> names;
    for (const char *sub : { "S", "w", "o" })
        fs::create_directories(drive / sub, ec);
    fs::create_directories(state, ec);
    fs::copy_file(helper, drive / "w/winshot", ec);
    for (size_t i = 0; i < programs.size() && !ec; i++) {
        names.push_back(AmigaName(programs[i].executable));
        fs::path dir = drive / ("r" + std::to_string(i + 1));
        fs::create_directories(dir, ec);
        if (!ec)
            fs::copy_file(programs[i].executable, dir / names.back(), ec);
    }
    if (ec) {
        error = "cannot prepare " + folder.path + ": " + ec.message();
        return false;
    }
    if (!writeFile(drive / "S/Startup-Sequence", StartupSequence(names), error) ||
        !writeFile(root / "amiga.fs-uae", configuration(drive, state), error))
        return false;

    // No display: the emulator runs headless, with no sound. Its home is the private folder:
    // fs-uae writes a log and a tree of folders into the home before it reads its settings.
    fs::create_directories(root / "home", ec);
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "SDL_", 4) != 0 &&
            std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_", 4) != 0)
            env.push_back(*e);
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("HOME=" + (root / "home").string());
    std::vector<char *> envp;
    for (std::string &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string config = (root / "amiga.fs-uae").string(), log = (root / "emulator.log").string();
    std::string program = emulator;
    std::vector<char *> argv = { program.data(), config.data(), nullptr };
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: a Ctrl-C at the terminal reaches us, and we end it by its id.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    Emulator machine;
    int spawned = posix_spawn(&machine.pid, emulator.c_str(), &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        machine.pid = -1;
        error = "cannot start " + emulator + ": " + std::strerror(spawned);
        return false;
    }

    // The helper's ready mark is an empty file; what the shell's Echo writes is there once it
    // ends its line, as Echo creates the file before it writes.
    auto there = [&](const std::string &name) {
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".ready") == 0)
            return fs::exists(out / name, ec);
        std::string text = readFile(out / name);
        return !text.empty() && text.back() == '\n';
    };
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    // Waits until the file is there; false on a signal, an ended emulator or the time limit.
    std::string why;
    // giveUp: checked now and then; true ends the wait as if the time were up.
    auto await = [&](const std::string &name, double limit, Clock::time_point from,
                     const std::function<bool()> &giveUp = nullptr) {
        for (int round = 1; !there(name); round++) {
            if (giveUp && round % 25 == 0 && giveUp()) {
                why = "given up";
                return false;
            }
            if (interrupted) {
                why = std::string("interrupted by ") + strsignal(interrupted);
                return false;
            }
            if (machine.exited()) {
                why = "the emulator ended unexpectedly:\n" + logTail(log);
                return false;
            }
            if (limit > 0 && since(from) > limit) {
                why = "timeout";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };

    Clock::time_point begun = Clock::now();
    bool ok = await("boot", options.bootTimeout, begun);
    if (!ok) {
        error = why == "timeout" ? "the emulated Amiga did not boot within " + std::to_string(static_cast<int>(options.bootTimeout)) +
                                       " seconds:\n" + logTail(log)
                                 : why;
    }
    for (size_t i = 0; ok && i < programs.size(); i++) {
        std::string n = std::to_string(i + 1);
        Result &r = results[i];
        // The helper is ready within moments; the program's time counts from then.
        if (!await(n + ".ready", options.bootTimeout, Clock::now())) {
            ok = false;
            error = why == "timeout" ? "the helper winshot did not start" : why;
            break;
        }
        Clock::time_point started = Clock::now();
        // A window that takes no close message never lets the program end: a GadTools window
        // without a close gadget is ended after its picture and the next program gets a new
        // boot; a requester stops the run.
        Picture shown;
        auto unclosable = [&]() {
            std::string ignored;
            return ReadPicture(readFile(out / (n + ".pic")), shown, ignored) && !shown.closable;
        };
        if (!await(n + ".rc", options.timeout, started, unclosable)) {
            r.seconds = since(started);
            if (why == "given up" && shown.gadtools) {
                r.state = Result::Unclosable;
                next = first + i + 1;
            } else if (why == "timeout" || why == "given up") {
                r.state = Result::Stopped;
                r.message = why == "timeout" ? "did not end within " + std::to_string(static_cast<int>(options.timeout)) +
                                                   " seconds and was stopped"
                                             : "its window takes no close message and holds no GadTools gadget (a "
                                               "requester?); the program was stopped";
            } else {
                ok = false;
                error = why;
            }
            break;
        }
        r.seconds = since(started);
        long status = 0;
        if (!parseInt(readFile(out / (n + ".rc")), status)) {
            r.message = "its return code did not come back";
            continue;
        }
        r.state = Result::Ended;
        r.status = static_cast<int>(status);
    }
    machine.stop();

    // The pictures: the helper wrote each before it sent the close, so each is whole here.
    for (size_t i = 0; i < programs.size(); i++) {
        Result &r = results[i];
        fs::path file = out / (std::to_string(i + 1) + ".pic");
        if (i + first >= next)
            break;
        if (r.state == Result::NotRun)
            continue;
        if (!fs::exists(file, ec)) {
            if (r.message.empty())
                r.message = "no window opened";
            continue;
        }
        Picture picture;
        std::string problem;
        if (!ReadPicture(readFile(file), picture, problem)) {
            r.message = problem;
            continue;
        }
        r.window = true;
        r.left = picture.left;
        r.top = picture.top;
        r.width = picture.width;
        r.height = picture.height;
        if (!programs[i].picture.empty() &&
            !rt::WritePalettePng(programs[i].picture.c_str(), picture.width, picture.height, picture.pens.data(),
                                 picture.palette.data(), static_cast<int>(picture.palette.size() / 3), problem)) {
            r.message = problem;
            ok = false;
            if (error.empty()) error = problem;
        }
    }
    return ok;
}

} // namespace

bool Run(const Options &options, const std::vector<Program> &programs, std::vector<Result> &results,
         std::string &error)
{
    results.assign(programs.size(), Result());
    std::string emulator = findInPath(options.emulator);
    if (emulator.empty()) {
        error = options.emulator + " is not installed (Debian package fs-uae)";
        return false;
    }
    std::string helper = options.helper.empty() ? DefaultHelper() : options.helper;
    if (helper.empty() || access(helper.c_str(), R_OK) != 0) {
        error = "the Amiga helper winshot is missing (" + helper + ")";
        return false;
    }
    for (const Program &p : programs)
        if (access(p.executable.c_str(), R_OK) != 0) {
            error = "cannot read " + p.executable + ": " + std::strerror(errno);
            return false;
        }
    SignalGuard signals;
    for (size_t first = 0, next = 0; first < programs.size(); first = next)
        if (!boot(options, emulator, helper, programs, first, results, error, next))
            return false;
    return true;
}

} // namespace amigarun
