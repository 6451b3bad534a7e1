/*
 * Checks how requester text is built from a format and a single long, and how headless requesters
 * take their replies from queued answers. The second test depends on call order, since an answer
 * must be queued before the request that uses it.
 */
#include "Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Window, RequesterTextTakesItsOneArgument)
{
    const char *name = "demo.gui";
    long text = reinterpret_cast<long>(name);
    // The argument is used once, so a second conversion stays as written. For %c only the low byte
    // counts: 0x141 gives 0x41, 'A'.
    struct Case { const char *format; long argument; const char *text; } cases[] = {
        { "Problem (%ld) with Program.", 5, "Problem (5) with Program." },
        { "%d and %ld", 7, "7 and %ld" },          // there is one argument only
        { "File %s!", text, "File demo.gui!" },
        { "[%-10s]", text, "[demo.gui  ]" },
        { "%s", 0, "" },
        { "100%% %lx", 255, "100% ff" },
        { "%08lX", 48879, "0000BEEF" },
        { "%c.", 0x141, "A." },
        { "%q %ld", 3, "%q 3" },                   // unknown conversions are shown as written
        { "end %", 1, "end %" },
        { "%l", 1, "%l" },
        { "plain", 9, "plain" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatRequesterText(c.format, c.argument), c.text) << c.format;
    EXPECT_EQ(FormatRequesterText(nullptr, 1), "");
    // The width is capped at 999: 998 spaces plus the digit.
    EXPECT_EQ(FormatRequesterText("%99999999d", 1), std::string(998, ' ') + "1");   // widths are bounded
}

TEST(Window, EasyRequesterAnswersFromItsQueue)
{
    // Clears earlier state, as the count of shown requesters below must be exactly 2.
    ResetHeadless();
    EasyStruct easy = { 28, 0, "Title", "Text %ld", "A|B|C", nullptr, nullptr };
    QueueEasyAnswer(2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(EasyRequestArgs(HeadlessWindow(), &easy, nullptr, 4), 2);
    // The single queued answer is used up, so this call returns 0.
    EXPECT_EQ(EasyRequestArgs(HeadlessWindow(), &easy, nullptr, 5), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title\nText 4\nTitle\nText 5\n");
    ASSERT_EQ(ShownRequesters().size(), 2u);
    EXPECT_EQ(ShownRequesters()[0].buttons, "A|B|C");

    void *request = AllocAslRequest(ASL_FileRequest, nullptr);
    ASSERT_NE(request, nullptr);
    // With no file answer queued, the request reports failure.
    EXPECT_FALSE(AslRequest(request, nullptr));
    QueueFileAnswer("RAM:", "x");
    EXPECT_TRUE(AslRequest(request, nullptr));
    EXPECT_STREQ(static_cast<FileRequester *>(request)->fr_Drawer, "RAM:");
    EXPECT_STREQ(static_cast<FileRequester *>(request)->fr_File, "x");
    FreeAslRequest(request);
    EXPECT_EQ(AllocAslRequest(7, nullptr), nullptr);
}

} // namespace
