/*
 * Checks how INI text becomes a document in memory: how lines are cut, counted and stored, where
 * the cursor stands after an open, and what a failed open reports. Most tests put bytes into a
 * file, open it through the store and compare the slots, the global cursor variables and
 * currentErrorNumber. Those globals are shared by the whole library, so a second open or an exit
 * overwrites what the first one set. A test that calls iniExit itself sets doc to nullptr
 * afterwards. The later tests feed the same loader from pipes, which can be read only once.
 */
#include "IniTestSupport.h"

#include <memory>

#include "IniStore.h"

namespace {

using namespace ini_test;

// ---- Loading ------------------------------------------------------------------------------

TEST_F(IniTest, MissingFileIsCreatedAsTheDefaultDocument)
{
    fileName("missing.ini");
    unlink(path);
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 0);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    // The hundred default lines are slots for display only: numberOfElements stays 0 and the file
    // on disk stays at 0 bytes.
    ASSERT_EQ(iniGetListViewMem(doc)->lvm_Count, 100);
    EXPECT_EQ(slot(doc, 0), "[Default Group Name]");
    EXPECT_EQ(slot(doc, 1), "DefaultItem = NULL");
    EXPECT_EQ(slot(doc, 99), "DefaultItem = NULL");
    EXPECT_STREQ(currentGroupName, "[Default Group Name]");
    EXPECT_STREQ(currentItemName, "DefaultItem");
    EXPECT_STREQ(currentItemValue, "NULL");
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

// GoogleTest finds this by its name and the argument's type. Printing the label keeps a failure
// from dumping a case's bytes, up to a megabyte of them.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.what; }

class LineSplitting : public IniTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitting, LoadsTheLinesOfTheFile)
{
    const SplitCase &c = GetParam();
    ASSERT_NE(open(c.bytes), nullptr);
    EXPECT_EQ(lines(doc), c.expected);
    EXPECT_EQ(iniGetListViewMem(doc)->lvm_Count, static_cast<int32_t>(c.expected.size()));
}

// The longest piece that loading puts in one slot, so the expected lists below are built from it.
const std::string A511(511, 'a');

// The lines a long line is loaded as (pieces of 511 characters), then the given lines, then
// the lines of text.
std::vector<std::string> pieces(const std::string &longLine, std::vector<std::string> after,
                                 const std::string &text = "")
{
    std::vector<std::string> all;
    for (size_t at = 0; at < longLine.size(); at += 511)
        all.push_back(longLine.substr(at, 511));
    // When the length is an exact multiple of 511, the newline is left over and forms a line of
    // its own. 1022 characters give two full pieces and then "", while 1100 give 511, 511 and 78
    // with nothing after them.
    if (!longLine.empty() && longLine.size() % 511 == 0)
        all.push_back("");
    all.insert(all.end(), after.begin(), after.end());
    // getline drops the newline and adds no empty entry after a final one, so "a\nb\n" gives two
    // lines, just as the loader does.
    std::istringstream in(text);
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
        std::string line = "item" + std::to_string(i) + " = ";
        // The prefix counts toward the 510, so the value shrinks as the number grows. With the
        // newline a line fills 511 characters exactly, and 6000 of them make 3,066,000 bytes.
        text += line + std::string(510 - line.size(), 'v') + "\n";
    }
    return text;
}

// The cut falls after 511 bytes, whatever they are. In the case of a NUL between two runs of 300,
// the first piece takes 300 + 1 + 210 bytes and shows only the text before the NUL, which leaves
// 90 for the second. Strings with a NUL inside are given an explicit length or joined from parts,
// because building them from a plain literal would stop at the NUL.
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
        // GoogleTest accepts only letters, digits and underscores in a case's name, and the names
        // must differ within the suite. Labels that differ only in punctuation would therefore
        // collide.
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
    EXPECT_EQ(getCurrentLineNumber(), 2);
    EXPECT_STREQ(itemDelimiters, "= &|");
    EXPECT_EQ(caseSensitive, 1);
}

TEST_F(IniTest, RamPathsOpenInTheRamDirectory)
{
    // The process number in the name keeps test runs that overlap from sharing one file.
    std::snprintf(path, sizeof path, "RAM:inifuncs_test_%d.ini", static_cast<int>(getpid()));
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    const std::string host = HostPath(path);
    struct stat st;
    EXPECT_EQ(stat(host.c_str(), &st), 0);
    iniExit(doc);
    doc = nullptr;
    unlink(host.c_str());
}

TEST_F(IniTest, FailedOpenGivesTheSystemErrorCode)
{
    // With no active window, the open hands back the system's own code instead of an INI number:
    // ENOENT for the missing directory here, EISDIR for a directory given as the file below.
    SetActiveWindow(nullptr);
    std::snprintf(path, sizeof path, "%s/no/such/dir/x.ini", tempDir().c_str());
    EXPECT_EQ(iniOpenFile(path, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, ENOENT);

    std::snprintf(path, sizeof path, "%s", tempDir().c_str());
    EXPECT_EQ(iniOpenFile(path, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, EISDIR);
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
    QueueFileAnswer(tempDir().c_str(), "chosen.ini");
    std::snprintf(path, sizeof path, "%s/no/such/dir/x.ini", tempDir().c_str());
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    // The chosen name is written back into the caller's buffer, so iniOpenFile must be given a
    // writable array with room for a full path, not a literal.
    EXPECT_EQ(std::string(path), chosen);
    EXPECT_EQ(numberOfElements, 4);
}

TEST_F(IniTest, NoMemoryAtAnyStepFailsCleanly)
{
    fileName("memory.ini");
    writeBytes(path, TWO_GROUPS);
    // Each round lets the failure come one allocation later. A round whose open fails must report
    // INI_NO_MEMORY; the first round that succeeds has moved the failure past the last allocation,
    // and its document must be whole. The bound of 20 only keeps the loop finite, so a loader that
    // allocates more often needs a higher one.
    for (long n = 1; n < 20; ++n) {
        SetAllocationFailure(n);
        IniDocument *d = iniOpenFile(path, 1, "= &|");
        // Switched off at once, so that the checks and iniExit do not run into the planned
        // failure.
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

// A line's place (its block's number and offset) is kept in five bytes: every bit of it must
// come back, past 32 bits too, where a text of more than 4 GB puts its lines.
TEST(IniLineStoreTest, LinePlacesKeepAllFortyBits)
{
    auto page = std::make_unique<IniLinePage>();
    IniLinePage *const pages[1] = {page.get()};
    // The values sit on both sides of bit 21 and bit 32 and end with all 40 bits set. The one
    // built from 0x5A has five different bytes, so bytes stored in the wrong order would show,
    // which a value of equal bytes could not reveal.
    const uint64_t places[] = {0, 8, (uint64_t(1) << 21) - 1, uint64_t(1) << 21, 0xFFFFFFFFu,
                               uint64_t(1) << 32, (uint64_t(0x5A) << 32) | 0xA5C3E1F7u,
                               (uint64_t(1) << 40) - 1};
    // There is one page in the table, so the line numbers must stay below PAGE_LINES; the last one
    // tests the page's final entry.
    const int32_t lines[] = {0, 1, 4097, IniLineStore::PAGE_LINES - 1};
    for (int32_t line : lines) {
        for (uint64_t place : places) {
            ini_internal::setPlace(pages, line, place);
            EXPECT_EQ(ini_internal::placeOf(pages, line), place) << "line " << line;
        }
    }
    // Setting one line leaves its neighbours alone.
    ini_internal::setPlace(pages, 1, 7);
    ini_internal::setPlace(pages, 0, (uint64_t(1) << 40) - 1);
    EXPECT_EQ(ini_internal::placeOf(pages, 1), 7u);
}

const std::string TOO_MANY = "too many lines (limit " + std::to_string(INI_MAX_LINES) + ")";

TEST_F(IniTest, MoreLinesThanTheLimitAreRefusedWithTheirOwnMessage)
{
    // A file of newlines alone has one empty line for each byte, so the file's size is its number
    // of lines.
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
    // INI_NO_MEMORY rather than INI_NO_GROUP shows that a group was found and that the insertion
    // itself was refused, which must leave the count as it was.
    EXPECT_EQ(iniAddItem(doc, "", "y", "2"), INI_NO_MEMORY);
    EXPECT_EQ(numberOfElements, INI_MAX_LINES);
    iniExit(doc);
    doc = nullptr;

    // Forgets the requester shown above, so that the count of 1 below belongs to iniCreateNewFile
    // alone.
    ResetHeadless();
    EXPECT_EQ(iniCreateNewFile(path, INT32_MAX, 1, "= &|"), nullptr);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].text, TOO_MANY);
}

// A device without end is refused at the limit; its lines of NUL bytes cost no text.
TEST_F(IniTest, EndlessDeviceIsRefusedAtTheLimit)
{
    // Valgrind loads its own library through LD_PRELOAD, and the name of that library gives it
    // away.
    const char *preload = std::getenv("LD_PRELOAD");
    if (preload && std::strstr(preload, "vgpreload"))
        GTEST_SKIP() << "reading 17 GB takes minutes under valgrind";
    // An array and not a literal, because iniOpenFile may write a chosen file name into it. The
    // device gives no newline, so each line is a full piece of 511 NUL bytes.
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
    // Four bytes are "[A]" and its newline, while the document still counts three lines from the
    // open. The two lines that are gone must come back as empty slots, so that line numbers up to
    // the old count stay valid.
    ASSERT_EQ(truncate(path, 4), 0);
    doc->file = fopen(path, "r+");
    ASSERT_NE(doc->file, nullptr);
    EXPECT_EQ(iniReadInFile(doc), 1);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "", "" }));
}

TEST_F(IniTest, ErrorTexts)
{
    // 11 is the last number with a text of its own; the larger and negative ones tried here get
    // the same text as 9.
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
    for (const auto &c : cases)
        EXPECT_STREQ(iniTranslateErrorNumber(c.number), c.text) << c.number;
}

TEST_F(IniTest, ExitResetsTheCursorAndTheLibrary)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(openedLibraries, 1);
    // A value other than 0 is planted first, since otherwise the check could not tell a reset from
    // an error number that was 0 already.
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

    // Without a document the exit still clears the error number, and the two getters answer null.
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
    // The walk ends at a null ln_Succ; there is no closing node to leave out, so i ends at the
    // number of lines.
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
    // The writer needs a thread of its own, because opening a FIFO for writing waits until a
    // reader opens it, and a pipe holds too little for the whole text.
    std::thread writer([&openWriter, &bytes] {
        const int fd = openWriter();
        if (fd < 0)
            return;
        // write may take only part of the bytes when the pipe is full, so the loop goes on from
        // where the last call stopped.
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        // Closing the writing end is what lets the reader see the end of the text.
        close(fd);
    });
    alarm(60);
    IniDocument *d = iniOpenFile(name, 1, "= &|");
    alarm(0);
    // The thread uses openWriter and bytes by reference, so it must be finished before this
    // function returns.
    writer.join();
    return d;
}

void expectPipedDocument(IniDocument *d)
{
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 10004);
    EXPECT_EQ(iniFindGroup(d, "[B]"), 2);
    EXPECT_EQ(iniFindItem(d, "y"), 3);
    EXPECT_EQ(iniFindItem(d, "GA_Label"), 4);
    EXPECT_STREQ(currentItemValue, "value 0");
    EXPECT_STREQ(iniGetItemValue(d, 10003), "value 9999");
}

TEST_F(IniTest, LoadsFromAFifo)
{
    fileName("fifo.ini");
    unlink(path);
    ASSERT_EQ(mkfifo(path, 0600), 0);
    // The writer thread reads this copy, because iniOpenFile may write to path while the thread
    // runs.
    const std::string fifo = path;
    doc = openWhileWriting(path, [&fifo] { return ::open(fifo.c_str(), O_WRONLY); }, PIPED);
    expectPipedDocument(doc);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniTest, LoadsStandardInputThroughDevStdin)
{
    char stdinName[INI_LINE_SIZE] = "/dev/stdin";
    // Descriptor 0 belongs to the whole process, so the old one is kept and put back right after
    // the load, before the document is checked.
    const int savedStdin = dup(0);
    ASSERT_GE(savedStdin, 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    dup2(fds[0], 0);
    // Descriptor 0 is now the one reading end the test holds. The writing end is closed by the
    // thread in openWhileWriting.
    close(fds[0]);
    const int writing = fds[1];
    doc = openWhileWriting(stdinName, [writing] { return writing; }, PIPED);
    dup2(savedStdin, 0);
    close(savedStdin);
    expectPipedDocument(doc);
    // The pipe cannot be written back: saving says so, and nothing waits.
    EXPECT_NE(iniWrite(doc), 0);
    // The return value is the system's code and may differ, so only the INI number is compared
    // exactly.
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
}

TEST_F(IniTest, ReadOnlyFileIsReadForReadingOnly)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    fileName("readonly.ini");
    writeBytes(path, TWO_GROUPS);
    ASSERT_EQ(chmod(path, 0444), 0);
    doc = iniOpenFile(path, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(numberOfElements, 4);
    // The save fails on a stream opened for reading, and the file must keep its bytes.
    EXPECT_NE(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), TWO_GROUPS);
}

} // namespace
