/*
 * Checks the font choice, the offsets and the font requester against a made-up screen whose sizes
 * put windows exactly on the limit. The fixture sets the default font and the screen, ComputeFont
 * fills attr and cf from them, and the tests compare the results with sums worked out by hand.
 * ComputeFont uses graphics only if it is already open, so its tests call OpenLibs first, while
 * FontXDim and getUserFont open what they need and must leave nothing open.
 */
#include "CorvaneLibs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The screen points to the screenFont member, so both live exactly as long as the test.
class FontLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseLibs();
        ClearLibraryFaults();
        SetAllocationFailure(0);
        ResetHeadless();
        // the platform example: default font 6 x 13, borders left 4, top 11, screen font 13
        SetDefaultTextFont("xen.font", 6, 13);
        screen.Width = 640;
        screen.Height = 480;
        screen.WBorLeft = 4;
        screen.WBorTop = 11;
        screen.WBorRight = 4;
        screen.WBorBottom = 2;
        screen.Font = &screenFont;
    }
    void TearDown() override
    {
        CloseLibs();
        ClearLibraryFaults();
        ResetHeadless();
    }
    TextAttr screenFont = { "xen.font", 13, 0, 0 };
    Screen screen = {};
    TextAttr attr = { "none", 0, 0, 0 };
    CompFont cf = {};
};

TEST_F(FontLayout, ComputeXYKeepTheDesignCoordinate)
{
    // Adding half the font size before dividing never changes the result: (7 * 615 + 3) / 7 is
    // 615. The largest pair, 65535 * 65535 + 32767, still fits in 32 bits.
    struct Case { uint16_t font; uint16_t value; } cases[] = {
        { 8, 100 }, { 11, 100 }, { 13, 0 }, { 1, 65535 }, { 65535, 65535 }, { 7, 615 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ComputeX(c.font, c.value), c.value);
        EXPECT_EQ(ComputeY(c.font, c.value), c.value);
    }
    EXPECT_EQ(ComputeX(0, 17), 17);     // no division by zero
    EXPECT_EQ(ComputeY(0, 17), 17);
}

TEST_F(FontLayout, ComputeFontTakesTheDefaultFontWhenTheWindowFits)
{
    ASSERT_EQ(OpenLibs(), 0);
    // The last size fits exactly: 632 + 4 + 4 = 640 and 453 + 25 + 2 = 480. A zero in either
    // direction skips the test, so even 5000 passes.
    struct Case { uint16_t width, height; } fits[] = { { 0, 0 }, { 0, 5000 }, { 5000, 0 }, { 632, 453 } };
    for (const Case &c : fits) {
        ComputeFont(&screen, &attr, &cf, c.width, c.height);
        EXPECT_STREQ(attr.ta_Name, "xen.font") << c.width << "x" << c.height;
        EXPECT_EQ(attr.ta_YSize, 13);
        EXPECT_EQ(cf.FontX, 6);
        EXPECT_EQ(cf.FontY, 13);
        EXPECT_EQ(cf.OffX, 4);
        EXPECT_EQ(cf.OffY, 25);
    }
}

TEST_F(FontLayout, ComputeFontFallsBackToTopaz)
{
    ASSERT_EQ(OpenLibs(), 0);
    // 633 + 4 + 4 > 640, and 455 + 25 + 2 > 480
    struct Case { uint16_t width, height; } tooBig[] = { { 633, 10 }, { 10, 454 } };
    for (const Case &c : tooBig) {
        // Starts from "none" again, so a name left by the previous round cannot pass the check.
        attr = { "none", 0, 0, 0 };
        ComputeFont(&screen, &attr, &cf, c.width, c.height);
        EXPECT_STREQ(attr.ta_Name, "topaz.font");
        EXPECT_EQ(attr.ta_YSize, 8);
        EXPECT_EQ(cf.FontX, 8);
        EXPECT_EQ(cf.FontY, 8);
        EXPECT_EQ(cf.OffX, 4);
        // The offset still counts the screen's font of 13, not the 8 of topaz.
        EXPECT_EQ(cf.OffY, 25);
    }
    // CloseLibs clears GfxBase, so even the size 0 by 0, which otherwise takes the default font,
    // ends at topaz.
    CloseLibs();
    // without the graphics library
    ComputeFont(&screen, &attr, &cf, 0, 0);
    EXPECT_STREQ(attr.ta_Name, "topaz.font");
    EXPECT_EQ(cf.FontX, 8);
    EXPECT_EQ(cf.OffY, 25);
}

TEST_F(FontLayout, HeadlessDefaults)
{
    // Drops the xen font from SetUp, so the headless host's own font and screen are measured.
    ResetHeadless();
    ASSERT_EQ(OpenLibs(), 0);
    ComputeFont(GetActiveScreen(), &attr, &cf, 615, 425);
    EXPECT_STREQ(attr.ta_Name, "headless.font");
    EXPECT_EQ(cf.FontX, 8);
    EXPECT_EQ(cf.FontY, 8);
    EXPECT_EQ(cf.OffX, 4);
    EXPECT_EQ(cf.OffY, 2 + 8 + 1);
}

TEST_F(FontLayout, FontXDimMeasuresABlank)
{
    TextAttr helvetica = { "helvetica.font", 13, 0, 0 };
    TextAttr xen = { "xen.font", 13, 0, 0 };
    EXPECT_EQ(FontXDim(&helvetica), 8);
    EXPECT_EQ(FontXDim(&xen), 6);
    EXPECT_EQ(OpenLibrariesNow(), 0);
    // FontXDim opens all three GUI libraries, so a missing gadtools library stops it with -3.
    SetLibraryFault("gadtools.library", LIBRARY_FAILS);
    EXPECT_EQ(FontXDim(&xen), -3);
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

TEST_F(FontLayout, GetUserFont)
{
    TagItem noScreen[] = { { ASLFO_TitleText, 0 }, { TAG_DONE, 0 } };
    QueueFontAnswer("never.font", 9, 0, 0);
    // Without a screen tag the requester never opens: the title tag stays 0 and the queued answer
    // waits for the next call.
    EXPECT_EQ(getUserFont(noScreen, &screen, "Font"), nullptr);
    EXPECT_EQ(noScreen[0].ti_Data, 0u);

    TagItem tags[] = { { ASLFO_Screen, 0 }, { ASLFO_TitleText, 0 }, { TAG_DONE, 0 } };
    TextAttr *font = getUserFont(tags, &screen, "Font");    // takes the queued answer
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->ta_Name, "never.font");
    EXPECT_EQ(font->ta_YSize, 9);
    EXPECT_NE(tags[0].ti_Data, 0u);
    EXPECT_NE(tags[1].ti_Data, 0u);

    std::string longName(100, 'n');
    QueueFontAnswer(longName.c_str(), 15, 1, 2);
    // A null screen means the active one. The name of 100 characters is cut to 79, which leaves
    // room for the terminator in the buffer of 80.
    font = getUserFont(tags, nullptr, "Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->ta_Name), longName.substr(0, 79));
    EXPECT_EQ(font->ta_YSize, 15);
    EXPECT_EQ(font->ta_Style, 1);
    EXPECT_EQ(font->ta_Flags, 2);

    EXPECT_EQ(getUserFont(tags, &screen, "Font"), nullptr);    // cancelled
    EXPECT_EQ(OpenLibrariesNow(), 0);

    // without the GUI libraries the record comes back unchanged
    SetLibraryFault("intuition.library", LIBRARY_FAILS);
    // Equal to font because both are the address of the one static record.
    EXPECT_EQ(getUserFont(tags, &screen, "Font"), font);
    ClearLibraryFaults();
    SetLibraryFault("asl.library", LIBRARY_FAILS);
    QueueFontAnswer("a.font", 8, 0, 0);
    EXPECT_EQ(getUserFont(tags, &screen, "Font"), nullptr);
    ClearLibraryFaults();
    SetAllocationFailure(1);
    // The request cannot be allocated, yet the ASL library must still be closed, which the count
    // of 0 confirms.
    EXPECT_EQ(getUserFont(tags, &screen, "Font"), nullptr);
    EXPECT_EQ(OpenLibrariesNow(), 0);
}

} // namespace
