/*
 * Keeps built programs in a private on-disk folder, each under a SHA-256 key of the parts that
 * decide its contents. The free functions turn settings, commands and file metadata into key parts
 * and a key; the constructor opens the folder, and fetch, store and trim then work relative to
 * that one descriptor, folder_. store appends a digest and mark that fetch checks before it copies
 * a program out. A successful fetch renews the entry's modification time, which trim reads as its
 * last use. Without an open folder these three do nothing.
 */
#include "BuildCache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Dos.h"
#include "Sha256.h"

namespace fs = std::filesystem;

namespace preview {

namespace {

// An entry ends in the digest of the bytes before it and this mark.
const char MARK[] = "FLPREVC1";
constexpr size_t MARK_SIZE = sizeof MARK - 1;
// 32 digest bytes plus 8 mark bytes, so an entry is 40 bytes longer than its program. fetch and
// store must agree on this layout.
constexpr size_t TRAILER = 32 + MARK_SIZE;
// Larger than any program the preview builds; a bigger entry is not read into memory.
constexpr off_t LARGEST_ENTRY = off_t(1) << 30;
// A temporary entry this old (seconds) belongs to a run that ended before it renamed it.
constexpr time_t STALE_TEMPORARY = 3600;

// Closes its descriptor on each way out of a scope. Code that closes early sets fd to -1, or the
// destructor would close a number that may already be in use elsewhere. Copying is deleted because
// two owners would close twice.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

// The length prefix keeps different lists from joining into the same text: "ab","c" gives
// 2:ab;1:c; while "a","bc" gives 1:a;2:bc;. Parts may thus contain any bytes, including the
// separators.
std::string encode(const std::vector<std::string> &parts)
{
    std::string text;
    for (const std::string &p : parts)
        text += std::to_string(p.size()) + ":" + p + ";";
    return text;
}

bool readAll(int fd, std::string &bytes, size_t size)
{
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, &bytes[done], size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 means the file ended before size bytes came, for instance because it shrank
        // after fstat; that counts as failure.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Keys become file names under folder_, so this also keeps out slashes, dots and the ".tmp-" names
// of unfinished entries.
bool isKey(const std::string &name)
{
    return name.size() == 64 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Opens the folder name below at, making it (0700) when missing. A link, another user's folder
// or one that others may enter is refused with the reason in problem.
int openPrivateFolder(int at, const std::string &name, const std::string &shown, std::string &problem)
{
    if (mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make " + shown + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        problem = shown + (errno == ELOOP || errno == ENOTDIR ? std::string(" is a link or no folder")
                                                               : ": " + std::string(std::strerror(errno)));
        return -1;
    }
    // problem must be empty on entry, since the test below takes any text in it as a refusal. The
    // checks use the opened descriptor rather than the name, so they apply to the very folder that
    // is returned. Mode 0750, for example, leaves 050 after the mask and is refused.
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid())
        problem = shown + " belongs to another user";
    else if (st.st_mode & 077)
        problem = shown + " is open to other users (it must be 0700)";
    if (!problem.empty()) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Relative paths are passed over, as they would make the cache depend on the current directory. An
// empty result makes the constructor leave the cache off.
std::string cacheHome(const char *xdgCacheHome, const char *home)
{
    if (xdgCacheHome && xdgCacheHome[0] == '/')
        return xdgCacheHome;
    if (home && home[0] == '/')
        return std::string(home) + "/.cache";
    return "";
}

bool cacheLimit(const char *setting, uint64_t &bytes)
{
    if (!setting || !*setting) {
        bytes = DEFAULT_CACHE_LIMIT;
        return true;
    }
    // The setting counts mebibytes: "64" gives 67108864 bytes. Nine digits at most keep both
    // stoull and the product well inside 64 bits. "0" is valid and turns the cache off in the
    // constructor; on a refused setting bytes is left unchanged.
    const std::string text = setting;
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    bytes = std::stoull(text) * 1024 * 1024;
    return true;
}

std::string cacheKey(const std::vector<std::string> &parts)
{
    return sha256Hex(encode(parts));
}

// Identifies a file by metadata without reading it. The change time also catches an edit after
// which the modification time was set back. A file that cannot be examined gives an empty string.
std::string fileIdentity(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "";
    return encode({ path, std::to_string(st.st_dev), std::to_string(st.st_ino), std::to_string(st.st_size),
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec),
                    std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) });
}

std::string folderIdentity(const std::string &folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path().string());
    // Directory iteration has no defined order; without sorting, the same folder could give
    // different identities and miss its entry.
    std::sort(files.begin(), files.end());
    // An error ends the walk early, so the marker keeps a partial list from looking like a
    // complete one.
    std::string identity = ec ? "unreadable " + folder : "";
    for (const std::string &f : files)
        identity += fileIdentity(f);
    return identity;
}

std::vector<std::string> compilerKeyParts(const std::vector<std::string> &command, const char *path)
{
    std::vector<std::string> parts = { "command", encode(command) };
    if (!command.empty()) {
        const std::string program = ProgramOnPath(command[0], path);
        parts.push_back("compiler");
        parts.push_back(program.empty() ? "none" : fileIdentity(program));
    }
    // What the compiler's driver reads from the environment changes what it builds.
    for (const char *name : { "CPATH", "C_INCLUDE_PATH", "LIBRARY_PATH", "GCC_EXEC_PREFIX", "COMPILER_PATH" }) {
        const char *value = std::getenv(name);
        parts.push_back(name);
        // The "=" separates a variable set to nothing ("=") or to the word unset ("=unset") from
        // one that is not set.
        parts.push_back(value ? "=" + std::string(value) : "unset");
    }
    return parts;
}

// Goes from the most recently used entry to the oldest, names breaking ties, and keeps each one
// that still fits. With limit 100 and sizes 60, 50, 30, the 50 is evicted (110) but the older 30
// stays (90).
std::vector<std::string> entriesToEvict(std::vector<CacheEntry> entries, uint64_t limit)
{
    std::sort(entries.begin(), entries.end(), [](const CacheEntry &a, const CacheEntry &b) {
        return a.used != b.used ? a.used > b.used : a.name < b.name;
    });
    std::vector<std::string> evicted;
    uint64_t total = 0;
    for (const CacheEntry &e : entries) {
        // The second test turns down an entry larger than the limit even if the sum wraps round.
        if (total + e.size <= limit && e.size <= limit)
            total += e.size;
        else
            evicted.push_back(e.name);
    }
    return evicted;
}

BuildCache::BuildCache(const std::string &home, uint64_t limit, std::string &problem) : limit_(limit)
{
    problem.clear();
    // No home or a zero limit is a choice, not an error, so problem stays empty.
    if (home.empty() || limit == 0)
        return;
    std::error_code ec;
    fs::create_directories(fs::path(home).parent_path(), ec);
    // The result is not checked because the folder usually exists already; a real failure shows up
    // in the open below. Only the parents are made above, so that a new home gets mode 0700.
    mkdir(home.c_str(), 0700);
    const int homeFd = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (homeFd < 0) {
        problem = "cannot open " + home + ": " + std::strerror(errno);
        return;
    }
    Fd homeGuard(homeFd);
    // Another user who may rename entries of the cache home could put a folder of theirs in its
    // place.
    struct stat st;
    // Root may own the home as well. Write permission for others is accepted only with the sticky
    // bit, which stops them renaming entries they do not own: 1777 passes, 0777 does not.
    if (fstat(homeFd, &st) != 0 || (st.st_uid != geteuid() && st.st_uid != 0) ||
        ((st.st_mode & 022) && !(st.st_mode & S_ISVTX))) {
        problem = home + " is open to other users";
        return;
    }
    const int top = openPrivateFolder(homeFd, "formloom", home + "/formloom", problem);
    if (top < 0)
        return;
    Fd topGuard(top);
    folder_ = openPrivateFolder(top, "preview", home + "/formloom/preview", problem);
}

BuildCache::BuildCache(BuildCache &&other) noexcept : folder_(other.folder_), limit_(other.limit_)
{
    // Leaves one owner of the descriptor; otherwise both destructors would close it.
    other.folder_ = -1;
}

BuildCache &BuildCache::operator=(BuildCache &&other) noexcept
{
    if (this != &other) {
        if (folder_ >= 0)
            close(folder_);
        folder_ = other.folder_;
        limit_ = other.limit_;
        other.folder_ = -1;
    }
    return *this;
}

BuildCache::~BuildCache()
{
    if (folder_ >= 0)
        close(folder_);
}

bool BuildCache::fetch(const std::string &key, const std::string &path)
{
    if (!usable() || !isKey(key))
        return false;
    Fd entry(openat(folder_, key.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (entry.fd < 0)
        return false;
    struct stat st;
    std::string bytes;
    // The size is checked before readAll allocates for it. It must exceed the trailer, which
    // matches store's refusal of empty programs.
    bool whole = fstat(entry.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                 st.st_size > off_t(TRAILER) && st.st_size <= LARGEST_ENTRY &&
                 readAll(entry.fd, bytes, static_cast<size_t>(st.st_size));
    const size_t body = whole ? bytes.size() - TRAILER : 0;
    if (whole) {
        Sha256 sha;
        sha.add(bytes.data(), body);
        const auto digest = sha.finish();
        whole = std::memcmp(bytes.data() + body, digest.data(), 32) == 0 &&
                std::memcmp(bytes.data() + body + 32, MARK, MARK_SIZE) == 0;
    }
    if (!whole) {
        // Removed only while it is still the damaged file: a run beside this one may have put
        // a whole one in its place meanwhile.
        struct stat now;
        if (fstatat(folder_, key.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev)
            unlinkat(folder_, key.c_str(), 0);
        return false;
    }
    // O_EXCL makes fetch fail if path already exists, so the caller must name a new file. The mode
    // lets the owner run the copy.
    Fd out(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    if (out.fd < 0)
        return false;
    const bool written = writeAll(out.fd, bytes.data(), body);
    // Closed by hand because a write error may be reported only here; a partial program is then
    // removed.
    const bool closed = close(out.fd) == 0;
    out.fd = -1;
    if (!written || !closed) {
        unlink(path.c_str());
        return false;
    }
    futimens(entry.fd, nullptr);        // the least recently used go first
    return true;
}

bool BuildCache::store(const std::string &key, const std::string &path)
{
    if (!usable() || !isKey(key))
        return false;
    Fd program(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    std::string bytes;
    // The upper bound leaves room for the trailer, so fetch will not reject the entry as too
    // large.
    if (program.fd < 0 || fstat(program.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > LARGEST_ENTRY - off_t(TRAILER) || !readAll(program.fd, bytes, static_cast<size_t>(st.st_size)))
        return false;
    Sha256 sha;
    sha.add(bytes);
    const auto digest = sha.finish();
    bytes.append(reinterpret_cast<const char *>(digest.data()), digest.size());
    bytes.append(MARK, MARK_SIZE);

    static std::atomic<unsigned> counter{ 0 };
    // The process id separates concurrent runs and the counter separates calls within one. The
    // prefix is what trim looks for when it clears leftovers.
    const std::string temporary = ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                                  key.substr(0, 16);
    Fd out(openat(folder_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0)
        return false;
    bool ok = writeAll(out.fd, bytes.data(), bytes.size());
    ok = close(out.fd) == 0 && ok;
    out.fd = -1;
    // The rename comes after a successful close and replaces any entry of that key in one step, so
    // a concurrent fetch opens either the old entry or the complete new one.
    if (ok)
        ok = renameat(folder_, temporary.c_str(), folder_, key.c_str()) == 0;
    if (!ok)
        unlinkat(folder_, temporary.c_str(), 0);
    return ok;
}

void BuildCache::trim()
{
    if (!usable())
        return;
    // A second descriptor is needed because fdopendir takes it over and closedir closes it, while
    // folder_ must stay open.
    const int listFd = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            close(listFd);
        return;
    }
    std::vector<CacheEntry> entries;
    const time_t now = time(nullptr);
    while (const dirent *d = readdir(dir)) {
        const std::string name = d->d_name;
        struct stat st;
        if (fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Names that are neither keys nor old temporaries are left alone and do not count towards
        // the limit.
        if (isKey(name))
            entries.push_back(CacheEntry{ name, static_cast<uint64_t>(st.st_size), st.st_mtime });
        else if (name.rfind(".tmp-", 0) == 0 && now - st.st_mtime > STALE_TEMPORARY)
            unlinkat(folder_, name.c_str(), 0);
    }
    closedir(dir);
    for (const std::string &name : entriesToEvict(entries, limit_))
        unlinkat(folder_, name.c_str(), 0);
}

} // namespace preview
