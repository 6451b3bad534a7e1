/*
 * Reads and writes whole files, keeps named paths inside the private folder and installs the
 * finished picture. installPicture() copies the picture to a temporary file beside its target and
 * renames that over it, so the target holds either the old picture or the new one. The temporary
 * is registered with the clean-up in Children.h until it is renamed or deleted.
 */
#include "Outputs.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Children.h"
#include "Preview.h"

namespace fs = std::filesystem;

namespace preview {

namespace {

// write may take only part of the bytes or be interrupted, so it is repeated from where it
// stopped.
bool writeAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const std::string &path, const std::string &text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    return close(fd) == 0 && written;
}

std::string inFolder(const std::string &work, const std::string &name)
{
    std::string path = !name.empty() && name[0] == '/' ? name : work + "/" + name;
    if (!fileInFolder(work, path))
        fail("refused " + printable(path) + ": it is not a file in the private folder " + work);
    return path;
}

std::string pictureTargetProblem(const std::string &file)
{
    // lstat looks at the name itself, so a link is refused even when it leads to a regular file.
    struct stat st;
    if (lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    return S_ISREG(st.st_mode) ? "" : "it is not a regular file";
}

std::string installPicture(const std::string &made, const std::string &file)
{
    if (std::string problem = pictureTargetProblem(file); !problem.empty())
        return problem;
    fs::path target(file);
    std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    // In the target's own folder, because rename cannot cross file systems. The name is cut to 100
    // bytes, so the whole stays at 108, below the usual limit of 255.
    std::string pattern = folder + "/." + target.filename().string().substr(0, 100) + ".XXXXXX";
    sigset_t stops, saved;
    sigemptyset(&stops);
    for (int sig : { SIGINT, SIGTERM, SIGHUP })
        sigaddset(&stops, sig);
    sigprocmask(SIG_BLOCK, &stops, &saved);        // registered before a signal can see it
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        notePictureTemporary(pattern);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    if (fd < 0)
        return std::strerror(errno);
    // The umask can only be read by setting it, so it is put back at once. With 022 a new picture
    // gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    struct stat st;
    fchmod(fd, stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
    const std::string bytes = readFile(made);
    errno = 0;
    int error = writeAll(fd, bytes) ? 0 : (errno ? errno : EIO);
    if (close(fd) != 0 && !error)
        error = errno;
    // readFile() gives nothing for an unreadable file too, so an empty result must not replace the
    // picture.
    if (!error && bytes.empty())
        error = ENODATA;
    sigprocmask(SIG_BLOCK, &stops, &saved);
    if (!error && rename(pattern.c_str(), file.c_str()) != 0)
        error = errno;
    if (error)
        unlink(pattern.c_str());
    notePictureTemporary("");
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    return error ? std::strerror(error) : "";
}

} // namespace preview
