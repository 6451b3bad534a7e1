/*
 * Maps volume paths such as RAM:x to Linux paths, opens files through them and starts programs
 * without a shell. HostPath is the centre: it cuts off the volume, asks RamDir or DravikDir for
 * the folder and joins the rest to it. An empty string means failure with the reason in errno, so
 * DosOpen and UnreadableFile clear errno first and fall back to ENOENT when it stays 0. RunCommand
 * settles which file the first word means, then hands it to StartCommand and waits. Folders are
 * worked out from the environment at each call, so a changed variable takes effect at once.
 */
#include "Dos.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A volume or assign name is the text before the first ':' when it holds no '/'.
bool splitVolume(const std::string &path, std::string &volume, std::string &rest)
{
    const auto colon = path.find(':');
    // Without a '/' the find gives npos, the largest size_t, so the comparison is false and the
    // volume stands. In "dir/a:b.ini" the '/' is at 3 and the ':' at 5, so it is a plain path, and
    // volume and rest are left untouched.
    if (colon == std::string::npos || path.find('/') < colon)
        return false;
    volume = path.substr(0, colon);
    rest = path.substr(colon + 1);
    return true;
}

// Case is ignored, so "ram:" and "RAM:" are one volume.
bool sameVolume(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

// stat follows links, so a link to a folder counts as a folder. When the path exists but is
// something else, errno is not set, and a caller that needs a code must supply one.
bool isDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Looks only at the name and creates nothing, unlike HostPath, which may make the RAM: folder.
bool isRamPath(const char *amigaPath)
{
    std::string volume, rest;
    return amigaPath && splitVolume(amigaPath, volume, rest) && sameVolume(volume, "RAM");
}

std::string joinPath(const std::string &dir, const std::string &rest)
{
    // "RAM:" alone leaves nothing after the ':', and the result is then the folder itself, with no
    // trailing '/'.
    if (rest.empty())
        return dir;
    return dir + "/" + rest;
}

} // namespace

std::string ProgramDir()
{
    char buffer[4096];
    // readlink writes no terminating zero; the byte held back from its size leaves room for the
    // one added below.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    buffer[n] = '\0';
    std::string exe(buffer);
    const auto slash = exe.rfind('/');
    // "/usr/bin/tool" gives "/usr/bin".
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

// Each empty return leaves errno set, and HostPath and DosOpen pass that code on. mkdir makes one
// level only, so the parent folder must exist already.
std::string RamDir()
{
    // An explicit folder is the user's choice: used as it is, created private when missing,
    // and never changed. Only the default folders are checked for being ours alone.
    if (const char *env = std::getenv("FORMLOOM_RAM"); env && *env) {
        const std::string dir = env;
        // Creating first and accepting EEXIST needs no separate test for existence, which another
        // process could make stale before the mkdir.
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return {};
        if (!isDirectory(dir)) {
            // mkdir may have left EEXIST here, which would mislead a caller that reports the code.
            errno = ENOTDIR;
            return {};
        }
        return dir;
    }
    std::string dir;
    // An empty variable counts as unset. The fallback carries the user id because /tmp is shared,
    // so two users get different folders.
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = std::string(runtime) + "/formloom";
    else
        dir = "/tmp/formloom-ram-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else's folder, a link planted in its place, or a folder others may write into
    // is not a private RAM:.
    struct stat st;
    // lstat looks at the link itself, where stat would report the folder behind it. The mask 022
    // is the write bit of group and of others: 0755 & 022 is 0 and passes, 0777 & 022 is 022 and
    // is refused.
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 022) != 0) {
        // Lasts for the whole process: later refusals fail in the same way but print nothing, even
        // if the folder is a different one by then.
        static bool told = false;
        if (!told) {
            told = true;
            fprintf(stderr,
                    "RAM: folder %s is not private (it must be a folder of yours that no one "
                    "else may write into); remove it, or set FORMLOOM_RAM to a private folder.\n",
                    dir.c_str());
        }
        // Set after the message, since fprintf may change errno.
        errno = EACCES;
        return {};
    }
    return dir;
}

// The prefix the programs are installed under: the parent of their folder, which is a real path
// (from /proc/self/exe), so its parent is found by its name, and the paths made from it (in
// dependency files, in messages) read without "bin/..".
static std::string ProgramPrefix()
{
    const std::string bin = ProgramDir();
    const auto slash = bin.rfind('/');
    // "/usr/bin" gives "/usr"; the "." that ProgramDir falls back to has no '/' and gives "./..".
    return slash == std::string::npos ? bin + "/.." : bin.substr(0, slash);
}

std::string DravikDir()
{
    // The variable's folder is returned unchecked, so a wrong one shows up only when a file in it
    // is opened. The installed folder below must exist to be returned.
    if (const char *env = std::getenv("FORMLOOM_DRAVIK"); env && *env)
        return env;
    const std::string candidate = ProgramPrefix() + "/share/formloom/dravik";
    if (isDirectory(candidate))
        return candidate;
    return {};
}

bool IsDravikPath(const char *amigaPath)
{
    std::string volume, rest;
    return amigaPath && splitVolume(amigaPath, volume, rest) && sameVolume(volume, "Dravik");
}

std::string DravikNote()
{
    const char *env = std::getenv("FORMLOOM_DRAVIK");
    const std::string dir = DravikDir();
    // The same test of the variable as in DravikDir, so the note credits FORMLOOM_DRAVIK exactly
    // when the folder came from it.
    std::string note = dir.empty()
        ? "Dravik: points nowhere: no data tree was found at " + ProgramPrefix() +
              "/share/formloom/dravik"
        : "Dravik: is " + dir + (env && *env ? " (from FORMLOOM_DRAVIK)" : "");
    return note + "; set FORMLOOM_DRAVIK to the folder that holds Formloom/GenC.template.";
}

// Only the text is mapped: the named file need not exist. Asking for a RAM: path does have an
// effect, as RamDir creates the folder when it is missing.
std::string HostPath(const char *amigaPath)
{
    if (!amigaPath)
        return {};
    std::string volume, rest;
    if (!splitVolume(amigaPath, volume, rest))
        return amigaPath;
    if (sameVolume(volume, "RAM")) {
        const std::string dir = RamDir();
        return dir.empty() ? std::string() : joinPath(dir, rest);
    }
    if (sameVolume(volume, "C")) {
        // C: has no folder of its own, so "C:Ed" becomes the data tree's "/C/Ed" and fails
        // whenever Dravik: does.
        const std::string dir = DravikDir();
        return dir.empty() ? std::string() : joinPath(dir + "/C", rest);
    }
    if (sameVolume(volume, "Dravik")) {
        const std::string dir = DravikDir();
        return dir.empty() ? std::string() : joinPath(dir, rest);
    }
    // An unknown volume keeps its name and ':', so "Work:Src/MyProg.c" is a relative host path
    // whose first folder is called "Work:".
    return amigaPath;
}

// Uses open and fdopen instead of fopen, because the flags O_NOFOLLOW and O_CLOEXEC have to be in
// force at the moment of opening.
FILE *DosOpen(const char *amigaPath, const char *mode)
{
    if (!amigaPath || !mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    if (!*amigaPath) {
        errno = ENOENT;
        return nullptr;
    }
    // Cleared so that a code found after HostPath comes from this call and not from an earlier
    // failure.
    errno = 0;
    const std::string host = HostPath(amigaPath);
    if (host.empty()) {
        // Still 0 when, for example, the data tree's name exists but is a file: the stat succeeded
        // and no call failed.
        if (errno == 0)
            errno = ENOENT;
        return nullptr;
    }
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    // The flags follow the fopen modes: "r+" needs an existing file, "w" empties it and "a" writes
    // at its end. The same mode string goes to fdopen later, so access and flags must agree.
    switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    // O_NOFOLLOW covers the last part of the path: open then fails with ELOOP if that is a link.
    // Links in the folders before it are still followed.
    if (isRamPath(amigaPath))
        flags |= O_NOFOLLOW;
    const int fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Linux lets a folder be opened for reading, and the error would come only at the first read.
    // fstat asks about the file already open, so the answer can't concern another one.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE *file = fdopen(fd, mode);
    // A failed fdopen leaves the descriptor to the caller, and close may overwrite the error code.
    if (!file) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    return file;
}

bool FileNameRefused(const char *path)
{
    const char *name = path ? path : "";
    // Each separator moves the start on, so it ends up after the last one. In "RAM:sub/x.ini" that
    // leaves "x.ini"; what the folder names contain is not judged.
    for (const char *c = name; *c; c++)
        if (*c == '/' || *c == ':')
            name = c + 1;
    // Read as unsigned: where char is signed, the bytes of UTF-8 letters would be negative, fall
    // below 0x20 and be refused.
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c; c++)
        if (*c < 0x20 || *c == 0x7F || *c == '"' || *c == '\\')
            return true;
    return false;
}

int UnreadableFile(const char *amigaPath)
{
    errno = 0;
    const std::string host = HostPath(amigaPath ? amigaPath : "");
    if (host.empty())
        return errno ? errno : ENOENT;
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // access judges by the real user id, not the effective one.
    if (access(host.c_str(), R_OK) != 0)
        return errno;
    return 0;
}

// Reads errno at the time of the call, so ask before another library call can change it.
int IoErr() { return errno != 0 ? errno : EIO; }

std::vector<std::string> SplitCommandWords(const char *text)
{
    std::vector<std::string> words;
    if (!text)
        return words;
    std::string word;
    // Kept apart from word being empty, so that "" in quotes gives an empty argument while blanks
    // give none.
    bool inWord = false;
    // The quote character that is open, or 0. The other kind is ordinary text inside it, so "a'b"
    // in double quotes gives a'b.
    char quote = 0;
    for (const char *p = text; *p; p++) {
        const char c = *p;
        if (quote) {
            // A closing quote does not end the word: x"y z"w is the one word xy zw. Backslash has
            // no special meaning.
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to end it. An unclosed quote also ends here, with the
    // text so far.
    if (inWord)
        words.push_back(word);
    return words;
}

// Yields a name, not a proven program: executableFor decides afterwards whether it can run.
std::string CommandProgram(const std::string &word)
{
    std::string volume, rest;
    if (splitVolume(word, volume, rest))
        return HostPath(word.c_str());
    if (word.find('/') != std::string::npos || word.empty())
        return word;
    const std::string dir = DravikDir();
    if (!dir.empty()) {
        const std::string commands = dir + "/C";
        if (DIR *d = opendir(commands.c_str())) {
            std::string found;
            // The host's names are case-sensitive, so the folder is read through to match "ed"
            // with "Ed". If two names differ only in case, the one readdir gives first wins.
            while (dirent *entry = readdir(d)) {
                if (strcasecmp(entry->d_name, word.c_str()) == 0) {
                    found = commands + "/" + entry->d_name;
                    break;
                }
            }
            closedir(d);
            if (!found.empty())
                return found;
        }
    }
    return word;
}

extern char **environ;

namespace {

// The file that would be run, or empty with errno set (ENOENT, EACCES), found before anything
// is started: a program that cannot start must be told from one that fails, whatever the C
// library's spawn does with an exec that fails in the child.
std::string executableFor(const std::string &program)
{
    // Sets error only on failure. A stat that fails for whatever reason counts as ENOENT; a folder
    // or a file without execute permission counts as EACCES.
    auto runnable = [](const std::string &path, int &error) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            error = ENOENT;
            return false;
        }
        if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) {
            error = EACCES;
            return false;
        }
        return true;
    };
    int error = ENOENT;
    if (program.find('/') != std::string::npos) {
        if (runnable(program, error))
            return program;
        errno = error;
        return {};
    }
    const char *pathVariable = std::getenv("PATH");
    const std::string path = pathVariable && *pathVariable ? pathVariable : "/usr/bin:/bin";
    int firstError = ENOENT;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(':', start);
        std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry in PATH stands for the current folder.
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + program;
        if (runnable(candidate, error))
            return candidate;
        // A file found but not executable outweighs folders that lack it: with one such file in
        // the first folder and none in the second, the result is EACCES. The search still goes on,
        // as a later folder may hold one that runs.
        if (error == EACCES && firstError == ENOENT)
            firstError = EACCES;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    errno = firstError;
    return {};
}

} // namespace

int32_t RunCommand(const std::vector<std::string> &words)
{
    if (words.empty() || words[0].empty()) {
        errno = ENOENT;
        return -1;
    }
    errno = 0;
    const std::string program = executableFor(CommandProgram(words[0]));
    if (program.empty()) {
        if (errno == 0)
            errno = ENOENT;
        return -1;
    }
    // Like system(): the keys that interrupt or quit are the command's while it runs, and the
    // command starts with the default handling of every signal and nothing blocked.
    struct sigaction ignore {}, oldInt {}, oldQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Ignored before the start, so a key pressed just afterwards can't end this process while the
    // command lives.
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    std::vector<std::string> resolved = words;
    // The resolved name holds a '/', so StartCommand takes it as it stands and does not search the
    // PATH again. The command also sees it as its argument 0.
    resolved[0] = program;
    const pid_t pid = StartCommand(resolved, CommandStart{});
    int32_t result = -1;
    if (pid > 0) {
        int status = 0;
        pid_t waited;
        do {
            // A signal handled here can interrupt the wait; without the repeat, the command would
            // be left running and its status lost.
            waited = waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited < 0)
            result = -1;
        else if (WIFEXITED(status))
            result = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            result = 128 + WTERMSIG(status);
    }
    // The handlers go back on success and failure alike, and the caller still gets the code of the
    // failed start or wait.
    const int saved = errno;
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    errno = saved;
    return result;
}

int StartCommand(const std::vector<std::string> &words, const CommandStart &how)
{
    if (words.empty() || words[0].empty()) {
        errno = ENOENT;
        return -1;
    }
    // Found before the start, so that a missing program is an error of the start on every
    // system (a spawn that forks reports it only as the child's exit status).
    const std::string program = ProgramOnPath(words[0], std::getenv("PATH"));
    if (program.empty()) {
        errno = ENOENT;
        return -1;
    }
    // access runs in this process's folder, but the command starts in how.folder. For folder "/w"
    // and "sub/cc" the file to check is "/w/sub/cc", while posix_spawn gets "sub/cc" after the
    // change of folder.
    const std::string seen = program[0] == '/' || how.folder.empty() ? program : how.folder + "/" + program;
    if (access(seen.c_str(), X_OK) != 0)
        return -1;
    // The pointers borrow the strings in words, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char *> argv;
    for (const std::string &w : words)
        argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec. RunCommand ignores SIGINT and SIGQUIT around
    // this call, so without the reset the command could not be interrupted from the keyboard.
    for (int sig : { SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD })
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (how.ownGroup) {
        // Group 0 means that the child's own process id becomes the group's id.
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!how.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, how.folder.c_str());
    // The files are named as the caller sees them, before the change of folder.
    const int outputFlags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
    int fds[2] = { -1, -1 };
    int rc = 0;
    if (!how.output.empty() || !how.errors.empty()) {
        // With only errors named, output is a copy of ours. With only output named, errors gets a
        // copy of that descriptor, not a second open: both share one file position, so neither
        // overwrites the other.
        fds[0] = how.output.empty() ? fcntl(1, F_DUPFD_CLOEXEC, 0)
                                    : open(how.output.c_str(), outputFlags | O_CLOEXEC, 0600);
        if (fds[0] < 0)
            rc = errno;
        else if ((fds[1] = how.errors.empty() ? fcntl(fds[0], F_DUPFD_CLOEXEC, 0)
                                              : open(how.errors.c_str(), outputFlags | O_CLOEXEC, 0600)) < 0)
            rc = errno;
        if (rc == 0) {
            // dup2 in the child clears close-on-exec on 1 and 2, while the descriptors copied from
            // close at the exec.
            posix_spawn_file_actions_adddup2(&actions, fds[0], 1);
            posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        }
    }
    std::vector<char *> envp;
    if (how.environment) {
        for (const std::string &e : *how.environment)
            envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
    }
    pid_t pid = -1;
    // posix_spawn returns its error code instead of setting errno. A failed open skips it but
    // still runs the cleanup below.
    if (rc == 0)
        rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), how.environment ? envp.data() : environ);
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    // The caller must wait for this process id, or the ended child stays as a zombie.
    return pid;
}

std::string ProgramOnPath(const std::string &word, const char *path)
{
    // Returned unchecked, since a relative path may be meant from another folder; StartCommand
    // tests it there.
    if (word.find('/') != std::string::npos)
        return word;
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // The <= lets a trailing ':' count as an empty last entry: for "/bin:" the second round starts
    // at 5, equal to the size, and looks in ".". The next start is 6 and ends the loop.
    for (size_t start = 0; !word.empty() && start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = (end > start ? dirs.substr(start, end - start) : ".") + "/" + word;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}
