/*
 * Checks how texts of a description become C identifiers, from single names up to the full tables
 * of buildProgramNames(). The plain tests hand strings straight to one function. The fixture tests
 * fill the global model (ngads, nmenus and their counts) first, call buildProgramNames() and
 * compare its vectors index by index with the order of the input. As the model is global, every
 * fixture test has to leave it empty for the next one.
 */
#include "CwrightIdents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CwrightModel.h"
#include "CwrightRun.h"

namespace {

TEST(CwrightIdents, ReservedNamesComeFromTheHeadersAndTheProgram)
{
    for (const char *name : {"Open", "Delay", "OpenFont", "OpenWindow", "TRUE", "UBYTE",
                             "SysBase", "GT_Underscore", "CMsg", "Font", "CFont", "main",
                             "ShutdownProgram", "UserInfo", "StringNCopy"})
        EXPECT_TRUE(isReservedName(name)) << name;
    // Names that nothing declares are free. So are "8COLS" and the empty text: a bad first
    // character is cIdentifier()'s concern, not this function's.
    for (const char *name : {"Quit", "OkClicked", "OpenItem", "dup", "8COLS", ""})
        EXPECT_FALSE(isReservedName(name)) << name;
}

TEST(CwrightIdents, ProjectNames)
{
    // Characters are dropped before the first one is looked at, so "!!" ends as "_" just as ""
    // does, and "My Window (2)" loses its blanks and parentheses only.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Demo", "Demo"},
        {"My Window (2)", "MyWindow2"},
        {"8bit", "_8bit"},
        {"", "_"},
        {"!!", "_"},
        {"Open", "Open_"},       // OpenFont
        {"Get", "Get_"},         // GetMsg
        {"C", "C_"},             // CFont of the program itself
        {"Close", "Close_"},     // CloseFont
        {"List", "List"},
    };
    for (const auto &c : cases) {
        char name[80];
        std::strcpy(name, c.in);
        normaliseProjectName(name);
        EXPECT_STREQ(name, c.out) << c.in;
    }
    // A full-length name that also needs a leading "_" must not grow: the result stays at 79
    // characters, so one character of the input gives way.
    char longName[80];
    std::memset(longName, 'x', 79);
    longName[0] = '9';
    longName[79] = '\0';
    normaliseProjectName(longName);
    EXPECT_EQ(std::strlen(longName), 79u);
    EXPECT_EQ(longName[0], '_');
}

TEST(CwrightIdents, FontIdentifierAndCommentText)
{
    // The size takes part in the reserved-name check of <F><size>, so it has to be set along with
    // the font name.
    screenFontSize = 8;
    const struct {
        const char *in, *out;
    } fonts[] = {
        {"topaz", "topaz"}, {"Times New Roman", "Times_New_Roman"}, {"8 bit \"x\"", "_8_bit_x"},
        {"", "_"}, {"helvetica-bold", "helveticabold"},
    };
    for (const auto &f : fonts) {
        std::strcpy(screenFontName, f.in);
        EXPECT_EQ(fontIdentifier(), f.out) << f.in;
    }
    EXPECT_EQ(commentText("1.0 */ beta"), "1.0 * / beta");
    EXPECT_EQ(commentText("*/*/"), "* /* /");
    EXPECT_EQ(commentText("/* a * / b"), "/* a * / b");
    EXPECT_EQ(commentText("1.0\rint x;"), "1.0 int x;");
    EXPECT_EQ(commentText(nullptr), "");
}

// Builds the model tables by hand, so a test states only the texts that form names. The records
// come from calloc: whatever a helper doesn't set is zero or null.
class ProgramNamesTest : public ::testing::Test {
protected:
    // Texts are freed through this list, not through the records. They are writable copies because
    // buildProgramNames() cuts source labels in place.
    std::vector<char *> owned;

    char *copy(const char *text)
    {
        char *p = text ? strdup(text) : nullptr;
        if (p)
            owned.push_back(p);
        return p;
    }

    // The project name takes names such as DemoScr away from menu actions. No text records are set
    // up here, so their count has to be zero.
    void SetUp() override
    {
        std::strcpy(projectName, "Demo");
        itextCount = 0;
    }

    void TearDown() override
    {
        for (char *p : owned)
            free(p);
        free(ngads);
        free(nmenus);
        ngads = nullptr;
        nmenus = nullptr;
        gadgetCount = menuCount = 0;
    }

    // All gadgets of one call share a kind, and numChoices stays 0 until the test sets it.
    void gadgets(const std::vector<std::pair<const char *, uint16_t>> &list, uint16_t kind = 1)
    {
        gadgetCount = static_cast<int32_t>(list.size());
        ngads = static_cast<GadgetRecord *>(calloc(list.size() + 1, sizeof(GadgetRecord)));
        for (size_t i = 0; i < list.size(); i++) {
            ngads[i].ng_UserData = copy(list[i].first);
            ngads[i].ng_GadgetID = list[i].second;
            ngads[i].kind = kind;
        }
    }

    // Every entry is an item with the same label, so the only catalog name they form is the one
    // for "Label".
    void menus(const std::vector<const char *> &sources)
    {
        menuCount = static_cast<int32_t>(sources.size());
        nmenus = static_cast<MenuRecord *>(calloc(sources.size() + 1, sizeof(MenuRecord)));
        for (size_t i = 0; i < sources.size(); i++) {
            nmenus[i].nm_Type = 2;
            nmenus[i].nm_Label = copy("Label");
            nmenus[i].nm_UserData = copy(sources[i]);
        }
    }
};

TEST_F(ProgramNamesTest, HandlersAndIdsAreFormedOnceAndShared)
{
    // "Ok-Button" is cut to "Ok" and "-bad" to nothing. A null label falls back to the gadget ID,
    // so both gadgets with ID 4 share the suffix "4" and only the first defines it.
    gadgets({{"dup", 0}, {"dup", 1}, {"8COLS", 2}, {"Ok-Button", 3}, {nullptr, 4}, {"-bad", 5},
             {nullptr, 4}, {"BODY", 6}});
    menus({"Open", "8COLS", "OkClicked", "dup", "dup", "CMsg", "ID_Ok", "DemoScr", "Quit", "x",
           nullptr});
    const ProgramNames n = buildProgramNames();

    // ID_BODY is a macro of the headers (an IFF chunk id).
    EXPECT_EQ(n.idSuffix, (std::vector<std::string>{"dup", "dup", "8COLS", "Ok", "4", "", "4",
                                                    "BODYItem"}));
    EXPECT_EQ(n.idDefined, (std::vector<bool>{true, false, true, true, true, true, false, true}));
    EXPECT_EQ(n.gadgetHandler,
              (std::vector<std::string>{"dupClicked", "dupClicked", "_8COLSClicked", "OkClicked",
                                        "", "", "", "BODYClicked"}));
    EXPECT_EQ(n.gadgetDefines,
              (std::vector<bool>{true, false, true, true, false, false, false, true}));
    // OpenItem avoids a system name, ID_OkItem the Ok gadget's macro and DemoScrItem a project
    // name. OkClicked gets no suffix, because equal handlers are shared.
    EXPECT_EQ(n.menuHandler,
              (std::vector<std::string>{"OpenItem", "_8COLS", "OkClicked", "dup", "dup", "CMsgItem",
                                        "ID_OkItem", "DemoScrItem", "Quit", "x", ""}));
    // OkClicked is the Ok gadget's handler; the second "dup" entry uses the first one's.
    EXPECT_EQ(n.menuDefines, (std::vector<bool>{true, true, false, true, false, true, true, true,
                                                true, true, false}));
}

TEST_F(ProgramNamesTest, MenuActionsNeverSpellKeywordsOrLabelArrays)
{
    gadgets({{"Mode", 7}}, 7);                        // a cycle gadget: CY_7Lbls, CY_7_CNT
    menus({"int", "struct", "CY_7Lbls", "CY_7_CNT", "CY_8Lbls", "LV7_NUM_ELEMENTS", "Int"});
    const ProgramNames n = buildProgramNames();
    // CY_8Lbls and LV7_NUM_ELEMENTS name nothing here; Int is no keyword.
    EXPECT_EQ(n.menuHandler, (std::vector<std::string>{"intItem", "structItem", "CY_7LblsItem",
                                                       "CY_7_CNTItem", "CY_8Lbls",
                                                       "LV7_NUM_ELEMENTS", "Int"}));
}

TEST_F(ProgramNamesTest, MenuActionsNeverSpellCatalogNamesOrTheirStrTwins)
{
    gadgets({{"Mode", 7}}, 7);                        // a cycle gadget of two choices
    ngads[0].ng_GadgetText = copy("Mode");
    // Two choices are numbered 0 and 1, so ID 7 takes MSG_GAD_71_CYLBL but leaves MSG_GAD_72_CYLBL
    // free.
    ngads[0].numChoices = 2;
    menus({"MSG_GAD_Mode", "MSG_GAD_Mode_STR", "MSG_GAD_71_CYLBL_STR", "MSG_MENU_Label_STR",
           "MSG_GAD_72_CYLBL", "MSG_GAD_Other_STR", "_STR", "MSG_GAD_Mode_STR_STR"});
    const ProgramNames n = buildProgramNames();
    EXPECT_EQ(n.menuHandler,
              (std::vector<std::string>{"MSG_GAD_ModeItem", "MSG_GAD_Mode_STRItem",
                                        "MSG_GAD_71_CYLBL_STRItem", "MSG_MENU_Label_STRItem",
                                        "MSG_GAD_72_CYLBL", "MSG_GAD_Other_STR", "_STR",
                                        "MSG_GAD_Mode_STR_STR"}));
}

TEST_F(ProgramNamesTest, ListViewNames)
{
    // The first "files" list is empty and declares no list: the next "files" one must.
    gadgets({{"files", 2}, {"files", 3}, {nullptr, 4}, {"8COLS", 5}, {"files", 6}, {"Wait", 7}}, 4);
    // Gadget 0 keeps no choices, so the "files" gadget at index 1 declares filesList and the one
    // at index 4 reuses it.
    for (int i = 1; i < gadgetCount; i++)
        ngads[i].numChoices = 1;
    const ProgramNames n = buildProgramNames();
    EXPECT_EQ(n.listName, (std::vector<std::string>{"filesList", "filesList", "List", "_8COLSList",
                                                    "filesList", "WaitList"}));
    EXPECT_EQ(n.listDefined, (std::vector<bool>{false, true, true, true, false, true}));
    // The ID is part of these names, so the three "files" gadgets share a list name but not a list
    // memory.
    EXPECT_EQ(n.listMemName, (std::vector<std::string>{"files2_lvm", "files3_lvm", "_4_lvm",
                                                       "_8COLS5_lvm", "files6_lvm", "Wait7_lvm"}));
}

} // namespace
