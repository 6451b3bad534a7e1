// Event-loop emitters: whole generated texts for hand-built run states and models.
#include "Cwright.h"
#include "CwrightModel.h"
#include "CwrightRun.h"
#include "GTBEventLoop.h"
#include "EmitterGolden.h"
#include "OutputSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The emitters read global model variables, so the fixture sets them to an empty model before each
// test and frees the gadget table after it. Tests then fill in just what they need.
class EventLoop : public ::testing::Test {
protected:
    Sink out;

    void SetUp() override
    {
        std::strcpy(projectName, "Demo");
        // With ngads at nullptr, the first realloc in addGadget acts as a plain allocation.
        gadgetCount = menuCount = bboxCount = itextCount = listviewGCount = 0;
        ngads       = nullptr;
        windowIDCMP = 0;
    }

    void TearDown() override
    {
        // The loop relies on gadgetCount still matching the table, so a test must not lower it by
        // hand.
        for (int i = 0; i < gadgetCount; i++)
            std::free(ngads[i].ng_UserData);
        std::free(ngads);
        ngads = nullptr;
        gadgetCount = listviewGCount = 0;
    }

    std::string output() { return out.text(); }

    // Drops the text only; the gadgets and counts set so far stay.
    void restart() { out.clear(); }

    // Appends a gadget and keeps a zeroed record behind it: the first call makes room for two
    // records and uses index 0, the second makes room for three, clears indexes 1 and 2 and uses
    // 1. The table may move, so earlier pointers into it no longer hold.
    void addGadget(uint16_t id, uint16_t kind, const char *source, uint16_t choices)
    {
        ngads = static_cast<GadgetRecord *>(std::realloc(ngads, (gadgetCount + 2) * sizeof(GadgetRecord)));
        std::memset(&ngads[gadgetCount], 0, 2 * sizeof(GadgetRecord));
        GadgetRecord &g = ngads[gadgetCount++];
        g.ng_GadgetID = id;
        g.kind        = kind;
        g.numChoices  = choices;
        // A heap copy, because TearDown frees this field.
        g.ng_UserData = source ? strdup(source) : nullptr;
        if (kind == LISTVIEW_KIND)
            listviewGCount++;
    }
};

TEST_F(EventLoop, VerifyHandlersOnlyForAVerifyClass)
{
    // rest is the mask without the verify bits 0x2801: 0xFFFFFFFF leaves 0xFFFFD7FE.
    struct Case { uint32_t mask, rest; bool written; };
    const Case cases[] = {
        { 0x00000240, 0x00000240, false },
        { 0x00000000, 0x00000000, false },
        { 0x00000001, 0x00000000, true  },   // IDCMP_SIZEVERIFY alone writes all three
        { 0x00000800, 0x00000000, true  },
        { 0x00002A04, 0x00000204, true  },
        { 0xFFFFFFFF, 0xFFFFD7FE, true  },
    };

    std::string verify;   // every mask with a verify class writes the same three handlers
    for (const Case &c : cases) {
        restart();

        EXPECT_EQ(genVerifyHandler(out, c.mask), c.rest) << std::hex << c.mask;
        if (!c.written)
            EXPECT_EQ(output(), "") << std::hex << c.mask;
        else if (verify.empty())
            verify = output();
        else
            EXPECT_EQ(output(), verify) << std::hex << c.mask;
    }
    expectEmitterGolden("eventloop/verify-handlers.c", verify);
}

TEST_F(EventLoop, StubsForEveryNamedClassInTableOrder)
{
    // All 27 bits from IDCMP_SIZEVERIFY up to IDCMP_GADGETHELP, so every row of the table is
    // selected.
    windowIDCMP = 0x07FFFFFF;
    genVerifyHandler(out, windowIDCMP);
    const std::string verify = output();
    restart();

    outputIDCMPHandlers(out);
    const std::string text = output();

    // The verify classes' handlers come first, as genVerifyHandler writes them.
    ASSERT_EQ(text.compare(0, verify.size(), verify), 0);
    // The assertion before this stops the test if the prefix differs, so the cut falls exactly
    // where the stubs begin.
    expectEmitterGolden("eventloop/stubs-after-verify.c", text.substr(verify.size()));
}

TEST_F(EventLoop, GadgetAndRefreshClassesHaveNoStubs)
{
    windowIDCMP = 0x00000164;   // GADGETDOWN, GADGETUP, MENUPICK, REFRESHWINDOW

    outputIDCMPHandlers(out);

    EXPECT_EQ(output(), "");
}

TEST_F(EventLoop, CasesForEveryClassInTableOrder)
{
    // Both counts are above zero so that the refresh case includes both render calls.
    bboxCount  = 2;
    itextCount = 1;

    outputTheIDCMPs(out, 0x07FFFFFF);

    expectEmitterGolden("eventloop/all-cases.c", output());
}

TEST_F(EventLoop, RefreshCaseRedrawsWhatTheWindowHas)
{
    // The counts act as yes or no: three texts still give a single IntuiTextRender call.
    struct Case { int32_t boxes, texts; const char *golden; };
    const Case cases[] = {
        { 1, 0, "eventloop/refresh-boxes.c" },
        { 0, 3, "eventloop/refresh-texts.c" },
        { 0, 0, "eventloop/refresh-plain.c" },
    };

    for (const Case &c : cases) {
        restart();
        bboxCount  = c.boxes;
        itextCount = c.texts;

        outputTheIDCMPs(out, 0x00000004);

        expectEmitterGolden(c.golden, output());
    }
}

TEST_F(EventLoop, VerifyAndUnknownClassesHaveNoCase)
{
    outputTheIDCMPs(out, 0x08022801);   // an unknown bit, WBENCHMESSAGE and the verify set

    EXPECT_EQ(output(), "");
}

TEST_F(EventLoop, MessageLoopWithoutVerifyClasses)
{
    // CLOSEWINDOW, GADGETUP and REFRESHWINDOW; with no verify bit the loop takes the form with a
    // single switch.
    windowIDCMP = 0x00000244;

    outputIDCMPCode(out);

    expectEmitterGolden("eventloop/message-loop.c", output());
}

TEST_F(EventLoop, MessageLoopPassesVerifyMessagesToTheVerifyHandlerFirst)
{
    // MENUVERIFY and REQVERIFY beside CLOSEWINDOW and REFRESHWINDOW: the verify bits wrap the
    // switch in the dispatcher's test but add no cases to it.
    windowIDCMP = 0x00002A04;
    bboxCount   = 1;

    outputIDCMPCode(out);

    expectEmitterGolden("eventloop/message-loop-verify.c", output());
}

TEST_F(EventLoop, StartUpOpensScreenAndWindow)
{
    addGadget(0, 1, "Ok", 0);

    // The run is built after the gadget is added, since the emitter looks up its names by gadget
    // index.
    outputOpenGUIs(out, buildRun());

    expectEmitterGolden("eventloop/open-guis.c", output());
}

// Each list view with choices gets its list in gadget order; one without choices gets none.
// A second list view of the same label and ID has the first one's list memory, which is
// allocated and freed once.
TEST_F(EventLoop, StartUpFillsEachListViewWithChoices)
{
    // Indexes 0 and 3 own list memory, so blocks for the IDs 3 and 9 are expected. Index 1 has no
    // choices, index 2 is no list view, and index 4 repeats the label and ID of index 0.
    addGadget(3, LISTVIEW_KIND, "FilesLV", 3);
    addGadget(5, LISTVIEW_KIND, "EmptyLV", 0);
    addGadget(6, 1, "Ok", 0);
    addGadget(9, LISTVIEW_KIND, "More-LV", 2);
    addGadget(3, LISTVIEW_KIND, "FilesLV", 1);

    outputOpenGUIs(out, buildRun());

    expectEmitterGolden("eventloop/open-guis-lists.c", output());
}

TEST_F(EventLoop, ShutDownFreesListsAfterWindowAndScreen)
{
    // An empty model first: just the window and the screen are closed.
    outputCloseGUIs(out, buildRun());
    expectEmitterGolden("eventloop/close-guis.c", output());

    restart();
    addGadget(3, LISTVIEW_KIND, "FilesLV", 3);
    addGadget(5, LISTVIEW_KIND, "EmptyLV", 0);
    addGadget(9, LISTVIEW_KIND, "More-LV", 2);
    addGadget(3, LISTVIEW_KIND, "FilesLV", 1);

    outputCloseGUIs(out, buildRun());
    expectEmitterGolden("eventloop/close-guis-lists.c", output());
}

// The list-view blocks follow the count of list-view gadgets, not the gadget table alone.
TEST_F(EventLoop, NoListViewCountNoListBlocks)
{
    addGadget(6, 1, "Ok", 0);
    outputOpenGUIs(out, buildRun());
    // The start-up and shut-down texts collect in one sink, so one comparison covers both.
    outputCloseGUIs(out, buildRun());
    const std::string withoutLists = output();

    restart();
    addGadget(3, LISTVIEW_KIND, "FilesLV", 3);
    // The gadget stays in the table with its choices; only the count says there are no list views.
    // gadgetCount is left alone so that TearDown still frees both records.
    listviewGCount = 0;

    outputOpenGUIs(out, buildRun());
    outputCloseGUIs(out, buildRun());

    EXPECT_EQ(output(), withoutLists);
}

} // namespace
