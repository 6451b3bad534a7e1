// The programs in a build: dependency files (-MD, -MF), the outputs known in advance
// (--list-outputs), the drift check (--check) and the template lint (--lint), run as a make
// file or a CI job would run them.
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "E2ESupport.h"

namespace {

using namespace e2e;

const std::string kGleanor = FORMLOOM_BINARY_DIR "/bin/gleanor";
const std::string kMorphane = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kExamples = FORMLOOM_SOURCE_DIR "/examples";
const std::string kTemplate = FORMLOOM_SOURCE_DIR "/templates/GenC.template";

// Every entry below dir with its size and modification time, to show that a run changed nothing.
std::string snapshot(const std::string &dir)
{
    std::string text;
    for (const std::string &name : namesIn(dir)) {
        struct stat st;
        const std::string path = dir + "/" + name;
        // lstat describes a symbolic link itself, so a link counts as an entry of its own and a
        // link to a folder is not descended into.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        // The nanoseconds reveal a file rewritten with the same length within the same second.
        // They are not zero-padded, so the text is good for comparing, not for sorting by time.
        text += name + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "."
                + std::to_string(st.st_mtim.tv_nsec) + "\n";
        if (S_ISDIR(st.st_mode))
            text += snapshot(path);
    }
    return text;
}

// Each test gets its own two folders. dir is where the programs run; ram is passed to them as
// FORMLOOM_RAM and lies outside dir, so what they put there stays out of snapshot(dir) and can be
// checked separately.
class Build : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exists(kGleanor) && exists(kMorphane)) << "gleanor and morphane are not built";
        dir = makeTempDir("/tmp", "build-test");
        // With an empty name the copies below would go to paths such as /tw.gui in the root
        // folder.
        ASSERT_FALSE(dir.empty());
        ram = makeTempDir("/tmp", "build-test-ram");
        ASSERT_FALSE(ram.empty());
        copyFile(kExamples + "/twowindows.gui", dir + "/tw.gui");
        copyFile(kTemplate, dir + "/GenC.template");
    }
    void TearDown() override
    {
        removeTree(dir);
        removeTree(ram);
    }

    Result gleanor(std::vector<std::string> args)
    {
        // args is a copy, so the common options can be put in front: tw.gui tw.ini becomes --batch
        // --author "Build Test" tw.gui tw.ini.
        args.insert(args.begin(), { "--batch", "--author", "Build Test" });
        return runProgram(kGleanor, dir, args, { { "FORMLOOM_RAM", ram.c_str() } });
    }
    Result morphane(const std::vector<std::string> &args)
    {
        return runProgram(kMorphane, dir, args, { { "FORMLOOM_RAM", ram.c_str() } });
    }
    // The whole pipeline on tw.gui: two descriptions, two programs with make file and catalog.
    void pipeline()
    {
        // One run writes both descriptions, though only tw.ini is named. ASSERT_ needs a function
        // returning void, and a failure leaves this helper only, not the test that called it.
        ASSERT_EQ(gleanor({ "tw.gui", "tw.ini" }).status, 0);
        for (const char *ini : { "tw.ini", "twAbout0.ini" }) {
            const Result r = morphane({ "--generate", ini, "--template", "GenC.template", "--make", "--locale" });
            ASSERT_EQ(r.status, 0) << r.err;
        }
    }

    std::string dir, ram;
};

TEST_F(Build, DependencyFilesNameEveryOutputAndWhatItWasMadeFrom)
{
    Result r = gleanor({ "-MD", "tw.gui", "tw.ini" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir + "/tw.ini.d"), "tw.ini twAbout0.ini: tw.gui\n");

    r = morphane({ "--generate", "tw.ini", "--template", "GenC.template", "--make", "--locale", "-MD" });
    ASSERT_EQ(r.status, 0) << r.err;
    // tw.smake comes from --make and tw.cd from --locale, so both are targets next to the program,
    // and the template is a source like the description.
    EXPECT_EQ(readFile(dir + "/tw.c.d"), "tw.c tw.smake tw.cd: tw.ini \\\n  GenC.template\n");

    // -MF names the file; only the outputs made are named. A dependency file that cannot be
    // written fails the run, as it would fail a compiler.
    r = morphane({ "--generate", "twAbout0.ini", "--template", "GenC.template", "-MD", "-MF", "deps/about.d" });
    // The folder deps does not exist yet; once mkdir has made it, the same command has to succeed.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("deps/about.d"), std::string::npos) << r.err;
    mkdir((dir + "/deps").c_str(), 0755);
    r = morphane({ "--generate", "twAbout0.ini", "--template", "GenC.template", "-MD", "-MF", "deps/about.d" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir + "/deps/about.d"), "twAbout0.c: twAbout0.ini \\\n  GenC.template\n");
    // With -MF the default name, the program's name plus .d, must not be written as well.
    EXPECT_FALSE(exists(dir + "/twAbout0.c.d"));

    // A failed run writes no dependency file.
    r = morphane({ "--generate", "tw.ini", "--template", "missing.template", "-MD", "-MF", "failed.d" });
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(exists(dir + "/failed.d"));
}

TEST_F(Build, DependencyFilesOfAwkwardNamesAreEscaped)
{
    // Make splits names at a space, expands a dollar sign and starts a comment at #; the file name
    // d:x.gui adds the colon that separates targets from sources.
    const std::string sub = "my gui$1 #2";
    mkdir((dir + "/" + sub).c_str(), 0755);
    copyFile(kExamples + "/dialog.gui", dir + "/" + sub + "/d:x.gui");
    Result r = gleanor({ "-MD", sub + "/d:x.gui", sub + "/out put.ini" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir + "/" + sub + "/out put.ini.d"),
              "my\\ gui$$1\\ \\#2/out\\ put.ini: my\\ gui$$1\\ \\#2/d\\:x.gui\n");
    r = morphane({ "--generate", sub + "/out put.ini", "--template", "GenC.template", "-MD" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir + "/" + sub + "/out put.c.d"),
              "my\\ gui$$1\\ \\#2/out\\ put.c: my\\ gui$$1\\ \\#2/out\\ put.ini \\\n  GenC.template\n");
}

TEST_F(Build, ListOutputsPrintsNamesAndWritesNothing)
{
    // Made before the snapshot, so that the folder itself does not count as a change.
    mkdir((dir + "/out").c_str(), 0755);
    const std::string before = snapshot(dir);
    Result r = gleanor({ "--list-outputs", "tw.gui", "out/tw.ini" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "out/tw.ini\nout/twAbout0.ini\n");
    EXPECT_EQ(snapshot(dir), before);

    // morphane lists outputs from a description it reads, so tw.ini has to exist from here on.
    pipeline();
    const std::string made = snapshot(dir);
    r = morphane({ "--list-outputs", "tw.ini", "--make", "--locale" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "tw.c\ntw.smake\ntw.cd\n");
    r = morphane({ "--list-outputs", "twAbout0.ini" });
    EXPECT_EQ(r.out, "twAbout0.c\n");
    EXPECT_EQ(snapshot(dir), made);

    r = morphane({ "--list-outputs", "missing.ini" });
    EXPECT_NE(r.status, 0);
    // A failed listing leaves standard output empty, so a caller that captures it gets no partial
    // list.
    EXPECT_EQ(r.out, "");
}

TEST_F(Build, CheckFindsDriftAndChangesNothing)
{
    pipeline();
    const std::vector<std::string> generate = { "--check", "--generate", "tw.ini", "--template", "GenC.template",
                                                "--make", "--locale" };
    // Nothing has been touched since pipeline(), so both checks must give status 0 and print
    // nothing.
    std::string before = snapshot(dir);
    Result r = morphane(generate);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    r = gleanor({ "--check", "tw.gui", "tw.ini" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snapshot(dir), before);

    // A hand-edited program and a lost catalog description.
    writeFile(dir + "/tw.c", readFile(dir + "/tw.c") + "/* my own handler */\n");
    remove((dir + "/tw.cd").c_str());
    writeFile(dir + "/twAbout0.ini", readFile(dir + "/twAbout0.ini") + "[Extra]\n");
    // Taken again after the damage: the check has to leave the edited and missing files as they
    // are, not repair them.
    before = snapshot(dir);
    r = morphane(generate);
    EXPECT_EQ(r.status, 1) << r.err;
    // A changed file and a missing one are listed alike; tw.smake still matches and is not named.
    EXPECT_EQ(r.out, "tw.c\ntw.cd\n");
    r = gleanor({ "--check", "tw.gui", "tw.ini" });
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "twAbout0.ini\n");
    EXPECT_EQ(snapshot(dir), before);
    EXPECT_EQ(namesIn(ram), std::vector<std::string>());     // no temporary file left behind

    // A check that cannot run says so and is neither 0 nor 1.
    r = morphane({ "--check", "--generate", "tw.ini", "--template", "missing.template" });
    EXPECT_GT(r.status, 1);
    EXPECT_EQ(snapshot(dir), before);
}

// A description left from a window the GUI no longer has is reported (never removed); files
// that only look like one are not.
TEST_F(Build, CheckReportsDescriptionsOfWindowsThatAreGone)
{
    pipeline();
    std::string gone = readFile(dir + "/twAbout0.ini");
    // A description holds its own file name. Both names are 12 characters long, and replace throws
    // if find does not meet the old one.
    gone.replace(gone.find("twAbout0.ini"), 12, "twPrefs1.ini");
    writeFile(dir + "/twPrefs1.ini", gone);
    // The near misses: tw2.ini names another project file, twNotes3.ini is no description,
    // twPrefs.ini holds a name that is not its own, and twLink4.ini is a symbolic link.
    writeFile(dir + "/tw2.ini", "[ProjectDataTags]\nProjectName = Other\nProjectFileName = other.ini\n");
    writeFile(dir + "/twNotes3.ini", "notes\n");
    writeFile(dir + "/twPrefs.ini", gone);
    ASSERT_EQ(symlink("twPrefs1.ini", (dir + "/twLink4.ini").c_str()), 0);
    const std::string before = snapshot(dir);
    const Result r = gleanor({ "--check", "tw.gui", "tw.ini" });
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "twPrefs1.ini\n");
    EXPECT_EQ(r.err, "gleanor: twPrefs1.ini: no window of tw.gui writes this description\n");
    EXPECT_EQ(snapshot(dir), before);
}

TEST_F(Build, LintReportsTyposWithTheirPlace)
{
    writeFile(dir + "/typos.template", "/* $ProjetName */\n$GadgetsArray\n  $MenuAray $VER\n");
    Result r = morphane({ "--lint", "typos.template" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "typos.template:1:4: unknown placeholder $ProjetName; did you mean $ProjectName?\n"
                     "typos.template:3:3: unknown placeholder $MenuAray; did you mean $MenuArray?\n"
                     "typos.template:3:13: unknown placeholder $VER\n");
    r = morphane({ "--lint", "GenC.template" });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Build, MisusedOptionsGiveTheUsageAndStatus116)
{
    const std::vector<std::vector<std::string>> morphaneCases = {
        { "--check", "--list-outputs", "tw.ini" },
        { "--generate", "tw.ini", "-MF", "x.d" },
        { "--lint", "GenC.template", "--generate", "tw.ini" },
        { "--lint" },
        { "--make", "-MD" },
    };
    for (const auto &args : morphaneCases) {
        const Result r = morphane(args);
        // The remainder keeps the index in range for the case with a single argument: 1 % 1 is 0,
        // so --lint is printed twice.
        EXPECT_EQ(r.status, 116) << args[0] << " " << args[1 % args.size()];
        EXPECT_NE(r.err.find("Usage: "), std::string::npos) << r.err;
    }
    const std::vector<std::vector<std::string>> gleanorCases = {
        { "--check", "--list-outputs", "tw.gui", "tw.ini" },
        { "-MF", "x.d", "tw.gui", "tw.ini" },
    };
    for (const auto &args : gleanorCases) {
        const Result r = gleanor(args);
        EXPECT_EQ(r.status, 116) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("USAGE: "), std::string::npos) << r.err;
    }
    // Only the two files from SetUp may be there, so wrong options have to be refused before
    // anything is written, x.d included.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{ "GenC.template", "tw.gui" }));
}

// The plain make rule of the README, taken from it: -MD files make a changed template
// regenerate the program, and a second make does nothing.
TEST_F(Build, ReadmeMakeRuleRebuildsWhatChanged)
{
    const std::string readme = readFile(FORMLOOM_SOURCE_DIR "/README.md");
    const size_t start = readme.find("```make\n");
    ASSERT_NE(start, std::string::npos) << "the README shows no make rule";
    // The opening fence is 8 characters with its line end, so start + 8 is the rule's first
    // character and the closing fence is left out.
    const size_t end = readme.find("```", start + 8);
    writeFile(dir + "/Makefile", readme.substr(start + 8, end - start - 8));
    copyFile(dir + "/tw.gui", dir + "/demo.gui");

    const Environment env = { { "FORMLOOM_RAM", ram.c_str() } };
    const std::string make = "/usr/bin/make";
    ASSERT_TRUE(exists(make));
    // Variables given on make's command line override assignments in the makefile.
    const std::vector<std::string> vars = { "FORMLOOM=" FORMLOOM_BINARY_DIR, "TEMPLATE=GenC.template",
                                            "AUTHOR=Build Test" };
    auto runMake = [&](std::vector<std::string> args) {
        args.insert(args.end(), vars.begin(), vars.end());
        return runProgram(make, dir, args, env);
    };
    Result r = runMake({ "-s" });
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_TRUE(exists(dir + "/demo.c"));
    ASSERT_TRUE(exists(dir + "/demo.c.d"));
    ASSERT_TRUE(exists(dir + "/demo.ini.d"));
    // With -q make runs no rule; it returns 0 when everything is up to date and 1 when something
    // would be rebuilt.
    r = runMake({ "-q" });
    EXPECT_EQ(r.status, 0) << "a second make would run again";

    struct stat st;
    ASSERT_EQ(stat((dir + "/demo.c").c_str(), &st), 0);
    // Leaves the access time alone and dates the template 10 seconds after demo.c, so it is newer
    // without a wait, even on a file system with coarse times.
    const struct timespec later[2] = { { 0, UTIME_OMIT }, { st.st_mtim.tv_sec + 10, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/GenC.template").c_str(), later, 0), 0);
    r = runMake({ "-q" });
    EXPECT_EQ(r.status, 1) << "a changed template does not make demo.c stale";
    r = runMake({ "-s" });
    // -s keeps make from echoing commands, so only the programs' own messages remain. No
    // description is among them: demo.ini does not depend on the template.
    EXPECT_EQ(r.out, "wrote demo.c\nwrote demo.smake\nwrote demo.cd\nwrote demo.c.d\n") << r.err;
}

} // namespace
