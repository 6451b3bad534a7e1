// End-to-end tests of the morphane program: its command line, exit statuses, messages and
// the files a generation writes, compared with the golden files in tests/golden/morphane.
// FORMLOOM_UPDATE_GOLDEN=1 rewrites the golden files from the current output instead.
#include <string>
#include <vector>

#include "E2ESupport.h"

namespace {

using namespace e2e;

const std::string kProgram = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kFixtures = FORMLOOM_SOURCE_DIR "/tests/fixtures/morphane";
const std::string kGolden = FORMLOOM_SOURCE_DIR "/tests/golden/morphane";
const std::string kDefaultTemplate = FORMLOOM_SOURCE_DIR "/templates/GenC.template";

Result runMorphane(const std::string &dir, const std::vector<std::string> &args)
{
    return runProgram(kProgram, dir, args);
}

void expectGolden(const std::string &goldenName, const std::string &actual)
{
    e2e::expectGolden(kGolden + "/" + goldenName, actual, "morphane_cli");
}

class MorphaneCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exists(kProgram)) << kProgram << " is not built";
        const char *ram = getenv("FORMLOOM_RAM");
        dir = makeTempDir(ram && *ram ? ram : "/tmp", "morphane-cli");
        ASSERT_FALSE(dir.empty()) << strerror(errno);
    }

    void TearDown() override { removeTree(dir); }

    // Copies fixture files into the run's directory, so that their names are relative.
    void fixture(const std::string &name) { copyFile(kFixtures + "/" + name, dir + "/" + name); }

    // A template of the fixtures, or the default template under its own name.
    void templateFile(const std::string &name)
    {
        if (name == "GenC.template")
            copyFile(kDefaultTemplate, dir + "/" + name);
        else
            fixture(name);
    }

    std::string dir;
};

// One golden case: a description and a template from tests/fixtures/morphane, the options,
// and the files the run writes, each compared with tests/golden/morphane/<case>.<ext>.
// More golden cases (whole programs from the default template, the examples) go here once
// their descriptions exist in the fixtures.
struct GoldenCase {
    const char *name;
    const char *description;
    const char *templateFile;
    std::vector<std::string> options;
    std::vector<std::string> outputs;     // the files the run writes, by extension
};

TEST_F(MorphaneCli, GeneratesGoldenOutputs)
{
    const GoldenCase cases[] = {
        {"project", "project.ini", "project.template", {"--make", "--locale"},
         {"c", "smake", "cd"}},
        // Names that would not compile as they stand: a window named like a system function,
        // a leading digit, system and program names as menu actions, repeated source labels
        // and message names, comment ends and quotes in project texts and the font name.
        {"names", "names.ini", "GenC.template", {"--make", "--locale"}, {"c", "smake", "cd"}},
        // Gadgets of one kind with one GA_ID (their label arrays), gadgets that share an ID
        // macro in the unrolled loop, and texts that end in a backslash.
        {"clashes", "clashes.ini", "GenC.template", {"--make", "--locale"}, {"c", "smake", "cd"}},
    };
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(c.description);
        templateFile(c.templateFile);
        std::vector<std::string> args = {"--generate", c.description, "--template",
                                         c.templateFile};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("--verbose");           // the golden standard error holds the trace
        const Result r = runMorphane(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string wrote;
        for (const std::string &ext : c.outputs)
            wrote += "wrote " + std::string(c.name) + "." + ext + "\n";
        EXPECT_EQ(r.out, wrote);
        expectGolden(std::string(c.name) + ".stderr", normalised(r.err));
        for (const std::string &ext : c.outputs) {
            const std::string produced = dir + "/" + c.name + "." + ext;
            ASSERT_TRUE(exists(produced)) << produced;
            expectGolden(std::string(c.name) + "." + ext, readFile(produced));
        }
    }
}

// A description with CRLF line ends generates what its LF twin does: the golden files.
TEST_F(MorphaneCli, CrlfDescriptionGeneratesItsLfTwin)
{
    std::string lf = readFile(kFixtures + "/names.ini");
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeFile(dir + "/names.ini", crlf);
    templateFile("GenC.template");
    const Result r = runMorphane(dir, {"--generate", "names.ini", "--template", "GenC.template",
                                       "--make", "--locale"});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char *ext : {"c", "smake", "cd"})
        EXPECT_EQ(readFile(dir + "/names." + ext), readFile(kGolden + "/names." + ext)) << ext;
}

TEST_F(MorphaneCli, ExitStatusIsTheGeneratorsResult)
{
    fixture("project.ini");
    fixture("project.template");
    std::ofstream(dir + "/empty.ini").close();
    const struct {
        const char *what;
        std::vector<std::string> args;
        int status;
        const char *message;
    } cases[] = {
        {"missing template", {"--generate", "project.ini", "--template", "nosuch.template"}, 2,
         "cwright() Could NOT open nosuch.template for input!\n"},
        {"empty description", {"--generate", "empty.ini", "--template", "project.template"}, 4,
         "Failed to find [ProjectDataTags]!\n"},
        {"description not opened", {"--generate", "no/dir/x.ini"}, 9,
         "morphane: cannot read the description no/dir/x.ini: No such file or directory\n"},
        {"output folder missing", {"--generate", "project.ini", "--template", "project.template",
                                   "--output-dir", "nowhere"}, ENOENT,
         "Could NOT use the output folder nowhere: No such file or directory!\n"},
        {"output folder a file", {"--generate", "project.ini", "--template", "project.template",
                                  "--output-dir", "project.template"}, ENOTDIR,
         "Could NOT use the output folder project.template: Not a directory!\n"},
        {"default template", {"--generate=project.ini", "--verbose"}, -1,
         "fopen( \"Dravik:Formloom/GenC.template\", \"r\" )"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = runMorphane(dir, c.args);
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status) << r.err;
        }
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(MorphaneCli, CommandLineErrorsAndHelp)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char *out, *err;
        bool usage;                        // the usage follows the message
    } cases[] = {
        {{"--help"}, 0, "Usage: ", "", false},
        {{"-h"}, 0, "modulo 256", "", false},
        {{"--version"}, 0, "morphane", "", false},
        {{"--help"}, 0, "formloom/morphane.info", "", false},
        {{"--generate"}, 116, "", "--generate needs a value", true},
        {{"--generate", "x.ini", "--template"}, 116, "", "--template needs a value", true},
        {{"--generate", "--make"}, 116, "", "--generate needs a value", true},
        {{"--generate="}, 116, "", "--generate needs a value", true},
        {{"--make"}, 116, "", "--generate INI is missing", true},
        {{"--frobnicate"}, 116, "", "unknown option \"--frobnicate\"", true},
        {{"--make=yes", "--generate", "x.ini"}, 116, "", "--make takes no value", true},
        {{"--generate", "x.ini", "extra"}, 116, "", "unexpected argument \"extra\"", true},
        {{"--generate", std::string(600, 'x')}, 116, "", "longer than 511", false},
        {{"--generate", "x.ini", "--output-dir="}, 116, "", "--output-dir needs a value", true},
        {{"--output-dir", "out"}, 116, "", "--generate INI is missing", true},
        {{"--help"}, 0, "--output-dir DIR", "", false},
    };
    for (const auto &c : cases) {
        std::string line;
        for (const std::string &a : c.args)
            line += a.substr(0, 40) + " ";
        SCOPED_TRACE(line);
        const Result r = runMorphane(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Usage: ") != std::string::npos, c.usage) << r.err;
    }
}

// With an output folder the description says only what the outputs are called: whatever
// folder its ProjectFileName names, and however the item is written (the store reads "=",
// a blank and "|" alike), every output lands in the folder, and nothing else changes.
TEST_F(MorphaneCli, OutputFolderKeepsEveryOutputInside)
{
    const std::string project = readFile(kFixtures + "/project.ini");
    const std::string item = "ProjectFileName = project.ini\n";
    ASSERT_NE(project.find(item), std::string::npos);
    fixture("project.template");
    const std::string victim = dir + "/victim.c";
    // ProjectFileName holds 79 characters, and the run's own folder may be deeper than that
    // (the valgrind stage gives each test program one under the build tree): the absolute name
    // points into a short folder of its own, with a victim of its own.
    const std::string elsewhere = makeTempDir("/tmp", "mcli");
    ASSERT_FALSE(elsewhere.empty()) << strerror(errno);
    ASSERT_LT((elsewhere + "/victim.ini").size(), 80u);
    const std::string elsewhereVictim = elsewhere + "/victim.c";
    const struct {
        const char *what;
        std::string line;
        std::string name;              // the outputs' names in the folder, without extension
    } cases[] = {
        {"plain", "ProjectFileName = a.ini", "a"},
        {"up and out", "ProjectFileName = ../../victim.ini", "victim"},
        {"absolute", "ProjectFileName = " + elsewhere + "/victim.ini", "victim"},
        {"blank for the equals sign", "ProjectFileName ../victim.ini", "victim"},
        {"bar for the equals sign", "ProjectFileName|../victim.ini", "victim"},
        {"a volume", "ProjectFileName = RAM:victim.ini", "victim"},
        {"folder part only", "ProjectFileName = ../", "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string run = dir + "/run", out = run + "/out";
        removeTree(run);
        ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        writeFile(victim, "keep me\n");
        writeFile(elsewhereVictim, "keep me\n");
        std::string text = project;
        text.replace(text.find(item), item.size(), c.line + "\n");
        writeFile(run + "/d.ini", text);
        const std::vector<std::string> before = namesIn(dir);
        const Result listed = runMorphane(run, {"--list-outputs", "d.ini", "--make", "--locale",
                                                "--output-dir", "out"});
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_EQ(listed.out, "out/" + c.name + ".c\nout/" + c.name + ".smake\nout/" + c.name + ".cd\n");
        const Result r = runMorphane(run, {"--generate", "d.ini", "--template", dir + "/project.template",
                                           "--make", "--locale", "--output-dir", "out/", "-MD"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(namesIn(out), (std::vector<std::string>{c.name + ".c", c.name + ".c.d", c.name + ".cd",
                                                          c.name + ".smake"}));
        EXPECT_EQ(namesIn(run), (std::vector<std::string>{"d.ini", "out"}));
        EXPECT_EQ(namesIn(dir), before);
        EXPECT_EQ(readFile(victim), "keep me\n");
        EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{"victim.c"});
        EXPECT_EQ(readFile(elsewhereVictim), "keep me\n");
        // The program includes its catalog header by the name the folder holds.
        EXPECT_NE(readFile(out + "/" + c.name + ".c").find("#include \"" + c.name + "Locale.h\""),
                  std::string::npos);
    }
    removeTree(elsewhere);
}

// A link planted in the output folder cannot lead an output out of it: the run is refused
// and neither the link's target nor anything else changes.
TEST_F(MorphaneCli, OutputFolderRefusesALinkLeadingOut)
{
    fixture("project.ini");
    fixture("project.template");
    const std::string out = dir + "/out", victim = dir + "/victim.c";
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    writeFile(victim, "keep me\n");
    for (const char *planted : {"project.c", "project.cd"}) {
        SCOPED_TRACE(planted);
        for (const std::string &name : namesIn(out))
            unlink((out + "/" + name).c_str());
        ASSERT_EQ(symlink(victim.c_str(), (out + "/" + planted).c_str()), 0);
        const Result r = runMorphane(dir, {"--generate", "project.ini", "--template", "project.template",
                                           "--locale", "--output-dir", "out"});
        EXPECT_EQ(r.status, EACCES);
        EXPECT_NE(r.err.find("is not a file in the output folder out"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(readFile(victim), "keep me\n");
        EXPECT_EQ(namesIn(out), std::vector<std::string>{planted});
    }
}

} // namespace
