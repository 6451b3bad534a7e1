// The preview's build cache: the programs it compiled, each under a key made from everything
// that went into it (the generated sources, the runtime's archive and headers, the compiler and
// its flags), so that previewing an unchanged GUI again runs the program built before instead
// of compiling it anew. The cache folder is the user's alone; entries are written under a
// temporary name and renamed into place, and each carries the digest of its bytes, so that a
// half-written or damaged entry is never run, and runs at the same time never mix.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace preview {

// The size the cache is held to when nothing else is asked for.
constexpr uint64_t DEFAULT_CACHE_LIMIT = 200ull * 1024 * 1024;

// The user's cache home: XDG_CACHE_HOME when it is an absolute path, else HOME/.cache; empty
// when neither is known.
std::string cacheHome(const char *xdgCacheHome, const char *home);

// The limit a setting asks for, in megabytes ("0" turns the cache off). Unset or empty: the
// default. false for anything but a whole number.
bool cacheLimit(const char *setting, uint64_t &bytes);

// A key for the parts: the digest of each part's length and bytes, so that no two different
// lists of parts give the same key.
std::string cacheKey(const std::vector<std::string> &parts);

// What a file's bytes are known by without reading it: its path, device, inode, size and the
// times of its last change. Empty for a file that does not exist.
std::string fileIdentity(const std::string &path);

// The identities of every file below folder, in the order of their paths.
std::string folderIdentity(const std::string &folder);

// The compiler, the flags and the environment the compiler reads, as parts of a key.
std::vector<std::string> compilerKeyParts(const std::vector<std::string> &command, const char *path);

struct CacheEntry {
    std::string name;
    uint64_t size;
    time_t used;    // when it was written or last reused
};

// The entries to remove so that the rest fit in limit bytes: the least recently used first.
std::vector<std::string> entriesToEvict(std::vector<CacheEntry> entries, uint64_t limit);

// The cache of one run. Unusable (every lookup a miss, nothing stored) when the cache is off or
// its folder cannot be had safely.
class BuildCache {
public:
    BuildCache() = default;
    // Opens the cache below home (home/formloom/preview), making the folders it lacks, mode
    // 0700. A folder that is a link, belongs to another user or lets others in is refused:
    // problem then says why and the cache stays unusable.
    BuildCache(const std::string &home, uint64_t limit, std::string &problem);
    BuildCache(BuildCache &&other) noexcept;
    BuildCache &operator=(BuildCache &&other) noexcept;
    BuildCache(const BuildCache &) = delete;
    BuildCache &operator=(const BuildCache &) = delete;
    ~BuildCache();

    bool usable() const { return folder_ >= 0; }
    // Puts the program stored under key at path (a new file, mode 0700). false when there is
    // none, or when the entry is damaged (it is removed then).
    bool fetch(const std::string &key, const std::string &path);
    // Stores the program at path under key, replacing any entry of that key only when whole.
    bool store(const std::string &key, const std::string &path);
    // Removes the least recently used entries beyond the limit, and temporary files that runs
    // which ended early left behind.
    void trim();

private:
    int folder_ = -1;
    uint64_t limit_ = DEFAULT_CACHE_LIMIT;
};

} // namespace preview
