/*
 * Builds small descriptions as text, loads them as the generator would, and checks the GUI model
 * that results, from counted groups to the C text made from tags and choices. The helpers make one
 * group each; the fixture writes their concatenation to a temporary file, opens it, runs the
 * counting and allocation steps and then the filling step. Results land in the model's global
 * arrays and counters, so a test that builds more than once has to release both the choice strings
 * and the rest in between. Most expectations pin down how malformed, cut or misplaced input is
 * absorbed.
 */
#include "CwrightEmit.h"
#include "Cwright.h"
#include "CwrightModel.h"
#include "CwrightNames.h"
#include "CwrightRun.h"
#include "OutputSink.h"

#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "Exec.h"
#include "IniFuncs.h"

namespace {

// Starts the descriptions in these tests. It is a plain char array, so joining it to another array
// with + needs a std::string on one side, which is why some tests wrap it.
const char kProject[] =
    "[ProjectDataTags]\n"
    "ProjectName = Demo\n"
    "[ScreenDataTags]\n"
    "ScreenFontName = topaz.font\n";

const char kWindow[] =
    "[WindowDataTags]\n"
    "WA_Left     = 10\n"
    "WA_Top      = 20\n"
    "WA_Width    = 300\n"
    "WA_Height   = 200\n"
    "WA_IDCMP    = 0x00000240\n"
    "WA_Flags    = 0x0000100F\n";

// The tail follows directly after the "GA_Type" line, where tag lines come first and then the
// choice count and strings. Part of the loading goes by line position, so the order of the lines
// written here matters as much as their names.
std::string gadget(int kind, int id, const std::string &label, const std::string &src,
                   const std::string &tail = "")
{
    // The longest use passes two 490-character labels: 980 characters plus 173 of fixed text make
    // 1153, which fits. Longer labels would make snprintf cut the end, and the "GA_Type" line
    // would be lost first.
    char head[1200];
    std::snprintf(head, sizeof head,
                  "[GadgetDataTags]\n"
                  "GA_Left     = 10\n"
                  "GA_Top      = 20\n"
                  "GA_Width    = 100\n"
                  "GA_Height   = 14\n"
                  "GA_ID       = %d\n"
                  "GA_Flags    = 0x00000010\n"
                  "GA_Label    = %s\n"
                  "GA_SrcLabel = %s\n"
                  "GA_Type     = %d\n",
                  id, label.c_str(), src.c_str(), kind);
    return head + tail;
}

// A stated count of 0 or more replaces the real number of strings, so a test can promise more
// choices than it supplies. Negative means "use the real number"; a negative count in the
// description itself has to be written by hand.
std::string choices(const std::vector<std::string> &strings, int stated = -1)
{
    std::string out = "GA_NumberOfChoices = " +
                      std::to_string(stated < 0 ? static_cast<int>(strings.size()) : stated) + "\n";
    for (const std::string &s : strings)
        out += "GA_ChoiceString = " + s + "\n";
    return out;
}

// Besides testing bevel boxes, this group serves as a foreign group between gadgets or menu
// entries, and as a trailer that keeps a gadget from ending the description.
std::string bevelBox(int left, int top, int width, int height, int type)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "[BevelBoxDataTags]\nBBOX_LeftEdge = %d\nBBOX_TopEdge  = %d\n"
                  "BBOX_Width    = %d\nBBOX_Height   = %d\nBBOX_Type     = %d\n",
                  left, top, width, height, type);
    return text;
}

std::string menuTitle(const std::string &title)
{
    return "[MenuDataTags]\nNM_Title    = " + title + "\nNM_Flags    = 0x0000\n";
}

// The group parameter turns the same four lines into a sub-item, since the entry's type comes from
// the group header and not from a line inside it.
std::string menuItem(const std::string &label, const std::string &key, const std::string &src,
                     const std::string &group = "[MenuItemDataTags]")
{
    return group + "\nNM_Label    = " + label + "\nNM_Flags    = 0x0001\nNM_CommKey  = " + key +
           "\nNM_SrcLabel = " + src + "\n";
}

// A separator bar carries "0" for its key and source label, and both load as none. An ordinary
// item with the key "0" keeps that text, as MenuEntries checks.
const char kBar[] =
    "[MenuItemDataTags]\nNM_Label    = NM_BARLABEL\nNM_Flags    = 0\nNM_CommKey  = 0\n"
    "NM_SrcLabel = 0\n";

// Owns the open document and its temporary file for one test. The model itself is global and
// outlives the fixture, so it is released both before and after the test body.
class ModelTest : public ::testing::Test {
protected:
    char         path[512] = {};
    IniDocument *doc = nullptr;

    void SetUp() override
    {
        freeMultChoiceStrings();
        freeMemorySpace();
    }

    void TearDown() override
    {
        // A test may end with a failure still armed, as AllocGFieldCopies does. Without this reset
        // the failure would strike an allocation of a later test.
        SetAllocationFailure(0);
        freeMultChoiceStrings();
        freeMemorySpace();
        close();
    }

    // Can be called repeatedly: the null document and the empty path mark that nothing is left to
    // close or delete. As a member named close it hides the POSIX function, so load() has to write
    // ::close for the file descriptor.
    void close()
    {
        if (doc)
            iniExit(doc);
        doc = nullptr;
        if (path[0])
            unlink(path);
        path[0] = '\0';
    }

    void load(const std::string &text)
    {
        // Drops the previous document and file, so a test can load several descriptions in a loop.
        // The model built from the earlier one is not touched here.
        close();
        // mkstemp overwrites the six X characters with the name it chose, so the template has to
        // be written afresh for each load.
        std::snprintf(path, sizeof path, "/tmp/cwright-model-XXXXXX");
        int fd = mkstemp(path);
        // An ASSERT macro returns from the function it stands in, which must therefore return
        // void. It leaves load() but not the test that called it.
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
        doc = iniOpenFile(path, 1, "= &|");
        ASSERT_NE(doc, nullptr);
    }

    // The allocation and filling steps of a run, in the run's order.
    int32_t buildModel()
    {
        int32_t rc;
        // The || chain stops at the first step that returns non-zero, and rc then holds that
        // step's code. Filling runs only when the four steps have succeeded. Their order also
        // fixes the order of the allocations, on which the message table in
        // EachAllocationFailureIsReportedAndReleased relies.
        if ((rc = checkForBevelBoxes(doc)) != 0 || (rc = checkForIntuiTexts(doc)) != 0 ||
            (rc = checkForGadgets(doc)) != 0 || (rc = checkForMenus(doc)) != 0)
            return rc;
        setupGUIMemorySpaces(doc);
        return 0;
    }

    int32_t buildModelQuietly(std::string *messages = nullptr)
    {
        // The capture has to be ended by the matching Get call before another can start, so
        // nothing between the two may leave the function early.
        testing::internal::CaptureStderr();
        int32_t rc = buildModel();
        std::string err = testing::internal::GetCapturedStderr();
        if (messages)
            *messages = err;
        return rc;
    }

    // Loads one gadget and returns its tag text.
    std::string tagTextOf(const std::string &gadgetText)
    {
        // The trailing bevel box gives the description further lines after the gadget, so its tag
        // lines end at a new group and not at the end of the text.
        load(kProject + gadgetText + bevelBox(1, 2, 3, 4, 1));
        EXPECT_EQ(buildModelQuietly(), 0);
        EXPECT_EQ(gadgetCount, 1);
        // The EXPECT checks above do not stop the function, so a failed build can arrive here with
        // no tag table; the empty text then fails the caller's comparison instead of reading
        // through null.
        return gtags ? gtags[0] : "";
    }
};

// ---- Counting and allocation ------------------------------------------------------------------

TEST_F(ModelTest, NoGadgetGroupsGiveAnEmptyModel)
{
    load(std::string(kProject) + kWindow);
    std::string err;
    EXPECT_EQ(buildModelQuietly(&err), 0);
    // The whole of standard error is compared: with nothing to count, the gadget total is the one
    // line printed.
    EXPECT_EQ(err, "   Number of Gadgets = 0\n");
    EXPECT_EQ(gadgetCount, 0);
    EXPECT_EQ(menuCount, 0);
    EXPECT_EQ(bboxCount, 0);
    EXPECT_EQ(itextCount, 0);
    // A count of zero allocates no block at all, not even the spare entry that a filled table has
    // at its end.
    EXPECT_EQ(ngads, nullptr);
    EXPECT_EQ(gtags, nullptr);
    EXPECT_TRUE(modelTexts.empty());
    EXPECT_EQ(nmenus, nullptr);
}

// Groups of another kind between gadget groups are counted past, but filling stops at them
// and the records after stay zero.
TEST_F(ModelTest, GadgetsSplitByABevelBoxAreCountedButOnlyTheFirstRunIsFilled)
{
    load(kProject + gadget(1, 1, "One", "one") + bevelBox(1, 2, 3, 4, 1) +
         gadget(1, 2, "Two", "two") + gadget(1, 3, "Three", "three"));
    EXPECT_EQ(buildModelQuietly(), 0);
    EXPECT_EQ(gadgetCount, 3);
    EXPECT_EQ(bboxCount, 1);
    EXPECT_STREQ(ngads[0].ng_GadgetText, "One");
    // The index runs to 3 on purpose: the table has gadgetCount + 1 records, and the spare one has
    // to be zero like the two that filling did not reach.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ngads[i].ng_GadgetText, nullptr);
        EXPECT_EQ(ngads[i].ng_LeftEdge, 0);
        EXPECT_EQ(ngads[i].kind, 0);
    }
    EXPECT_EQ(gtags[3], nullptr);   // the spare entry
}

TEST_F(ModelTest, ListViewChoicesAreTotalledPerKind)
{
    // The kind numbers used here are 4 for ListView, 5 for Mx and 7 for Cycle, as the messages
    // below show.
    load(kProject + gadget(4, 1, "List", "listA", choices({"a", "b", "c"})) +
         gadget(4, 2, "List", "listB", choices({"d", "e", "f", "g"})) +
         gadget(7, 3, "Cycle", "cyc", choices({"x", "y"})) + gadget(5, 4, "Mx", "mx", choices({"m"})));
    std::string err;
    EXPECT_EQ(buildModelQuietly(&err), 0);
    // The totals run per kind over the gadgets: the first list brings 3, the second adds 4 and
    // prints 7, while the cycle and Mx gadgets have totals of their own.
    EXPECT_EQ(err,
              "countChoiceStrings() found a ListView Gadget!\n"
              "numListStrings = 3!\n"
              "countChoiceStrings() found a ListView Gadget!\n"
              "numListStrings = 7!\n"
              "countChoiceStrings() found a Cycler Gadget!\n"
              "numCycleStrings = 2!\n"
              "countChoiceStrings() found a Mx Gadget!\n"
              "numMxStrings = 1!\n"
              "   Number of Gadgets = 4\n");
    EXPECT_EQ(listviewGCount, 2);
    EXPECT_EQ(numListStrings, 7);
    EXPECT_EQ(cycleGCount, 1);
    EXPECT_EQ(mxGCount, 1);
    const char *expected[] = {"a", "b", "c", "d", "e", "f", "g"};
    // One block serves the gadgets of a kind in order, without gaps: the second list's "d" is in
    // slot 3, right after the first list's three strings.
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, i), expected[i]) << i;
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 6), "g");
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 7), "");   // the spare slot of the 8
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 1), "y");
    EXPECT_STREQ(getChoiceString(MX_KIND, 0), "m");
    EXPECT_EQ(ngads[0].numChoices, 3);
    EXPECT_EQ(ngads[1].numChoices, 4);
}

TEST_F(ModelTest, ListViewWithoutChoicesAllocatesNoBlock)
{
    load(kProject + gadget(4, 1, "List", "list", "GA_NumberOfChoices = 0\n"));
    // A stated count of 0 is no failure: the gadget is counted, the step returns 0, and the block
    // stays null. getChoiceString has to cope with that null block and gives the empty text.
    EXPECT_EQ(buildModelQuietly(), 0);
    EXPECT_EQ(listviewGCount, 1);
    EXPECT_EQ(numListStrings, 0);
    EXPECT_EQ(listStrings, nullptr);
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 0), "");
}

// A total below 1 or beyond what a block can hold cannot be allocated.
TEST_F(ModelTest, ImpossibleChoiceTotalsFailWithTheKindsMessage)
{
    // The three totals fail in different ways: -5 is negative, twice 2147483647 makes 4294967294
    // and leaves the range of int32_t during the adding, and 99999999999 does not fit 32 bits even
    // as a single value.
    struct Case {
        std::string tail;
        const char *message;
    } cases[] = {
        {gadget(7, 1, "C", "cc", "GA_NumberOfChoices = -5\n"), "NO Memory for Cycle Gadget Strings!\n"},
        {gadget(4, 1, "L", "ll", "GA_NumberOfChoices = 2147483647\n") +
             gadget(4, 2, "L", "l2", "GA_NumberOfChoices = 2147483647\n"),
         "NO Memory for ListView Gadget Strings!\n"},
        {gadget(5, 1, "M", "mm", "GA_NumberOfChoices = 99999999999\n"), "NO Memory for Mx Gadget Strings!\n"},
    };
    for (const Case &c : cases) {
        load(kProject + c.tail);
        std::string err;
        EXPECT_EQ(buildModelQuietly(&err), 103) << c.tail;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A failed build can leave earlier blocks and counts behind, so they are released before
        // the next case adds to the same globals.
        freeMultChoiceStrings();
        freeMemorySpace();
    }
}

TEST_F(ModelTest, MenuTableEndsWithATypeZeroEntry)
{
    load(kProject + menuTitle("Project") + menuItem("Open", "O", "openItem") +
         menuItem("Quit", "Q", "quitItem"));
    EXPECT_EQ(buildModelQuietly(), 0);
    EXPECT_EQ(menuCount, 3);
    // Index 3 is one past the three counted entries. The table therefore holds menuCount + 1
    // records, and the zero type in the last one is what ends it for a reader.
    EXPECT_EQ(nmenus[3].nm_Type, 0);
    EXPECT_EQ(nmenus[3].nm_Label, nullptr);
}

TEST_F(ModelTest, TwoRunsGiveTheSameCounts)
{
    load(kProject + gadget(4, 1, "List", "list", choices({"a", "b"})) + bevelBox(1, 2, 3, 4, 1) +
         menuTitle("P") + menuItem("Open", "O", "open"));
    int32_t first[6], second[6];
    // The second round would show leftovers from the first: the list total is built by adding, so
    // a counter that survived the release would give 4 instead of 2.
    for (int32_t *counts : {first, second}) {
        EXPECT_EQ(buildModelQuietly(), 0);
        int32_t now[6] = {gadgetCount, menuCount, bboxCount, itextCount, listviewGCount, numListStrings};
        std::memcpy(counts, now, sizeof now);
        freeMultChoiceStrings();
        freeMemorySpace();
        EXPECT_EQ(gadgetCount + menuCount + bboxCount + numListStrings + listviewGCount, 0);
        EXPECT_EQ(listStrings, nullptr);
    }
    EXPECT_EQ(0, std::memcmp(first, second, sizeof first));
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 2);
    EXPECT_EQ(first[5], 2);
}

// Every allocation of the model in turn fails: the step's message and 103, or (for the text
// copies) a field left none; releasing is clean either way (checked by ASan and valgrind).
TEST_F(ModelTest, EachAllocationFailureIsReportedAndReleased)
{
    // The description holds at least one of each thing the model allocates: a box, a text, gadgets
    // of the three choice kinds, a string gadget with a default text, and menu entries including a
    // bar.
    std::string rich = kProject + bevelBox(1, 2, 3, 4, 1) +
                       "[IntuiTextDataTags]\nIT_FrontPen = 1\nIT_BackPen  = 0\nIT_LeftEdge = 5\n"
                       "IT_TopEdge  = 6\nIT_DrawMode = 1\nIT_Text     = Name:\n" +
                       gadget(7, 1, "Cycle", "cyc", "0x8008000E  = 0x00000000\n" + choices({"a", "b"})) +
                       gadget(4, 2, "List", "list", choices({"c"})) +
                       gadget(5, 3, "Mx", "mx", choices({"d", "e"})) +
                       gadget(12, 4, "Str", "str", "0x8008002D  = 0x00000000\nGA_NumberOfChoices = 1\n"
                                                   "GA_DefaultString = Hello\n") +
                       menuTitle("Project") + menuItem("Open", "O", "open") + kBar;
    load(rich);
    // Entry n - 1 is the message for the n-th allocation. The order is that of the build steps,
    // not of the groups in the text; within the gadget step the two gadget tables come first, then
    // the Cycle, ListView and Mx blocks.
    const char *messages[] = {
        "NO Memory for BevelBoxes!\n",  "NO Memory for IntuiTexts!\n",
        "NO Memory for Gadgets!\n",     "NO Memory for NewGadgets!\n",  "NO Memory for Cycle Gadget Strings!\n",
        "NO Memory for ListView Gadget Strings!\n", "NO Memory for Mx Gadget Strings!\n",
        "NO Memory for NewMenus!\n",
    };
    bool succeeded = false;
    // Round n lets the n-th allocation fail, and the loop ends with the first round in which the
    // failure is not reached. The limit of 200 merely stops a runaway loop; the check after the
    // loop tells the two endings apart.
    for (long n = 1; n < 200 && !succeeded; ++n) {
        long before = AllocationCount();
        SetAllocationFailure(n);
        std::string err;
        int32_t rc = buildModelQuietly(&err);
        // Runs on whatever the failed build left, so sanitising has to accept missing tables and
        // fields that are none. It comes before the count is read, so allocations made in it would
        // belong to the round too.
        filterBadStrings();
        // Fewer than n allocations since the start of the round mean that the armed failure never
        // struck and the model was built whole.
        bool failureHit = AllocationCount() - before >= n;
        SetAllocationFailure(0);
        // The first eight allocations are the tables, and losing one ends the build with 103.
        // Later ones are copies of single texts: the build goes on, returns 0 and prints no memory
        // message.
        if (n <= 8) {
            EXPECT_EQ(rc, 103) << n;
            EXPECT_NE(err.find(messages[n - 1]), std::string::npos) << n << ": " << err;
        } else {
            EXPECT_EQ(rc, 0) << n;
            EXPECT_EQ(err.find("NO Memory"), std::string::npos) << n;
        }
        succeeded = !failureHit;
        freeMultChoiceStrings();
        freeMemorySpace();
        EXPECT_EQ(ngads, nullptr);
        EXPECT_EQ(nmenus, nullptr);
        EXPECT_EQ(cycleStrings, nullptr);
        EXPECT_EQ(gadgetCount, 0);
    }
    EXPECT_TRUE(succeeded);
}

TEST_F(ModelTest, AllocGFieldCopies)
{
    char text[] = "Hello";
    char *copy = allocGField(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, "Hello");
    // A null text still gives an allocated, empty copy, so a null result means a failed allocation
    // and nothing else. The caller owns the copy in both cases and releases it with MyFreeVec.
    char *empty = allocGField(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    MyFreeVec(copy, "test");
    MyFreeVec(empty, "test");
    // Armed after the two releases, and left for TearDown to clear.
    SetAllocationFailure(1);
    EXPECT_EQ(allocGField("x"), nullptr);
}

// ---- Window -----------------------------------------------------------------------------------

TEST_F(ModelTest, WindowBoxAndMasks)
{
    load(std::string(kProject) + kWindow);
    // The window step needs just the open document: it writes its results to the run's window
    // globals, not to the model tables, so no build comes first.
    EXPECT_EQ(getWindowTags(doc), 0);
    EXPECT_EQ(winLeft, 10);
    EXPECT_EQ(winTop, 20);
    EXPECT_EQ(winWidth, 300);
    EXPECT_EQ(winHeight, 200);
    EXPECT_EQ(windowIDCMP, 0x240u);
    EXPECT_EQ(windowFlags, 0x100Fu);
}

TEST_F(ModelTest, MissingWindowItemsFailWithTheirMessage)
{
    // The first window also lacks its width and height, yet the exact comparison shows that
    // reporting ends with the first missing item. The third does hold "WA_Flags", but before
    // "WA_IDCMP": the search for the flags goes on from the place where the IDCMP item was found,
    // so an earlier line is not seen.
    struct Case {
        const char *window;
        const char *message;
    } cases[] = {
        {"[WindowDataTags]\nWA_Top = 1\nWA_IDCMP = 0x1\nWA_Flags = 0x1\n", "Did NOT find \"WA_Left\" item!\n"},
        {"[WindowDataTags]\nWA_Left = 1\nWA_Top = 1\nWA_Width = 1\nWA_Height = 1\nWA_Flags = 0x1\n",
         "Did NOT find \"WA_IDCMP\" item!\n"},
        {"[WindowDataTags]\nWA_Left = 1\nWA_Top = 1\nWA_Width = 1\nWA_Height = 1\nWA_Flags = 0x1\n"
         "WA_IDCMP = 0x1\n",
         "Did NOT find \"WA_Flags\" item!\n"},
    };
    for (const Case &c : cases) {
        load(kProject + std::string(c.window));
        testing::internal::CaptureStderr();
        EXPECT_EQ(getWindowTags(doc), 5);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
}

// ---- Gadgets ----------------------------------------------------------------------------------

TEST_F(ModelTest, GadgetRecordFromItemsAndPositions)
{
    load(kProject + gadget(7, 9, "_Mode", "modeCycle", "0x8008000E  = 0x00000000\n" + choices({"A", "B"})));
    EXPECT_EQ(buildModelQuietly(), 0);
    const GadgetRecord &g = ngads[0];
    EXPECT_EQ(g.ng_LeftEdge, 10);
    EXPECT_EQ(g.ng_TopEdge, 20);
    EXPECT_EQ(g.ng_Width, 100);
    EXPECT_EQ(g.ng_Height, 14);
    EXPECT_EQ(g.ng_GadgetID, 9);
    EXPECT_EQ(g.ng_Flags, 0x10u);
    EXPECT_STREQ(g.ng_GadgetText, "_Mode");
    EXPECT_STREQ(g.ng_UserData, "modeCycle");
    EXPECT_EQ(g.kind, 7);
    // One tag line gives a count of 1; the closing TAG_DONE in the text is not counted.
    EXPECT_EQ(g.tagCount, 1);
    EXPECT_EQ(g.numChoices, 2);
    // The name of the label array is made from the gadget's ID, here 9, and not from its index 0
    // or its source label. genMultStrings names the array by the same ID, so the two have to stay
    // in step.
    EXPECT_STREQ(gtags[0], "GTCY_Labels, (ULONG) &CY_9Lbls, TAG_DONE,\n");
    EXPECT_EQ(g.ng_TextAttr, nullptr);
    EXPECT_EQ(g.ng_VisualInfo, nullptr);
}

TEST_F(ModelTest, ShortEmptyOrMissingLabels)
{
    // A one-character label is kept; an empty or missing one gives the gadget no text.
    load(kProject + gadget(1, 1, "+", "Y") +
         "[GadgetDataTags]\nGA_Left = 1\nGA_Top = 2\nGA_Width = 3\nGA_Height = 4\nGA_ID = 5\n"
         "GA_Flags = 0x0\nGA_Type = 1\n" +
         gadget(1, 3, "Ok", "ok") + gadget(1, 4, "", "blank"));
    EXPECT_EQ(buildModelQuietly(), 0);
    EXPECT_STREQ(ngads[0].ng_GadgetText, "+");
    // The one-character source label "Y" is dropped, although the equally short label "+" is kept
    // as gadget text.
    EXPECT_EQ(ngads[0].ng_UserData, nullptr);
    // Without "GA_SrcLabel": no user data, kind 0, no tag lines, no choices.
    EXPECT_EQ(ngads[1].ng_GadgetText, nullptr);
    EXPECT_EQ(ngads[1].ng_UserData, nullptr);
    EXPECT_EQ(ngads[1].kind, 0);
    // The entry is an empty text and not null, unlike the spare entry at the end of the table, so
    // it can be read without a check.
    EXPECT_STREQ(gtags[1], "");
    EXPECT_EQ(ngads[1].numChoices, 0);
    EXPECT_STREQ(ngads[2].ng_GadgetText, "Ok");
    EXPECT_STREQ(ngads[2].ng_UserData, "ok");
    // An empty "GA_Label" leaves the text at none but does not disturb what follows: the source
    // label on the next line is still read.
    EXPECT_EQ(ngads[3].ng_GadgetText, nullptr);
    EXPECT_STREQ(ngads[3].ng_UserData, "blank");
}

TEST_F(ModelTest, GadgetWithoutTagLinesHasAnEmptyTagText)
{
    load(kProject + gadget(1, 1, "Button", "button") +
         gadget(2, 2, "Check", "check", "0x8003000E  = 0x00000001\n0x80080004  = 0x00000001\n") +
         gadget(1, 3, "Last", "last"));   // its tag line would lie past the end
    EXPECT_EQ(buildModelQuietly(), 0);
    // Without tag lines not even TAG_DONE is written. Once a gadget has a tag line the terminator
    // appears, even if that tag itself yields no entry, as TagEntries shows.
    EXPECT_STREQ(gtags[0], "");
    EXPECT_EQ(ngads[0].tagCount, 0);
    EXPECT_STREQ(gtags[1], "GA_Disabled, 1, GTCB_Checked, 1, TAG_DONE,\n");
    EXPECT_EQ(ngads[1].tagCount, 2);
    EXPECT_STREQ(gtags[2], "");
    EXPECT_EQ(ngads[2].kind, 1);
}

TEST_F(ModelTest, TagEntries)
{
    struct Case {
        const char *tail;
        const char *entry;
    } cases[] = {
        {"0x80080040  = 0x0000005F\n", "GT_Underscore, '_', "},
        {"0x8003002A  = 0x00000027\n", "GA_Underscore, '\\'', "},
        {"0x80080040  = 0x0000000A\n", "GT_Underscore, '\\012', "},
        {"0x8003000E  = 0x00000001\n", "GA_Disabled, 1, "},
        {"0x8008000F  = 0xFFFFFFFF\n", "GTCY_Active, -1, "},
        {"0x80080006  = 0x00000000\n", ""},
        {"0x80032010  = 0x00000002\n", "STRINGA_Justification, GTJ_CENTER, "},
        {"0x80032010  = 0x00000009\n", "STRINGA_Justification, GTJ_LEFT, "},
        {"0x8008002D  = 0x00000000\nGA_NumberOfChoices = 1\nGA_DefaultString = Hello\n",
         "GTST_String, (ULONG) \"Hello\", "},
        {"0x8008000B  = 0x00000000\nGA_NumberOfChoices = 1\nGA_DefaultString = Say \"hi\" \\o/\n",
         "GTTX_Text, (ULONG) \"Say \\\"hi\\\" \\\\o/\", "},
        {"0x8008000B  = 0x00000000\n", ""},
        {"0x8008002D  = 0x00000000\nGA_NumberOfChoices = 1\nGA_DefaultString = Why?\?=\n",
         "GTST_String, (ULONG) \"Why?\\?=\", "},
        {"0x8008002A  = %2ld of 10\n", "GTSL_LevelFormat, (ULONG) \"%2ld of 10\", "},
    };
    for (const Case &c : cases) {
        std::string expected = std::string(c.entry) + "TAG_DONE,\n";
        EXPECT_EQ(tagTextOf(gadget(12, 7, "Gad", "gad", c.tail)), expected) << c.tail;
        // The count follows the tag lines read, so it is 1 even in the cases whose entry is empty.
        EXPECT_EQ(ngads[0].tagCount, 1) << c.tail;
        freeMultChoiceStrings();
        freeMemorySpace();
    }
}

// Tags the gadget's kind cannot take would stop the program's build: an unknown tag, and a label
// array reference on a gadget of another kind (a hand-edited tag or GA_Type). They are left out,
// and the generator names the gadget and the tag on standard error; the gadget's own kind keeps
// its reference.
TEST_F(ModelTest, TagsTheKindCannotTakeAreLeftOutAndReported)
{
    // The message names the gadget by its index, 0, while the label array uses its ID, 7. A tag
    // that is no hexadecimal number, such as 0xZZ, is read as 0 and reported as unknown.
    struct Case {
        int kind;
        const char *tail, *tags, *message;
    } cases[] = {
        {12, "0x8003000E  = 0x00000001\n0x80030099  = 0x00000005\n", "GA_Disabled, 1, ",
         "Gadget 0 (gad) has the unknown tag 0x80030099: it is left out\n"},
        {12, "0xZZ  = 0x00000005\n", "", "has the unknown tag 0x00000000: it is left out\n"},
        {1, "0x80080009  = 0x00000000\n0x8003000E  = 0x00000001\n", "GA_Disabled, 1, ",
         "Gadget 0 (gad) is no radio button gadget: its tag GTMX_Labels is left out\n"},
        {5, "0x8008000E  = 0x00000000\n", "", "Gadget 0 (gad) is no cycle gadget: its tag GTCY_Labels is left out\n"},
        {7, "0x8008000E  = 0x00000000\n", "GTCY_Labels, (ULONG) &CY_7Lbls, ", ""},
        {5, "0x80080009  = 0x00000000\n", "GTMX_Labels, (ULONG) &MX_7Lbls, ", ""},
    };
    for (const Case &c : cases) {
        std::string err;
        load(kProject + gadget(c.kind, 7, "Gad", "gad", c.tail) + bevelBox(1, 2, 3, 4, 1));
        ASSERT_EQ(buildModelQuietly(&err), 0);
        EXPECT_EQ(std::string(gtags[0]), std::string(c.tags) + "TAG_DONE,\n") << c.tail;
        // An empty message marks the cases where the tag suits the kind; there the check is that
        // no report of a dropped tag appears.
        if (*c.message) {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        } else {
            EXPECT_EQ(err.find("left out"), std::string::npos) << err;
        }
        freeMultChoiceStrings();
        freeMemorySpace();
    }
}

// A quoted text is cut inside its quotes, between escape sequences, to a 79-character entry.
TEST_F(ModelTest, LongQuotedTextsAreCutBetweenEscapes)
{
    std::string trigraphs = "a";
    for (int i = 0; i < 30; ++i)
        trigraphs += "?\?/";
    // The fills bring the cut to different points of an escape. Backslashes double, so starting
    // with "a" or "ab" shifts the pairs by one and the limit falls once inside a pair and once
    // between two. Tabs turn into four-character octal escapes, and the last fill needs an escape
    // for each trigraph.
    const std::string fills[] = {std::string(500, 'a'), "a" + std::string(300, '\\'),
                                 "ab" + std::string(200, '\\'), std::string(100, '\t'),
                                 trigraphs};
    for (const std::string &fill : fills) {
        std::string text = tagTextOf(gadget(12, 1, "Str", "str", "0x8008002D  = 0x00000000\n"
                                            "GA_NumberOfChoices = 1\nGA_DefaultString = " + fill + "\n"));
        ASSERT_GE(text.size(), 10u);
        // The 10 characters removed are "TAG_DONE,\n", which leaves the single entry with its
        // comma and space.
        std::string entry = text.substr(0, text.size() - 10);
        EXPECT_EQ(text.substr(text.size() - 10), "TAG_DONE,\n");
        EXPECT_LE(entry.size(), 79u);
        // The limit can be missed by a few characters because escapes are not split. The opening
        // takes 22 characters and the closing quote, comma and space 3, leaving 54 for the body:
        // 13 tabs at 4 characters fill 52 of them, so that entry is 77 long.
        EXPECT_GE(entry.size(), 75u);
        ASSERT_EQ(entry.rfind("\", "), entry.size() - 3);
        std::string body = entry.substr(std::strlen("GTST_String, (ULONG) \""));
        body.resize(body.size() - 3);
        // The body is made of whole escapes: no lone backslash at its end.
        size_t trailing = 0;
        // A literal backslash is written as two, so an odd number at the end would mean that a
        // pair was split and that the closing quote had become part of the text.
        while (trailing < body.size() && body[body.size() - 1 - trailing] == '\\')
            ++trailing;
        EXPECT_EQ(trailing % 2, 0u) << body;
        // Advancing by one character also finds overlapping pairs in a longer run of question
        // marks. The size test comes first because strchr would otherwise match the terminating
        // zero at the end of the body.
        for (size_t at = body.find("??"); at != std::string::npos; at = body.find("??", at + 1))
            EXPECT_TRUE(at + 2 == body.size() || !std::strchr("=/'()!<>-", body[at + 2])) << body;
        if (fill[0] == '\t') {
            EXPECT_EQ(body.size() % 4, 0u) << body;
        }
        freeMultChoiceStrings();
        freeMemorySpace();
    }
}

// Entries that would not fit the 960-character tag text are dropped whole, still counted.
TEST_F(ModelTest, TagTextKeepsWholeEntriesAndTagDone)
{
    std::string tags;
    for (int i = 0; i < 80; ++i)
        tags += "0x8003000E  = 0x00000001\n";
    std::string text = tagTextOf(gadget(1, 1, "B", "bb", tags));
    const std::string entry = "GA_Disabled, 1, ";
    // One byte is kept for the terminating zero and 10 for "TAG_DONE,\n": (960 - 1 - 10) / 16
    // gives 59 entries, or 944 characters, and 954 with the terminator line. The other 21 entries
    // are dropped.
    size_t whole = (GADGET_TAG_SPACE - 1 - 10) / entry.size();
    std::string expected;
    for (size_t i = 0; i < whole; ++i)
        expected += entry;
    EXPECT_EQ(text, expected + "TAG_DONE,\n");
    EXPECT_EQ(ngads[0].tagCount, 80);
}

TEST_F(ModelTest, ChoiceStringsKeepTheirSlotsWhenLinesAreMissing)
{
    load(kProject + gadget(7, 1, "C1", "c1", choices({"One", "Two"}, 3)) +
         gadget(7, 2, "C2", "c2", choices({"Red", "Green"})));
    EXPECT_EQ(buildModelQuietly(), 0);
    // The total uses the stated 3 and not the two strings supplied, so 3 + 2 = 5. The third slot
    // takes the following line, a group header without a value, and "Red" still starts at slot 3.
    EXPECT_EQ(numCycleStrings, 5);
    const char *expected[] = {"One", "Two", "", "Red", "Green"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(getChoiceString(CYCLE_KIND, i), expected[i]) << i;
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 5), "");
    // Slots outside the block, on either side, give the empty text.
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, -1), "");
}

// A gadget whose stated choices run past the end of the description still owns all of its
// slots: the lines it takes by position are copied where they fall, and the next gadget of the
// kind starts after its last slot, which is where the label arrays look for it.
TEST_F(ModelTest, ChoicesCutByTheDescriptionsEndKeepTheirSlots)
{
    const std::string labelsTag = "0x8008000E  = 0x00000000\n";
    load(kProject + gadget(7, 0, "Mode", "mode", labelsTag + choices({"One", "Two"}, 20)) +
         gadget(7, 1, "Pick", "pick", labelsTag + choices({"Alpha", "Beta"})));
    EXPECT_EQ(buildModelQuietly(), 0);
    // The first gadget owns the 20 slots it states and the second owns 2.
    ASSERT_EQ(numCycleStrings, 22);
    // The first gadget's 20 lines from its first string: its own two, then the next group
    // (header, items, tag line, count) up to the end, which comes after 16 of them.
    const char *first[] = {"One", "Two", "", "10", "20", "100", "14", "1", "0x00000010", "Pick", "pick",
                           "7", "0x00000000", "2", "Alpha", "Beta"};
    for (int i = 0; i < 16; ++i)
        EXPECT_STREQ(getChoiceString(CYCLE_KIND, i), first[i]) << i;
    for (int i = 16; i < 20; ++i)
        EXPECT_STREQ(getChoiceString(CYCLE_KIND, i), "") << i;
    // "Alpha" is stored twice: in slot 14, where the first gadget read past its own strings, and
    // here, in the second gadget's first slot.
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 20), "Alpha");
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 21), "Beta");

    Sink out;
    // Generates the arrays from the model just built. The second gadget's array holds the right
    // strings only if the generator steps over the 20 stated slots of the first, the same rule
    // that filling used.
    genMultStrings(out, buildRun(), CYCLE_KIND);
    const std::string arrays = out.text();
    EXPECT_NE(arrays.find("PRIVATE UBYTE *CY_1Lbls[ CY_1_CNT ] = {\n\n   \"Alpha\",\n   \"Beta\",\n   NULL\n};\n"),
              std::string::npos) << arrays;
}

// Counting stops at a gadget group without "GA_Type"; loading does not, so later strings find
// no slot and are dropped. Groups of other kinds in between are passed over.
TEST_F(ModelTest, ChoiceStringsPastTheCountedSlotsAreDropped)
{
    load(kProject + gadget(4, 1, "L1", "l1", choices({"a", "b"})) + bevelBox(1, 1, 1, 1, 1) +
         gadget(4, 2, "L2", "l2", choices({"c"})) +
         "[GadgetDataTags]\nGA_Left = 1\nGA_Label = NoType\n" +
         gadget(4, 3, "L3", "l3", choices({"d", "e"})) + gadget(7, 4, "C", "c", choices({"z"})));
    EXPECT_EQ(buildModelQuietly(), 0);
    // The group without a type is itself counted, as the third, and the two gadgets after it are
    // not.
    EXPECT_EQ(gadgetCount, 3);
    // The lists before the stop bring 2 + 1 = 3 slots. The bevel box between them does not end the
    // filling of choice strings, although it ends the filling of gadget records.
    EXPECT_EQ(numListStrings, 3);
    EXPECT_EQ(cycleStrings, nullptr);
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 0), "a");
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 2), "c");
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 3), "");
    EXPECT_STREQ(getChoiceString(LISTVIEW_KIND, 3), "");
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 0), "");
}

TEST_F(ModelTest, BadGadgetInputStaysInBounds)
{
    std::string longText(490, 'w');
    std::string text = kProject;
    // More choices stated than there are strings: the lines after are taken whatever they are.
    text += gadget(7, 1, longText, longText, choices({longText, "", longText}, 40000));
    // These numbers leave the range of their fields or carry a sign, to show that they are wrapped
    // to the field's width and not rejected.
    text += "[GadgetDataTags]\n"
            "GA_Left     = -5\n"
            "GA_Top      = 99999999999\n"
            "GA_Width    = +7\n"
            "GA_Height   = 70000\n"
            "GA_ID       = -3\n"
            "GA_Flags    = 0x123456789\n"
            "GA_Label    = L\n"
            "GA_SrcLabel = ll\n"
            "GA_Type     = 4\n"
            "0x80080040 = " + longText + "\n"
            "0x" + std::string(1500, 'A') + "\n"     // loaded as three lines
            "GA_NumberOfChoices = 0\n";
    // The lines after "GA_Left" lie past the end; the searches after it reach the end.
    text += "[GadgetDataTags]\nGA_Left = 5\nGA_SrcLabel = only\n";
    load(text);
    EXPECT_EQ(buildModelQuietly(), 0);
    ASSERT_EQ(gadgetCount, 3);
    EXPECT_EQ(numCycleStrings, 40000);
    EXPECT_EQ(std::strlen(ngads[0].ng_GadgetText), 490u);
    // The same 490 characters are kept whole as a gadget label but cut to 79 as a choice string.
    EXPECT_EQ(std::strlen(getChoiceString(CYCLE_KIND, 0)), 79u);
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 1), "");
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 3), "");        // the next group's header
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 4), "-5");      // its "GA_Left" value
    EXPECT_EQ(ngads[0].numChoices, 40000);

    const GadgetRecord &g = ngads[1];
    // Values are reduced modulo 65536: -5 becomes 65531 here, and the ID of -3 becomes 65533
    // below.
    EXPECT_EQ(g.ng_LeftEdge, 65531);
    // Two reductions follow each other: 99999999999 keeps its low 32 bits, 1215752191, and then
    // the low 16 of those, 59391.
    EXPECT_EQ(g.ng_TopEdge, static_cast<uint16_t>(static_cast<uint32_t>(99999999999ULL)));
    EXPECT_EQ(g.ng_Width, 7);
    EXPECT_EQ(g.ng_Height, static_cast<uint16_t>(70000));
    EXPECT_EQ(g.ng_GadgetID, 65533);
    // Nine hexadecimal digits do not fit the field, and the result is 0 and not the low 32 bits.
    EXPECT_EQ(g.ng_Flags, 0u);
    EXPECT_STREQ(g.ng_GadgetText, "L");
    // The tag's value is text and no number, so the character is 0 and is written in octal.
    EXPECT_STREQ(gtags[1], "GT_Underscore, '\\000', TAG_DONE,\n");    // the unknown tag left out
    EXPECT_EQ(g.tagCount, 1);
    EXPECT_EQ(g.numChoices, 0);

    EXPECT_EQ(ngads[2].ng_LeftEdge, 5);
    EXPECT_EQ(ngads[2].ng_GadgetText, nullptr);
    // The "GA_SrcLabel" line is present but does not reach the record, because the lines after the
    // left edge are taken by position and the later searches start beyond it.
    EXPECT_EQ(ngads[2].ng_UserData, nullptr);
    EXPECT_EQ(ngads[2].kind, 0);
    EXPECT_STREQ(gtags[2], "");
}

TEST_F(ModelTest, ThousandsOfGadgetsLoadInLinearTime)
{
    std::string text = kProject;
    const int count = 4000;
    for (int i = 0; i < count; ++i)
        text += gadget(7, i, "Gadget", "g" + std::to_string(i),
                       "0x8008000E  = 0x00000000\n0x8003000E  = 0x00000001\n" + choices({"a", "b"}));
    load(text);
    // Processor time, not the clock on the wall: a busy machine or valgrind's slower run must
    // not fail it, only work that grows faster than the gadget count.
    const std::clock_t start = std::clock();
    // A step that searched again from the start of the document for each of the 4000 gadgets would
    // grow with the square of their number; the generous limit below is meant to catch that and
    // not small slowdowns.
    EXPECT_EQ(buildModelQuietly(), 0);
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_EQ(gadgetCount, count);
    EXPECT_EQ(numCycleStrings, 2 * count);
    EXPECT_STREQ(ngads[count - 1].ng_UserData, ("g" + std::to_string(count - 1)).c_str());
    EXPECT_STREQ(getChoiceString(CYCLE_KIND, 2 * count - 1), "b");
    EXPECT_STREQ(gtags[count - 1], ("GTCY_Labels, (ULONG) &CY_" + std::to_string(count - 1) +
                                    "Lbls, GA_Disabled, 1, TAG_DONE,\n").c_str());
    EXPECT_LT(seconds, 10.0);
}

// ---- Menus, bevel boxes, texts ----------------------------------------------------------------

TEST_F(ModelTest, MenuEntries)
{
    // "NM_BARLABELS" is one letter longer than the bar's name and has to stay an ordinary label,
    // so the comparison must cover the whole text and not a prefix.
    load(kProject + menuTitle("Project") + menuItem("Open", "O", "openItem") + kBar +
         menuItem("Quit", "Q", "quitItem") + menuItem("More", "0", "more", "[MenuSubItemDataTags]") +
         menuItem("NM_BARLABELS", "0", "notBar"));
    EXPECT_EQ(buildModelQuietly(), 0);
    ASSERT_EQ(menuCount, 6);
    // A null label stands for the bar marker here, since NM_BARLABEL is an address that cannot be
    // compared as a text.
    struct Want {
        uint8_t type;
        const char *label, *key, *src;
        uint16_t flags;
    } want[] = {
        {1, "Project", nullptr, nullptr, 0},  {2, "Open", "O", "openItem", 1},
        {2, nullptr, nullptr, nullptr, 0},    {2, "Quit", "Q", "quitItem", 1},
        {3, "More", "0", "more", 1},          {2, "NM_BARLABELS", "0", "notBar", 1},
    };
    for (int i = 0; i < 6; ++i) {
        const MenuRecord &m = nmenus[i];
        EXPECT_EQ(m.nm_Type, want[i].type) << i;
        if (want[i].label)
            EXPECT_STREQ(m.nm_Label, want[i].label) << i;
        else
            EXPECT_EQ(m.nm_Label, NM_BARLABEL) << i;
        // EXPECT_STREQ accepts two null pointers as equal, so a null in the table really demands
        // that the field is none.
        EXPECT_STREQ(m.nm_CommKey, want[i].key) << i;
        EXPECT_STREQ(m.nm_UserData, want[i].src) << i;
        EXPECT_EQ(m.nm_Flags, want[i].flags) << i;
        EXPECT_EQ(m.nm_MutualExclude, 0) << i;
    }
    EXPECT_EQ(nmenus[6].nm_Type, 0);
}

TEST_F(ModelTest, MenuLoadingStopsAtAForeignGroup)
{
    load(kProject + menuTitle("Project") + menuItem("Open", "O", "open") + bevelBox(1, 2, 3, 4, 2) +
         menuItem("Lost", "L", "lost"));
    EXPECT_EQ(buildModelQuietly(), 0);
    EXPECT_EQ(menuCount, 4);
    EXPECT_STREQ(nmenus[1].nm_Label, "Open");
    // Filling ends at the bevel box, so the item behind it is not loaded and the zero type
    // directly after "Open" ends the menu for a reader.
    EXPECT_EQ(nmenus[2].nm_Type, 0);
    EXPECT_EQ(nmenus[2].nm_Label, nullptr);
    EXPECT_EQ(bboxCount, 1);
}

TEST_F(ModelTest, BevelBoxesOfTheFirstRunOnly)
{
    load(kProject + bevelBox(1, 2, 3, 4, 2) + bevelBox(5, 6, 7, 8, 3) + gadget(1, 1, "Ok", "ok") +
         bevelBox(9, 9, 9, 9, 1));
    EXPECT_EQ(buildModelQuietly(), 0);
    EXPECT_EQ(bboxCount, 3);
    // The row of zeros is the box behind the gadget: it is counted and has a record, but filling
    // stopped at the gadget group.
    const uint16_t want[3][5] = {{1, 2, 3, 4, 2}, {5, 6, 7, 8, 3}, {0, 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const BevelBoxRecord &b = bbox[i];
        uint16_t got[5] = {b.bb_LeftEdge, b.bb_TopEdge, b.bb_Width, b.bb_Height, b.bb_Type};
        EXPECT_EQ(0, std::memcmp(got, want[i], sizeof got)) << i;
    }
}

TEST_F(ModelTest, IntuiTexts)
{
    load(std::string(kProject) +
         "[IntuiTextDataTags]\nIT_FrontPen = 2\nIT_BackPen  = 1\nIT_LeftEdge = 65534\n"
         "IT_TopEdge  = 40\nIT_DrawMode = 1\nIT_Text     = Name:\n"
         "[IntuiTextDataTags]\nIT_Text     = orphan\n"
         "[IntuiTextDataTags]\nIT_FrontPen = 3\nIT_BackPen  = 0\n");
    EXPECT_EQ(buildModelQuietly(), 0);
    ASSERT_EQ(itextCount, 3);
    const ITextRecord &t = itxt[0];
    EXPECT_EQ(t.FrontPen, 2);
    EXPECT_EQ(t.BackPen, 1);
    // The edge is a signed 16-bit field, so 65534 is read as 65534 - 65536 = -2.
    EXPECT_EQ(t.LeftEdge, -2);
    EXPECT_EQ(t.TopEdge, 40);
    EXPECT_EQ(t.DrawMode, 1);
    EXPECT_STREQ(t.IText, "Name:");
    // The group does hold a text, but without its first item nothing is taken from it. The field
    // is an empty text and not null, as it is for the cut group below.
    EXPECT_STREQ(itxt[1].IText, "");     // "IT_FrontPen" missing
    EXPECT_EQ(itxt[1].FrontPen, 0);
    EXPECT_EQ(itxt[2].FrontPen, 3);      // the lines after lie past the end
    EXPECT_EQ(itxt[2].DrawMode, 0);
    EXPECT_STREQ(itxt[2].IText, "");
}

TEST_F(ModelTest, FilterBadStringsOnTheModel)
{
    load(kProject + gadget(1, 1, "Quit Now!", "quit Now") + menuTitle("Pro\tject") +
         menuItem("Open...", "O", "open...") + kBar);
    EXPECT_EQ(buildModelQuietly(), 0);
    // Labels and source labels follow different rules. "Quit Now!" is printable and stays whole,
    // while "quit Now" ends at the blank, which no identifier can hold; "Pro\tject" ends at the
    // tab, and "open..." loses its dots.
    filterBadStrings();
    EXPECT_STREQ(ngads[0].ng_GadgetText, "Quit Now!");
    EXPECT_STREQ(ngads[0].ng_UserData, "quit");
    EXPECT_STREQ(nmenus[0].nm_Label, "Pro");
    EXPECT_STREQ(nmenus[1].nm_Label, "Open...");
    EXPECT_STREQ(nmenus[1].nm_UserData, "open");
    // The bar marker is an all-ones address and not a text, so sanitising has to recognise it
    // before reading any characters through it.
    EXPECT_EQ(nmenus[2].nm_Label, NM_BARLABEL);
}

} // namespace
