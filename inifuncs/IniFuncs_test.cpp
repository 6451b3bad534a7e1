/*
 * Runs the INI store against real files: a test writes exact bytes, opens them, moves the cursor
 * or edits lines, then compares the return value, the shared cursor variables, the lines and the
 * bytes saved. The fixture owns the file name buffer and the open document, and closes and deletes
 * both after the test. Since the cursor, the error number and the line count are globals of the
 * library, the result of a call depends on the calls before it, so many tests set
 * currentLineNumber first. Faults are injected through allocation failures, queued requester
 * answers, pipes and files that cannot be written.
 */
#include "IniFuncs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Dos.h"
#include "Window.h"

namespace {

// The directory is made on the first call and its name kept in a function static, so later calls
// in the same process give the same one. mkdtemp replaces the X characters inside pattern, which
// is why pattern is a writable array and not a pointer to a literal.
std::string tempDir()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/inifuncs_test_XXXXXX";
        const char *made = mkdtemp(pattern);
        dir = made ? made : "/tmp";
    }
    return dir;
}

// Removes the files the tests leave in the temporary directory, and the directory.
class TempDirCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        // Names beginning with a dot are passed over, which also keeps "." and ".." out of the
        // unlink loop. rmdir removes an empty directory only, so the files have to go first.
        const std::string dir = tempDir();
        if (DIR *d = opendir(dir.c_str())) {
            while (dirent *entry = readdir(d))
                if (entry->d_name[0] != '.')
                    unlink((dir + "/" + entry->d_name).c_str());
            closedir(d);
        }
        rmdir(dir.c_str());
    }
};
// Being a namespace-scope object, this registers the environment before main runs the tests; its
// TearDown then comes after the last of them. GoogleTest owns the object and deletes it.
const auto *const cleanup = ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

// Binary mode and the counted string let carriage returns and NUL bytes reach the file unchanged,
// which the line splitting cases need.
void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with empty text does not prove that the file exists.
std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Reads entry i of the list-view copy, asking for the copy again on each call because an edit
// makes it anew. The index must lie below lvm_Count; nothing checks it here. The cast to size_t
// comes before the multiplication because the offset of the last permitted line, 33554431 * 512 =
// 17179868672, does not fit in 32 bits.
std::string slot(IniDocument *doc, int32_t i)
{
    ListViewMem *store = iniGetListViewMem(doc);
    return reinterpret_cast<const char *>(store->lvm_NodeStrs) + static_cast<size_t>(i) * INI_LINE_SIZE;
}

// The count is the library-wide numberOfElements, so doc must be the document which that number
// describes. For a default document the number is 0 and the result is empty, although its list
// view has 100 entries.
std::vector<std::string> lines(IniDocument *doc)
{
    std::vector<std::string> all;
    for (int32_t i = 0; i < numberOfElements; ++i)
        all.push_back(slot(doc, i));
    return all;
}

// A document opened from given bytes; closed again at the end of the test.
class IniTest : public ::testing::Test {
protected:
    // The document keeps a pointer to this buffer, so it has to live until iniExit; as a fixture
    // member it outlasts TearDown. It is a full 512 bytes because a file chosen in the requester
    // is written into it.
    char path[INI_LINE_SIZE] = "";
    // Set exactly while TearDown has something to close: a test that calls iniExit itself either
    // puts nullptr here or assigns the next document.
    IniDocument *doc = nullptr;

    // Requester records and the allocation failure setting outlive a test within one process, so
    // they are reset here; otherwise a test expecting exactly one shown requester could count an
    // older one.
    void SetUp() override
    {
        ResetHeadless();
        SetAllocationFailure(0);
    }

    void TearDown() override
    {
        // The failure is switched off before the document is closed, since a test can end with it
        // still set, as CreateNewFileFailures does.
        SetAllocationFailure(0);
        if (doc)
            iniExit(doc);
        // A name with a colon, such as one on RAM:, is not a host path, so the test using it
        // deletes the host file itself. Tests that leave an undeletable name here empty the buffer
        // to skip this step.
        if (path[0] && std::strchr(path, ':') == nullptr)
            unlink(path);
    }

    // Besides returning the name, this overwrites path, the buffer that iniOpenFile and TearDown
    // use. The returned string is a copy and stays as it is when path changes later.
    std::string fileName(const char *leaf)
    {
        std::snprintf(path, sizeof path, "%s/%s", tempDir().c_str(), leaf);
        return path;
    }

    // Writes the bytes to a file named after the running test and opens it with the delimiters
    // used throughout. The result may be nullptr when the store refuses the file, so callers check
    // it. A second call in one test reuses the same file and overwrites doc, so the former
    // document must be closed first.
    IniDocument *open(const std::string &bytes, int16_t caseFlag = 1)
    {
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test contains a slash, as in
        // LoadsTheLinesOfTheFile/600_characters_are_two_lines, which would name a directory that
        // is not there; it becomes an underscore. The cast keeps a negative char out of isalnum,
        // where it is undefined.
        for (char &c : leaf)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        writeBytes(fileName((leaf + ".ini").c_str()), bytes);
        doc = iniOpenFile(path, caseFlag, "= &|");
        return doc;
    }
};

// Line indexes count from 0: [A] is 0, x is 1, [B] is 2, y is 3. The start of a group is its
// header's index plus one and its end is the index of the next header or the line count, so [A]
// has bounds 1 and 2, and [B] has 3 and 4. Many expected numbers below follow from this.
const char *const TWO_GROUPS = "[A]\nx = 1\n[B]\ny = 2\n";

// ---- Loading ------------------------------------------------------------------------------

TEST_F(IniTest, MissingFileIsCreatedAsTheDefaultDocument)
{
    fileName("missing.ini");
    // A file left under this name would be loaded instead of created, so it is removed before the
    // open.
    unlink(path);
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 0);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    // The default group exists in memory alone; the created file stays at zero bytes.
    EXPECT_EQ(st.st_size, 0);
    ASSERT_EQ(iniGetListViewMem(doc)->lvm_Count, 100);
    EXPECT_EQ(slot(doc, 0), "[Default Group Name]");
    EXPECT_EQ(slot(doc, 1), "DefaultItem = NULL");
    EXPECT_EQ(slot(doc, 99), "DefaultItem = NULL");
    EXPECT_STREQ(currentGroupName, "[Default Group Name]");
    EXPECT_STREQ(currentItemName, "DefaultItem");
    EXPECT_STREQ(currentItemValue, "NULL");
    // Both sides are char pointers, so this compares addresses: the document must hold the
    // caller's own buffer and not a copy of its text.
    EXPECT_EQ(doc->fileName, path);
    // Searches see no lines in it.
    EXPECT_EQ(iniFindItem(doc, "DefaultItem"), 0);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
}

TEST_F(IniTest, EmptyFileGivesTheDefaultDocument)
{
    ASSERT_NE(open(""), nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 0);
    EXPECT_EQ(slot(doc, 0), "[Default Group Name]");
    EXPECT_EQ(iniGetList(doc), currentFileList);
}

struct SplitCase {
    const char *what;
    std::string bytes;
    std::vector<std::string> expected;
};

// GoogleTest finds this overload through the namespace of SplitCase and prints the short
// description for a failed case instead of the raw contents of the struct.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.what; }

class LineSplitting : public IniTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitting, LoadsTheLinesOfTheFile)
{
    const SplitCase &c = GetParam();
    ASSERT_NE(open(c.bytes), nullptr);
    EXPECT_EQ(lines(doc), c.expected);
    EXPECT_EQ(iniGetListViewMem(doc)->lvm_Count, static_cast<int32_t>(c.expected.size()));
}

// The longest text one line can hold: a 512-byte buffer less its terminator.
const std::string A511(511, 'a');

// The lines a long line is loaded as (pieces of 511 characters), then the given lines, then
// the lines of text.
std::vector<std::string> pieces(const std::string &longLine, std::vector<std::string> after,
                                 const std::string &text = "")
{
    std::vector<std::string> all;
    for (size_t at = 0; at < longLine.size(); at += 511)
        all.push_back(longLine.substr(at, 511));
    // A read takes at most 511 bytes with the newline among them. When the length is an exact
    // multiple of 511, the newline is left over and is read as a line of its own: 1022 characters
    // give two full pieces and an empty one, while 600 give 511 and 89 with the newline still
    // fitting behind the 89.
    if (!longLine.empty() && longLine.size() % 511 == 0)
        all.push_back("");
    all.insert(all.end(), after.begin(), after.end());
    std::istringstream in(text);
    // getline drops the newline and yields nothing after a final one, which matches the loader as
    // long as the lines of text stay below 511 characters.
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

std::string manyLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "GA_Label = value " + std::to_string(i) + "\n";
    return text;
}

// Lines of 510 characters and a newline: each one as long as a line can be.
std::string longLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        // The padding brings the line to 510 characters whatever the number's width: "item0 = "
        // has 8, so 502 follow. With the newline that makes 511 bytes, just what one read takes,
        // so no line is split.
        std::string line = "item" + std::to_string(i) + " = ";
        text += line + std::string(510 - line.size(), 'v') + "\n";
    }
    return text;
}

// The cut counts bytes, while the text ends at the first NUL. In the case with 300 a, a NUL and
// 300 b, the first read takes 300 + 1 + 210 bytes and shows just the a characters; the remaining
// 90 b form the second line. The length 13 given with the other NUL case is needed because a
// string built from the literal alone would stop at that NUL.
INSTANTIATE_TEST_SUITE_P(Files, LineSplitting, ::testing::Values(
    SplitCase{ "600 characters are two lines", std::string(600, 'a') + "\n",
               { A511, std::string(89, 'a') } },
    SplitCase{ "511 characters and a newline leave an empty line", A511 + "\n", { A511, "" } },
    SplitCase{ "1022 characters", std::string(1022, 'a') + "\n", { A511, A511, "" } },
    SplitCase{ "no newline at the end", "[A]\nlast = 1", { "[A]", "last = 1" } },
    SplitCase{ "carriage returns stay", "[A]\r\nx = 1\r\n", { "[A]\r", "x = 1\r" } },
    SplitCase{ "a NUL ends the text, not the line", std::string("[A]\nab\0cd\nef\n", 13),
               { "[A]", "ab", "ef" } },
    SplitCase{ "a NUL counts toward the cut",
               std::string(300, 'a') + std::string(1, '\0') + std::string(300, 'b') + "\n",
               { std::string(300, 'a'), std::string(90, 'b') } },
    SplitCase{ "empty lines are lines", "\n\n[A]\n\n", { "", "", "[A]", "" } },
    SplitCase{ "a lone carriage return", "\r", { "\r" } },
    SplitCase{ "a long last line without newline", std::string(1100, 'b'),
               { std::string(511, 'b'), std::string(511, 'b'), std::string(78, 'b') } },
    SplitCase{ "a line across the first 64 KiB", std::string(65536, 'c') + "\nd\n",
               pieces(std::string(65536, 'c'), { "d" }) },
    SplitCase{ "511-character pieces up to the 64 KiB mark", std::string(65535, 'e') + "\n",
               pieces(std::string(65535, 'e'), {}) },
    SplitCase{ "many short lines", manyLines(20000), pieces("", {}, manyLines(20000)) },
    SplitCase{ "a line of a megabyte", std::string(1 << 20, 'h') + "\n[A]\n",
               pieces(std::string(1 << 20, 'h'), { "[A]" }) },
    SplitCase{ "long lines over many text blocks", longLines(6000), pieces("", {}, longLines(6000)) }),
    [](const ::testing::TestParamInfo<SplitCase> &info) {
        // GoogleTest accepts letters, digits and underscores in a test name and requires it to be
        // unique, so two descriptions must still differ after their other characters have become
        // underscores.
        std::string name;
        for (const char *at = info.param.what; *at; ++at)
            name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
        return name;
    });

TEST_F(IniTest, OpeningSetsUpTheCursorOnTheFirstGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(numberOfElements, 4);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_EQ(currentGroupStartLineNumber, 1);
    EXPECT_EQ(currentGroupEndLineNumber, 2);
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_STREQ(currentItemValue, "1");
    EXPECT_EQ(stringType, 0);
    // Opening reads the first item and leaves the cursor behind it, at 2, not at the top. Searches
    // run forward from the cursor, so a test that wants to find [A] with iniFindGroup sets
    // currentLineNumber to 0 first.
    EXPECT_EQ(getCurrentLineNumber(), 2);
    EXPECT_STREQ(itemDelimiters, "= &|");
    EXPECT_EQ(caseSensitive, 1);
}

TEST_F(IniTest, RamPathsOpenInTheRamDirectory)
{
    // The file lands outside the temporary directory, so the process number keeps two test runs
    // from sharing it.
    std::snprintf(path, sizeof path, "RAM:inifuncs_test_%d.ini", static_cast<int>(getpid()));
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    const std::string host = HostPath(path);
    struct stat st;
    EXPECT_EQ(stat(host.c_str(), &st), 0);
    // The document is closed before its host file is deleted, and doc is cleared so that TearDown
    // does not close it a second time.
    iniExit(doc);
    doc = nullptr;
    unlink(host.c_str());
}

TEST_F(IniTest, FailedOpenGivesTheSystemErrorCode)
{
    SetActiveWindow(nullptr);
    std::snprintf(path, sizeof path, "%s/no/such/dir/x.ini", tempDir().c_str());
    EXPECT_EQ(iniOpenFile(path, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, ENOENT);

    // An existing directory is a different failure from a missing one: it cannot be opened as a
    // file, and the system reports EISDIR instead of ENOENT.
    std::snprintf(path, sizeof path, "%s", tempDir().c_str());
    EXPECT_EQ(iniOpenFile(path, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, EISDIR);
    // path still names the temporary directory here; emptying it keeps TearDown from trying to
    // unlink that directory.
    path[0] = '\0';
}

TEST_F(IniTest, FailedOpenWithoutAChosenFileFails)
{
    // The headless requester, asked with an empty answer queue, is cancelled.
    std::snprintf(path, sizeof path, "%s/no/such/dir/x.ini", tempDir().c_str());
    EXPECT_EQ(iniOpenFile(path, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, ENOENT);
    path[0] = '\0';
}

TEST_F(IniTest, FailedOpenTakesTheFileChosenInTheRequester)
{
    const std::string chosen = fileName("chosen.ini");
    writeBytes(chosen, TWO_GROUPS);
    // The first open must fail for the requester to be asked, so path is then pointed at a
    // directory that does not exist while the answer waits in the queue.
    QueueFileAnswer(tempDir().c_str(), "chosen.ini");
    std::snprintf(path, sizeof path, "%s/no/such/dir/x.ini", tempDir().c_str());
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    // The buffer now holds the chosen name in place of the failed one, and TearDown thereby
    // deletes the chosen file.
    EXPECT_EQ(std::string(path), chosen);
    EXPECT_EQ(numberOfElements, 4);
}

TEST_F(IniTest, NoMemoryAtAnyStepFailsCleanly)
{
    fileName("memory.ini");
    writeBytes(path, TWO_GROUPS);
    // Makes allocation number n fail, for n = 1, 2, 3 and on, until an open succeeds because it
    // needs fewer than n allocations. This covers the allocations of an open without knowing their
    // number; the bound of 20 ends the test if no open succeeds. The document is a local because
    // the loop closes it itself.
    for (long n = 1; n < 20; ++n) {
        SetAllocationFailure(n);
        IniDocument *d = iniOpenFile(path, 1, "= &|");
        SetAllocationFailure(0);
        if (d) {
            EXPECT_EQ(numberOfElements, 4);
            iniExit(d);
            return;
        }
        EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY) << "allocation " << n;
    }
    FAIL() << "the open never succeeded";
}

const std::string TOO_MANY = "too many lines (limit " + std::to_string(INI_MAX_LINES) + ")";

TEST_F(IniTest, MoreLinesThanTheLimitAreRefusedWithTheirOwnMessage)
{
    // A file of newlines alone has one line per byte, so 33554432 + 1 bytes is the smallest file
    // above the limit.
    ASSERT_EQ(open(std::string(static_cast<size_t>(INI_MAX_LINES) + 1, '\n')), nullptr);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].title, "User ERROR:");
    EXPECT_EQ(ShownRequesters()[0].text, TOO_MANY);

    // One line fewer is a document like any other; its last line is the one the limit allows.
    ASSERT_EQ(truncate(path, INI_MAX_LINES - 1), 0);
    { std::ofstream(path, std::ios::app) << "x = 1"; }
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(numberOfElements, INI_MAX_LINES);
    EXPECT_STREQ(iniGetItemValue(doc, INI_MAX_LINES - 1), "1");
    // The store is at its limit, so one more line is refused like a lack of memory and the count
    // stays as it was.
    EXPECT_EQ(iniAddItem(doc, "", "y", "2"), INI_NO_MEMORY);
    EXPECT_EQ(numberOfElements, INI_MAX_LINES);
    iniExit(doc);
    doc = nullptr;

    // Clears the requester recorded by the first refusal, so that the count of 1 below belongs to
    // iniCreateNewFile.
    ResetHeadless();
    EXPECT_EQ(iniCreateNewFile(path, INT32_MAX, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].text, TOO_MANY);
}

// A device without end is refused at the limit; its lines of NUL bytes cost no text.
TEST_F(IniTest, EndlessDeviceIsRefusedAtTheLimit)
{
    // Valgrind puts its own library into LD_PRELOAD, which is how a run under it is recognised.
    // The amount comes from the limit: 33554432 lines of 511 bytes are 17146314752 bytes.
    const char *preload = std::getenv("LD_PRELOAD");
    if (preload && std::strstr(preload, "vgpreload"))
        GTEST_SKIP() << "reading 17 GB takes minutes under valgrind";
    // A local buffer is used instead of path, so that TearDown does not try to delete the device.
    char device[INI_LINE_SIZE] = "/dev/zero";
    EXPECT_EQ(iniOpenFile(device, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].text, TOO_MANY);
}

TEST_F(IniTest, FileShorterOnReadingThanOnCountingLeavesEmptySlots)
{
    ASSERT_NE(open("[A]\nx = 1\ny = 2\n"), nullptr);
    // A fresh stream, so that nothing read before is still buffered.
    fclose(doc->file);
    // Four bytes leave just "[A]" and its newline, while numberOfElements still says 3. The read
    // must therefore return 1, report error 9 and empty the two lines it could not fill instead of
    // keeping their old text.
    ASSERT_EQ(truncate(path, 4), 0);
    doc->file = fopen(path, "r+");
    ASSERT_NE(doc->file, nullptr);
    EXPECT_EQ(iniReadInFile(doc), 1);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "", "" }));
}

TEST_F(IniTest, ErrorTexts)
{
    const struct { int32_t number; const char *text; } cases[] = {
        { 0, ".ini: NO ERROR!" },
        { 1, ".ini: File NOT found!" },
        { 2, ".ini: File is EMPTY!" },
        { 3, ".ini: File did NOT open!" },
        { 4, ".ini: No group found!" },
        { 5, ".ini: Item NOT found!" },
        { 6, ".ini: Ran out of Memory!" },
        { 7, ".ini: Item was NOT found and Auto-added!" },
        { 8, ".ini: User/Programmer forgot/omitted something!" },
        { 9, ".ini: Unknown ERROR!" },
        { 10, ".ini: More than one group with the same name!" },
        { 11, ".ini: Wrong number of items in message!" },
        { 12, ".ini: Unknown ERROR!" },
        { 205, ".ini: Unknown ERROR!" },
        { -1, ".ini: Unknown ERROR!" },
    };
    // Numbers outside 0 to 11, negative ones included, get the same text as INI_UNKNOWN.
    for (const auto &c : cases)
        EXPECT_STREQ(iniTranslateErrorNumber(c.number), c.text) << c.number;
}

TEST_F(IniTest, ExitResetsTheCursorAndTheLibrary)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(openedLibraries, 1);
    // A nonzero error is planted so that the 0 expected after iniExit proves a reset and not
    // merely an earlier success.
    currentErrorNumber = 5;
    iniExit(doc);
    doc = nullptr;
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_STREQ(currentGroupName, "[NO_GROUP]");
    EXPECT_STREQ(currentItemName, "NO_ITEM");
    EXPECT_STREQ(currentItemValue, "NO_VALUE");
    EXPECT_EQ(numberOfElements, 0);
    EXPECT_EQ(currentLineNumber, 0);
    EXPECT_EQ(openedLibraries, 0);
    EXPECT_EQ(currentFileList, nullptr);

    // Closing no document still clears the error number, and the two list queries answer nullptr
    // for it.
    currentErrorNumber = 5;
    iniExit(nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(iniGetList(nullptr), nullptr);
    EXPECT_EQ(iniGetListViewMem(nullptr), nullptr);
}

TEST_F(IniTest, DisplayListNamesEverySlotInOrder)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    int i = 0;
    // The walk ends at a null ln_Succ, and i must then equal the number of lines, so both a
    // missing and a surplus node are noticed.
    for (Node *node = iniGetList(doc)->lh_Head; node; node = node->ln_Succ, ++i)
        EXPECT_EQ(std::string(node->ln_Name), slot(doc, i));
    EXPECT_EQ(i, 4);
}

// ---- Sources that can be read only once ---------------------------------------------------

const std::string PIPED = std::string(TWO_GROUPS) + manyLines(10000);

// Opens name while another thread writes the bytes into the writing end that openWriter gives,
// as the other end of a pipe would. A store that waited for the pipe's end while holding its
// writing side open would never return: the alarm ends the test then.
IniDocument *openWhileWriting(char *name, const std::function<int()> &openWriter,
                              const std::string &bytes)
{
    std::thread writer([&openWriter, &bytes] {
        const int fd = openWriter();
        if (fd < 0)
            return;
        // write may take fewer bytes than asked when the pipe is full, so the loop goes on from
        // where it stopped.
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // The reader sees the end of its input only when the writing end is closed, so without
        // this the open would keep waiting.
        close(fd);
    });
    alarm(60);
    IniDocument *d = iniOpenFile(name, 1, "= &|");
    alarm(0);
    // The thread holds references to both parameters of this function, so it must have finished
    // before the function returns.
    writer.join();
    return d;
}

void expectPipedDocument(IniDocument *d)
{
    // A failed ASSERT leaves this helper and not the calling test, and it needs a function
    // returning void.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 10004);
    EXPECT_EQ(iniFindGroup(d, "[B]"), 2);
    EXPECT_EQ(iniFindItem(d, "y"), 3);
    // The four lines of TWO_GROUPS come first, so generated line k stands at index k + 4: "value
    // 0" at 4 and "value 9999" at 10003.
    EXPECT_EQ(iniFindItem(d, "GA_Label"), 4);
    EXPECT_STREQ(currentItemValue, "value 0");
    EXPECT_STREQ(iniGetItemValue(d, 10003), "value 9999");
}

TEST_F(IniTest, LoadsFromAFifo)
{
    fileName("fifo.ini");
    unlink(path);
    ASSERT_EQ(mkfifo(path, 0600), 0);
    // The writer thread takes the name from this copy, because path is at the same time in use by
    // iniOpenFile as a writable buffer.
    const std::string fifo = path;
    // Opening a FIFO for writing blocks until a reader opens it, hence the second thread. The
    // leading :: is needed because the fixture's own open hides the system call.
    doc = openWhileWriting(path, [&fifo] { return ::open(fifo.c_str(), O_WRONLY); }, PIPED);
    expectPipedDocument(doc);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    // The open must read the FIFO as it is and not put a regular file in its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniTest, LoadsStandardInputThroughDevStdin)
{
    char stdinName[INI_LINE_SIZE] = "/dev/stdin";
    // Standard input is swapped for the reading end of a pipe and the old descriptor kept in
    // savedStdin. The writing end belongs to the writer thread, which closes it.
    const int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    dup2(fds[0], 0);
    close(fds[0]);
    const int writing = fds[1];
    doc = openWhileWriting(stdinName, [writing] { return writing; }, PIPED);
    // Standard input is put back before the expectations, so a failure among them does not leave
    // later tests reading from the pipe.
    dup2(savedStdin, 0);
    close(savedStdin);
    expectPipedDocument(doc);
    // The pipe cannot be written back: saving says so, and nothing waits.
    EXPECT_NE(iniWrite(doc), 0);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
}

TEST_F(IniTest, ReadOnlyFileIsReadForReadingOnly)
{
    // Permission bits do not stop root from writing, so mode 0444 would not make the file
    // read-only for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    fileName("readonly.ini");
    writeBytes(path, TWO_GROUPS);
    ASSERT_EQ(chmod(path, 0444), 0);
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(numberOfElements, 4);
    EXPECT_NE(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), TWO_GROUPS);
}

// ---- Lines and items ----------------------------------------------------------------------

TEST_F(IniTest, ItemLinesSplitAtTheDelimiters)
{
    // The name runs to the first delimiter, the delimiters that follow directly are skipped, and
    // the rest is the value as it stands. So "Title = A | B" keeps its later delimiters and
    // trailing blanks survive. A line that starts with a blank has an empty name, since the blank
    // is itself a delimiter.
    const struct { const char *line, *name, *value; } cases[] = {
        { "GA_Left = 10", "GA_Left", "10" },
        { "GA_Label = Hello World ", "GA_Label", "Hello World " },
        { "Name=&|value", "Name", "value" },
        { "Flag", "Flag", "" },
        { " X = 1", "", "X = 1" },
        { "Title = A | B", "Title", "A | B" },
        { "Title = = x", "Title", "x" },
        { "v = 1\r", "v", "1\r" },
        { "", "", "" },
        { ";comment", ";comment", "" },
    };
    std::string bytes = "[G]\n";
    for (const auto &c : cases)
        bytes += std::string(c.line) + "\n";
    ASSERT_NE(open(bytes), nullptr);
    int32_t i = 1;
    for (const auto &c : cases) {
        EXPECT_STREQ(iniGetItemName(doc, i), c.name) << c.line;
        EXPECT_STREQ(currentItemName, c.name);
        EXPECT_STREQ(iniGetItemValue(doc, i), c.value) << c.line;
        EXPECT_STREQ(currentItemValue, c.value);
        EXPECT_EQ(currentLineNumber, i < 2 ? 2 : i);
        // After these two calls stringType is 1 whatever the value looks like, "10" included, so
        // it does not classify the value just read; iniItemTypeIsString does that for a given
        // text.
        EXPECT_EQ(stringType, 1);
        ++i;
    }
}

TEST_F(IniTest, HeaderLinesAreNotItems)
{
    ASSERT_NE(open("[A]\nx = 1\n[B] trailing\n"), nullptr);
    // Testing a line has a side effect: when it is a header, its whole text, trailing words
    // included, becomes currentGroupName. iniIsItem does the same for the header it rejects.
    EXPECT_EQ(iniIsGroup(doc, 2), 1);
    EXPECT_STREQ(currentGroupName, "[B] trailing");
    EXPECT_EQ(iniIsItem(doc, 1), 1);
    EXPECT_EQ(iniIsItem(doc, 0), 0);
    EXPECT_STREQ(currentGroupName, "[A]");

    currentLineNumber = 1;
    // A header asked for as an item gives nullptr, while an index outside the document gives an
    // empty text; the error number is 8 for both, so the pointer is what tells them apart.
    EXPECT_EQ(iniGetItemName(doc, 2), nullptr);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_STREQ(currentGroupName, "[B] trailing");
    EXPECT_EQ(iniGetItemValue(doc, 0), nullptr);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(currentLineNumber, 1);
}

TEST_F(IniTest, PositionsOutsideTheDocumentReadNothing)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    for (int32_t index : { -1, 4, 5, 1000, INT32_MAX, INT32_MIN }) {
        // A cursor and a value that no call here would produce are planted on each round, so any
        // write to them by a refused call shows.
        currentLineNumber = 1;
        strcpy(currentItemValue, "kept");
        EXPECT_EQ(iniIsGroup(doc, index), 0);
        EXPECT_EQ(iniIsItem(doc, index), 0);
        const char *value = iniGetItemValue(doc, index);
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, "");
        EXPECT_EQ(currentErrorNumber, INI_OMITTED);
        const char *name = iniGetItemName(doc, index);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, "");
        EXPECT_STREQ(currentItemValue, "kept");
        EXPECT_EQ(currentLineNumber, 1);
    }
}

TEST_F(IniTest, ValueTypes)
{
    // A text counts as a number when it is made of digits or starts with 0x; what follows 0x is
    // not examined, so "0xZZ" is a number. A sign, a trailing blank or a carriage return makes it
    // a string.
    const struct { const char *text; int isString; } cases[] = {
        { "", 0 }, { "0x", 0 }, { "12", 0 }, { "0x1F", 0 }, { "0xZZ", 0 },
        { "-5", 1 }, { "12 ", 1 }, { "NULL", 1 }, { "1\r", 1 }, { nullptr, 0 },
    };
    for (const auto &c : cases) {
        currentErrorNumber = 5;
        EXPECT_EQ(iniItemTypeIsString(c.text), c.isString) << (c.text ? c.text : "(none)");
        EXPECT_EQ(currentErrorNumber, 0);
    }
}

TEST_F(IniTest, NumbersInText)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // "12abc" is 12 and "-5" is 0. Larger values stop at the maximum: 0x80080006 is 2148007942,
    // above 2147483647, and gives INT32_MAX.
    const struct { const char *text; int32_t value; } cases[] = {
        { "  0x1f", 31 }, { "-5", 0 }, { "12abc", 12 }, { "0xFF", 255 }, { "0x", 0 },
        { "abc", 0 }, { "", 0 }, { "  42", 42 }, { "2147483647", INT32_MAX },
        { "99999999999999999999", INT32_MAX }, { "0x80080006", INT32_MAX }, { nullptr, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(iniStringToNumber(c.text), c.value) << (c.text ? c.text : "(none)");
}

// ---- Groups -------------------------------------------------------------------------------

TEST_F(IniTest, FindGroupThenItemsInOrder)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniFindGroup(doc, "[B]"), 2);
    EXPECT_EQ(currentLineNumber, 2);
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_EQ(iniFindItem(doc, "y"), 3);
    EXPECT_STREQ(currentItemValue, "2");
    EXPECT_STREQ(currentItemName, "y");
    // The search starts at index 3 and meets no further header, so it runs to the end and leaves
    // the cursor at 4, the line count. A search stopped by a header leaves the cursor alone, as
    // the next test shows.
    EXPECT_EQ(iniFindItem(doc, "x"), 0);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
    EXPECT_EQ(currentLineNumber, 4);
}

TEST_F(IniTest, FindItemStopsAtTheNextHeaderWithoutMovingTheCursor)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 1;
    EXPECT_EQ(iniFindItem(doc, "z"), 0);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
    EXPECT_EQ(currentLineNumber, 1);
    // The search from [A] recognised the header at index 2 and stopped there; that check has
    // already written [B] into currentGroupName although the cursor is still in [A].
    EXPECT_STREQ(currentGroupName, "[B]");
}

TEST_F(IniTest, FindItemComparesTheStartOfTheLine)
{
    ASSERT_NE(open("[G]\nGA_TypeX = 1\nGA_Type = 4\n"), nullptr);
    iniFirstGroup(doc);
    // The wanted name need only be the beginning of the line, so "GA_Type" accepts "GA_TypeX = 1".
    // Adding the blank that follows the name in the file, as in "GA_Type ", finds the exact item.
    EXPECT_EQ(iniFindItem(doc, "GA_Type"), 1);
    EXPECT_STREQ(currentItemValue, "1");
    // The line under the cursor is part of the search, so repeating it finds the same line and
    // does not go on to the next match.
    EXPECT_EQ(iniFindItem(doc, "GA_Type"), 1);
    EXPECT_EQ(iniFindItem(doc, "GA_Type "), 2);
    EXPECT_STREQ(currentItemValue, "4");
    EXPECT_EQ(iniFindItem(doc, "ga_type"), 0);
}

TEST_F(IniTest, CaseBlindDocumentsCompareOverTheShorterText)
{
    ASSERT_NE(open("[Gadget]\nGA_Left = 1\n\nGA_Top = 2\n", 0), nullptr);
    EXPECT_EQ(caseSensitive, 0);
    currentLineNumber = 0;
    // Index 0 is the result both for a group on the first line and for no group at all; the error
    // number tells the two apart.
    EXPECT_EQ(iniFindGroup(doc, "[GADGET]"), 0);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(iniFindItem(doc, "ga_left"), 1);
    // The empty line is shorter than any name and equal to its start.
    EXPECT_EQ(iniFindItem(doc, "ga_top"), 2);
}

TEST_F(IniTest, FindGroupResults)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniFindGroup(doc, "[A]"), 0);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_STREQ(currentGroupName, "[A]");

    EXPECT_EQ(iniFindGroup(doc, "[C]"), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    EXPECT_STREQ(currentGroupName, "[GROUP_NOT_FOUND]");

    currentLineNumber = 0;
    // A group name is also compared as a beginning, and currentGroupName receives the text
    // searched for, "[B", and not the header found.
    EXPECT_EQ(iniFindGroup(doc, "[B"), 2);
    EXPECT_STREQ(currentGroupName, "[B");
    EXPECT_EQ(currentGroupEndLineNumber, 4);

    // Forward from the cursor only; iniSearchForGroup starts at the top.
    EXPECT_EQ(iniFindGroup(doc, "[A]"), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    currentLineNumber = 3;
    EXPECT_EQ(iniSearchForGroup(doc, "[B]"), 2);

    // FindGroup reports failure as -1, so its 0 is a real index, and it refuses a name that is
    // null or lacks the opening bracket. iniFindGroup turns such a failure into 0 with error 4.
    EXPECT_EQ(FindGroup(doc, "B", 0), -1);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(FindGroup(doc, nullptr, 0), -1);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(iniFindGroup(doc, "B"), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);

    // A well-formed name that is not there gives error 9 from FindGroup, and the cursor is left at
    // the start line passed in.
    EXPECT_EQ(FindGroup(doc, "[C]", 1), -1);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
    EXPECT_EQ(currentLineNumber, 1);
}

TEST_F(IniTest, GroupBoundsAndLengths)
{
    ASSERT_NE(open("[A]\nx = 1\nz = 3\n[B]\ny = 2\n"), nullptr);
    currentLineNumber = 0;
    // [B] is at index 3 in this text, so its start is 4, the index of its first item. The query
    // leaves the cursor where it was.
    EXPECT_EQ(iniGetGroupStart(doc, "[B]"), 4);
    EXPECT_EQ(currentLineNumber, 0);
    currentLineNumber = 4;
    EXPECT_EQ(iniGetGroupStart(doc, "[A]"), 1);    // second pass from the top
    EXPECT_EQ(currentLineNumber, 4);

    strcpy(currentGroupName, "[B]");
    // A group found in neither pass falls back to the top of the document: start 1, cursor 0 and
    // the name of the first group, with error 4 as the sign of failure.
    EXPECT_EQ(iniGetGroupStart(doc, "[C]"), 1);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    EXPECT_EQ(currentLineNumber, 0);
    EXPECT_STREQ(currentGroupName, "[A]");

    currentLineNumber = 0;
    EXPECT_EQ(iniGetGroupEnd(doc), 3);
    EXPECT_EQ(currentGroupEndLineNumber, 3);
    currentLineNumber = 4;
    // The end of the last group is the line count, 5, and comes back as the result alone; the
    // planted 77 shows that the shared variable is not written in this case.
    currentGroupEndLineNumber = 77;
    EXPECT_EQ(iniGetGroupEnd(doc), 5);
    EXPECT_EQ(currentGroupEndLineNumber, 77);

    currentLineNumber = 0;
    strcpy(currentGroupName, "[A]");
    EXPECT_EQ(iniGroupLength(doc), 2);
    currentLineNumber = 0;
    // The start of [B] is 4, but the end found from cursor 0 is 3, the end of [A], so the length
    // is 3 - 4 = -1. With the cursor on the header of [B] it is 5 - 4 = 1. The cursor must be in
    // the named group before the call.
    EXPECT_EQ(iniNamedGroupLen(doc, "[B]"), -1);   // the end is searched from the cursor
    currentLineNumber = 3;
    EXPECT_EQ(iniNamedGroupLen(doc, "[B]"), 1);
    EXPECT_STREQ(iniCurrentGroup(), currentGroupName);
}

TEST_F(IniTest, FirstGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 3;
    EXPECT_EQ(iniFirstGroup(doc), 0);
    EXPECT_EQ(currentLineNumber, 0);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_EQ(currentGroupStartLineNumber, 1);
    EXPECT_EQ(currentGroupEndLineNumber, 2);
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_STREQ(currentItemValue, "1");
    EXPECT_EQ(stringType, 0);
    EXPECT_EQ(currentErrorNumber, 0);
}

TEST_F(IniTest, FirstGroupOfAnEmptyFirstGroup)
{
    ASSERT_NE(open("[A]\n[B]\nv = text\n"), nullptr);
    // A marker: the line after the first header is itself a header, so no item is read and the old
    // name must remain, while currentGroupName takes on [B].
    strcpy(currentItemName, "before");
    EXPECT_EQ(iniFirstGroup(doc), 0);
    EXPECT_STREQ(currentItemName, "before");
    EXPECT_STREQ(currentGroupName, "[B]");
    EXPECT_EQ(currentErrorNumber, 0);
}

TEST_F(IniTest, NextGroupWalksAndWraps)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 1;
    EXPECT_EQ(iniNextGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[B]");
    EXPECT_STREQ(currentItemName, "y");
    EXPECT_STREQ(currentItemValue, "2");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_EQ(currentGroupEndLineNumber, 4);
    EXPECT_EQ(currentLineNumber, 2);

    // Past the last group the walk starts again at the first, without an error. A caller looping
    // over groups therefore has to stop when the returned index no longer grows.
    EXPECT_EQ(iniNextGroup(doc), 0);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_EQ(currentLineNumber, 0);
    EXPECT_EQ(currentErrorNumber, 0);

    // From a cursor outside the document there is nothing to walk, and the position comes back
    // unchanged.
    currentLineNumber = 9;
    EXPECT_EQ(iniNextGroup(doc), 9);
    EXPECT_EQ(currentLineNumber, 9);
}

// The group end is searched before the cursor moves onto the header, from where reading the
// line after the header left it: for an empty group that is still the cursor of the call.
TEST_F(IniTest, NextGroupOverAnEmptyGroup)
{
    ASSERT_NE(open("[A]\nx = 1\n[B]\n[C]\ny = 2\n"), nullptr);
    currentLineNumber = 1;
    EXPECT_EQ(iniNextGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[C]");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    // The start is the header index 2 plus one, but the end was searched from cursor 1, where the
    // next header is [B] itself at 2. For an empty group the end can thus lie before the start.
    EXPECT_EQ(currentGroupEndLineNumber, 2);
    EXPECT_EQ(currentLineNumber, 2);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(iniNextGroup(doc), 3);
    EXPECT_STREQ(currentGroupName, "[C]");
    EXPECT_STREQ(currentItemValue, "2");
    EXPECT_EQ(currentGroupEndLineNumber, 5);

    // Backward onto [B] from the header [C]: the end is searched from [C].
    EXPECT_EQ(iniPrevGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[C]");
    EXPECT_EQ(currentGroupEndLineNumber, 5);
    EXPECT_EQ(currentLineNumber, 2);
}

TEST_F(IniTest, NextGroupOntoAHeaderOnTheLastLine)
{
    ASSERT_NE(open("[A]\nx = 1\n[B]\n"), nullptr);
    currentLineNumber = 1;
    currentGroupEndLineNumber = 77;
    EXPECT_EQ(iniNextGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[B]");
    // No line follows the header, so nothing replaces the item read when the file was opened, and
    // the group name stays that of the header.
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_EQ(currentGroupEndLineNumber, 2);
    EXPECT_EQ(currentLineNumber, 2);
}

TEST_F(IniTest, PrevGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 0;
    // From the first header the walk goes round to the last group, the counterpart of the wrap in
    // iniNextGroup.
    EXPECT_EQ(iniPrevGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[B]");
    EXPECT_STREQ(currentItemName, "y");
    EXPECT_EQ(currentLineNumber, 2);

    EXPECT_EQ(iniPrevGroup(doc), 0);          // from the header [B] to the first group
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_EQ(currentLineNumber, 0);

    currentLineNumber = 3;
    // From an item the nearest header above is the group's own, so the first step back stays in
    // the same group; a step to the group before it has to start from the header. A cursor beyond
    // the end is treated as standing after the last group.
    EXPECT_EQ(iniPrevGroup(doc), 2);
    currentLineNumber = 50;
    EXPECT_EQ(iniPrevGroup(doc), 2);
}

TEST_F(IniTest, PrevGroupOfTheOnlyGroupIsItself)
{
    ASSERT_NE(open("[A]\nx = 1\nz = 2\n"), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniPrevGroup(doc), 0);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_EQ(currentLineNumber, 0);
}

TEST_F(IniTest, LastGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(iniLastGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[B]");
    EXPECT_STREQ(currentItemName, "y");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_EQ(currentGroupEndLineNumber, 4);
    EXPECT_EQ(currentLineNumber, 2);
    EXPECT_EQ(stringType, 0);
}

TEST_F(IniTest, LastGroupAtLineZeroGivesOne)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    EXPECT_EQ(iniLastGroup(doc), 1);
    EXPECT_EQ(currentLineNumber, 1);
    EXPECT_EQ(currentGroupStartLineNumber, 2);
    EXPECT_STREQ(currentGroupName, "[A]");
}

TEST_F(IniTest, LastGroupWithoutAnyHeader)
{
    ASSERT_NE(open("x = 1\ny = 2\n"), nullptr);
    currentLineNumber = 1;
    EXPECT_EQ(iniLastGroup(doc), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    EXPECT_EQ(currentLineNumber, 1);
}

TEST_F(IniTest, FindItemInGroupSearchesAcrossLaterHeaders)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(iniFindItemInGroup(doc, "[A]", "y"), 3);
    EXPECT_STREQ(currentItemValue, "2");
    EXPECT_EQ(currentLineNumber, 3);
    EXPECT_EQ(currentErrorNumber, 0);

    // The group exists but no line from there on has the item: the result is 0 and the error
    // number is 0 as well, so the caller has to test the result.
    EXPECT_EQ(iniFindItemInGroup(doc, "[B]", "x"), 0);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(iniFindItemInGroup(doc, "[Z]", "x"), 1);     // from line 1 when not found
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(iniFindItemInGroup(doc, "[Z]", "q"), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
}

// The generator's pattern: first group, a group by name, its items in order, the next group.
TEST_F(IniTest, GeneratorReadingPattern)
{
    ASSERT_NE(open("[ProjectDataTags]\nProjectName = demo\n"
                   "[GadgetDataTags]\nGA_Type = 1\nGA_SrcLabel = Ok\n"
                   "[GadgetDataTags]\nGA_Type = 12\nGA_SrcLabel = Name\n"
                   "[MenuItemDataTags]\nNM_Type = 1\n"), nullptr);
    // The two gadget groups bear the same name at indexes 2 and 5, with the menu group at 8. The
    // repeated name is reached with iniNextGroup, because a search by name would start at the
    // cursor's line and need care not to find the same group again.
    iniFirstGroup(doc);
    EXPECT_EQ(iniFindGroup(doc, "[GadgetDataTags]"), 2);
    EXPECT_EQ(iniFindItem(doc, "GA_Type"), 3);
    EXPECT_EQ(iniFindItem(doc, "GA_SrcLabel"), 4);
    EXPECT_STREQ(currentItemValue, "Ok");
    EXPECT_EQ(iniFindItem(doc, "GA_Type"), 0);   // not again inside this group
    EXPECT_EQ(currentLineNumber, 4);
    EXPECT_EQ(iniNextGroup(doc), 5);
    EXPECT_STREQ(currentGroupName, "[GadgetDataTags]");
    EXPECT_EQ(iniFindItem(doc, "GA_Type"), 6);
    EXPECT_STREQ(currentItemValue, "12");
    EXPECT_EQ(iniNextGroup(doc), 8);
    EXPECT_STREQ(currentGroupName, "[MenuItemDataTags]");
    EXPECT_EQ(iniNextGroup(doc), 0);
    EXPECT_STREQ(currentGroupName, "[ProjectDataTags]");
}

TEST_F(IniTest, TwoDocumentsShareOneCursorButReadOnlyTheirOwnLines)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    char bigPath[INI_LINE_SIZE];
    std::snprintf(bigPath, sizeof bigPath, "%s/big.ini", tempDir().c_str());
    std::string big = "[B]\n";
    for (int i = 0; i < 50; ++i)
        big += "item" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    writeBytes(bigPath, big);
    IniDocument *other = iniOpenFile(bigPath, 1, "= &|");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(numberOfElements, 51);

    // The shared count is 51 from the document opened last, while doc has 2 lines. The search in
    // doc walks all 51 positions, finds no text beyond its own two lines and leaves the cursor at
    // 51.
    currentLineNumber = 0;
    EXPECT_EQ(iniFindItem(doc, "item40"), 0);
    EXPECT_EQ(currentLineNumber, 51);
    EXPECT_EQ(iniNextGroup(doc), 51);
    currentLineNumber = 1;
    EXPECT_EQ(iniNextGroup(doc), 0);
    currentLineNumber = 1;
    EXPECT_EQ(iniPrevGroup(doc), 0);
    EXPECT_GE(iniLastGroup(doc), 0);
    // Saving goes by the lines doc itself stores and not by the shared count of 51, so nothing is
    // added to its file.
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[A]\nx = 1\n");
    iniExit(other);
    unlink(bigPath);
}

// ---- Editing ------------------------------------------------------------------------------

TEST_F(IniTest, SetItemValueAndName)
{
    ASSERT_NE(open("[G]\nWidth = 10\n"), nullptr);
    // The line is put together anew as name, one equals sign and value, so the blanks around the
    // old delimiter are gone.
    EXPECT_EQ(iniSetItemValue(doc, 1, "40"), 0);
    EXPECT_EQ(slot(doc, 1), "Width=40");
    EXPECT_STREQ(currentItemValue, "40");
    EXPECT_STREQ(itemDelimiters, "= &|");

    EXPECT_EQ(iniSetItemName(doc, 1, "Height"), 0);
    EXPECT_EQ(slot(doc, 1), "Height=40");
    EXPECT_STREQ(currentItemName, "Height");
    EXPECT_EQ(currentErrorNumber, 0);

    EXPECT_EQ(iniSetItemName(doc, 0, "X"), INI_OMITTED);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(iniSetItemValue(doc, 0, "X"), INI_OMITTED);
    EXPECT_EQ(slot(doc, 0), "[G]");
    EXPECT_EQ(iniSetItemValue(doc, 7, "X"), INI_OMITTED);
    EXPECT_EQ(iniSetItemName(doc, -1, "X"), INI_OMITTED);
}

TEST_F(IniTest, SetItemValueCutsTheLineAt511)
{
    ASSERT_NE(open("[G]\nName = x\n"), nullptr);
    const std::string longValue(600, 'v');
    EXPECT_EQ(iniSetItemValue(doc, 1, longValue.c_str()), 0);
    // The name and the equals sign take 5 characters, which leaves 511 - 5 = 506 for the value.
    EXPECT_EQ(slot(doc, 1), "Name=" + std::string(506, 'v'));
}

TEST_F(IniTest, SetGroupName)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    // A name without brackets is put in brackets and stored, yet the result is 4: a nonzero result
    // here does not mean that the line is unchanged.
    EXPECT_EQ(iniSetGroupName(doc, 0, "Widgets"), INI_NO_GROUP);
    EXPECT_EQ(slot(doc, 0), "[Widgets]");
    EXPECT_STREQ(currentGroupName, "[Widgets]");
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);

    EXPECT_EQ(iniSetGroupName(doc, 0, "[New]"), 0);
    EXPECT_EQ(slot(doc, 0), "[New]");
    EXPECT_STREQ(currentGroupName, "[New]");

    EXPECT_EQ(iniSetGroupName(doc, 1, "[X]"), INI_OMITTED);
    EXPECT_EQ(slot(doc, 1), "x = 1");

    EXPECT_EQ(iniSetGroupName(doc, 0, std::string(600, 'w').c_str()), INI_NO_GROUP);
    // The brackets are counted before the cut: 511 - 2 leaves 509 characters of the name, and no
    // requester appears for it.
    EXPECT_EQ(slot(doc, 0), "[" + std::string(509, 'w') + "]");
    EXPECT_TRUE(ShownRequesters().empty());
}

TEST_F(IniTest, OverlongGroupNameIsReported)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    const std::string name = "[" + std::string(599, 'n');
    EXPECT_EQ(iniSetGroupName(doc, 0, name.c_str()), INI_OMITTED);
    EXPECT_EQ(slot(doc, 0), "[A]");
    // The header line is left as it was, but currentGroupName already holds the shortened name:
    // 510 characters and a closing bracket, 511 together.
    EXPECT_EQ(std::string(currentGroupName), name.substr(0, 510) + "]");
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].title, "User ERROR:");
    EXPECT_EQ(ShownRequesters()[0].text, "Group Name:\n\n" + name + "\n  was TRUNCATED!");

    std::string closed = "[" + std::string(508, 'c') + "]" + std::string(20, 'c');
    EXPECT_EQ(iniSetGroupName(doc, 0, closed.c_str()), 0);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(slot(doc, 0), closed.substr(0, 509));
}

TEST_F(IniTest, AddItemAfterTheGroupHeader)
{
    std::string bytes = "[A]\n";
    for (int i = 1; i <= 9; ++i)
        bytes += "i" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    ASSERT_NE(open(bytes), nullptr);
    ASSERT_EQ(numberOfElements, 10);
    EXPECT_EQ(iniAddItem(doc, "[A]", "New", "5"), 0);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 11);
    // The new item goes directly behind the header and the nine old ones move down by one, so
    // their indexes from before the call are no longer valid.
    std::vector<std::string> expected = { "[A]", "New=5" };
    for (int i = 1; i <= 9; ++i)
        expected.push_back("i" + std::to_string(i) + " = " + std::to_string(i));
    EXPECT_EQ(lines(doc), expected);
    EXPECT_EQ(currentLineNumber, 1);
    EXPECT_EQ(currentGroupStartLineNumber, 1);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_STREQ(currentItemName, "New");
    EXPECT_STREQ(currentItemValue, "5");
    int nodes = 0;
    for (Node *node = iniGetList(doc)->lh_Head; node; node = node->ln_Succ)
        ++nodes;
    EXPECT_EQ(nodes, 11);
}

TEST_F(IniTest, AddItemIntoALaterGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(iniAddItem(doc, "[B]", "z", "3"), 0);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[B]", "z=3", "y = 2" }));
    EXPECT_EQ(currentGroupEndLineNumber, 5);
}

TEST_F(IniTest, AddItemWithoutTheGroupChangesNothing)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(iniAddItem(doc, "[C]", "z", "3"), INI_NO_GROUP);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    EXPECT_EQ(numberOfElements, 4);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[B]", "y = 2" }));
}

TEST_F(IniTest, AddItemCutsAnOverlongName)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    const std::string name(500, 'n'), value(100, 'v');
    EXPECT_EQ(iniAddItem(doc, "[A]", name.c_str(), value.c_str()), 0);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    // The value is kept whole and the name gives way: 511 - 100 for the value - 1 for the equals
    // sign leaves 410. The item is added, so the result is 0, and only the error number 8 tells of
    // the cut.
    EXPECT_EQ(slot(doc, 1), std::string(410, 'n') + "=" + value);
    EXPECT_EQ(slot(doc, 1).size(), 511u);
}

TEST_F(IniTest, AddItemWithoutMemoryChangesNothing)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    // Set after the open, so the first allocation to fail is one made by iniAddItem.
    SetAllocationFailure(1);
    EXPECT_EQ(iniAddItem(doc, "[A]", "z", "3"), INI_NO_MEMORY);
    SetAllocationFailure(0);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[B]", "y = 2" }));
}

TEST_F(IniTest, RemoveItemAndSave)
{
    ASSERT_NE(open("[A]\nx = 1\ny = 2\n[B]\nlast = 9\n"), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniRemoveItem(doc, "[ignored]", "x"), 0);
    // A removed item still counts: its line stays in the store and is left out when the document
    // is saved, so the other indexes remain valid. The search runs from the cursor, and the group
    // name passed in has no influence on it.
    EXPECT_EQ(numberOfElements, 5);
    EXPECT_EQ(iniRemoveItem(doc, "[A]", "nothere"), INI_ITEM_NOT_FOUND);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[A]\ny = 2\n[B]\nlast = 9\n");
}

TEST_F(IniTest, RemoveGroupAndSaveShrinksTheFile)
{
    // The dropped group holds most of the bytes, so the saved text is far shorter than the file it
    // replaces; the exact comparison below would show any remainder of the old contents.
    std::string bytes = "[Keep]\nk = 1\n[Drop]\n";
    for (int i = 0; i < 40; ++i)
        bytes += "d" + std::to_string(i) + " = a long value that makes the file much longer\n";
    bytes += "[Tail]\nt = 2\n";
    ASSERT_NE(open(bytes), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniRemoveGroup(doc, "[Drop]"), 0);
    EXPECT_EQ(iniRemoveGroup(doc, "[Nope]"), INI_NO_GROUP);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[Keep]\nk = 1\n[Tail]\nt = 2\n");
}

TEST_F(IniTest, EditedDocumentReadsBackAsEdited)
{
    ASSERT_NE(open("[A]\r\nWidth = 10\nName = x\n[B]\nGone = 1\n"), nullptr);
    ASSERT_EQ(iniSetItemValue(doc, 1, "40"), 0);
    ASSERT_EQ(iniSetItemName(doc, 2, "Title"), 0);
    ASSERT_EQ(iniAddItem(doc, "[B]", "New", "yes"), 0);
    // The added item took index 4 and pushed "Gone" to 5. From cursor 4 the search still lies in
    // [B] and reaches it.
    currentLineNumber = 4;
    ASSERT_EQ(iniRemoveItem(doc, nullptr, "Gone"), 0);
    ASSERT_EQ(iniWrite(doc), 0);
    // Saved lines keep their newline in the store.
    EXPECT_STREQ(iniGetItemValue(doc, 1), "40\n");
    iniExit(doc);

    const std::string expected = "[A]\r\nWidth=40\nTitle=x\n[B]\nNew=yes\n";
    EXPECT_EQ(readBytes(path), expected);
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\r", "Width=40", "Title=x", "[B]", "New=yes" }));
}

// Saving puts each line's newline where the line stands; edits after that must neither lose
// it nor spill into the next line, whether the new line is as long, longer or shorter.
TEST_F(IniTest, EditsAfterSavingKeepTheirNeighbours)
{
    ASSERT_NE(open("[A]\nk=abc\nn=1\nm = a long value\ng=1\nlast=x\n"), nullptr);
    ASSERT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(iniSetItemValue(doc, 1, "abcd"), 0);        // as long as "k=abc" with its newline
    EXPECT_EQ(iniSetItemValue(doc, 3, "b"), 0);
    EXPECT_EQ(iniSetItemValue(doc, 4, std::string(400, '7').c_str()), 0);
    // Between two saves the store is mixed: lines untouched since the save carry their newline,
    // edited ones do not. The next save must add the missing ones without doubling the others.
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\n", "k=abcd", "n=1\n", "m=b",
                                                    "g=" + std::string(400, '7'), "last=x\n" }));
    ASSERT_EQ(iniWrite(doc), 0);
    const std::string saved = "[A]\nk=abcd\nn=1\nm=b\ng=" + std::string(400, '7') + "\nlast=x\n";
    EXPECT_EQ(readBytes(path), saved);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\n", "k=abcd\n", "n=1\n", "m=b\n",
                                                    "g=" + std::string(400, '7') + "\n", "last=x\n" }));
    // A save without an edit in between has to be repeatable, byte for byte.
    ASSERT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), saved);
}

TEST_F(IniTest, SavingAnUneditedDescriptionGivesItsBytesBack)
{
    for (const char *name : { "menus/menus.ini", "dialog/dialog.ini" }) {
        // The macro must be a string literal, since it is joined to the path at compile time.
        const std::string golden =
            readBytes(std::string(FORMLOOM_SOURCE_DIR "/tests/golden/pipeline/") + name);
        // readBytes gives empty text for a missing file, so without this check the test would
        // compare almost nothing and pass.
        ASSERT_GT(golden.size(), 1000u) << name;
        // On the second round doc still holds the previous document, which open would overwrite.
        if (doc)
            iniExit(doc);
        ASSERT_NE(open(golden + "[CRLF]\r\nx = 1\r\n"), nullptr) << name;
        EXPECT_EQ(iniWrite(doc), 0);
        EXPECT_EQ(readBytes(path), golden + "[CRLF]\r\nx = 1\r\n") << name;

        char copy[INI_LINE_SIZE];
        std::snprintf(copy, sizeof copy, "%s/copy.ini", tempDir().c_str());
        EXPECT_EQ(iniWriteToFile(doc, copy), 0);
        EXPECT_EQ(readBytes(copy), golden + "[CRLF]\r\nx = 1\r\n") << name;
        unlink(copy);
    }
}

TEST_F(IniTest, LinesSetDirectlyAreWhatIsShownAndSaved)
{
    ASSERT_NE(open("[A]\r\nx = 1\r\n"), nullptr);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\r", "x = 1\r" }));
    ASSERT_EQ(iniLineCount(doc), 2);
    for (int32_t i = 0; i < iniLineCount(doc); ++i) {
        std::string line = iniLineText(doc, i);
        // Takes off the carriage return at the end of both lines. The text was copied into line
        // first, so changing the store does not touch it.
        line.pop_back();
        EXPECT_EQ(iniSetLineText(doc, i, line.c_str()), 1);
    }
    EXPECT_EQ(iniLineText(doc, 2), nullptr);
    EXPECT_EQ(iniLineText(doc, -1), nullptr);
    EXPECT_EQ(iniSetLineText(doc, 2, "x"), 0);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1" }));
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[A]\nx = 1\n");
}

TEST_F(IniTest, SavingSkipsShortLinesAndEndsLongOnesWithANewline)
{
    ASSERT_NE(open("[A]\n\nx\n" + A511 + "\nlast = 1"), nullptr);
    // Five lines become six, because 511 characters and their newline are loaded as a full line
    // and an empty one.
    EXPECT_EQ(numberOfElements, 6);
    EXPECT_EQ(iniWrite(doc), 0);
    // The empty lines and the one-character line are dropped. The 511-character line gives up its
    // last character to make room for the newline, so 510 remain, and the last line gains the
    // newline it lacked.
    EXPECT_EQ(readBytes(path), "[A]\n" + std::string(510, 'a') + "\nlast = 1\n");
}

TEST_F(IniTest, FailedWriteIsReported)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    // The document's own stream is set aside while a read-only one takes its place, and put back
    // afterwards so that TearDown closes the document with the stream it came with.
    FILE *writable = doc->file;
    doc->file = fopen(path, "r");
    ASSERT_NE(doc->file, nullptr);
    const int32_t result = iniWrite(doc);
    EXPECT_NE(result, 0);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
    ASSERT_FALSE(ShownRequesters().empty());
    EXPECT_EQ(ShownRequesters().back().title, "System Problem:");
    // The result is the system's error number and appears in the message, while currentErrorNumber
    // holds the store's own code.
    EXPECT_EQ(ShownRequesters().back().text,
              "System says file write error #" + std::to_string(result) + "!");
    fclose(doc->file);
    doc->file = writable;
    EXPECT_EQ(readBytes(path), TWO_GROUPS);
}

TEST_F(IniTest, AddGroupSavesThenAppends)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    EXPECT_EQ(iniAddGroup(doc, "[New]", 2), 0);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 5);
    // The lines read "[A]" without a newline although the save has just put newlines into the
    // store: they were loaded again from the file before the new group was appended.
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[New]", "DefaultItem = NULL",
                                                    "DefaultItem = NULL" }));
    EXPECT_STREQ(currentGroupName, "[New]");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_STREQ(currentItemName, "DefaultItem");
    EXPECT_STREQ(currentItemValue, "NULL");
    // The save comes before the group is added, so the file has the new group only after the next
    // iniWrite.
    EXPECT_EQ(readBytes(path), "[A]\nx = 1\n");
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[A]\nx = 1\n[New]\nDefaultItem = NULL\nDefaultItem = NULL\n");
}

TEST_F(IniTest, AddGroupWithoutMemoryKeepsTheDocument)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    SetAllocationFailure(1);
    EXPECT_EQ(iniAddGroup(doc, "[New]", 2), INI_NO_MEMORY);
    SetAllocationFailure(0);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    // The newlines at the ends show that the save had already taken place when the memory ran out;
    // the lines are otherwise the same.
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\n", "x = 1\n" }));
}

TEST_F(IniTest, WriteToFile)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    char empty[INI_LINE_SIZE] = "";
    EXPECT_EQ(iniWriteToFile(doc, empty), INI_FILE_NOT_FOUND);
    EXPECT_EQ(currentErrorNumber, INI_FILE_NOT_FOUND);

    char copy[INI_LINE_SIZE];
    std::snprintf(copy, sizeof copy, "%s/copy.ini", tempDir().c_str());
    // The old contents are longer than what is saved over them, so a file that was not cut first
    // would show the surplus.
    writeBytes(copy, std::string(2000, '#'));
    ASSERT_EQ(iniSetItemValue(doc, 3, "7"), 0);
    EXPECT_EQ(iniWriteToFile(doc, copy), 0);
    EXPECT_EQ(readBytes(copy), "[A]\nx = 1\n[B]\ny=7\n");
    // The edit went to the copy alone; the document's own file keeps its bytes until iniWrite.
    EXPECT_EQ(readBytes(path), TWO_GROUPS);
    unlink(copy);

    SetActiveWindow(nullptr);
    std::snprintf(copy, sizeof copy, "%s/no/such/dir/copy.ini", tempDir().c_str());
    EXPECT_EQ(iniWriteToFile(doc, copy), INI_OMITTED);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
}

TEST_F(IniTest, CreateNewFile)
{
    fileName("new.ini");
    writeBytes(path, "old content that must go\n");
    doc = iniCreateNewFile(path, 3, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 3);
    // The old contents go at creation, but the default lines are in memory only and reach the file
    // with the first iniWrite.
    EXPECT_EQ(readBytes(path), "");
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[Default Group Name]", "DefaultItem = NULL",
                                                    "DefaultItem = NULL" }));
    EXPECT_STREQ(currentGroupName, "[Default Group Name]");
    EXPECT_EQ(currentGroupStartLineNumber, 1);
    EXPECT_EQ(iniSetItemValue(doc, 1, "1"), 0);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[Default Group Name]\nDefaultItem=1\nDefaultItem = NULL\n");
}

TEST_F(IniTest, CreateNewFileWithoutLines)
{
    fileName("new0.ini");
    doc = iniCreateNewFile(path, 0, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 0);
    EXPECT_EQ(iniGetListViewMem(doc)->lvm_Count, 100);
    EXPECT_EQ(slot(doc, 0), "[Default Group Name]");
    // The 100 default lines are there for display; the document counts no lines, so nothing is
    // written.
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "");
    // The first real group takes the place of the displayed defaults, as the saved file below
    // shows.
    EXPECT_EQ(iniAddGroup(doc, "[First]", 1), 0);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[First]\nDefaultItem = NULL\n");
}

TEST_F(IniTest, CreateNewFileFailures)
{
    SetActiveWindow(nullptr);
    std::snprintf(path, sizeof path, "%s/no/such/dir/new.ini", tempDir().c_str());
    EXPECT_EQ(iniCreateNewFile(path, 3, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, ENOENT);
    fileName("new_mem.ini");
    // Each of the first three allocations fails once; the result must be nullptr with error 6
    // whichever of them it is.
    for (long n = 1; n <= 3; ++n) {
        SetAllocationFailure(n);
        EXPECT_EQ(iniCreateNewFile(path, 3, 1, "= &|"), nullptr) << n;
        EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    }
}

} // namespace
