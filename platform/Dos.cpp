#include "Dos.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A volume or assign name is the text before the first ':' when it holds no '/'.
bool splitVolume(const std::string &path, std::string &volume, std::string &rest)
{
    const auto colon = path.find(':');
    if (colon == std::string::npos || path.find('/') < colon)
        return false;
    volume = path.substr(0, colon);
    rest = path.substr(colon + 1);
    return true;
}

bool sameVolume(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

bool isDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRamPath(const char *amigaPath)
{
    std::string volume, rest;
    return amigaPath && splitVolume(amigaPath, volume, rest) && sameVolume(volume, "RAM");
}

std::string joinPath(const std::string &dir, const std::string &rest)
{
    if (rest.empty())
        return dir;
    return dir + "/" + rest;
}

} // namespace

std::string ProgramDir()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    buffer[n] = '\0';
    std::string exe(buffer);
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

std::string RamDir()
{
    // An explicit folder is the user's choice: used as it is, created private when missing,
    // and never changed. Only the default folders are checked for being ours alone.
    if (const char *env = std::getenv("FORMLOOM_RAM"); env && *env) {
        const std::string dir = env;
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return {};
        if (!isDirectory(dir)) {
            errno = ENOTDIR;
            return {};
        }
        return dir;
    }
    std::string dir;
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = std::string(runtime) + "/formloom";
    else
        dir = "/tmp/formloom-ram-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else's folder, a link planted in its place, or a folder others may write into
    // is not a private RAM:.
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 022) != 0) {
        static bool told = false;
        if (!told) {
            told = true;
            fprintf(stderr,
                    "RAM: folder %s is not private (it must be a folder of yours that no one "
                    "else may write into); remove it, or set FORMLOOM_RAM to a private folder.\n",
                    dir.c_str());
        }
        errno = EACCES;
        return {};
    }
    return dir;
}

std::string DravikDir()
{
    if (const char *env = std::getenv("FORMLOOM_DRAVIK"); env && *env)
        return env;
    const std::string candidate = ProgramDir() + "/../share/formloom/dravik";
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
    std::string note = dir.empty()
        ? "Dravik: points nowhere: no data tree was found at " + ProgramDir() +
              "/../share/formloom/dravik"
        : "Dravik: is " + dir + (env && *env ? " (from FORMLOOM_DRAVIK)" : "");
    return note + "; set FORMLOOM_DRAVIK to the folder that holds Formloom/GenC.template.";
}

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
    if (sameVolume(volume, "Dravik")) {
        const std::string dir = DravikDir();
        return dir.empty() ? std::string() : joinPath(dir, rest);
    }
    return amigaPath;
}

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
    errno = 0;
    const std::string host = HostPath(amigaPath);
    if (host.empty()) {
        if (errno == 0)
            errno = ENOENT;
        return nullptr;
    }
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    if (isRamPath(amigaPath))
        flags |= O_NOFOLLOW;
    const int fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE *file = fdopen(fd, mode);
    if (!file) {
        const int saved = errno;
        close(fd);
        errno = saved;
    }
    return file;
}

int IoErr() { return errno != 0 ? errno : EIO; }
