// Screen and window code emitters: whole generated texts for hand-built run states and models.
#include "Cwright.h"
#include "CwrightModel.h"
#include "CwrightRun.h"
#include "GTBWindowCode.h"
#include "IniFuncs.h"
#include "EmitterGolden.h"
#include "OutputSink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class WindowCode : public ::testing::Test {
protected:
    ProgramOptions options;

    Sink out;

    void SetUp() override
    {
        std::strcpy(projectName, "Demo");
        std::strcpy(projectVersion, "1.0");
        std::strcpy(screenFontName, "helvetica");
        screenFontSize   = 13;
        gadgetCount      = menuCount = bboxCount = itextCount = listviewGCount = 0;
        ngads            = nullptr;
        bbox             = nullptr;
        aicopy           = nullptr;
        windowIDCMP      = windowFlags = 0;
    }

    void TearDown() override
    {
        for (int i = 0; i < gadgetCount; i++) {
            std::free(ngads[i].ng_GadgetText);
            std::free(ngads[i].ng_UserData);
        }
        std::free(ngads);
        std::free(bbox);
        ngads = nullptr;
        bbox  = nullptr;
        gadgetCount = bboxCount = 0;
    }

    // Starts a new capture.
    void restart() { out.clear(); }

    std::string output() { return out.text(); }

    // A gadget with the given source label (none for nullptr) and size.
    void addGadget(uint16_t id, uint16_t kind, const char *source, uint16_t width, uint16_t height)
    {
        ngads = static_cast<GadgetRecord *>(std::realloc(ngads, (gadgetCount + 2) * sizeof(GadgetRecord)));
        std::memset(&ngads[gadgetCount], 0, 2 * sizeof(GadgetRecord));
        GadgetRecord &g = ngads[gadgetCount++];
        g.ng_GadgetID   = id;
        g.kind          = kind;
        g.ng_Width      = width;
        g.ng_Height     = height;
        g.ng_GadgetText = strdup("Label");
        g.ng_UserData   = source ? strdup(source) : nullptr;
    }

    void setBoxes(std::initializer_list<BevelBoxRecord> boxes)
    {
        bboxCount = static_cast<int32_t>(boxes.size());
        bbox = static_cast<BevelBoxRecord *>(std::calloc(boxes.size() + 1, sizeof(BevelBoxRecord)));
        int i = 0;
        for (const BevelBoxRecord &b : boxes)
            bbox[i++] = b;
    }
};

TEST_F(WindowCode, ScreenSetUpNamesTheFontWithUnderscoresForBlanks)
{
    std::strcpy(screenFontName, "Times New Roman");
    screenFontSize = 15;

    outputSetupScreenCode(out);

    expectEmitterGolden("windowcode/open-screen.c", output());
}

TEST_F(WindowCode, ScreenReleaseInReverseOrder)
{
    outputCloseScreen(out);

    expectEmitterGolden("windowcode/close-screen.c", output());
}

// The menu strip exists when the window listens to menu picks, the right mouse button is not
// trapped, and there are menu entries to build it from.
TEST_F(WindowCode, WindowReleaseClearsTheMenuStripOnlyWithMenus)
{
    struct Case { uint32_t idcmp, flags; int32_t menus; const char *golden; };
    const Case cases[] = {
        { 0x00000100, 0x00000000, 3, "windowcode/close-window-menus.c" },
        { 0x00000300, 0x0000100F, 1, "windowcode/close-window-menus.c" },
        { 0x00000100, 0x00010000, 3, "windowcode/close-window.c" },   // WFLG_RMBTRAP
        { 0x00000200, 0x00000000, 3, "windowcode/close-window.c" },   // no IDCMP_MENUPICK
        { 0x00000100, 0x00000000, 0, "windowcode/close-window.c" },   // no menu entries: no <P>Menus
    };

    for (const Case &c : cases) {
        windowIDCMP = c.idcmp;
        windowFlags = c.flags;
        menuCount   = c.menus;
        restart();

        outputCloseWindow(out);

        SCOPED_TRACE(testing::Message() << std::hex << c.idcmp << " " << c.flags << " " << c.menus);
        expectEmitterGolden(c.golden, output());
    }
}

TEST_F(WindowCode, BevelBoxesOfEveryType)
{
    setBoxes({ { 5, 6, 100, 50, 0 }, { 10, 20, 300, 40, 1 }, { 0, 0, 50, 50, 2 },
               { 7, 8, 9, 10, 3 }, { 1, 2, 3, 4, 7 } });

    outputBBoxDefn(out);

    expectEmitterGolden("windowcode/bevel-boxes.c", output());
}

TEST_F(WindowCode, NoBoxesAndNoTextsWriteNothing)
{
    outputBBoxDefn(out);
    outputITextDefn(out);
    itextCount = -1;
    outputITextDefn(out);

    EXPECT_EQ(output(), "");
}

TEST_F(WindowCode, OneTextIsRenderedWithoutLoop)
{
    itextCount = 1;

    outputITextDefn(out);

    expectEmitterGolden("windowcode/one-text.c", output());
}

TEST_F(WindowCode, SeveralTextsAreRenderedInALoop)
{
    itextCount = 2;

    outputITextDefn(out);

    expectEmitterGolden("windowcode/two-texts.c", output());
}

TEST_F(WindowCode, WindowWithCreationLoopImagesMenusBoxesAndTexts)
{
    addGadget(0, 1, "Ok-Button", 80, 14);
    options.useBoopsiImage = 1;
    windowIDCMP    = 0x00000360;
    windowFlags    = 0x0000100F;
    menuCount      = 2;
    bboxCount      = 1;
    itextCount     = 2;

    outputOpenWindowCode(out, buildRun(options));

    expectEmitterGolden("windowcode/open-window-loop.c", output());
}

// Unrolled: SetupGadget before the window function, one call per gadget with its ID macro (the
// decimal gadget ID without a source label), and no menu code while the right button is trapped.
TEST_F(WindowCode, WindowWithUnrolledGadgetCalls)
{
    std::strcpy(projectVersion, "2.5");
    addGadget(0, 1, "Ok-Button", 80, 14);
    addGadget(7, 12, nullptr, 120, 30);
    options.unrollGadgetLoop = 1;
    windowIDCMP      = 0x00000360;
    windowFlags      = 0x0001100F;
    menuCount        = 2;

    outputOpenWindowCode(out, buildRun(options));

    expectEmitterGolden("windowcode/open-window-unrolled.c", output());
}

// Without gadgets there is no gadget table for the creation loop; the unrolled variant has
// neither SetupGadget nor calls. Both keep the gadget context and the rest of the function.
TEST_F(WindowCode, WindowWithoutGadgetsHasNoCreationCode)
{
    outputOpenWindowCode(out, buildRun(options));
    expectEmitterGolden("windowcode/open-window-no-gadgets.c", output());

    restart();
    options.unrollGadgetLoop = 1;
    outputOpenWindowCode(out, buildRun(options));
    std::string unrolled = output();

    EXPECT_EQ(unrolled.find("SetupGadget"), std::string::npos);
    EXPECT_NE(unrolled.find("   UWORD             tc;\n"), std::string::npos);
    EXPECT_NE(unrolled.find("CreateContext( &DemoGList )"), std::string::npos);
    EXPECT_NE(unrolled.find("   return( 0 );\n}\n\n"), std::string::npos);
}

// The open call builds and attaches a menu strip under the same condition as the release.
TEST_F(WindowCode, MenuStripCodeOnlyWithMenus)
{
    struct Case { uint32_t idcmp, flags; int32_t menus; bool strip; };
    const Case cases[] = {
        { 0x00000100, 0x00000000, 2, true  },
        { 0x00000100, 0x00010000, 2, false },   // WFLG_RMBTRAP
        { 0x00000040, 0x00000000, 2, false },
        { 0x00000100, 0x00000000, 0, false },   // no <P>NMenu to build from
    };

    for (const Case &c : cases) {
        restart();
        windowIDCMP = c.idcmp;
        windowFlags = c.flags;
        menuCount   = c.menus;

        outputOpenWindowCode(out, buildRun(options));
        std::string text = output();

        for (const char *call : { "CreateMenus", "LayoutMenus", "SetMenuStrip" })
            EXPECT_EQ(text.find(call) != std::string::npos, c.strip)
                << call << " " << std::hex << c.idcmp << " " << c.flags << " " << c.menus;
    }
}

// Any value but 1 leaves the loop on, and the loop needs both counters.
TEST_F(WindowCode, UnrollFlagOtherThanOneKeepsTheLoopAndItsCounters)
{
    addGadget(0, 1, "Ok", 80, 14);
    options.unrollGadgetLoop = 2;

    outputOpenWindowCode(out, buildRun(options));
    std::string text = output();

    EXPECT_NE(text.find("   UWORD             lc, tc;\n"), std::string::npos);
    EXPECT_NE(text.find("   for (lc = 0, tc = 0; lc < Demo_CNT; lc++)\n"), std::string::npos);
    EXPECT_EQ(text.find("SetupGadget"), std::string::npos);
}

// Only the value 1 turns image support on: otherwise the loop neither scales gadget sizes nor
// turns GENERIC_KIND gadgets into image buttons. The image button set-up touches the gadget only
// when it was created (the -2 return for a failed one comes after it).
TEST_F(WindowCode, ImageBlocksOfTheCreationLoopOnlyWithImageSupport)
{
    addGadget(0, 1, "Ok", 80, 14);

    for (int16_t flag : { 0, 1, 2, -1 }) {
        restart();
        options.useBoopsiImage = flag;

        outputOpenWindowCode(out, buildRun(options));
        std::string text = output();

        EXPECT_EQ(text.find("      if (DemoGTypes[ lc ] != GENERIC_KIND)\n") != std::string::npos, flag == 1) << flag;
        EXPECT_EQ(text.find("      if (g && DemoGTypes[ lc ] == GENERIC_KIND)\n") != std::string::npos, flag == 1) << flag;
        EXPECT_EQ(text.find("getImage") != std::string::npos, flag == 1) << flag;
        EXPECT_EQ(text.find("      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );\n\n"
                            "      DemoGadgets[ lc ] = g\n") != std::string::npos, flag != 1) << flag;
    }
}

// A "*/" in the version would end the SetupGadget comment block early.
TEST_F(WindowCode, VersionInTheSetupGadgetCommentCannotCloseIt)
{
    std::strcpy(projectVersion, "1.0 */ beta*/");
    addGadget(0, 1, "Ok", 80, 14);

    outputUnrolledGadgets(out);
    std::string text = output();

    EXPECT_EQ(text.rfind("/****i* SetupGadget() [1.0 * / beta* /] ****", 0), 0u) << text;
    EXPECT_EQ(text.find("*/"), text.find("\n*/\n\n") + 1);
}

TEST_F(WindowCode, SetupGadgetCallsInArrayOrder)
{
    addGadget(4, 1, "Go", 60, 14);
    addGadget(9, 2, nullptr, 26, 11);

    genSetupGadgetCalls(out, buildRun(options));

    EXPECT_EQ(output(),
              "         // Customize the width & height here:\n"
              "      if (!(g = SetupGadget( g, ID_Go, 60, 14 ))) // == NULL\n"
              "         {\n"
              "         return( -2 );\n"
              "         }\n"
              "\n"
              "         // Customize the width & height here:\n"
              "      if (!(g = SetupGadget( g, ID_9, 26, 11 ))) // == NULL\n"
              "         {\n"
              "         return( -2 );\n"
              "         }\n"
              "\n");
}

TEST_F(WindowCode, WindowTagListPartsComeFromTheFlagEmitters)
{
    addGadget(0, 1, "Ok", 80, 14);
    windowIDCMP = 0x00000260;
    windowFlags = 0x0000100F;

    outputW_IDCMPFlags(out);
    outputW_Flags(out);

    EXPECT_EQ(output(),
              "         WA_IDCMP,        BUTTONIDCMP | \n"
              "           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN,\n\n"
              "         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET\n"
              "           | WFLG_CLOSEGADGET,\n\n");
}

TEST_F(WindowCode, WindowTagsFollowTheFlagsInsideTheOpenCall)
{
    std::string path = std::string(FORMLOOM_BINARY_DIR) + "/GTBWindowCode_test_tags.ini";
    FILE *ini = std::fopen(path.c_str(), "w");
    ASSERT_NE(ini, nullptr);
    std::fputs("[ProjectDataTags]\nProjectName = Demo\n[ScreenDataTags]\nScreenFontName  = helvetica\n"
               "[WindowDataTags]\nWA_Flags        = 0x00000000\nWA_AutoAdjust   = 0\n"
               "WA_NewLookMenus = 1\n", ini);
    std::fclose(ini);
    aicopy = iniOpenFile(&path[0], 1, "= &|");
    ASSERT_NE(aicopy, nullptr);

    outputOpenWindowCode(out, buildRun(options));
    std::string text = output();
    iniExit(aicopy);
    aicopy = nullptr;
    std::remove(path.c_str());

    EXPECT_NE(text.find("         WA_Flags,         0L,\n\n"
                        "         WA_AutoAdjust,    FALSE,\n"
                        "         WA_NewLookMenus,  TRUE,\n"
                        "         WA_Gadgets,       DemoGList,\n"), std::string::npos) << text;
}

} // namespace
