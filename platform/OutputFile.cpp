#include "OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DepFile.h"
#include "Dos.h"

namespace output {

namespace {

struct Pending {
    std::string target;      // host path the output replaces
    std::string temp;        // host path of its temporary file; empty when written directly
    std::string shown;       // the name as the run gave it, for "wrote NAME"
};

std::vector<Pending> pending;
// Where each target is in pending: a scan of thousands of windows looks targets up once per
// window, which a search through the list made quadratic.
std::unordered_map<std::string, size_t> pendingAt;
Mode runMode = Mode::Write;
std::vector<std::string> committed, differing;
// Every temporary file that exists now; the signal handler removes them. Changed only while
// the handled signals are blocked, so the handler never sees it half-changed.
std::vector<std::string> live;
FILE *report = nullptr;
bool handlersInstalled = false;

struct DepRequest {
    bool wanted = false;
    std::string path;                        // empty: the first output's name with ".d"
    std::vector<std::string> prerequisites;
} depRequest;

struct Input {
    dev_t       device;
    ino_t       inode;
    std::string shown;
};
std::vector<Input> inputs;

// The input that the existing file of st is, or null.
const Input *inputOf(const struct stat &st)
{
    for (const Input &input : inputs)
        if (input.device == st.st_dev && input.inode == st.st_ino)
            return &input;
    return nullptr;
}

constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGHUP };

class SignalBlock {
public:
    SignalBlock()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : handledSignals)
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &saved);
    }
    ~SignalBlock() { sigprocmask(SIG_SETMASK, &saved, nullptr); }

private:
    sigset_t saved;
};

extern "C" void removeTemporariesAndDie(int signalNumber)
{
    for (const std::string &path : live)
        unlink(path.c_str());
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void addLive(const std::string &path)
{
    live.push_back(path);
}

void removeLive(const std::string &path)
{
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == path) {
            live.erase(it);
            return;
        }
    }
}

// Forgets many temporaries in one pass, as the end of a run does: one by one, each removal
// would move the whole rest of the list.
void removeLive(const std::unordered_set<std::string> &paths)
{
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const std::string &path) { return paths.count(path) != 0; }),
               live.end());
}

void addPending(Pending p)
{
    pendingAt.emplace(p.target, pending.size());
    pending.push_back(std::move(p));
}

void clearPending()
{
    pending.clear();
    pendingAt.clear();
}

// Creates a unique file from a mkstemp template while the signals are held, so that no
// signal can leave it behind unregistered. The descriptor, or -1 with errno.
int createRegistered(std::string &pattern)
{
    SignalBlock block;
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        addLive(pattern);
    return fd;
}

void unlinkRegistered(const std::string &path)
{
    SignalBlock block;
    unlink(path.c_str());
    removeLive(path);
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string namePart(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isRamPath(const char *amigaPath)
{
    const char *colon = std::strchr(amigaPath, ':');
    if (!colon)
        return false;
    const std::string volume(amigaPath, colon);
    return volume.find('/') == std::string::npos && strcasecmp(volume.c_str(), "RAM") == 0;
}

// The host path an output of amigaPath replaces: its folder resolved, so that "./a.ini" and
// "a.ini" are one target, and a link outside RAM: followed to the file it names, as writing
// through it would. Empty with errno when the path cannot name a file.
std::string targetOf(const char *amigaPath)
{
    if (!amigaPath || !*amigaPath) {
        errno = ENOENT;
        return {};
    }
    errno = 0;
    std::string host = HostPath(amigaPath);
    if (host.empty()) {
        if (errno == 0)
            errno = ENOENT;
        return {};
    }
    struct stat st;
    if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (isRamPath(amigaPath)) {
            errno = ELOOP;
            return {};
        }
        char resolved[PATH_MAX];
        if (realpath(host.c_str(), resolved))
            return resolved;
    }
    char folder[PATH_MAX];
    if (realpath(folderOf(host).c_str(), folder))
        return std::string(folder) + (folder[1] ? "/" : "") + namePart(host);
    return host;
}

Pending *findPending(const std::string &target)
{
    const auto at = pendingAt.find(target);
    return at == pendingAt.end() ? nullptr : &pending[at->second];
}

mode_t creationMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Check and List: the output goes to a private file in RAM:, whatever its target is, so that
// nothing beside the target is created, not even for a moment.
FILE *createPrivate(const std::string &target, const char *amigaPath)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    const std::string ram = RamDir();
    if (ram.empty()) {
        if (errno == 0)
            errno = EACCES;
        return nullptr;
    }
    std::string pattern = ram + "/.made.XXXXXX";
    const int fd = createRegistered(pattern);
    if (fd < 0)
        return nullptr;
    FILE *file = fdopen(fd, "w");
    if (!file) {
        const int saved = errno;
        close(fd);
        unlinkRegistered(pattern);
        errno = saved;
        return nullptr;
    }
    addPending({ target, pattern, amigaPath });
    return file;
}

// Whether the regular file target holds exactly the bytes of made. A missing target, one that
// is not a regular file (a device or FIFO is never read) or cannot be read differs.
bool sameContents(const std::string &made, const std::string &target)
{
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FILE *a = fopen(made.c_str(), "rbe");
    FILE *b = fopen(target.c_str(), "rbe");
    bool same = a && b;
    char bufferA[8192], bufferB[8192];
    while (same) {
        const size_t n = fread(bufferA, 1, sizeof bufferA, a);
        const size_t m = fread(bufferB, 1, sizeof bufferB, b);
        same = n == m && memcmp(bufferA, bufferB, n) == 0 && !ferror(a) && !ferror(b);
        if (n == 0)
            break;
    }
    if (a)
        fclose(a);
    if (b)
        fclose(b);
    return same;
}

} // namespace

void InstallSignalHandlers()
{
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    for (int s : handledSignals) {
        struct sigaction old;
        sigaction(s, nullptr, &old);
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndDie;
        sigemptyset(&action.sa_mask);
        for (int t : handledSignals)
            sigaddset(&action.sa_mask, t);
        sigaction(s, &action, nullptr);
    }
}

void ProtectInput(const char *amigaPath)
{
    const int saved = errno;
    const std::string host = amigaPath ? HostPath(amigaPath) : std::string();
    struct stat st;
    if (!host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        inputs.push_back({ st.st_dev, st.st_ino, amigaPath });
    errno = saved;
}

void ForgetInputs() { inputs.clear(); }

FILE *Create(const char *amigaPath)
{
    InstallSignalHandlers();
    const std::string target = targetOf(amigaPath);
    if (target.empty())
        return nullptr;
    // One look at the target serves both the check against the inputs and the choice of how to
    // replace it: a window's output is made thousands of times in a scan.
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    const int statError = exists ? 0 : errno;
    // Replacing a file the run reads would lose it: refused in every mode, so that --check
    // and --list-outputs agree with a real run.
    if (const Input *input = exists ? inputOf(st) : nullptr) {
        fprintf(stderr, "Could NOT write %s: that file is the input %s!\n", amigaPath,
                input->shown.c_str());
        errno = EEXIST;
        return nullptr;
    }
    if (const Pending *p = findPending(target)) {
        fprintf(stderr, "Could NOT write %s: that file is %s, written by this run already!\n",
                amigaPath, p->shown.c_str());
        errno = EEXIST;
        return nullptr;
    }
    if (runMode != Mode::Write)
        return createPrivate(target, amigaPath);

    mode_t mode;
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) {
            FILE *direct = fopen(target.c_str(), "we");
            if (direct)
                addPending({ target, std::string(), amigaPath });
            return direct;
        }
        // A file the user may not write stays theirs, as it would with a plain open.
        if (access(target.c_str(), W_OK) != 0)
            return nullptr;
        mode = st.st_mode & 07777;
    } else if (statError != ENOENT) {
        errno = statError;
        return nullptr;
    } else {
        mode = creationMode();
    }

    std::string pattern = folderOf(target) + "/." + namePart(target).substr(0, 100) + ".XXXXXX";
    const int fd = createRegistered(pattern);
    if (fd < 0)
        return nullptr;
    fchmod(fd, mode);
    FILE *file = fdopen(fd, "w");
    if (!file) {
        const int saved = errno;
        close(fd);
        unlinkRegistered(pattern);
        errno = saved;
        return nullptr;
    }
    addPending({ target, pattern, amigaPath });
    return file;
}

FILE *Reopen(const char *amigaPath)
{
    const std::string target = targetOf(amigaPath);
    const Pending *p = target.empty() ? nullptr : findPending(target);
    if (!p) {
        errno = ENOENT;
        return nullptr;
    }
    const std::string &path = p->temp.empty() ? p->target : p->temp;
    const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE *file = fdopen(fd, "r+");
    if (!file) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    return file;
}

std::string TemporaryOf(const char *amigaPath)
{
    const int saved = errno;
    const std::string target = targetOf(amigaPath);
    errno = saved;
    const Pending *p = target.empty() ? nullptr : findPending(target);
    return p ? (p->temp.empty() ? p->target : p->temp) : std::string();
}

bool IsPending(const char *amigaPath)
{
    const int saved = errno;
    const std::string target = targetOf(amigaPath);
    errno = saved;
    return !target.empty() && findPending(target) != nullptr;
}

namespace {

// Adds the requested dependency file to the pending outputs; 0, or the error that ends the
// run (the caller then discards every output).
int addDepFile()
{
    const DepRequest request = std::move(depRequest);
    depRequest = DepRequest();
    if (!request.wanted || pending.empty())
        return 0;
    const std::string path = request.path.empty() ? pending.front().shown + ".d" : request.path;
    std::vector<std::string> targets, hostTargets, hostPrerequisites;
    for (const Pending &p : pending)
        targets.push_back(p.shown);
    std::vector<std::string> named = request.prerequisites;
    named.insert(named.end(), targets.begin(), targets.end());
    if (const int clash = DepFileClash(path, named))
        return clash;
    for (const std::string &name : targets)
        hostTargets.push_back(HostPath(name.c_str()));
    for (const std::string &name : request.prerequisites)
        hostPrerequisites.push_back(HostPath(name.c_str()));
    std::string text, badName;
    if (!FormatDepFile(hostTargets, hostPrerequisites, &text, &badName)) {
        fprintf(stderr, "Could NOT write the dependency file %s: the name \"%s\" cannot be written "
                        "in make syntax\n", path.c_str(), badName.c_str());
        return EINVAL;
    }
    FILE *file = Create(path.c_str());
    int error = file ? 0 : (errno ? errno : ENOENT);
    if (file) {
        if (fwrite(text.data(), 1, text.size(), file) != text.size() || fflush(file) != 0)
            error = errno ? errno : EIO;
        if (fclose(file) != 0 && !error)
            error = errno ? errno : EIO;
    }
    if (error)
        fprintf(stderr, "Could NOT write the dependency file %s: %s\n", path.c_str(), strerror(error));
    return error;
}

} // namespace

void RequestDepFile(const std::string &path, const std::vector<std::string> &prerequisites)
{
    depRequest.wanted = true;
    depRequest.path = path;
    depRequest.prerequisites = prerequisites;
}

bool ResolvesInside(const char *amigaPath, const char *amigaFolder)
{
    const int saved = errno;
    const std::string target = targetOf(amigaPath);
    errno = 0;
    const std::string host = amigaFolder ? HostPath(amigaFolder) : std::string();
    char folder[PATH_MAX];
    const bool resolved = !host.empty() && realpath(host.c_str(), folder);
    errno = saved;
    if (target.empty() || !resolved)
        return false;
    std::string prefix = folder;
    if (prefix.back() != '/')
        prefix += '/';
    if (target.size() <= prefix.size() || target.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string name = target.substr(prefix.size());
    return name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::vector<std::string> PendingNames()
{
    std::vector<std::string> names;
    for (const Pending &p : pending)
        names.push_back(p.shown);
    return names;
}

int CommitAll()
{
    committed.clear();
    differing.clear();
    if (runMode == Mode::Write) {
        if (const int error = addDepFile()) {
            DiscardAll();
            return error;
        }
    } else {
        depRequest = DepRequest();
    }
    if (runMode != Mode::Write) {
        std::unordered_set<std::string> temps;
        for (const Pending &p : pending) {
            committed.push_back(p.shown);
            if (runMode == Mode::Check && !sameContents(p.temp, p.target))
                differing.push_back(p.shown);
            temps.insert(p.temp);
        }
        SignalBlock block;
        for (const std::string &temp : temps)
            unlink(temp.c_str());
        removeLive(temps);
        clearPending();
        return 0;
    }
    // The renames are one step for the signals: an interruption comes before all of them or
    // after all of them, never between two outputs of the run.
    SignalBlock block;
    int error = 0;
    std::unordered_set<std::string> temps;
    for (const Pending &p : pending) {
        if (!p.temp.empty()) {
            if (!error && rename(p.temp.c_str(), p.target.c_str()) != 0)
                error = IoErr();
            if (error)
                unlink(p.temp.c_str());
            temps.insert(p.temp);
        }
        if (error)
            continue;
        committed.push_back(p.shown);
        if (report)
            fprintf(report, "wrote %s\n", p.shown.c_str());
    }
    removeLive(temps);
    clearPending();
    if (report)
        fflush(report);
    return error;
}

void DiscardAll()
{
    SignalBlock block;
    depRequest = DepRequest();
    std::unordered_set<std::string> temps;
    for (const Pending &p : pending)
        if (!p.temp.empty()) {
            unlink(p.temp.c_str());
            temps.insert(p.temp);
        }
    removeLive(temps);
    clearPending();
}

void SetReport(FILE *stream) { report = stream; }

void SetMode(Mode mode) { runMode = mode; }

const std::vector<std::string> &Committed() { return committed; }

const std::vector<std::string> &Differing() { return differing; }

int LiveTemporaries() { return static_cast<int>(live.size()); }

FILE *TempFile::create(const char *amigaPrefix)
{
    InstallSignalHandlers();
    remove();
    errno = 0;
    std::string pattern = HostPath(amigaPrefix);
    if (pattern.empty()) {
        if (errno == 0)
            errno = ENOENT;
        return nullptr;
    }
    pattern += ".XXXXXX";
    const int fd = createRegistered(pattern);
    if (fd < 0)
        return nullptr;
    hostPath = pattern;
    FILE *file = fdopen(fd, "w");
    if (!file) {
        const int saved = errno;
        close(fd);
        remove();
        errno = saved;
    }
    return file;
}

void TempFile::remove()
{
    if (hostPath.empty())
        return;
    unlinkRegistered(hostPath);
    hostPath.clear();
}

} // namespace output
