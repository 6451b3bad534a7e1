/*
 * Runs the library's open and close calls, active window reads, notifications and file requester
 * against the headless host, with no real screen. A test queues the user's answers or sets a
 * fault, makes the call, then checks the result together with what the host recorded: shown
 * requesters, captured stderr and the number of libraries still open. The handles, the opened
 * flags and userinfo are globals shared by the tests, so the fixture resets them on both sides of
 * each test. An empty answer queue counts as a cancelled file requester or the last button.
 */
#include "CorvaneLibs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Fixture whose tests start with closed libraries, no faults, the headless window for
// notifications and the buttons CONTINUE|ABORT.
class CorvaneLibs : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Runs before and after each test, so a test that stops at a failed ASSERT cannot hand its
    // faults or open libraries to the next one.
    static void reset()
    {
        CloseLibs();
        ClearLibraryFaults();
        SetAllocationFailure(0);
        ResetHeadless();
        SetNotifyWindow(HeadlessWindow());
        SetReqButtons("CONTINUE|ABORT");
    }
    // Needs at least one shown requester, since back() on an empty list is undefined.
    static const ShownRequester &lastShown() { return ShownRequesters().back(); }
};

TEST_F(CorvaneLibs, OpenLibsOpensAllThreeAndCloseLibsOnlyWhatItOpened)
{
    ASSERT_EQ(OpenLibrariesNow(), 0);
    EXPECT_EQ(checkForLibs(), 0);
    EXPECT_EQ(OpenLibs(), 0);
    EXPECT_EQ(checkForLibs(), 1);
    // The three flags add up to 3, one for each library that OpenLibs opened itself; CloseLibs
    // goes by these flags and brings them back to 0.
    EXPECT_EQ(openedIntuitionLib + openedGraphicsLib + openedGadToolsLib, 3);
    CloseLibs();
    EXPECT_EQ(checkForLibs(), 0);
    EXPECT_EQ(IntuitionBase, nullptr);
    EXPECT_EQ(openedIntuitionLib + openedGraphicsLib + openedGadToolsLib, 0);
    EXPECT_EQ(OpenLibrariesNow(), 0);

    // a host that opened Intuition itself keeps it
    IntuitionBase = OpenLibrary("intuition.library", 50);
    // With the handle already set, OpenLibs opens just the other two libraries and leaves
    // openedIntuitionLib at 0, which is why CloseLibs spares the host's Intuition.
    IIntuition = GetInterface(IntuitionBase, "main", 1, nullptr);
    EXPECT_EQ(OpenLibs(), 0);
    EXPECT_EQ(openedIntuitionLib, 0);
    CloseLibs();
    EXPECT_NE(IntuitionBase, nullptr);
    // Library and interface are counted separately, so the one library the host still holds gives
    // 2.
    EXPECT_EQ(OpenLibrariesNow(), 2);
    // The test opened this library, so it must close it and clear both handles itself; CloseLibs
    // would leave them alone.
    closeALib(IntuitionBase, IIntuition);
    IntuitionBase = nullptr;
    IIntuition = nullptr;
}

TEST_F(CorvaneLibs, OpenLibsFailureLeavesNothingOpen)
{
    // The code names the library that failed, whether the library or its interface was missing.
    // With gadtools at -3, Intuition and graphics are already open by then and have to be closed
    // again for the count to reach 0.
    struct Case { const char *library; LibraryFault fault; int result; } cases[] = {
        { "intuition.library", LIBRARY_FAILS, -1 }, { "intuition.library", INTERFACE_FAILS, -1 },
        { "graphics.library", LIBRARY_FAILS, -2 },  { "graphics.library", INTERFACE_FAILS, -2 },
        { "gadtools.library", LIBRARY_FAILS, -3 },  { "gadtools.library", INTERFACE_FAILS, -3 },
    };
    for (const Case &c : cases) {
        SetLibraryFault(c.library, c.fault);
        EXPECT_EQ(OpenLibs(), c.result) << c.library;
        EXPECT_EQ(OpenLibrariesNow(), 0) << c.library;
        EXPECT_EQ(IntuitionBase, nullptr);
        EXPECT_EQ(GfxBase, nullptr);
        EXPECT_EQ(openedIntuitionLib + openedGraphicsLib + openedGadToolsLib, 0);
        ClearLibraryFaults();
    }
    // A second open succeeds but leaves the flag at 1, so a single CloseLibs is enough.
    EXPECT_EQ(OpenIntuitionLib(), 0);
    EXPECT_EQ(OpenIntuitionLib(), 0);
    EXPECT_EQ(openedIntuitionLib, 1);
    CloseLibs();
    SetLibraryFault("intuition.library", LIBRARY_FAILS);
    EXPECT_EQ(OpenIntuitionLib(), -1);
}

TEST_F(CorvaneLibs, HelperLibrariesGive122WhenMissing)
{
    // The table keeps the address of each global handle, so the checks read its value after the
    // call and not a copy from before it.
    struct Lib { const char *name; int (*open)(); void (*close)(); Library **base; } libs[] = {
        { "asl.library", openASLLib, closeASLLib, &AslBase },
        { "icon.library", openIconLib, closeIconLib, &IconBase },
        { "utility.library", openUtilityLib, closeUtilityLib, &UtilityBase },
    };
    for (const Lib &lib : libs) {
        EXPECT_EQ(lib.open(), 0);
        EXPECT_EQ(lib.open(), 0);                  // already open
        EXPECT_NE(*lib.base, nullptr);
        lib.close();
        EXPECT_EQ(*lib.base, nullptr);
        for (LibraryFault fault : { LIBRARY_FAILS, INTERFACE_FAILS }) {
            SetLibraryFault(lib.name, fault);
            // With INTERFACE_FAILS the library itself does open, so the open function has to close
            // it again before it returns 122.
            EXPECT_EQ(lib.open(), 122) << lib.name;
            EXPECT_EQ(*lib.base, nullptr);
            EXPECT_EQ(OpenLibrariesNow(), 0);
        }
        ClearLibraryFaults();
    }
}

TEST_F(CorvaneLibs, ActiveWindowReadOpensAndClosesIntuition)
{
    // The counter is compared with its value at this point, so opens made earlier do not matter.
    long opens = LibraryOpenCount("intuition.library");
    EXPECT_EQ(GetActiveWindow(), HeadlessWindow());
    EXPECT_EQ(GetActiveScreen(), HeadlessScreen());
    // Two reads, two opens: each call opens Intuition for itself and closes it before returning.
    EXPECT_EQ(LibraryOpenCount("intuition.library"), opens + 2);
    EXPECT_EQ(IntuitionBase, nullptr);
    EXPECT_EQ(OpenLibrariesNow(), 0);

    ASSERT_EQ(OpenLibs(), 0);
    opens = LibraryOpenCount("intuition.library");
    EXPECT_EQ(GetActiveWindow(), HeadlessWindow());
    // With Intuition already open, the read adds no open and must not close the caller's handle
    // either.
    EXPECT_EQ(LibraryOpenCount("intuition.library"), opens);
    EXPECT_NE(IntuitionBase, nullptr);
    CloseLibs();

    SetLibraryFault("intuition.library", LIBRARY_FAILS);
    testing::internal::CaptureStderr();
    // Without the library both reads give null, and each names itself in its message.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetActiveScreen(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "FATAL ERROR: GetActiveWindow() found NO open Intuition library!\n"
              "FATAL ERROR: GetActiveScreen() found NO open Intuition library!\n");
}

TEST_F(CorvaneLibs, SetNotifyWindowTakesTheActiveWindowForNone)
{
    // A copy is enough here, because the checks compare addresses, not contents.
    Window other = *HeadlessWindow();
    EXPECT_EQ(SetNotifyWindow(&other), &other);
    EXPECT_EQ(userinfo.window, &other);
    EXPECT_EQ(SetNotifyWindow(nullptr), HeadlessWindow());
}

TEST_F(CorvaneLibs, NotifyUserShowsTheRequesterWithoutVerifyClasses)
{
    Window *window = HeadlessWindow();
    // The window starts with 0x2A41. Taking out VERIFY_CLASSES (0x2801) leaves 0x0240 while the
    // requester is shown, and afterwards the full value must be back.
    window->IDCMPFlags = 0x2801 | 0x0040 | 0x0200;
    // Only answer 0, the last button, becomes -1; the other buttons give 0, so NotifyUser does not
    // tell them apart.
    struct Case { int answer; int result; } cases[] = { { 1, 0 }, { 0, -1 }, { 2, 0 } };
    for (const Case &c : cases) {
        QueueEasyAnswer(c.answer);
        testing::internal::CaptureStderr();
        EXPECT_EQ(NotifyUser("Value %ld here", "User ERROR:", window, 42), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "User ERROR:\nValue 42 here\n");
        EXPECT_EQ(lastShown().idcmpWhileShown, 0x0240u);
        EXPECT_EQ(window->IDCMPFlags, 0x2801u | 0x0040u | 0x0200u);
        EXPECT_EQ(lastShown().buttons, "CONTINUE|ABORT");
    }
    EXPECT_EQ(IntuitionBase, nullptr);
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

TEST_F(CorvaneLibs, NotifyUserWithoutAnyWindow)
{
    SetActiveWindow(nullptr);
    testing::internal::CaptureStderr();
    // -1 also stands for the last button, so the empty list of requesters is what proves that
    // nothing was shown.
    EXPECT_EQ(NotifyUser("text", "title", nullptr, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "NotifyUser() Calling GetActiveWindow()...\nGetActiveWindow() FAILED in NotifyUser()!\n");
    EXPECT_TRUE(ShownRequesters().empty());
    EXPECT_EQ(OpenLibrariesNow(), 0);

    SetActiveWindow(HeadlessWindow());
    testing::internal::CaptureStderr();
    EXPECT_EQ(NotifyUser("text", "title", nullptr, 0), -1);    // the last button
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "NotifyUser() Calling GetActiveWindow()...\ntitle\ntext\n");

    SetLibraryFault("intuition.library", LIBRARY_FAILS);
    EXPECT_EQ(NotifyUser("text", "title", HeadlessWindow(), 0), -1);
    // Still the one requester from the call before: without Intuition NotifyUser gives up before
    // showing anything.
    EXPECT_EQ(ShownRequesters().size(), 1u);
}

TEST_F(CorvaneLibs, HandleProblemReturnsTheCodeOrMinusOne)
{
    testing::internal::CaptureStderr();
    int code = 5;
    QueueEasyAnswer(1);
    // The code is passed by pointer, fills the %ld and comes back when the user continues. A null
    // pointer gives 0 instead, and the last button gives -1 in both cases.
    EXPECT_EQ(Handle_Problem("Problem (%ld) with Program.\nSelect 'ABORT' to quit:", "Program Problem!", &code), 5);
    EXPECT_EQ(lastShown().text, "Problem (5) with Program.\nSelect 'ABORT' to quit:");
    QueueEasyAnswer(0);
    EXPECT_EQ(Handle_Problem("x", "y", &code), -1);
    QueueEasyAnswer(1);
    EXPECT_EQ(Handle_Problem("x", "y", nullptr), 0);
    QueueEasyAnswer(0);
    EXPECT_EQ(Handle_Problem("x", "y", nullptr), -1);
    // Reading the captured text also ends the capture; the text itself is not checked here.
    testing::internal::GetCapturedStderr();
}

TEST_F(CorvaneLibs, GetUserResponseGivesTheRawAnswer)
{
    testing::internal::CaptureStderr();
    SetReqButtons("ONE|TWO|THREE");
    QueueEasyAnswer(2);
    // Unlike NotifyUser, the button number comes back as it is, 2 for the second button. The %s
    // argument travels as a long, so a long must be able to hold a pointer.
    EXPECT_EQ(GetUserResponse("File %s?", "Question", reinterpret_cast<long>("a.ini")), 2);
    EXPECT_EQ(lastShown().text, "File a.ini?");
    EXPECT_EQ(lastShown().buttons, "ONE|TWO|THREE");
    EXPECT_EQ(GetUserResponse("x", "y", 0), 0);

    // no notification window: the active one
    userinfo.window = nullptr;
    QueueEasyAnswer(1);
    EXPECT_EQ(GetUserResponse("x", "y", 0), 1);
    // With neither a notification window nor an active one the result is -1, which differs from
    // the 0 of the last button.
    SetActiveWindow(nullptr);
    EXPECT_EQ(GetUserResponse("x", "y", 0), -1);
    testing::internal::GetCapturedStderr();
}

TEST_F(CorvaneLibs, ButtonTextsAroundSanityCheckAndUserInfo)
{
    testing::internal::CaptureStderr();
    // Null selects the default text, whose exclamation mark sets it apart from the text that
    // SanityCheck and UserInfo leave behind.
    SetReqButtons(nullptr);
    EXPECT_STREQ(userinfo.es.es_GadgetFormat, "CONTINUE|ABORT!");

    QueueEasyAnswer(1);
    EXPECT_EQ(SanityCheck("Really?"), 1);
    EXPECT_EQ(lastShown().title, "User SANITY CHECK:");
    EXPECT_EQ(lastShown().buttons, "YES|NO");
    // SanityCheck leaves CONTINUE|ABORT and not the text set before it, so a caller with its own
    // buttons has to set them again.
    EXPECT_STREQ(userinfo.es.es_GadgetFormat, "CONTINUE|ABORT");
    EXPECT_EQ(SanityCheck("Really?"), 0);

    SetReqButtons(nullptr);
    UserInfo("Done translating, oh Great One!", "Program STATUS:");
    EXPECT_EQ(lastShown().title, "Program STATUS:");
    EXPECT_EQ(lastShown().text, "Done translating, oh Great One!");
    EXPECT_EQ(lastShown().buttons, "OKAY");
    EXPECT_STREQ(userinfo.es.es_GadgetFormat, "CONTINUE|ABORT");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "User SANITY CHECK:\nReally?\nUser SANITY CHECK:\nReally?\n"
              "Program STATUS:\nDone translating, oh Great One!\n");
}

TEST_F(CorvaneLibs, FileRequesterJoinsDrawerAndFile)
{
    // The result is the length of the joined path: "Work:Docs" has 9 characters, plus a slash and
    // 5 for "a.txt" makes 15. No slash is added after a colon or an existing slash. Drawers
    // shorter than two characters give 0, with the drawer alone as the path.
    struct Case { const char *drawer; const char *file; int result; const char *path; } cases[] = {
        { "Work:", "a.txt", 10, "Work:a.txt" },
        { "Work:Docs", "a.txt", 15, "Work:Docs/a.txt" },
        { "Work:Docs/", "a.txt", 15, "Work:Docs/a.txt" },
        { "/tmp", "x.gui", 10, "/tmp/x.gui" },
        { "W", "a.txt", 0, "W" },
        { "", "a.txt", 0, "" },
    };
    TagItem tags[] = { { 0x80080001, 0 }, { ASLFR_Window, 1 }, { TAG_DONE, 0 } };
    for (const Case &c : cases) {
        char path[FILEREQ_PATH_MAX + 1] = "old";
        // Old contents in both buffers show which ones are written: the path changes even when the
        // result is 0, the drawer only when it is positive.
        char drawer[FILEREQ_PATH_MAX + 1] = "olddrawer";
        QueueFileAnswer(c.drawer, c.file);
        EXPECT_EQ(File_DirReq(path, drawer, tags), c.result) << c.drawer;
        EXPECT_STREQ(path, c.path);
        EXPECT_STREQ(drawer, c.result > 0 ? c.drawer : "olddrawer");
        EXPECT_EQ(OpenLibrariesNow(), 0);
    }
    char path[FILEREQ_PATH_MAX + 1] = "";
    QueueFileAnswer("RAM:", "b");
    EXPECT_EQ(FileReq(path, tags), 5);
    EXPECT_STREQ(path, "RAM:b");
}

TEST_F(CorvaneLibs, FileRequesterFailures)
{
    TagItem tags[] = { { ASLFR_Window, 1 }, { TAG_DONE, 0 } };
    TagItem noWindow[] = { { 0x80080001, 0 }, { TAG_DONE, 0 } };
    char path[FILEREQ_PATH_MAX + 1] = "";

    EXPECT_EQ(File_DirReq(path, nullptr, tags), 0);         // cancelled: the queue is empty
    // Each cause has its own code: -4 for no path buffer, -3 for no window tag, no tag list or no
    // utility library, -1 for no ASL library, -2 for a failed allocation.
    EXPECT_EQ(File_DirReq(nullptr, nullptr, tags), -4);
    EXPECT_EQ(File_DirReq(path, nullptr, noWindow), -3);
    EXPECT_EQ(File_DirReq(path, nullptr, nullptr), -3);
    SetLibraryFault("utility.library", LIBRARY_FAILS);
    EXPECT_EQ(File_DirReq(path, nullptr, tags), -3);
    ClearLibraryFaults();
    SetLibraryFault("asl.library", INTERFACE_FAILS);
    EXPECT_EQ(File_DirReq(path, nullptr, tags), -1);
    ClearLibraryFaults();
    SetAllocationFailure(1);
    EXPECT_EQ(File_DirReq(path, nullptr, tags), -2);
    EXPECT_EQ(OpenLibrariesNow(), 0);

    // a name longer than the buffer is no choice, never a shortened other name
    std::string drawer(400, 'd'), file(111, 'f');
    // 400 + 1 + 111 makes 512 characters, one too many; with one character less the path has 511
    // and is accepted.
    QueueFileAnswer(drawer.c_str(), file.c_str());
    EXPECT_EQ(File_DirReq(path, nullptr, tags), 0);
    EXPECT_STREQ(path, "");
    file.pop_back();
    QueueFileAnswer(drawer.c_str(), file.c_str());
    EXPECT_EQ(File_DirReq(path, nullptr, tags), 511);
    // a drawer too short to join still comes back as the path, however long the file name
    QueueFileAnswer("W", std::string(511, 'f').c_str());
    EXPECT_EQ(File_DirReq(path, nullptr, tags), 0);
    EXPECT_STREQ(path, "W");
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

} // namespace
