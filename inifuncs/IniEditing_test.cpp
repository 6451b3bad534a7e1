/*
 * Edits small INI documents through the library's calls, then checks the lines in memory, the
 * library-wide globals and the bytes that saving leaves in the file. A test opens text, changes
 * lines by zero-based index or by group name, and compares. Edits stay in memory until iniWrite or
 * iniWriteToFile runs. Globals such as currentLineNumber and numberOfElements are shared by all
 * documents, so what a search finds depends on the calls made before it.
 */
#include "IniTestSupport.h"

namespace {

using namespace ini_test;

// The longest text one stored line can hold; a longer line of a file continues in the next stored
// line.
const std::string A511(511, 'a');

// ---- Editing ------------------------------------------------------------------------------

TEST_F(IniTest, SetItemValueAndName)
{
    ASSERT_NE(open("[G]\nWidth = 10\n"), nullptr);
    // The name is read up to the first delimiter, and the blank is one, so "Width = 10" gives
    // "Width". The line is rebuilt with only the first delimiter, which drops the blanks around
    // the equals sign.
    EXPECT_EQ(iniSetItemValue(doc, 1, "40"), 0);
    EXPECT_EQ(slot(doc, 1), "Width=40");
    EXPECT_STREQ(currentItemValue, "40");
    EXPECT_STREQ(itemDelimiters, "= &|");

    EXPECT_EQ(iniSetItemName(doc, 1, "Height"), 0);
    EXPECT_EQ(slot(doc, 1), "Height=40");
    EXPECT_STREQ(currentItemName, "Height");
    EXPECT_EQ(currentErrorNumber, 0);

    // Headers and indexes outside the store are refused with the same code. An index such as 7 or
    // -1 reads as an empty line, so it passes the header test and is stopped by the range check.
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
    // "Name=" takes 5 of the 511 characters, which leaves 506 of the 600.
    EXPECT_EQ(slot(doc, 1), "Name=" + std::string(506, 'v'));
}

TEST_F(IniTest, SetGroupName)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    // A name without an opening bracket is wrapped in brackets and stored, yet INI_NO_GROUP comes
    // back: here the code tells of the added brackets, not of a refused edit.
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
    // The opening bracket and 509 characters make 510, leaving one place for the closing bracket.
    // This path cuts without a requester.
    EXPECT_EQ(slot(doc, 0), "[" + std::string(509, 'w') + "]");
    EXPECT_TRUE(ShownRequesters().empty());
}

TEST_F(IniTest, OverlongGroupNameIsReported)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    const std::string name = "[" + std::string(599, 'n');
    // The 600 characters exceed the limit of 509 for a bracketed name, and index 509 holds no
    // closing bracket, so the line stays. Only currentGroupName takes the cut name.
    EXPECT_EQ(iniSetGroupName(doc, 0, name.c_str()), INI_OMITTED);
    EXPECT_EQ(slot(doc, 0), "[A]");
    EXPECT_EQ(std::string(currentGroupName), name.substr(0, 510) + "]");
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].title, "User ERROR:");
    EXPECT_EQ(ShownRequesters()[0].text, "Group Name:\n\n" + name + "\n  was TRUNCATED!");

    // The closing bracket stands at index 509, after 1 + 508 characters, which selects the branch
    // that stores a line. It returns 0 while currentErrorNumber keeps INI_OMITTED.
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
    std::vector<std::string> expected = { "[A]", "New=5" };
    for (int i = 1; i <= 9; ++i)
        expected.push_back("i" + std::to_string(i) + " = " + std::to_string(i));
    EXPECT_EQ(lines(doc), expected);
    // The cursor is the zero-based index of the new item, while the group start is the header's
    // index plus one; both are 1 but mean different lines.
    EXPECT_EQ(currentLineNumber, 1);
    EXPECT_EQ(currentGroupStartLineNumber, 1);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_STREQ(currentItemName, "New");
    EXPECT_STREQ(currentItemValue, "5");
    int nodes = 0;
    // Inserting does not touch the display list. iniGetList rebuilds it because the store's
    // version no longer matches the one the list was made from.
    for (Node *node = iniGetList(doc)->lh_Head; node; node = node->ln_Succ)
        ++nodes;
    EXPECT_EQ(nodes, 11);
}

TEST_F(IniTest, AddItemIntoALaterGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    EXPECT_EQ(iniAddItem(doc, "[B]", "z", "3"), 0);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[B]", "z=3", "y = 2" }));
    // The end is searched from the new item at index 3; no header follows, so it is the line
    // count.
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
    // 500 + 100 + 2 exceeds 512, so the name is cut to 511 - 1 - 100 = 410 characters and the
    // value stays whole. The call still returns 0; only currentErrorNumber tells of the cut.
    EXPECT_EQ(iniAddItem(doc, "[A]", name.c_str(), value.c_str()), 0);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(slot(doc, 1), std::string(410, 'n') + "=" + value);
    EXPECT_EQ(slot(doc, 1).size(), 511u);
}

TEST_F(IniTest, AddItemWithoutMemoryChangesNothing)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    // The insertion builds a new index and swaps it in only when complete, so a failed allocation
    // leaves the old one in use.
    SetAllocationFailure(1);
    EXPECT_EQ(iniAddItem(doc, "[A]", "z", "3"), INI_NO_MEMORY);
    SetAllocationFailure(0);
    EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[B]", "y = 2" }));
}

TEST_F(IniTest, RemoveItemAndSave)
{
    ASSERT_NE(open("[A]\nx = 1\ny = 2\n[B]\nlast = 9\n"), nullptr);
    // Opening leaves the cursor at 2, and the item search runs forward from the cursor to the next
    // header, so without this reset it would miss x at index 1.
    currentLineNumber = 0;
    EXPECT_EQ(iniRemoveItem(doc, "[ignored]", "x"), 0);
    // Removal replaces the line with a lone newline, so the count and the other indexes hold;
    // saving skips lines of at most one character.
    EXPECT_EQ(numberOfElements, 5);
    EXPECT_EQ(iniRemoveItem(doc, "[A]", "nothere"), INI_ITEM_NOT_FOUND);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[A]\ny = 2\n[B]\nlast = 9\n");
}

TEST_F(IniTest, RemoveGroupAndSaveShrinksTheFile)
{
    std::string bytes = "[Keep]\nk = 1\n[Drop]\n";
    for (int i = 0; i < 40; ++i)
        bytes += "d" + std::to_string(i) + " = a long value that makes the file much longer\n";
    bytes += "[Tail]\nt = 2\n";
    ASSERT_NE(open(bytes), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniRemoveGroup(doc, "[Drop]"), 0);
    EXPECT_EQ(iniRemoveGroup(doc, "[Nope]"), INI_NO_GROUP);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    // The file is cut after the last line written, otherwise the end of the longer old text would
    // remain.
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[Keep]\nk = 1\n[Tail]\nt = 2\n");
}

TEST_F(IniTest, EditedDocumentReadsBackAsEdited)
{
    ASSERT_NE(open("[A]\r\nWidth = 10\nName = x\n[B]\nGone = 1\n"), nullptr);
    ASSERT_EQ(iniSetItemValue(doc, 1, "40"), 0);
    ASSERT_EQ(iniSetItemName(doc, 2, "Title"), 0);
    ASSERT_EQ(iniAddItem(doc, "[B]", "New", "yes"), 0);
    // New now stands at index 4 and Gone at 5, so a search from 4 stays inside [B]. The group
    // argument is not read and may be null.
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
    // The saved line owns 7 bytes: 5 characters, the newline and the terminator. "k=abcd" needs 6
    // + 2 for its terminator and spare byte, so it moves to fresh space.
    EXPECT_EQ(iniSetItemValue(doc, 1, "abcd"), 0);        // as long as "k=abc" with its newline
    EXPECT_EQ(iniSetItemValue(doc, 3, "b"), 0);
    EXPECT_EQ(iniSetItemValue(doc, 4, std::string(400, '7').c_str()), 0);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\n", "k=abcd", "n=1\n", "m=b",
                                                    "g=" + std::string(400, '7'), "last=x\n" }));
    ASSERT_EQ(iniWrite(doc), 0);
    const std::string saved = "[A]\nk=abcd\nn=1\nm=b\ng=" + std::string(400, '7') + "\nlast=x\n";
    EXPECT_EQ(readBytes(path), saved);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]\n", "k=abcd\n", "n=1\n", "m=b\n",
                                                    "g=" + std::string(400, '7') + "\n", "last=x\n" }));
    // Lines that already end in a newline get no second one, so repeated saving gives the same
    // bytes.
    ASSERT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), saved);
}

TEST_F(IniTest, SavingAnUneditedDescriptionGivesItsBytesBack)
{
    for (const char *name : { "menus/menus.ini", "dialog/dialog.ini" }) {
        // Equal bytes can be expected only while these files have no lines of fewer than two
        // characters, which saving drops, and end in a newline.
        const std::string golden =
            readBytes(std::string(FORMLOOM_SOURCE_DIR "/tests/golden/pipeline/") + name);
        // An empty golden text would let the comparisons below pass without testing it.
        ASSERT_GT(golden.size(), 1000u) << name;
        if (doc)
            iniExit(doc);
        ASSERT_NE(open(golden + "[CRLF]\r\nx = 1\r\n"), nullptr) << name;
        EXPECT_EQ(iniWrite(doc), 0);
        EXPECT_EQ(readBytes(path), golden + "[CRLF]\r\nx = 1\r\n") << name;

        // When opening fails, a name picked by the user is copied into this buffer, so it must be
        // writable and hold a full line.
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
        // A copy is needed, since the pointer leads into the store that iniSetLineText changes.
        std::string line = iniLineText(doc, i);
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
    // The 511 characters fill a line before its newline is reached, so that newline becomes an
    // empty line of its own: six lines instead of five.
    ASSERT_NE(open("[A]\n\nx\n" + A511 + "\nlast = 1"), nullptr);
    EXPECT_EQ(numberOfElements, 6);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[A]\n" + std::string(510, 'a') + "\nlast = 1\n");
}

TEST_F(IniTest, FailedWriteIsReported)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    FILE *writable = doc->file;
    // A read-only stream makes the writes fail while the document itself stays intact.
    doc->file = fopen(path, "r");
    ASSERT_NE(doc->file, nullptr);
    const int32_t result = iniWrite(doc);
    EXPECT_NE(result, 0);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
    ASSERT_FALSE(ShownRequesters().empty());
    // Every failure shows a requester and overwrites the result, so the last requester carries the
    // returned code.
    EXPECT_EQ(ShownRequesters().back().title, "System Problem:");
    EXPECT_EQ(ShownRequesters().back().text,
              "System says file write error #" + std::to_string(result) + "!");
    fclose(doc->file);
    // Releasing the document closes doc->file, so the original stream must be back in place.
    doc->file = writable;
    EXPECT_EQ(readBytes(path), TWO_GROUPS);
}

TEST_F(IniTest, AddGroupSavesThenAppends)
{
    ASSERT_NE(open("[A]\nx = 1\n"), nullptr);
    EXPECT_EQ(iniAddGroup(doc, "[New]", 2), 0);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 5);
    EXPECT_EQ(lines(doc), (std::vector<std::string>{ "[A]", "x = 1", "[New]", "DefaultItem = NULL",
                                                    "DefaultItem = NULL" }));
    EXPECT_STREQ(currentGroupName, "[New]");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_STREQ(currentItemName, "DefaultItem");
    EXPECT_STREQ(currentItemValue, "NULL");
    // The new group exists only in memory; the file holds what was saved before it was appended.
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
    // The newlines show that the save had already run and that the old store was kept.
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
    writeBytes(copy, std::string(2000, '#'));
    ASSERT_EQ(iniSetItemValue(doc, 3, "7"), 0);
    EXPECT_EQ(iniWriteToFile(doc, copy), 0);
    EXPECT_EQ(readBytes(copy), "[A]\nx = 1\n[B]\ny=7\n");
    EXPECT_EQ(readBytes(path), TWO_GROUPS);
    unlink(copy);

    // Without an active window no file requester is offered, so the failed open ends the call.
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
    // Zero lines still fill 100 default slots, but numberOfElements is 0 and saving goes by the
    // smaller count, so nothing is written.
    doc = iniCreateNewFile(path, 0, 1, "= &|");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(currentErrorNumber, 0);
    EXPECT_EQ(numberOfElements, 0);
    EXPECT_EQ(iniGetListViewMem(doc)->lvm_Count, 100);
    EXPECT_EQ(slot(doc, 0), "[Default Group Name]");
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "");
    EXPECT_EQ(iniAddGroup(doc, "[First]", 1), 0);
    EXPECT_EQ(iniWrite(doc), 0);
    EXPECT_EQ(readBytes(path), "[First]\nDefaultItem = NULL\n");
}

TEST_F(IniTest, CreateNewFileFailures)
{
    SetActiveWindow(nullptr);
    std::snprintf(path, sizeof path, "%s/no/such/dir/new.ini", tempDir().c_str());
    EXPECT_EQ(iniCreateNewFile(path, 3, 1, "= &|"), nullptr);
    // A failed open reports the system's code here, not one of the library's own.
    EXPECT_EQ(currentErrorNumber, ENOENT);
    fileName("new_mem.ini");
    // The document, its line store and the first text block are allocated in this order, and each
    // round fails a later one.
    for (long n = 1; n <= 3; ++n) {
        SetAllocationFailure(n);
        EXPECT_EQ(iniCreateNewFile(path, 3, 1, "= &|"), nullptr) << n;
        EXPECT_EQ(currentErrorNumber, INI_NO_MEMORY);
    }
}

} // namespace
