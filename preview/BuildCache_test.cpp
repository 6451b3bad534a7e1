// The build cache's keys, limits and folder, and its entries on a folder of the test's own.
#include "BuildCache.h"
#include "Sha256.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened, so a missing file shows up as a failed
// comparison.
std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own for each test, removed with everything in it when the test ends, even
// through a failed ASSERT. When mkdtemp fails path stays empty, which is why the tests check it
// before they touch any file.
class TempFolder {
public:
    fs::path path;
    TempFolder()
    {
        // mkdtemp replaces the six X's in place, so pattern needs to be a writable string and
        // holds the real name afterwards. The folder it makes has mode 0700, which lets the cache
        // accept it as its home.
        std::string pattern = (fs::temp_directory_path() / "preview-cache-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(PreviewSha256, KnownDigestsWhateverThePieces)
{
    EXPECT_EQ(preview::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(preview::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room for the padding byte and the 8-byte length in one block of 64,
    // so the padding runs on into a second block.
    EXPECT_EQ(preview::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes are exactly 15625 blocks of 64, so the padding gets a block to itself.
    const std::string million(1000000, 'a');
    EXPECT_EQ(preview::sha256Hex(million), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Fed in pieces that straddle the blocks, the digest is the same.
    preview::Sha256 pieces;
    // The pieces are 1, 4, 13, 40, 121, 364, 93... bytes long. The first four add up to 58, so the
    // fifth crosses the first block's end at 64. The step is at least 1, so the loop moves on, and
    // min cuts the last piece to what is left.
    for (size_t at = 0, n = 1; at < million.size(); at += n, n = n * 3 % 1000 + 1)
        pieces.add(million.data() + at, std::min(n, million.size() - at));
    const auto digest = pieces.finish();
    EXPECT_EQ(digest[0], 0xcd);
    EXPECT_EQ(digest[31], 0xd0);
}

TEST(PreviewCacheKeys, EveryPartAndItsBoundsCount)
{
    const std::string key = preview::cacheKey({ "ab", "c" });
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key, preview::cacheKey({ "ab", "c" }));
    // The same three letters cut at another place, in another order, as one part, or followed by
    // an empty part must each give another key.
    EXPECT_NE(key, preview::cacheKey({ "a", "bc" }));
    EXPECT_NE(key, preview::cacheKey({ "c", "ab" }));
    EXPECT_NE(key, preview::cacheKey({ "abc" }));
    EXPECT_NE(key, preview::cacheKey({ "ab", "c", "" }));
    // A part whose own text looks like a length and its bytes must not be mistaken for the mark
    // between two parts.
    EXPECT_NE(preview::cacheKey({ "1:a;", "" }), preview::cacheKey({ "", "1:a;" }));

    // The compiler and its flags are in the key; the flag's place too.
    const char *path = "/usr/bin:/bin";
    const auto gcc = preview::compilerKeyParts({ "sh", "-O0", "-g0" }, path);
    EXPECT_NE(gcc, preview::compilerKeyParts({ "sh", "-g0", "-O0" }, path));
    // Where sh is only a link to bash, the two lists must still differ.
    EXPECT_NE(gcc, preview::compilerKeyParts({ "bash", "-O0", "-g0" }, path));
    EXPECT_EQ(gcc, preview::compilerKeyParts({ "sh", "-O0", "-g0" }, path));
}

TEST(PreviewCacheKeys, AFileIsKnownByItsPlaceSizeAndTimes)
{
    TempFolder t;
    ASSERT_FALSE(t.path.empty());
    const fs::path file = t.path / "lib.a";
    // A file that does not exist yet gives the empty identity, and the first write must change
    // that.
    EXPECT_EQ(preview::fileIdentity(file.string()), "");
    std::ofstream(file) << "one";
    const std::string first = preview::fileIdentity(file.string());
    EXPECT_NE(first, "");
    EXPECT_EQ(preview::fileIdentity(file.string()), first);
    // Written again with bytes of the same length: its change time moves on.
    usleep(20000);
    // The stream truncates the same file, so path, inode and size stay as they were and only the
    // times can tell the two contents apart. The pause before it outlasts the coarse steps in
    // which file times may advance.
    std::ofstream(file) << "two";
    EXPECT_NE(preview::fileIdentity(file.string()), first);

    // The subfolder exists before the first identity is taken. The new header then goes into it,
    // not beside a.h, so the walk has to reach nested folders.
    fs::create_directories(t.path / "include/sub");
    std::ofstream(t.path / "include/a.h") << "a";
    const std::string headers = preview::folderIdentity((t.path / "include").string());
    usleep(20000);
    std::ofstream(t.path / "include/sub/b.h") << "b";
    EXPECT_NE(preview::folderIdentity((t.path / "include").string()), headers) << "a new header counts";
}

TEST(PreviewCacheSettings, HomeAndLimit)
{
    EXPECT_EQ(preview::cacheHome("/x/cache", "/home/u"), "/x/cache");
    EXPECT_EQ(preview::cacheHome("relative", "/home/u"), "/home/u/.cache");
    EXPECT_EQ(preview::cacheHome("", "/home/u"), "/home/u/.cache");
    EXPECT_EQ(preview::cacheHome(nullptr, "/home/u"), "/home/u/.cache");
    EXPECT_EQ(preview::cacheHome(nullptr, nullptr), "");
    EXPECT_EQ(preview::cacheHome(nullptr, "home"), "");

    // A refused setting has no expected bytes, as they are not compared. The row of eleven nines
    // is refused although that many megabytes, about 1.05e17 bytes, would still fit in 64 bits.
    const struct { const char *setting; bool ok; uint64_t bytes; } limits[] = {
        { nullptr, true, preview::DEFAULT_CACHE_LIMIT }, { "", true, preview::DEFAULT_CACHE_LIMIT },
        { "0", true, 0 }, { "1", true, 1048576 }, { "500", true, 500ull << 20 },
        { "-1", false, 0 }, { "1.5", false, 0 }, { "lots", false, 0 }, { "99999999999", false, 0 }, { " 5", false, 0 },
    };
    for (const auto &l : limits) {
        // Starts at a value that no row expects, so a call that reports success without setting
        // bytes fails the comparison.
        uint64_t bytes = 12345;
        EXPECT_EQ(preview::cacheLimit(l.setting, bytes), l.ok) << (l.setting ? l.setting : "unset");
        if (l.ok) {
            EXPECT_EQ(bytes, l.bytes) << (l.setting ? l.setting : "unset");
        }
    }
}

TEST(PreviewCacheSettings, TheLeastRecentlyUsedGoFirst)
{
    const std::vector<preview::CacheEntry> entries = {
        { "old", 40, 100 }, { "new", 40, 300 }, { "mid", 40, 200 }, { "huge", 500, 400 },
    };
    // The entries add up to 620 bytes. The expected lists follow a walk from the newest entry to
    // the oldest that drops what no longer fits. With 560, huge and new make 540, then mid or old
    // would make 580, so both go, mid named first. With 120, huge is dropped and not counted, and
    // the other three fill the limit exactly.
    const struct { uint64_t limit; std::vector<std::string> evicted; } cases[] = {
        { 1000, {} },
        { 600, { "old" } },
        { 560, { "mid", "old" } },
        { 120, { "huge" } },         // too large alone, however new
        { 79, { "huge", "mid", "old" } },
        { 0, { "huge", "new", "mid", "old" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(preview::entriesToEvict(entries, c.limit), c.evicted) << c.limit;
}

TEST(PreviewBuildCache, StoresFetchesAndTrims)
{
    TempFolder t;
    ASSERT_FALSE(t.path.empty());
    std::string problem;
    preview::BuildCache cache(t.path.string(), 1000, problem);
    ASSERT_TRUE(cache.usable()) << problem;
    EXPECT_EQ(problem, "");

    const std::string key = preview::cacheKey({ "program" });
    std::ofstream(t.path / "built") << std::string(300, 'p');
    // The miss must leave no file at run, since the fetch below succeeds only when it can create
    // that file itself.
    EXPECT_FALSE(cache.fetch(key, (t.path / "run").string()));
    ASSERT_TRUE(cache.store(key, (t.path / "built").string()));
    ASSERT_TRUE(cache.fetch(key, (t.path / "run").string()));
    EXPECT_EQ(slurp(t.path / "run"), std::string(300, 'p'));
    // Compares the whole mode, so a missing execute bit for the owner fails as surely as access
    // for others.
    EXPECT_EQ(fs::status(t.path / "run").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(cache.fetch(key, (t.path / "run").string())) << "an existing file is never written through";
    // An entry's file is named by its key, as the paths built below show, so a key with a path in
    // it could leave the folder. Only text of the form cacheKey gives is taken.
    for (const char *bad : { "../built", "", "ABC" })
        EXPECT_FALSE(cache.store(bad, (t.path / "built").string())) << bad;

    // Three more entries of 300 bytes (each 340 with its digest) in a cache of 1000: the two
    // used least recently go, whatever their names.
    const fs::path folder = t.path / "formloom/preview";
    // Three bare programs would be 900 bytes and fit in 1000. Only with the digest counted do
    // three entries make 1020, so that a second one has to go.
    std::vector<std::string> keys = { key };
    for (const char *name : { "b", "c", "d" }) {
        keys.push_back(preview::cacheKey({ name }));
        ASSERT_TRUE(cache.store(keys.back(), (t.path / "built").string()));
    }
    const time_t now = time(nullptr);
    // The times run against the order of storing: keys[1] and keys[3] were used longest ago, so
    // keys[0], stored first, must survive.
    const time_t used[] = { now - 10, now - 40, now - 20, now - 30 };
    for (size_t i = 0; i < keys.size(); i++) {
        // Sets the access time and the modification time alike, so the outcome does not depend on
        // which of them is read.
        const timespec times[2] = { { used[i], 0 }, { used[i], 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, (folder / keys[i]).c_str(), times, 0), 0);
    }
    // A temporary of a run that ended an hour ago goes; one being written now stays.
    std::ofstream(folder / ".tmp-1-0-stale") << "x";
    std::ofstream(folder / ".tmp-2-0-fresh") << "x";
    // Two hours back, well beyond the age at which a temporary counts as left behind.
    const timespec hourAgo[2] = { { now - 7200, 0 }, { now - 7200, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, (folder / ".tmp-1-0-stale").c_str(), hourAgo, 0), 0);
    cache.trim();
    EXPECT_TRUE(fs::exists(folder / keys[0]));
    EXPECT_FALSE(fs::exists(folder / keys[1]));
    EXPECT_TRUE(fs::exists(folder / keys[2]));
    EXPECT_FALSE(fs::exists(folder / keys[3]));
    EXPECT_FALSE(fs::exists(folder / ".tmp-1-0-stale"));
    EXPECT_TRUE(fs::exists(folder / ".tmp-2-0-fresh"));

    // Off: no folder is made and nothing is kept.
    preview::BuildCache off((t.path / "off").string(), 0, problem);
    EXPECT_FALSE(off.usable());
    EXPECT_FALSE(off.store(key, (t.path / "built").string()));
    EXPECT_FALSE(fs::exists(t.path / "off/formloom"));
}

// A cache home that other users may change is refused: they could put a folder of their own
// in the cache's place.
TEST(PreviewBuildCache, ACacheHomeOpenToOthersIsRefused)
{
    TempFolder t;
    ASSERT_FALSE(t.path.empty());
    fs::create_directories(t.path / "shared");
    // Set explicitly, because the umask would have narrowed the mode given at creation. The parent
    // is closed to others, yet the refusal must come from this folder's own mode.
    fs::permissions(t.path / "shared", fs::perms::all);
    std::string problem;
    preview::BuildCache cache((t.path / "shared").string(), preview::DEFAULT_CACHE_LIMIT, problem);
    EXPECT_FALSE(cache.usable());
    EXPECT_EQ(problem, (t.path / "shared").string() + " is open to other users");
    EXPECT_FALSE(fs::exists(t.path / "shared/formloom"));
    // With the sticky bit (as /tmp has), no one renames another's folder.
    fs::permissions(t.path / "shared", fs::perms::all | fs::perms::sticky_bit);
    preview::BuildCache sticky((t.path / "shared").string(), preview::DEFAULT_CACHE_LIMIT, problem);
    EXPECT_TRUE(sticky.usable()) << problem;
}

} // namespace
