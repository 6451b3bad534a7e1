/*
 * Checks the make file, the catalog description and the file-name helpers, some by exact strings
 * and some by comparing a whole output with a golden file. The helper tests call plain functions;
 * the output tests run in a fixture that loads the module globals, generates into a Sink and reads
 * its text back. A locale test has to open a description first, because the generator navigates
 * the document that the fixture then holds. Tests that need menus, gadgets or texts allocate the
 * model arrays themselves, and the fixture frees them afterwards.
 */
#include "GTBGenMiscC.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CwrightModel.h"
#include "CwrightRun.h"
#include "EmitterGolden.h"
#include "OutputSink.h"
#include "IniFuncs.h"
#include "StringFuncs.h"

namespace {

// Each title stands after another item of its group, so a find that works gives a different text
// from the group's first item.
const char DESCRIPTION[] =
    "[ProjectDataTags]\n"
    "ProjectName = Demo\n"
    "[ScreenDataTags]\n"
    "ScreenFontName = topaz\n"
    "SA_ScreenTitle = Demo Screen\n"
    "[WindowDataTags]\n"
    "WA_Left = 10\n"
    "WA_Title = Demo Window\n";

// Without the two title items: each find fails and leaves the value of its group's first item.
const char DESCRIPTION_WITHOUT_TITLES[] =
    "[ProjectDataTags]\n"
    "ProjectName = Demo\n"
    "[ScreenDataTags]\n"
    "ScreenFontName = topaz\n"
    "[WindowDataTags]\n"
    "WA_Left = 10\n";

// The run state and the GUI model are module globals; each test sets what it needs and the
// fixture puts everything back.
class GTBGenMiscC : public ::testing::Test {
protected:
    void SetUp() override
    {
        StringNCopy(projectName, "Demo", 79);
        StringNCopy(projectFileName, "Demo", 79);
        StringNCopy(projectAuthorName, "Jane Doe", 79);
        StringNCopy(projectAuthorEMail, "jane@example.org", 79);
        StringNCopy(catalogName, "Demo.catalog", 79);
        // Making a make file cuts this name in place, so it has to be set anew for each test.
        StringNCopy(sourceFileName, "Demo.c", 511);
        // The generator never clears this flag; without the reset a localised test would change
        // the outcome of a plain one run after it.
        needLocale = 0;
        gadgetCount = menuCount = itextCount = 0;
        cycleGCount = mxGCount = listviewGCount = 0;
        output.clear();
    }

    void TearDown() override
    {
        // Only tests that called openDescription have a document and a file. The document is
        // closed before its file is removed.
        if (document)
            iniExit(document);
        if (!iniPath.empty())
            unlink(iniPath.c_str());
        // The choice strings are released while their counts still hold the test's values; the
        // counts go to zero only further down.
        freeMultChoiceStrings();
        // The arrays come from calloc, so free is the matching release, and it accepts the null of
        // a test that allocated none. Nulling the pointers afterwards keeps the next test from
        // freeing the same block again.
        free(ngads);
        free(nmenus);
        free(itxt);
        ngads = nullptr;
        nmenus = nullptr;
        itxt = nullptr;
        gadgetCount = menuCount = itextCount = 0;
        cycleGCount = mxGCount = listviewGCount = 0;
        numCycleStrings = numMxStrings = numListStrings = 0;
        projectName[0] = projectFileName[0] = projectAuthorName[0] = projectAuthorEMail[0] = '\0';
        catalogName[0] = sourceFileName[0] = '\0';
        needLocale = 0;
    }

    // Has to run before localeFile. The process id in the name keeps test processes that run side
    // by side from sharing a file. A failed ASSERT ends only this helper, not the test that called
    // it.
    void openDescription(const char *text)
    {
        iniPath = std::string(FORMLOOM_BINARY_DIR) + "/GTBGenMiscC_test_" +
                  std::to_string(getpid()) + ".ini";
        FILE *file = fopen(iniPath.c_str(), "w");
        ASSERT_NE(file, nullptr);
        fputs(text, file);
        fclose(file);
        // The name is passed from a member buffer, which outlives the document that TearDown
        // closes.
        StringNCopy(iniName, iniPath.c_str(), sizeof iniName - 1);
        document = iniOpenFile(iniName, 1, "= &|");
        ASSERT_NE(document, nullptr);
    }

    // As a side effect this shortens the global sourceFileName, so a catalog description made
    // later in the same test shows the cut name.
    std::string makeFile()
    {
        EXPECT_EQ(generateSMakeFile(output, withOptions(), projectFileName), 0);
        return output.text();
    }

    std::string localeFile()
    {
        EXPECT_EQ(generateLocaleFile(document, output, withOptions(), projectFileName), 0);
        return output.text();
    }

    // The side outputs read only the options of the run.
    ::Run withOptions() const
    {
        ::Run run;
        // Only the options are filled in; the rest of the run stays as its construction leaves it.
        run.options = options;
        return run;
    }

    // A test sets its switches here before it generates; each generation copies them into a fresh
    // Run.
    ProgramOptions options;
    Sink         output;
    IniDocument *document = nullptr;
    std::string  iniPath;
    char         iniName[512] = {};
};

// Stores the pointers without copying the texts, so these must live until the output is made;
// string literals do. The casts only remove const. The array must already hold more than i
// records.
void setGadget(int i, uint16_t kind, uint16_t id, const char *label, const char *source,
               uint16_t choices)
{
    ngads[i].kind = kind;
    ngads[i].ng_GadgetID = id;
    ngads[i].ng_GadgetText = const_cast<char *>(label);
    ngads[i].ng_UserData = const_cast<char *>(source);
    ngads[i].numChoices = choices;
}

// The label is kept as a pointer as well. Callers pass static arrays, so that it stays valid after
// the test body has returned and until TearDown drops the records.
void setMenu(int i, uint8_t type, char *label, const char *key)
{
    nmenus[i].nm_Type = type;
    nmenus[i].nm_Label = label;
    nmenus[i].nm_CommKey = const_cast<char *>(key);
}

// Turns a block back into the gadget kind that setChoiceString takes; a block that is neither the
// cycle nor the MX one counts as the list view block. It compares with the current globals, so it
// belongs after the alloc calls.
void setChoice(const char **block, int slot, const char *text)
{
    setChoiceString(block == cycleStrings ? CYCLE_KIND : block == mxStrings ? MX_KIND : LISTVIEW_KIND,
                    slot, text);
}

} // namespace

TEST(GTBGenMiscCNames, FileNamePart)
{
    // A separator in first place does not count, so "/Demo" stays whole, while in "Work:" the
    // separator comes last and the part is empty.
    const struct { const char *path; const char *part; } cases[] = {
        {"RAM:Work/MyGUI.ini", "MyGUI.ini"}, {"MyGUI", "MyGUI"}, {"Work:", ""},
        {"a/b:c", "c"},                      {"/Demo", "/Demo"}, {":Demo", ":Demo"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(FileNamePart(c.path), c.part) << c.path;
    // The cast picks the const overload; a bare nullptr would fit both overloads equally and not
    // compile.
    EXPECT_STREQ(FileNamePart(static_cast<const char *>(nullptr)), "");

    char path[] = "Work:Src/Demo";
    // "Work:" takes 5 characters and "Src/" 4, so the part starts at offset 9. Comparing addresses
    // shows that the result points into path.
    EXPECT_EQ(FileNamePart(path), path + 9);
}

TEST(GTBGenMiscCNames, ClipOffExtension)
{
    // Only dots matter to the cut, not separators: "my.dir/Prog" loses everything from its one dot
    // on. ".profile" stays, since a dot in first place does not count.
    const struct { const char *name; const char *base; } cases[] = {
        {"Demo.c", "Demo"}, {"a.b.c", "a.b"}, {".profile", ".profile"}, {"NoDot", "NoDot"},
        {"my.dir/Prog", "my"}, {"x.", "x"}, {"", ""},
    };
    for (const auto &c : cases) {
        // The cut writes into its argument, so each name needs a writable copy.
        char text[64];
        StringNCopy(text, c.name, 63);
        EXPECT_EQ(clipOffExtension(text), c.base) << c.name;
        EXPECT_STREQ(text, c.base) << "cut in place: " << c.name;
    }
    EXPECT_EQ(clipOffExtension(nullptr), "");

    // The text has 602 characters. The cut at the dot leaves 600, and the returned string is
    // limited to 511 of them.
    std::string longName(600, 'n');
    longName += ".c";
    std::string copy = longName;
    EXPECT_EQ(clipOffExtension(&copy[0]), std::string(511, 'n'));
}

TEST(GTBGenMiscCNames, FilterMenuLabel)
{
    // A space becomes an underscore, and the first character that is no letter, digit, underscore
    // or space ends the name: "Load/Save" gives "Load". The literal "\xdc" "ber" is split because
    // a hex escape would also take the b and the e as digits.
    const struct { const char *label; const char *name; } cases[] = {
        {"Save As...", "Save_As"}, {"Quit", "Quit"},   {"Load/Save", "Load"},
        {"a_b 1", "a_b_1"},        {"...", ""},        {"", ""},
        {" Lead", "_Lead"},        {"\xdc" "ber", ""}, {"Tab\there", "Tab"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(filterMenuLabel(c.label), c.name) << c.label;
    EXPECT_STREQ(filterMenuLabel(nullptr), "");

    // Every call starts from an empty result.
    filterMenuLabel("LongerLabel");
    EXPECT_STREQ(filterMenuLabel("X/"), "X");

    std::string longLabel(120, 'L');
    // Of 120 letters 79 come back, the limit for a name.
    EXPECT_EQ(std::string(filterMenuLabel(longLabel.c_str())), std::string(79, 'L'));
}

TEST(GTBGenMiscCNames, MenuKeyMsgName)
{
    // Each character is converted by itself, so "?!" gives two pairs, "3F21". The byte \xe4 must
    // give just "E4", also where char is signed and the byte widens to a negative number.
    const struct { const char *key; const char *name; } cases[] = {
        {"?", "3F"},  {",", "2C"},     {"Q", "Q"},    {"a_1", "a_1"}, {"?!", "3F21"},
        {" ", "20"},  {"\xe4", "E4"},  {"", ""},      {"0", "0"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(menuKeyMsgName(c.key), c.name) << c.key;
    EXPECT_STREQ(menuKeyMsgName(nullptr), "");

    // 511 characters double to 1022 digits, and all of them must come back.
    std::string longKey(511, '?');
    std::string expected;
    for (int i = 0; i < 511; i++)
        expected += "3F";
    EXPECT_EQ(std::string(menuKeyMsgName(longKey.c_str())), expected);
}

TEST_F(GTBGenMiscC, MakeFileLocalisedWithImages)
{
    // SetUp leaves a catalog name in place, which is what makes this run a localised one.
    options.useBoopsiImage = 1;
    expectEmitterGolden("genmisc/make-localised-images.smake", makeFile());
    EXPECT_EQ(needLocale, 1);
    EXPECT_STREQ(sourceFileName, "Demo");
    EXPECT_STREQ(projectFileName, "Demo");
}

TEST_F(GTBGenMiscC, MakeFilePlain)
{
    // With no catalog name the run must leave needLocale at the zero from SetUp.
    catalogName[0] = '\0';
    expectEmitterGolden("genmisc/make-plain.smake", makeFile());
    EXPECT_EQ(needLocale, 0);
}

TEST_F(GTBGenMiscC, NeedLocaleIsNeverCleared)
{
    // The first run has a catalog name and sets the flag. The second has none, yet its make file
    // still names the locale header, because the flag stays set. A sink of its own keeps the first
    // text out of the one checked.
    Sink first;
    generateSMakeFile(first, withOptions(), projectFileName);

    catalogName[0] = '\0';
    std::string text = makeFile();
    EXPECT_NE(text.find("Demo.o : Demo.c DemoLocale.h\n"), std::string::npos);
    EXPECT_NE(text.find("DemoLocale.h : Demo.cd\n"), std::string::npos);
}

// The make file takes its base name from sourceFileName and cuts that in place; the project
// file name, which also names the .cd file and its #header, is left whole.
TEST_F(GTBGenMiscC, MultiDotNames)
{
    StringNCopy(projectFileName, "Work:my.prog", 79);
    StringNCopy(sourceFileName, "my.prog.c", 511);
    // "my.prog.c" loses only its last extension, so the make file speaks of my.prog.
    std::string make = makeFile();
    EXPECT_NE(make.find("#             MAKEFILE FOR my.prog program(s)\n"), std::string::npos);
    EXPECT_NE(make.find("\tSLink LIB:c.o,my.prog.o,$(GLOB) TO my.prog LIB $(LIBS) STRIPDEBUG\n"),
              std::string::npos);
    EXPECT_STREQ(projectFileName, "Work:my.prog");
    EXPECT_STREQ(sourceFileName, "my.prog");

    // The order matters: the make file run has already cut sourceFileName to "my.prog", which the
    // .cd comment then shows. The #header goes by the project file name instead: "Work:my.prog"
    // gives the file part "my.prog" and then "my".
    openDescription(DESCRIPTION);
    Sink cd;
    generateLocaleFile(document, cd, withOptions(), projectFileName);
    std::string text = cd.text();
    EXPECT_NE(text.find("\n#header myLOCALE\n;\n"), std::string::npos);
    EXPECT_NE(text.find("; ------------- Misc ERROR Strings for my.prog: "), std::string::npos);
    EXPECT_STREQ(projectFileName, "Work:my.prog");
}

// A base name ending in a backslash would join the SMake line to the next one.
TEST_F(GTBGenMiscC, MakeFileNameEndingInABackslash)
{
    StringNCopy(sourceFileName, "odd\\.c", 511);
    const std::string make = makeFile();
    // Cutting ".c" leaves a name that ends in a backslash. On the first line a space must follow
    // it before the newline; on the second PPC follows, so nothing is added.
    EXPECT_NE(make.find("\tSMake odd\\ \n\tSDK:c/make odd\\PPC\n"), std::string::npos) << make;
}

// CatComp reads a backslash at a line end as "the text goes on": a message text that ends in
// one gets its closing backslash as the escape "\x5C" instead.
TEST_F(GTBGenMiscC, LocaleTextsEndingInABackslash)
{
    // In the file the screen title ends in one backslash and the window title in two; both must
    // come out with a single \x5C.
    openDescription("[ProjectDataTags]\n[ScreenDataTags]\nSA_ScreenTitle = Screen\\\n"
                    "[WindowDataTags]\nWA_Title = Window\\\\\n");
    static char label[] = "Back\\\\\\";
    menuCount = 1;
    // calloc zeroes the records, including the spare one after those counted.
    nmenus = static_cast<MenuRecord *>(calloc(menuCount + 1, sizeof(MenuRecord)));
    ASSERT_NE(nmenus, nullptr);
    setMenu(0, 2, label, "\\");
    const std::string text = localeFile();
    // The label ends in three backslashes: two stay and the last becomes \x5C. The key is one
    // backslash, which gives 5C in the message name and \x5C in its text.
    for (const char *expected : {"MSG_Demo_STITLE (//80)\nScreen\\x5C\n;\n",
                                 "MSG_Demo_WTITLE (//80)\nWindow\\x5C\n;\n",
                                 "MSG_MENU_Back (//32)\nBack\\\\\\x5C\n;\n",
                                 "MSG_MENUKEY_5C (//4)\n\\x5C\n;\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
}

TEST_F(GTBGenMiscC, LocaleFileBare)
{
    openDescription(DESCRIPTION);
    // No make file is written here that would cut the extension, so the name is set without it.
    StringNCopy(sourceFileName, "Demo", 511);
    expectEmitterGolden("genmisc/locale-bare.cd", localeFile());
}

TEST_F(GTBGenMiscC, LocaleFileMissingTitles)
{
    openDescription(DESCRIPTION_WITHOUT_TITLES);
    StringNCopy(sourceFileName, "Demo", 511);
    const std::string text = localeFile();
    // "topaz" is the value of ScreenFontName and 10 that of WA_Left, the first items of their
    // groups.
    EXPECT_NE(text.find("MSG_Demo_STITLE (//80)\ntopaz\n;\nMSG_Demo_WTITLE (//80)\n10\n;\n"),
              std::string::npos) << text;
    expectEmitterGolden("genmisc/locale-missing-titles.cd", text);
}

TEST_F(GTBGenMiscC, LocaleFileWithModel)
{
    openDescription(DESCRIPTION);
    StringNCopy(sourceFileName, "Demo", 511);
    options.useToolTypes = options.useASLReq = 1;

    static char project[] = "Project", open[] = "Open...", saveAs[] = "Save As...",
                loadSave[] = "Load/Save", quit[] = "Quit", printAll[] = "Print All",
                empty[] = "";
    menuCount = 9;
    nmenus = static_cast<MenuRecord *>(calloc(menuCount + 1, sizeof(MenuRecord)));
    ASSERT_NE(nmenus, nullptr);
    // The records mix keys that fit a name as they are ("O", "0", "A"), keys that need hex digits
    // ("?" and ","), an empty key and null keys. A separator bar, a null label and an empty label
    // are among them too.
    setMenu(0, 1, project, nullptr);
    setMenu(1, 2, open, "O");
    setMenu(2, 2, NM_BARLABEL, nullptr);
    setMenu(3, 2, saveAs, "?");
    setMenu(4, 2, loadSave, ",");
    setMenu(5, 2, quit, "0");
    setMenu(6, 2, nullptr, nullptr);         // counted but never filled
    setMenu(7, 3, printAll, "");
    setMenu(8, 2, empty, "A");

    gadgetCount = 8;
    ngads = static_cast<GadgetRecord *>(calloc(gadgetCount + 1, sizeof(GadgetRecord)));
    ASSERT_NE(ngads, nullptr);
    setGadget(0, 1, 0, "_Okay", "OkayBt", 0);
    setGadget(1, 12, 1, "Name", nullptr, 0);
    setGadget(2, CYCLE_KIND, 2, "Mode", "ModeCy", 2);
    setGadget(3, CYCLE_KIND, 3, "", "EmptyCy", 0);
    // The id 11 differs from the index 4, so an output that confused the two would show it.
    setGadget(4, MX_KIND, 11, "Size", "SizeMx", 3);
    setGadget(5, LISTVIEW_KIND, 5, "Files", "FileLv", 0);
    setGadget(6, LISTVIEW_KIND, 6, "Drives", "DriveLv", 2);
    setGadget(7, CYCLE_KIND, 7, "Over", "OverCy", 2);   // its second choice has no slot
    cycleGCount = 3;
    mxGCount = 1;
    listviewGCount = 2;
    // The three cycle gadgets want 2 + 0 + 2 = 4 choices but only 3 strings are counted, which
    // leaves the last one without a slot.
    numCycleStrings = 3;
    numMxStrings = 3;
    numListStrings = 2;
    // The alloc calls take no arguments, so the counts above must be set before them.
    ASSERT_EQ(allocCycleChoices(), 0);
    ASSERT_EQ(allocMxChoices(), 0);
    ASSERT_EQ(allocListViewChoices(), 0);
    setChoice(cycleStrings, 0, "Fast");
    setChoice(cycleStrings, 1, "Slow");
    setChoice(cycleStrings, 2, "Third");
    setChoice(mxStrings, 0, "Small");
    setChoice(mxStrings, 1, "Medium");
    setChoice(mxStrings, 2, "Large");
    setChoice(listStrings, 0, "DF0:");
    setChoice(listStrings, 1, "Work:");

    static char hello[] = "Hello World";
    // Two texts are counted but only the first is filled; the second keeps the null IText from
    // calloc.
    itextCount = 2;
    itxt = static_cast<ITextRecord *>(calloc(itextCount + 1, sizeof(ITextRecord)));
    ASSERT_NE(itxt, nullptr);
    itxt[0].IText = hello;

    expectEmitterGolden("genmisc/locale-model.cd", localeFile());
}
