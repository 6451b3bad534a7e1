// End-to-end tests of the gleanor program: its command line and settings, and the pipeline
// .gui -> .ini -> C through morphane for every example and every real GadToolsBox file.
#include <pwd.h>

#include <sstream>
#include <string>
#include <vector>

#include "E2ESupport.h"

namespace {

using namespace e2e;

// Runs the built programs as child processes and judges them from outside: by exit status, by the
// exact text on both output streams and by the files they leave. The fixture gives each test a
// fresh scratch directory, and the runs share it for the length of that test. The first tests pin
// down the command line and the order in which settings override each other. The last two pass the
// descriptions the scanner writes on to the generator, and are skipped while that program is not
// built.
const std::string kGleanor = FORMLOOM_BINARY_DIR "/bin/gleanor";
// Adjacent string literals join at compile time, so the directory macros must expand to quoted
// strings.
const std::string kMorphane = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kDravikGleanor = FORMLOOM_BINARY_DIR "/share/formloom/dravik/C/Gleanor";
const std::string kSource = FORMLOOM_SOURCE_DIR;

// Compared byte for byte with the end of standard error in verbose runs, and its length is used to
// cut it off there. A change of wording in the program must be repeated here.
const char kClosingNotice[] =
    "User INFORMATION:\n"
    "GadToolsBox (c) sometimes places IDCMP values in its *.gui files\n"
    "that you might NOT want, I suggest that you click on the\n"
    "   'Edit Output' Button next & correct this.\n";

// A template that makes the generator load every part of the model.
const char kSmallTemplate[] =
    "/* $ProjectName by $ProjectAuthorName */\n"
    "$GadgetsArray\n$GadgetTagsArray\n$MenuArray\n$IntuiTextArray\n"
    "$MXStrings\n$CycleStrings\n$ListViewStrings\n$BevelBoxRenderFunction\n";

class GleanorCli : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        ASSERT_TRUE(exists(kGleanor)) << kGleanor << " is not built";
        dir = makeTempDir("/tmp", "gleanor-cli");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { removeTree(dir); }

    // Runs work inside dir, so relative names in args land there. The default environment fixes
    // the author, which keeps results independent of the account running the tests; an env passed
    // by the caller replaces that default completely.
    Result gleanor(const std::vector<std::string> &args, const Environment &env = { { "FORMLOOM_AUTHOR", "Tester" } })
    {
        return runWithPrivateRam(kGleanor, dir, args, env);
    }
    // The value of an item of the project group of a description.
    static std::string item(const std::string &text, const std::string &name)
    {
        // The leading newline and the " = " tie the match to a whole name at the start of a line,
        // so a longer name with the same ending is not taken. An item on the very first line of
        // the text would not be found.
        const std::string key = "\n" + name + " = ";
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return "<missing>";
        const size_t start = at + key.size();
        // For "\nProjectVersion = 1.0\n" the key is 18 characters long, start is 18 and the
        // newline is at 21, which gives "1.0". Without a final newline the count is huge and
        // substr stops at the end of the text. An empty value gives "", distinct from "<missing>".
        return text.substr(start, text.find('\n', start) - start);
    }
};

TEST_F(GleanorCli, ExitStatusesAndUsage)
{
    const std::string usage = "USAGE: gleanor <inputFile.gui> <outputFile.ini>\n";
    // Standard error is compared whole. A bad option adds its own line before the usage text,
    // while a wrong number of arguments gives the usage alone.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        { {}, 116, usage },
        { { "one.gui" }, 116, usage },
        { { "a", "b", "c" }, 116, usage },
        { { "?", "out.ini" }, 5, usage },
        { { "missing.gui", "out.ini" }, 2, "Could NOT open file missing.gui!\n" },
        { { "?" }, 5, usage },
        { { "--bogus", "a.gui", "b.ini" }, 116, "gleanor: unknown option \"--bogus\" (see --help)\n" + usage },
        { { "--author" }, 116, "gleanor: --author needs a value (see --help)\n" + usage },
    };
    for (const Case &c : cases) {
        const Result r = gleanor(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    const Result version = gleanor({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "gleanor (Formloom) 0.1\n");

    // The file exists, so this run gets past the opening step that fails for missing.gui and stops
    // at the format check instead.
    writeFile(dir + "/plain.gui", "not an IFF file");
    const Result notIff = gleanor({ "plain.gui", "out.ini" });
    EXPECT_EQ(notIff.status, 20);
    EXPECT_EQ(notIff.err, "OpenIFF() function FAILED!\nFile scan aborted, ERROR # -10:\n\n   IFF ERROR: Not an IFF file.\n");
    EXPECT_FALSE(exists(dir + "/out.ini"));
}

TEST_F(GleanorCli, ProjectSettingsFromAccountEnvironmentAndOptions)
{
    const std::string example = kSource + "/examples/dialog.gui";
    ASSERT_TRUE(exists(example));

    Result r = gleanor({ example, "env.ini" }, { { "FORMLOOM_AUTHOR", "Env Author" }, { "FORMLOOM_EMAIL", "env@example.org" } });
    EXPECT_EQ(r.status, 0);
    std::string text = readFile(dir + "/env.ini");
    EXPECT_EQ(item(text, "ProjectAuthorName"), "Env Author");
    EXPECT_EQ(item(text, "ProjectAuthorEMail"), "env@example.org");
    EXPECT_EQ(item(text, "ProjectVersion"), "1.0");

    // The environment still holds the other author and address, so these results show that options
    // win. Both ways of giving a value are used: as the next argument and after an equals sign.
    r = gleanor({ "--batch", "--author", "Opt Author", "--email=opt@example.org", "--project-version", "2.0b",
                  "--asl", "--pragmas", "--no-active-screen", example, "opt.ini" },
                { { "FORMLOOM_AUTHOR", "Env Author" }, { "FORMLOOM_EMAIL", "env@example.org" } });
    EXPECT_EQ(r.status, 0);
    text = readFile(dir + "/opt.ini");
    EXPECT_EQ(item(text, "ProjectAuthorName"), "Opt Author");
    EXPECT_EQ(item(text, "ProjectAuthorEMail"), "opt@example.org");
    EXPECT_EQ(item(text, "ProjectVersion"), "2.0b");
    EXPECT_EQ(item(text, "ProjectGenerateASLSupport"), "1");
    EXPECT_EQ(item(text, "ProjectGeneratePragmas"), "1");
    EXPECT_EQ(item(text, "ProjectGenerateActiveScreenCode"), "0");
    EXPECT_EQ(item(text, "ProjectGenerateIconSupport"), "0");

    // A null value is not the same as an empty one: here the program falls back on the account,
    // while the empty author further down is refused.
    r = gleanor({ example, "account.ini" }, { { "FORMLOOM_AUTHOR", nullptr }, { "FORMLOOM_EMAIL", nullptr } });
    // getpwuid() returns null for a user without an account entry; there is then no name to expect
    // and the checks are left out.
    if (const struct passwd *account = getpwuid(getuid())) {
        const std::string gecos = account->pw_gecos ? account->pw_gecos : "";
        // The full name is the part before the first comma: "Tester,Room 4" gives "Tester".
        // Without a comma find() returns npos and the whole field is kept.
        std::string expected = gecos.substr(0, gecos.find(','));
        if (expected.empty())
            expected = account->pw_name;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(item(readFile(dir + "/account.ini"), "ProjectAuthorName"), expected);
        EXPECT_EQ(item(readFile(dir + "/account.ini"), "ProjectAuthorEMail"), "");
    }

    r = gleanor({ example, "empty.ini" }, { { "FORMLOOM_AUTHOR", "" } });
    EXPECT_EQ(r.status, 116);
    EXPECT_NE(r.err.find("the project author is empty"), std::string::npos);
    EXPECT_FALSE(exists(dir + "/empty.ini"));
    EXPECT_TRUE(namesIn(dir + "/ram").empty());
}

TEST_F(GleanorCli, DravikTreeHoldsTheScanner)
{
    ASSERT_TRUE(exists(kDravikGleanor)) << "the build puts the scanner at Dravik:C/Gleanor";
    const Result r = runWithPrivateRam(kDravikGleanor, dir, { "--version" });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "gleanor (Formloom) 0.1\n");
}

std::vector<std::string> realGuiFiles()
{
    std::vector<std::string> files = filesIn(kSource + "/examples", ".gui");
    for (const std::string &corpus : { kSource + "/fuzz/corpus/gleanor", kSource + "/../shared/corpus/gui" })
        for (const std::string &f : filesIn(corpus, ".gui"))
            files.push_back(f);
    return files;
}

TEST_F(GleanorCli, EveryRealFileMakesDescriptionsTheGeneratorAccepts)
{
    if (!exists(kMorphane))
        GTEST_SKIP() << kMorphane << " is not built yet: the generator half of this test waits for it";
    writeFile(dir + "/small.template", kSmallTemplate);
    const std::vector<std::string> files = realGuiFiles();
    // Without this check an empty list would let the loop pass with nothing tested.
    ASSERT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string out = dir + "/run";
        removeTree(out);
        mkdir(out.c_str(), 0700);
        // Quiet by default: nothing on standard error for a good file.
        EXPECT_EQ(gleanor({ file, out + "/quiet.ini" }).err, "");
        // The quiet run left its own descriptions here; they would be counted with those of the
        // verbose run.
        removeTree(out);
        mkdir(out.c_str(), 0700);
        const Result r = gleanor({ "--verbose", file, out + "/gui.ini" });
        EXPECT_EQ(r.status, 0);
        // GadToolsBox saves the three settings chunks in every file: with --verbose their dumps
        // come once each, in file order, and nothing else comes before the closing notice.
        const std::string notice = kClosingNotice;
        // This must stop the test on short output: the unsigned subtraction below would wrap round
        // and substr would throw.
        ASSERT_GE(r.err.size(), notice.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - notice.size()), notice);
        std::vector<std::string> dumps;
        // Each heading is cut from its line start up to the match. With "Author (GTCO) Chunk
        // contains:" first, at is 13 and start is 0, giving "Author (GTCO)". The at++ keeps find()
        // from returning the same match for ever.
        for (size_t at = 0; (at = r.err.find(" Chunk contains:\n", at)) != std::string::npos; at++) {
            const size_t start = r.err.rfind('\n', at) + 1;     // 0 on the first line
            dumps.push_back(r.err.substr(start, at - start));
        }
        EXPECT_EQ(dumps, (std::vector<std::string>{ "Author (GTCO)", "Generate C (GENC)", "Generate Assy (GENA)" }));
        // The notice is cut off first because its unindented lines would fail the check below.
        std::istringstream before(r.err.substr(0, r.err.size() - notice.size()));
        for (std::string line; std::getline(before, line);)
            EXPECT_TRUE(line.empty() || line.compare(0, 2, "  ") == 0 || line.find(" Chunk contains:") != std::string::npos)
                << line;
        const std::vector<std::string> descriptions = filesIn(out, ".ini");
        EXPECT_FALSE(descriptions.empty());
        // One "wrote" line for each file written, and nothing else.
        for (const std::string &ini : descriptions)
            EXPECT_NE(r.out.find("wrote " + ini + "\n"), std::string::npos) << r.out;
        // Each description has its line already, so an equal count of newlines rules out extra
        // ones.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), static_cast<long>(descriptions.size()));
        for (const std::string &ini : descriptions) {
            const Result g = runWithPrivateRam(kMorphane, out, { "--generate", ini, "--template", dir + "/small.template" });
            EXPECT_EQ(g.status, 0) << ini << "\n" << g.err;
        }
    }
}

TEST_F(GleanorCli, ExamplesGoThroughTheWholePipeline)
{
    if (!exists(kMorphane))
        GTEST_SKIP() << kMorphane << " is not built yet: the generator half of this test waits for it";
    const std::vector<std::string> examples = filesIn(kSource + "/examples", ".gui");
    ASSERT_FALSE(examples.empty());
    for (const std::string &example : examples) {
        SCOPED_TRACE(example);
        const std::string out = dir + "/pipeline";
        removeTree(out);
        mkdir(out.c_str(), 0700);
        const Result r = gleanor({ "--icon", "--asl", example, out + "/demo.ini" });
        // A failure here ends the whole test, not just this example, whereas the EXPECT checks let
        // the loop go on.
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string &ini : filesIn(out, ".ini")) {
            const Result g = runWithPrivateRam(kMorphane, out, { "--generate", ini, "--template",
                                                                 kSource + "/templates/GenC.template", "--make", "--locale" });
            EXPECT_EQ(g.status, 0) << ini << "\n" << g.err;
        }
        // Checked once per example, after all its descriptions: at least one C file must have
        // appeared in the directory where the generator ran.
        EXPECT_FALSE(filesIn(out, ".c").empty());
    }
}

} // namespace
