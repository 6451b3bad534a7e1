// The notification functions as a person answers them: each shows its box in front of the
// notify window, and the keys pressed give the result the callers rely on. Also the layout
// figures on a terminal's screen.
#include "CorvaneLibs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Gives the tests an 80 by 24 screen with one window titled "Owner", set as the notify window. The
// button labels are shared state outside the fixture, so they are put back on both sides of a
// test.
class PersonAnswers : public ::testing::Test {
protected:
    Window *window = nullptr;
    void SetUp() override
    {
        CloseLibs();
        ResetHeadless();
        SetHeadlessScreenSize(80, 24);
        const TagItem tags[] = { { WA_Left, 80 }, { WA_Top, 60 }, { WA_Width, 480 }, { WA_Height, 300 },
                                 { WA_IDCMP, IDCMP_GADGETUP | VERIFY_CLASSES },
                                 { WA_Title, reinterpret_cast<uintptr_t>("Owner") }, { TAG_DONE, 0 } };
        window = OpenWindowTagList(nullptr, tags);
        SetNotifyWindow(window);
        SetReqButtons("CONTINUE|ABORT");
    }
    void TearDown() override
    {
        // Unset before the window is closed, so that the notify window does not refer to a closed
        // one.
        SetNotifyWindow(nullptr);
        CloseWindow(window);
        SetReqButtons("CONTINUE|ABORT");
        ResetHeadless();
    }
};

TEST_F(PersonAnswers, EachRequesterFunction)
{
    const int five = 5;
    // One row per answer: the keys to press, the result expected and three pieces of text the
    // screen must contain. The buttons field names a label that has to be visible, not always the
    // one pressed: the row without a code goes right, then left, and answers with the first button
    // while looking for ABORT.
    struct Case {
        const char *name;
        std::function<int()> call;
        std::vector<int> keys;
        int result;
        const char *title, *text, *buttons;
    } cases[] = {
        { "NotifyUser, first button", [] { return NotifyUser("Problem (%ld)!", "T", nullptr, 7); },
          { KEY_CODE_ENTER }, 0, "T", "Problem (7)!", "[ CONTINUE ]" },
        { "NotifyUser, last button", [] { return NotifyUser("x", "T", nullptr, 0); }, { 'a' }, -1, "T", "x", "[ ABORT ]" },
        { "Handle_Problem gives the code", [&] { return Handle_Problem("Code %ld", "P", &five); },
          { KEY_CODE_ENTER }, 5, "P", "Code 5", "[ CONTINUE ]" },
        { "Handle_Problem aborted", [&] { return Handle_Problem("Code %ld", "P", &five); },
          { KEY_CODE_ESC }, -1, "P", "Code 5", "[ ABORT ]" },
        { "Handle_Problem without a code", [] { return Handle_Problem("None %ld", "P", nullptr); },
          { KEY_CODE_RIGHT, KEY_CODE_LEFT, KEY_CODE_ENTER }, 0, "P", "None 0", "[ ABORT ]" },
        { "GetUserResponse numbers the buttons", [] { SetReqButtons("One|Two|Three"); return GetUserResponse("Pick %s", "Q", reinterpret_cast<long>("me")); },
          { KEY_CODE_RIGHT, KEY_CODE_ENTER }, 2, "Q", "Pick me", "[ Two ]" },
        { "GetUserResponse, last is 0", [] { SetReqButtons("One|Two|Three"); return GetUserResponse("Pick", "Q", 0); },
          { 't', 'h' }, 2, "Q", "Pick", "[ Three ]" },      // 't' is Two: the first button with that letter
        { "SanityCheck yes", [] { return SanityCheck("Really?"); }, { 'y' }, 1, "User SANITY CHECK:", "Really?", "[ YES ]" },
        { "SanityCheck no", [] { return SanityCheck("Really?"); }, { 'n' }, 0, "User SANITY CHECK:", "Really?", "[ NO ]" },
        { "SanityCheck, the run ends", [] { return SanityCheck("Really?"); }, { KEY_CODE_CTRL_C }, 0,
          "User SANITY CHECK:", "Really?", "[ NO ]" },
        { "UserInfo", [] { UserInfo("Done.\nAll of it.", "Program STATUS:"); return 0; }, { ' ' }, 0,
          "Program STATUS:", "All of it.", "[ OKAY ]" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShownRequesters().clear();
        // Keys are queued before the call because the call returns only once its requester has
        // been answered.
        for (int key : c.keys)
            QueueKey(key);
        EXPECT_EQ(c.call(), c.result);
        ASSERT_EQ(ShownRequesters().size(), 1u);
        EXPECT_EQ(ShownRequesters()[0].title, c.title);
        // The verify classes must be off in the window while the box is up. The check on
        // IDCMPFlags further down shows that they come back.
        EXPECT_EQ(ShownRequesters()[0].idcmpWhileShown & VERIFY_CLASSES, 0u);
        const std::string screen = LastScreenText();
        // "Owner" is searched for as well, so the window behind the box must still be visible.
        for (const char *part : { c.title, c.text, c.buttons, "Owner" })
            EXPECT_NE(screen.find(part), std::string::npos) << part << "\n" << screen;
        EXPECT_EQ(window->IDCMPFlags & VERIFY_CLASSES, VERIFY_CLASSES);   // restored
        // Two rows change the labels inside their call, and without this the rows after them would
        // show One, Two and Three.
        SetReqButtons("CONTINUE|ABORT");
        ResetHeadless();
        // The size is set again after the reset, as in SetUp, so that every row runs on the same
        // screen.
        SetHeadlessScreenSize(80, 24);
    }
    EXPECT_STREQ(userinfo.es.es_GadgetFormat, "CONTINUE|ABORT");
}

TEST_F(PersonAnswers, TheBoxStandsInFrontOfTheNotifyWindow)
{
    QueueKey(KEY_CODE_ENTER);
    UserInfo("Centred", "Where");
    const std::string screen = LastScreenText();
    // The screen is one string with a newline after each row. The first row's length plus one is
    // the stride, and an offset divided by it gives the row, provided that all rows are equally
    // long.
    const size_t width = screen.find('\n') + 1;
    const size_t owner = screen.find("Owner"), box = screen.find("Where");
    ASSERT_NE(owner, std::string::npos);
    ASSERT_NE(box, std::string::npos);
    EXPECT_GT(box / width, owner / width);                 // below the window's title bar, inside it
    // The window is 300 pixels high, so dividing by CELL_HEIGHT gives its height in rows and the
    // box title must lie above its lower edge.
    EXPECT_LT(box / width, owner / width + 300 / CELL_HEIGHT);
}

// Uses no fixture and needs no window, so it resets the headless state and opens and closes the
// libraries itself.
TEST(TerminalLayout, BothSystemWindowsFitAnEightyByTwentyFourScreen)
{
    CloseLibs();
    ResetHeadless();
    SetHeadlessScreenSize(80, 24);
    ASSERT_EQ(OpenLibs(), 0);
    TextAttr attr{};
    CompFont font{};
    ComputeFont(HeadlessScreen(), &attr, &font, 615, 425);
    EXPECT_EQ(font.FontX, CELL_WIDTH);
    EXPECT_EQ(font.FontY, CELL_HEIGHT);
    EXPECT_EQ(font.OffX, CELL_WIDTH);
    EXPECT_EQ(font.OffY, CELL_HEIGHT + 1);             // the title bar is one row
    EXPECT_STREQ(attr.ta_Name, "terminal.font");
    IntuiText text{ 1, 0, 0, 0, 0, &attr, "twelve chars", nullptr };
    // The text has twelve characters counting the space, and in a terminal font each is one cell
    // wide.
    EXPECT_EQ(IntuiTextLength(&text), 12 * CELL_WIDTH);
    // A terminal too small for the front end gets the fall-back figures.
    SetHeadlessScreenSize(60, 20);
    // The same attr is passed again, so its name must change from the terminal font set by the
    // first call.
    ComputeFont(HeadlessScreen(), &attr, &font, 615, 425);
    EXPECT_STREQ(attr.ta_Name, "topaz.font");
    CloseLibs();
    ResetHeadless();
}

} // namespace

namespace {

TEST_F(PersonAnswers, TitlesAndArcsShowOnTheWindow)
{
    ASSERT_EQ(DisplayTitle(window, "A new title"), 0);
    // The start point lies 40 pixels right of the centre at 200, 150. A sweep of 7.0 exceeds a
    // full turn of about 6.28, so drawArc takes its ellipse path.
    drawArc(window, 240, 150, 200, 150, 7.0);           // a whole circle of radius 40
    Move(window, 20, 30);
    Draw(window, 100, 30);
    const std::string screen = ScreenText();
    EXPECT_NE(screen.find("A new title"), std::string::npos) << screen;
    EXPECT_NE(screen.find("***********"), std::string::npos) << screen;   // the line, 80 pixels
    // The unbroken run above is satisfied by the line alone. Asking for 20 stars in total requires
    // more marks, which the circle supplies.
    EXPECT_GE(std::count(screen.begin(), screen.end(), '*'), 20) << screen;
    // Drawn again after a requester covered it.
    QueueKey(KEY_CODE_ENTER);
    UserInfo("Over it", "Cover");
    EXPECT_EQ(ScreenText(), screen);
}

} // namespace
