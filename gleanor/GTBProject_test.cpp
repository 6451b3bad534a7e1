// The project information: file-name massage, the written group, batch confirmation with its
// rules, and the default settings.
#include "GTBProject.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "GleanorTestSupport.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "Window.h"

using namespace gleanortest;

namespace {

// A dot counts as the start of an extension only in the last path part: "/p/v1.2/out" gets ".ini"
// added, while "/p/v1.2/out.gui" has ".gui" replaced. An extension that merely begins with ".ini",
// as in "demo.inifile", stays as it is.
TEST(MassageFileName, ForcesTheIniExtension)
{
    struct Case {
        const char *name, *expected;
    } cases[] = {
        { "demo.gui", "demo.ini" },
        { "demo", "demo.ini" },
        { "demo.ini", "demo.ini" },
        { "demo.inifile", "demo.inifile" },
        { "demo.in", "demo.ini" },
        { "demo.INI", "demo.ini" },
        { "Work:my.dir/demo", "Work:my.dir/demo.ini" },
        { "./out.ini", "./out.ini" },
        { "../v1.2/r.ini", "../v1.2/r.ini" },
        { "/p/v1.2/out", "/p/v1.2/out.ini" },
        { "/p/v1.2/out.gui", "/p/v1.2/out.ini" },
        { "dir/.gui", "dir/.ini" },
        { "RAM:test.ini", "RAM:test.ini" },
        { ".gui", ".ini" },
        { "", ".ini" },
    };
    for (const Case &c : cases) {
        // The name is edited in place and can grow, so each literal is first copied into a
        // writable buffer with room to spare.
        char name[513];
        StringNCopy(name, c.name, 512);
        GTBProject::MassageFileName(name);
        EXPECT_STREQ(name, c.expected) << c.name;
    }

    // The result stays within 511 characters and still ends in ".ini".
    char name[513];
    // 512 characters without a dot: the stem is cut to 507 so that the four of ".ini" bring it to
    // 511.
    const std::string longName(512, 'n');
    StringNCopy(name, longName.c_str(), 512);
    GTBProject::MassageFileName(name);
    EXPECT_EQ(std::string(name), std::string(507, 'n') + ".ini");
    // Here the dot sits at index 509, so putting ".ini" in its place would give 513 characters.
    // The stem has to lose two more, down to 507.
    const std::string longDotted = std::string(509, 'n') + ".gu";
    StringNCopy(name, longDotted.c_str(), 512);
    GTBProject::MassageFileName(name);
    EXPECT_EQ(std::string(name), std::string(507, 'n') + ".ini");
}

// The reference presets aliases info.presets, so what a test changes through it is what
// getProjectInfo(info, ...) reads. It must stay declared after info, which it is bound to.
class ProjectTest : public ::testing::Test {
protected:
    TempDir dir;
    GTBProject::ProjectInfo info;
    GTBProject::Presets &presets = info.presets;

    void SetUp() override
    {
        // The defaults depend on the environment and the account, so author and e-mail are
        // overwritten afterwards to give the same text on every machine.
        GTBProject::LoadDefaultSettings(presets);
        StringNCopy(presets.DefAuthorName, "Test Author", 512);
        StringNCopy(presets.DefAuthorEMail, "", 512);
        ResetHeadless();
    }
    // Pending outputs live outside the fixture; dropping them keeps one test's files out of the
    // next test's commit.
    void TearDown() override { output::DiscardAll(); }

    // The project file, once the run's outputs have replaced their files.
    static std::string committed(const std::string &file)
    {
        // EXPECT rather than ASSERT: a gtest ASSERT can't be used in a function that returns a
        // value.
        EXPECT_EQ(output::CommitAll(), 0);
        return readFile(file);
    }
};

TEST_F(ProjectTest, ConfirmedDefaultsWriteTheGroup)
{
    // The name goes in with ".gui" and the group is written to "test.ini"; the last check makes
    // sure that nothing was created under the name as given.
    const std::string name = dir / "test.gui";
    EXPECT_EQ(GTBProject::getProjectInfo(info, "Project0", name.c_str()), 0);
    const std::string file = dir / "test.ini";
    EXPECT_FALSE(exists(file));             // until the run succeeds
    EXPECT_EQ(committed(file),
              "[ProjectDataTags]\n"
              "ProjectName = Project0\n"
              "ProjectFileName = " + file + "\n"
              "ProjectAuthorName = Test Author\n"
              "ProjectAuthorEMail = \n"
              "ProjectVersion = 1.0\n"
              "ProjectGenerateIconSupport = 0\n"
              "ProjectGenerateASLSupport = 0\n"
              "ProjectGenerateActiveScreenCode = 1\n"
              "ProjectGenerateUnrolledGadgetLoop = 0\n"
              "ProjectGeneratePragmas = 0\n"
              "ProjectGenerateImageCode = 0\n");
    EXPECT_TRUE(ShownRequesters().empty());
    EXPECT_FALSE(exists(name));
}

TEST_F(ProjectTest, CheckBoxesDriveTheirSwitches)
{
    struct Case {
        // A pointer to member lets one loop toggle a different switch of the same presets object
        // in each pass.
        int GTBProject::Presets::*preset;
        const char *item;
        const char *value;
    } cases[] = {
        { &GTBProject::Presets::DefASLChk, "ProjectGenerateASLSupport = ", "1" },
        { &GTBProject::Presets::DefIconChk, "ProjectGenerateIconSupport = ", "1" },
        { &GTBProject::Presets::DefActiveScrChk, "ProjectGenerateActiveScreenCode = ", "0" },
        { &GTBProject::Presets::DefUnrollChk, "ProjectGenerateUnrolledGadgetLoop = ", "1" },
        { &GTBProject::Presets::DefImageChk, "ProjectGenerateImageCode = ", "1" },
        { &GTBProject::Presets::DefPragmaChk, "ProjectGeneratePragmas = ", "1" },
    };
    const std::string file = dir / "flags.ini";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Reloading the defaults undoes the switch toggled in the pass before, so that each file
        // differs from them in one place.
        GTBProject::LoadDefaultSettings(presets);
        StringNCopy(presets.DefAuthorName, "A", 512);
        presets.*c.preset = !(presets.*c.preset);
        ASSERT_EQ(GTBProject::getProjectInfo(info, "W", file.c_str()), 0);
        const std::string text = committed(file);
        // Exactly the toggled switch differs from the defaults.
        int ones = 0;
        // The prefix test keeps other values out of the count. The character before the newline is
        // the switch's value.
        for (const std::string &line : linesOf(text))
            if (line.find("ProjectGenerate") == 0 && line.back() == '\n' && line[line.size() - 2] == '1')
                ones++;
        EXPECT_NE(text.find(std::string(c.item) + c.value + "\n"), std::string::npos);
        // By default just the active-screen switch is 1. Turning another one on makes two ones;
        // turning the active-screen switch off leaves none.
        EXPECT_EQ(ones, c.value[0] == '1' ? 2 : 0);
    }
}

// Each window writes what its own dialog holds: an empty field of a later window writes empty,
// not what an earlier window confirmed.
TEST_F(ProjectTest, LaterWindowsWriteTheirOwnEmptyFields)
{
    const std::string first = dir / "first.ini", second = dir / "second.ini";
    StringNCopy(presets.DefAuthorEMail, "jane@example.org", 512);
    StringNCopy(presets.DefVersionString, "2.5", 32);
    ASSERT_EQ(GTBProject::getProjectInfo(info, "One", first.c_str()), 0);

    // The same info is used again for the second window, so a value kept from "One" would show up
    // in the second file.
    StringNCopy(presets.DefAuthorName, "Other", 512);
    StringNCopy(presets.DefAuthorEMail, "", 512);
    StringNCopy(presets.DefVersionString, "", 32);
    ASSERT_EQ(GTBProject::getProjectInfo(info, "Two", second.c_str()), 0);
    // Both files are still pending here, and this commit covers them both. The later call for the
    // first file has only to return 0 again before the file is read.
    const std::string text = committed(second);
    EXPECT_NE(text.find("ProjectName = Two\nProjectFileName = " + second +
                        "\nProjectAuthorName = Other\nProjectAuthorEMail = \nProjectVersion = \n"),
              std::string::npos) << text;
    EXPECT_NE(committed(first).find("ProjectAuthorEMail = jane@example.org\nProjectVersion = 2.5\n"),
              std::string::npos);
}

TEST_F(ProjectTest, BatchWithoutAuthorWritesNothing)
{
    // With nobody to type a name, an empty author is refused with status 116 and a requester.
    presets.DefAuthorName[0] = '\0';
    const std::string file = dir / "none.ini";
    EXPECT_EQ(GTBProject::getProjectInfo(info, "W", file.c_str()), 116);
    EXPECT_FALSE(exists(file));
    ASSERT_EQ(ShownRequesters().size(), 1u);
    EXPECT_EQ(ShownRequesters()[0].title, "User ERROR:");
    EXPECT_EQ(ShownRequesters()[0].text, "You have to at least enter the Author's name!");
}

TEST_F(ProjectTest, UnwritableFileIsReportedAndTheDialogStillCloses)
{
    const std::string file = dir / "no/such/dir/x.ini";
    // The failed write does not show in the return value, which stays 0: it is told through the
    // two requesters, first the open that failed, then the write as a whole.
    EXPECT_EQ(GTBProject::getProjectInfo(info, "W", file.c_str()), 0);
    ASSERT_EQ(ShownRequesters().size(), 2u);
    EXPECT_EQ(ShownRequesters()[0].title, "System PROBLEM:");
    EXPECT_EQ(ShownRequesters()[0].text, "Could NOT open " + file + " file!");
    EXPECT_EQ(ShownRequesters()[1].title, "System PROBLEM:");
    EXPECT_EQ(ShownRequesters()[1].text, "The Project file did NOT get written correctly!");

    info.ProjectFile[0] = '\0';
    StringNCopy(info.ProjectFile, file.c_str(), 511);
    // Called directly, the writer returns the system's error number for the missing folder.
    EXPECT_EQ(GTBProject::writeOutProjectInfo(info), ENOENT);
}

TEST_F(ProjectTest, ValuesKeepToOneLineOfAtMost511Characters)
{
    const std::string file = dir / "lines.ini";
    // Written as it stands, this value would start a new group in the file. The values are cut at
    // the first line feed or carriage return instead.
    StringNCopy(presets.DefAuthorName, "Jane\n[ScreenDataTags]", 512);
    StringNCopy(presets.DefAuthorEMail, std::string(600, 'e').c_str(), 512);
    StringNCopy(presets.DefVersionString, "1.0\r2", 32);
    ASSERT_EQ(GTBProject::getProjectInfo(info, "Win\ndow", file.c_str()), 0);
    const std::vector<std::string> lines = linesOf(committed(file));
    // One group line and eleven items: a line break that got through would raise the count.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], "ProjectName = Win\n");
    EXPECT_EQ(lines[3], "ProjectAuthorName = Jane\n");
    // The 22 are the 21 characters of "ProjectAuthorEMail = " and the newline, so 489 of the 600
    // letters remain and the whole line has 511 characters.
    EXPECT_EQ(lines[4], "ProjectAuthorEMail = " + std::string(511 - 22, 'e') + "\n");
    EXPECT_EQ(lines[5], "ProjectVersion = 1.0\n");
}

TEST_F(ProjectTest, DefaultSettingsComeFromTheEnvironmentOrTheAccount)
{
    const char *savedAuthor = getenv("FORMLOOM_AUTHOR");
    const char *savedEMail = getenv("FORMLOOM_EMAIL");
    // Copied because setenv below may invalidate the text that getenv returned; afterwards the old
    // pointers serve just to tell whether the variable was set.
    const std::string author = savedAuthor ? savedAuthor : "", email = savedEMail ? savedEMail : "";

    setenv("FORMLOOM_AUTHOR", "Env Author", 1);
    setenv("FORMLOOM_EMAIL", "env@example.org", 1);
    GTBProject::LoadDefaultSettings(presets);
    EXPECT_STREQ(presets.DefAuthorName, "Env Author");
    EXPECT_STREQ(presets.DefAuthorEMail, "env@example.org");
    EXPECT_STREQ(presets.DefVersionString, "1.0");
    EXPECT_EQ(presets.DefActiveScrChk, 1);
    EXPECT_EQ(presets.DefASLChk + presets.DefIconChk + presets.DefUnrollChk +
                  presets.DefImageChk + presets.DefPragmaChk, 0);

    unsetenv("FORMLOOM_AUTHOR");
    unsetenv("FORMLOOM_EMAIL");
    GTBProject::LoadDefaultSettings(presets);
    EXPECT_STREQ(presets.DefAuthorEMail, "");
    if (const struct passwd *account = getpwuid(getuid())) {
        const std::string gecos = account->pw_gecos ? account->pw_gecos : "";
        // The full name is the account field up to its first comma, or all of it when there is
        // none: "Jane Doe,Room 1" gives "Jane Doe". If that is empty, the login name is expected.
        const std::string fullName = gecos.substr(0, gecos.find(','));
        EXPECT_EQ(std::string(presets.DefAuthorName), fullName.empty() ? account->pw_name : fullName);
    }

    // A variable that was not set at the start stays unset, as the test has left it.
    if (savedAuthor)
        setenv("FORMLOOM_AUTHOR", author.c_str(), 1);
    if (savedEMail)
        setenv("FORMLOOM_EMAIL", email.c_str(), 1);
}

} // namespace
