/*
 * Starts commands in process groups of their own, waits for them while watching for stop signals,
 * and undoes the run when it ends early. The signal handler only records the signal's number; the
 * clean-up runs in ordinary code, once stopIfSignalled() is reached. start() lists a child's group
 * in leftovers, finish() takes it out again, and removeLeftovers() ends whatever is still listed
 * before it deletes files.
 */
#include "Children.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Dos.h"

namespace preview {

namespace {

struct Leftovers {
    std::string folder;              // the private folder while it is to be removed
    std::vector<pid_t> groups;       // process groups of the running helpers and compilers
    std::string picture;             // a picture's temporary file beside its target
};
Leftovers leftovers;
volatile sig_atomic_t noted = 0;

extern "C" void noteStopSignal(int sig) { noted = sig; }

// Ends every helper still running, with its own children.
void endChildren()
{
    // A negative id signals the whole group. All groups are signalled before the first wait, so
    // they shut down side by side.
    for (pid_t group : leftovers.groups)
        kill(-group, SIGTERM);
    for (pid_t group : leftovers.groups)
        while (waitpid(group, nullptr, 0) < 0 && errno == EINTR) {
        }
    leftovers.groups.clear();
}

} // namespace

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

int stopSignal() { return noted; }

void stopIfSignalled()
{
    const int sig = noted;
    if (!sig)
        return;
    removeLeftovers();
    // With the default action restored, raise ends the process by the signal itself, which the
    // parent can see. The exit below is reached only if that does not happen, with 130 for SIGINT
    // (2), for example.
    signal(sig, SIG_DFL);
    raise(sig);
    std::_Exit(128 + sig);
}

void removeFolderAtEnd(const std::string &folder) { leftovers.folder = folder; }

void notePictureTemporary(const std::string &path) { leftovers.picture = path; }

void removeLeftovers()
{
    // The children go first, as a running compiler could still write into the folder while it is
    // being removed.
    endChildren();
    if (!leftovers.picture.empty())
        unlink(leftovers.picture.c_str());
    leftovers.picture.clear();
    if (!leftovers.folder.empty()) {
        std::error_code e;
        std::filesystem::remove_all(leftovers.folder, e);
        leftovers.folder.clear();
    }
}

void fail(const std::string &message, int status)
{
    std::fprintf(stderr, "formloom-preview: %s\n", message.c_str());
    removeLeftovers();
    std::exit(status);
}

pid_t start(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
            const std::string &err)
{
    CommandStart how;
    how.folder = dir;
    how.output = out;
    how.errors = err;
    how.ownGroup = true;
    const pid_t pid = StartCommand(argv, how);
    if (pid > 0) {
        leftovers.groups.push_back(pid);
        return pid;
    }
    const std::string why = "cannot run " + argv[0] + ": " + std::strerror(errno) + "\n";
    const std::string log = err.empty() ? out : err;
    // Appends, so that output already in the log is kept.
    const int fd = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        (void) !write(fd, why.data(), why.size());
        close(fd);
    } else {
        std::fputs(why.c_str(), stderr);
    }
    return -1;
}

int finish(pid_t pid)
{
    if (pid < 0)
        return exitcode::NOT_STARTED;
    int status = 0;
    // Polls instead of blocking: a signal that came between the check and a blocking waitpid would
    // go unnoticed until the child ended.
    for (;;) {
        stopIfSignalled();
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Once reaped, the id may be given to another process, so it must not stay listed for a later
    // kill.
    leftovers.groups.erase(std::remove(leftovers.groups.begin(), leftovers.groups.end(), pid),
                           leftovers.groups.end());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const std::vector<std::string> &argv, const std::string &dir, const std::string &out,
        const std::string &err)
{
    return finish(start(argv, dir, out, err));
}

} // namespace preview
