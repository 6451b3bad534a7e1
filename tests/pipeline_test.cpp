// The whole pipeline on every example: gleanor turns examples/NAME.gui into descriptions, and
// morphane turns each into a program with the default template, a make file and a catalog
// description. Every file, and the generator's trace, is compared with tests/golden/pipeline/NAME.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "E2ESupport.h"

namespace {

using namespace e2e;

const std::string kGleanor = FORMLOOM_BINARY_DIR "/bin/gleanor";
const std::string kMorphane = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kExamples = FORMLOOM_SOURCE_DIR "/examples";
const std::string kGolden = FORMLOOM_SOURCE_DIR "/tests/golden/pipeline";

// Each path is the folder, a slash, the name and ".gui", so the name starts one past the folder's
// length, and the 5 taken off covers the slash and the four characters of the extension. With a
// folder of 20 characters, a path of 31 ending in "/dialog.gui" gives substr(21, 6), "dialog".
std::vector<std::string> exampleNames()
{
    std::vector<std::string> names;
    for (const std::string &path : filesIn(kExamples, ".gui"))
        names.push_back(path.substr(kExamples.size() + 1, path.size() - kExamples.size() - 5));
    return names;
}

// Cuts at the last dot only, so "a.b.ini" gives "a.b"; a name without a dot comes back whole,
// since rfind then returns npos.
std::string withoutExtension(const std::string &name) { return name.substr(0, name.rfind('.')); }

class Pipeline : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(exists(kGleanor)) << kGleanor << " is not built";
        ASSERT_TRUE(exists(kMorphane)) << kMorphane << " is not built";
        dir = makeTempDir("/tmp", "pipeline");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { removeTree(dir); }

    std::string dir;
};

TEST_P(Pipeline, ExampleMakesTheGoldenFiles)
{
    const std::string name = GetParam();
    const std::string golden = kGolden + "/" + name;
    const Result scan = runWithPrivateRam(kGleanor, dir, { "--batch", "--author", "Formloom Tester", "--email",
                                                           "tester@example.org", kExamples + "/" + name + ".gui",
                                                           name + ".ini" });
    ASSERT_EQ(scan.status, 0) << scan.err;

    std::vector<std::string> descriptions;
    // The descriptions are taken from the folder, not assumed to be NAME.ini alone, because one
    // GUI can yield several.
    for (const std::string &path : filesIn(dir, ".ini"))
        descriptions.push_back(path.substr(dir.size() + 1));
    // With no descriptions the loop below would check nothing, and an updating run would pass.
    ASSERT_FALSE(descriptions.empty());
    // Grows to five names per description: the .ini itself, three generated files and the .stderr.
    std::vector<std::string> written = descriptions;
    for (const std::string &ini : descriptions) {
        SCOPED_TRACE(ini);
        expectGolden(golden + "/" + ini, readFile(dir + "/" + ini), "pipeline");
        // --verbose: the golden standard error holds the generator's trace.
        const Result gen = runWithPrivateRam(kMorphane, dir, { "--generate", ini, "--make", "--locale", "--verbose" });
        // Not fatal, so the trace and the files are still compared after a bad status.
        EXPECT_EQ(gen.status, 0) << gen.err;
        const std::string base = withoutExtension(ini);
        EXPECT_EQ(gen.out, "wrote " + base + ".c\nwrote " + base + ".smake\nwrote " + base + ".cd\n");
        expectGolden(golden + "/" + base + ".stderr", normalised(gen.err), "pipeline");
        for (const char *ext : { ".c", ".smake", ".cd" }) {
            ASSERT_TRUE(exists(dir + "/" + base + ext)) << base + ext << " was not written";
            expectGolden(golden + "/" + base + ext, readFile(dir + "/" + base + ext), "pipeline");
            written.push_back(base + ext);
        }
        // The trace is captured output and not a file in dir, but it has a golden file and so must
        // be listed.
        written.push_back(base + ".stderr");
    }
    // A golden file that no run writes any more would otherwise go unnoticed.
    if (!updatingGolden()) {
        // Vectors compare position by position, and the loop appends out of order.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(namesIn(golden), written) << "the golden files of " << name << " are not the files the run "
                                            << "writes: remove stale ones from " << golden;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, Pipeline, ::testing::ValuesIn(exampleNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique: "a-b" and "a_b" would collide.
                             std::string id = info.param;
                             for (char &c : id)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return id;
                         });

} // namespace
