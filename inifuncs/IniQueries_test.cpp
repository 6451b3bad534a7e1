/*
 * Checks reading, searching and group navigation in the INI store against small documents whose
 * line numbers, counted from 0, can be worked out by hand. The cursor, current group, current item
 * and error number are globals shared by all calls, so most tests open a document, set
 * currentLineNumber, make a call and then check both the result and what the globals hold. A
 * group's start is the line after its header and its end is one past its last line. Within a test
 * the steps depend on order, since each call may begin where the one before left the cursor.
 */
#include "IniTestSupport.h"

namespace {

using namespace ini_test;

// ---- Lines and items ----------------------------------------------------------------------

TEST_F(IniTest, ItemLinesSplitAtTheDelimiters)
{
    // The delimiters are those IniTest::open passes, "= &|". The name runs up to the first one,
    // the whole run of them is skipped, and the rest is the value, so "Name=&|value" gives "value"
    // but the bar in "A | B" stays. A leading blank therefore means an empty name, and trailing
    // blanks or a CR stay in the value.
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
        // The type is 1 even for the value 10, which iniItemTypeIsString does not count as a
        // string.
        EXPECT_EQ(stringType, 1);
        ++i;
    }
}

TEST_F(IniTest, HeaderLinesAreNotItems)
{
    ASSERT_NE(open("[A]\nx = 1\n[B] trailing\n"), nullptr);
    EXPECT_EQ(iniIsGroup(doc, 2), 1);
    // The group name is the whole header line, including the text after the bracket.
    EXPECT_STREQ(currentGroupName, "[B] trailing");
    EXPECT_EQ(iniIsItem(doc, 1), 1);
    EXPECT_EQ(iniIsItem(doc, 0), 0);
    EXPECT_STREQ(currentGroupName, "[A]");

    currentLineNumber = 1;
    // A header gives nullptr, while a line outside the document gives an empty text (see the next
    // test). Both set INI_OMITTED, so only the pointer tells them apart.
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
    // Plain digits or a leading "0x" make a number, whatever follows the prefix. A sign, a
    // trailing blank or a CR makes a string; empty and null texts count as no string.
    const struct { const char *text; int isString; } cases[] = {
        { "", 0 }, { "0x", 0 }, { "12", 0 }, { "0x1F", 0 }, { "0xZZ", 0 },
        { "-5", 1 }, { "12 ", 1 }, { "NULL", 1 }, { "1\r", 1 }, { nullptr, 0 },
    };
    for (const auto &c : cases) {
        // A stale error shows that the call clears currentErrorNumber.
        currentErrorNumber = 5;
        EXPECT_EQ(iniItemTypeIsString(c.text), c.isString) << (c.text ? c.text : "(none)");
        EXPECT_EQ(currentErrorNumber, 0);
    }
}

TEST_F(IniTest, NumbersInText)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // "12abc" is 12 and "-5" is 0. Large values stop at INT32_MAX: 0x80080006 is 2148007942, above
    // 2147483647.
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
    EXPECT_EQ(iniFindItem(doc, "x"), 0);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
    // A miss that runs off the end leaves the cursor on 4, the number of lines; one stopped by a
    // header, as in the next test, leaves it where it was.
    EXPECT_EQ(currentLineNumber, 4);
}

TEST_F(IniTest, FindItemStopsAtTheNextHeaderWithoutMovingTheCursor)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 1;
    EXPECT_EQ(iniFindItem(doc, "z"), 0);
    EXPECT_EQ(currentErrorNumber, INI_ITEM_NOT_FOUND);
    EXPECT_EQ(currentLineNumber, 1);
    // The header that stopped the search has become the current group, although the cursor is
    // still in [A].
    EXPECT_STREQ(currentGroupName, "[B]");
}

TEST_F(IniTest, FindItemComparesTheStartOfTheLine)
{
    ASSERT_NE(open("[G]\nGA_TypeX = 1\nGA_Type = 4\n"), nullptr);
    iniFirstGroup(doc);
    EXPECT_EQ(iniFindItem(doc, "GA_Type"), 1);
    EXPECT_STREQ(currentItemValue, "1");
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
    EXPECT_EQ(iniFindGroup(doc, "[B"), 2);
    // "[B" matches the start of "[B]", and the group name then holds the text searched for, not
    // the header's.
    EXPECT_STREQ(currentGroupName, "[B");
    EXPECT_EQ(currentGroupEndLineNumber, 4);

    // Forward from the cursor only; iniSearchForGroup starts at the top.
    EXPECT_EQ(iniFindGroup(doc, "[A]"), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    currentLineNumber = 3;
    EXPECT_EQ(iniSearchForGroup(doc, "[B]"), 2);

    EXPECT_EQ(FindGroup(doc, "B", 0), -1);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(FindGroup(doc, nullptr, 0), -1);
    EXPECT_EQ(currentErrorNumber, INI_OMITTED);
    EXPECT_EQ(iniFindGroup(doc, "B"), 0);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);

    EXPECT_EQ(FindGroup(doc, "[C]", 1), -1);
    EXPECT_EQ(currentErrorNumber, INI_UNKNOWN);
    EXPECT_EQ(currentLineNumber, 1);
}

TEST_F(IniTest, GroupBoundsAndLengths)
{
    ASSERT_NE(open("[A]\nx = 1\nz = 3\n[B]\ny = 2\n"), nullptr);
    currentLineNumber = 0;
    // The start is the line after the header on 3, and the cursor is put back after the search.
    EXPECT_EQ(iniGetGroupStart(doc, "[B]"), 4);
    EXPECT_EQ(currentLineNumber, 0);
    currentLineNumber = 4;
    EXPECT_EQ(iniGetGroupStart(doc, "[A]"), 1);    // second pass from the top
    EXPECT_EQ(currentLineNumber, 4);

    strcpy(currentGroupName, "[B]");
    // When the group is missing, the start of the first group is returned and [A] becomes current,
    // even though [B] was set before; only the error tells this from a hit.
    EXPECT_EQ(iniGetGroupStart(doc, "[C]"), 1);
    EXPECT_EQ(currentErrorNumber, INI_NO_GROUP);
    EXPECT_EQ(currentLineNumber, 0);
    EXPECT_STREQ(currentGroupName, "[A]");

    currentLineNumber = 0;
    EXPECT_EQ(iniGetGroupEnd(doc), 3);
    EXPECT_EQ(currentGroupEndLineNumber, 3);
    currentLineNumber = 4;
    // With no header after the cursor, the end is the line count, 5, and currentGroupEndLineNumber
    // is not written; the 77 makes that visible.
    currentGroupEndLineNumber = 77;
    EXPECT_EQ(iniGetGroupEnd(doc), 5);
    EXPECT_EQ(currentGroupEndLineNumber, 77);

    currentLineNumber = 0;
    strcpy(currentGroupName, "[A]");
    // End 3 less start 1 gives the two items x and z.
    EXPECT_EQ(iniGroupLength(doc), 2);
    currentLineNumber = 0;
    // From cursor 0 the end found is 3, while [B] starts at 4, hence 3 - 4 = -1. From cursor 3 the
    // end is 5, giving 1.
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
    // Going to a group also reads the line after its header into the item globals, while the
    // cursor stays on the header.
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_STREQ(currentItemValue, "1");
    EXPECT_EQ(stringType, 0);
    EXPECT_EQ(currentErrorNumber, 0);
}

TEST_F(IniTest, FirstGroupOfAnEmptyFirstGroup)
{
    ASSERT_NE(open("[A]\n[B]\nv = text\n"), nullptr);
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

    EXPECT_EQ(iniNextGroup(doc), 0);
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_EQ(currentLineNumber, 0);
    EXPECT_EQ(currentErrorNumber, 0);

    // A cursor past the last line is handed back unchanged, with no wrap to the first group.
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
    EXPECT_STREQ(currentItemName, "x");
    EXPECT_EQ(currentGroupStartLineNumber, 3);
    EXPECT_EQ(currentGroupEndLineNumber, 2);
    EXPECT_EQ(currentLineNumber, 2);
}

TEST_F(IniTest, PrevGroup)
{
    ASSERT_NE(open(TWO_GROUPS), nullptr);
    currentLineNumber = 0;
    EXPECT_EQ(iniPrevGroup(doc), 2);
    EXPECT_STREQ(currentGroupName, "[B]");
    EXPECT_STREQ(currentItemName, "y");
    EXPECT_EQ(currentLineNumber, 2);

    EXPECT_EQ(iniPrevGroup(doc), 0);          // from the header [B] to the first group
    EXPECT_STREQ(currentGroupName, "[A]");
    EXPECT_EQ(currentLineNumber, 0);

    currentLineNumber = 3;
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
    // Unlike iniFindItem, this search does not stop at a header: y belongs to [B] but is found
    // starting from [A].
    EXPECT_EQ(iniFindItemInGroup(doc, "[A]", "y"), 3);
    EXPECT_STREQ(currentItemValue, "2");
    EXPECT_EQ(currentLineNumber, 3);
    EXPECT_EQ(currentErrorNumber, 0);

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
    // The second document is opened by hand, because the fixture's open() would overwrite doc and
    // path, and the first document would never be closed.
    char bigPath[INI_LINE_SIZE];
    std::snprintf(bigPath, sizeof bigPath, "%s/big.ini", tempDir().c_str());
    std::string big = "[B]\n";
    for (int i = 0; i < 50; ++i)
        big += "item" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    writeBytes(bigPath, big);
    IniDocument *other = iniOpenFile(bigPath, 1, "= &|");
    ASSERT_NE(other, nullptr);
    // One header and 50 items; numberOfElements now describes this document, not the two lines of
    // doc.
    EXPECT_EQ(numberOfElements, 51);

    currentLineNumber = 0;
    EXPECT_EQ(iniFindItem(doc, "item40"), 0);
    // The miss leaves the cursor on the other document's count, far past doc's own lines, and
    // iniNextGroup then hands that 51 back.
    EXPECT_EQ(currentLineNumber, 51);
    EXPECT_EQ(iniNextGroup(doc), 51);
    currentLineNumber = 1;
    EXPECT_EQ(iniNextGroup(doc), 0);
    currentLineNumber = 1;
    EXPECT_EQ(iniPrevGroup(doc), 0);
    EXPECT_GE(iniLastGroup(doc), 0);
    EXPECT_EQ(iniWrite(doc), 0);
    // Saving writes doc's own two lines, not the 51 that numberOfElements counts.
    EXPECT_EQ(readBytes(path), "[A]\nx = 1\n");
    iniExit(other);
    unlink(bigPath);
}

} // namespace
