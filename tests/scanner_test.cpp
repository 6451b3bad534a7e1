// The scanner on the fixtures of tests/fixtures/gleanor: each NAME.txt is written as a .gui
// file by guiwriter and scanned by gleanor; the description and the scanner's standard error
// are compared with tests/golden/gleanor/NAME, and the generator must accept the description.
#include <cctype>
#include <string>
#include <vector>

#include "E2ESupport.h"

namespace {

using namespace e2e;

const std::string kGleanor = FORMLOOM_BINARY_DIR "/bin/gleanor";
const std::string kMorphane = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kGuiWriter = FORMLOOM_BINARY_DIR "/bin/guiwriter";
const std::string kFixtures = FORMLOOM_SOURCE_DIR "/tests/fixtures/gleanor";
const std::string kGolden = FORMLOOM_SOURCE_DIR "/tests/golden/gleanor";

// Each path is kFixtures, a slash, NAME and ".txt", so the name starts one past the directory and
// its length drops 5 more characters, the slash and the extension. With kFixtures "/x",
// "/x/menu.txt" has 11 characters and 11 - 2 - 5 = 4 leaves "menu".
std::vector<std::string> fixtureNames()
{
    std::vector<std::string> names;
    for (const std::string &path : filesIn(kFixtures, ".txt"))
        names.push_back(path.substr(kFixtures.size() + 1, path.size() - kFixtures.size() - 5));
    return names;
}

class Scanner : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing program is
        // reported by name.
        for (const std::string &program : { kGleanor, kMorphane, kGuiWriter })
            ASSERT_TRUE(exists(program)) << program << " is not built";
        dir = makeTempDir("/tmp", "scanner");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { removeTree(dir); }

    std::string dir;
};

TEST_P(Scanner, FixtureMakesTheGoldenDescription)
{
    const std::string name = GetParam();
    const std::string golden = kGolden + "/" + name;
    const Result written = runProgram(kGuiWriter, dir, { kFixtures + "/" + name + ".txt", name + ".gui" });
    ASSERT_EQ(written.status, 0) << written.err;

    // File names stay relative to dir, which keeps the random temporary path out of the expected
    // "wrote" line.
    const Result scan = runWithPrivateRam(kGleanor, dir, { "--batch", "--author", "Formloom Tester", name + ".gui",
                                                           name + ".ini" });
    ASSERT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(scan.out, "wrote " + name + ".ini\n");
    expectGolden(golden + "/" + name + ".ini", readFile(dir + "/" + name + ".ini"), "scanner_test");
    expectGolden(golden + "/" + name + ".stderr", scan.err, "scanner_test");
    // The comparison is exact and ordered: a third file in the golden directory fails the test,
    // except while golden files are being rewritten.
    if (!updatingGolden()) {
        EXPECT_EQ(namesIn(golden), (std::vector<std::string>{ name + ".ini", name + ".stderr" }))
            << "remove stale golden files from " << golden;
    }

    // The generator reads the description just scanned, not the golden copy, and runs even after a
    // golden mismatch because those checks are not fatal.
    const Result gen = runWithPrivateRam(kMorphane, dir, { "--generate", name + ".ini" });
    EXPECT_EQ(gen.status, 0) << gen.err;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Scanner, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // needs unique names, so fixtures "a-b" and "a_b" would clash as
                             // "a_b".
                             std::string id = info.param;
                             for (char &c : id)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return id;
                         });

} // namespace
