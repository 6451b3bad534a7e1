// The pipeline writes the same bytes whatever the time zone, the locale, the working directory,
// the umask or the order in which the input folder lists its files, once SOURCE_DATE_EPOCH
// fixes the date. Each setting is changed on its own, so a failure names the one that leaks.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "E2ESupport.h"
#include "GuiWriter.h"

namespace {

using namespace e2e;

const std::string kGleanor = FORMLOOM_BINARY_DIR "/bin/gleanor";
const std::string kMorphane = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kExamples = FORMLOOM_SOURCE_DIR "/examples";
const std::string kTemplate = FORMLOOM_SOURCE_DIR "/templates/GenC.template";

// Noon UTC: east of UTC+12 the local date is the next day already.
constexpr const char kNoon[] = "1079438400";

// Names and texts with bytes above 127, which a locale could classify or convert differently.
const char kLatin1Gui[] = R"(
screen title "\xC9cran" width 640 height 256 font "topaz.font" fontsize 8
window name Fen\xEAtre title "Pr\xE9f\xE9rences" idcmp 0x0000027C flags 0x0000100E
  left 10 top 10 width 300 height 120
gadget kind button left 10 top 20 width 80 height 14 label "_\xC9t\xE9" srclabel \xC9teBt
gadget kind cycle left 10 top 40 width 120 height 14 label "Mode" srclabel ModeCy
  choice "\xE0 gauche" choice "\xE0 droite"
menu type title text "Fichier"
menu type item text "\xC0 propos..." srclabel AProposMi commkey ?
)";

struct Setting {
    const char *what;
    const char *tz, *lcAll, *lang;
    mode_t umask;
    const char *folder;          // the working directory, below the test's own
    bool reversed;               // create the input files in the other order
};

// Test names show the setting by what it changes.
void PrintTo(const Setting &s, std::ostream *os) { *os << s.what; }

using Files = std::map<std::string, std::string>;

class Reproducible : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exists(kGleanor) && exists(kMorphane)) << "gleanor and morphane are not built";
        root = makeTempDir("/tmp", "reproducible");
        ASSERT_FALSE(root.empty());
        std::string error;
        ASSERT_TRUE(GuiTextToBytes(kLatin1Gui, "latin1.txt", latin1, error)) << error;
    }
    void TearDown() override { removeTree(root); }

    // The pipeline on every example and the Latin-1 file: each description, program, make file
    // and catalog description, by name.
    Files run(const Setting &s)
    {
        const std::string dir = root + "/" + s.folder;
        for (size_t slash = dir.find('/', root.size() + 1); slash != std::string::npos;
             slash = dir.find('/', slash + 1))
            mkdir(dir.substr(0, slash).c_str(), 0700);
        mkdir(dir.c_str(), 0700);

        std::vector<std::pair<std::string, std::string>> inputs;
        for (const std::string &path : filesIn(kExamples, ".gui"))
            inputs.emplace_back(path.substr(kExamples.size() + 1), readFile(path));
        inputs.emplace_back("latin1.gui", latin1);
        inputs.emplace_back("GenC.template", readFile(kTemplate));
        if (s.reversed)
            std::reverse(inputs.begin(), inputs.end());
        for (const auto &[name, bytes] : inputs)
            writeFile(dir + "/" + name, bytes);

        const Environment env = { { "TZ", s.tz }, { "LC_ALL", s.lcAll }, { "LANG", s.lang },
                                  { "SOURCE_DATE_EPOCH", kNoon } };
        const mode_t old = umask(s.umask);
        Files files;
        for (const std::string &gui : filesIn(dir, ".gui")) {
            const std::string name = gui.substr(dir.size() + 1, gui.size() - dir.size() - 5);
            const Result scan = runWithPrivateRam(kGleanor, dir, { "--batch", "--author", "Repro", name + ".gui",
                                                                   name + ".ini" }, env);
            EXPECT_EQ(scan.status, 0) << s.what << ": " << scan.err;
        }
        for (const std::string &ini : filesIn(dir, ".ini")) {
            const Result gen = runWithPrivateRam(kMorphane, dir, { "--generate", ini.substr(dir.size() + 1),
                                                                   "--template", "GenC.template", "--make",
                                                                   "--locale" }, env);
            EXPECT_EQ(gen.status, 0) << s.what << ": " << gen.err;
        }
        umask(old);
        for (const char *ext : { ".ini", ".c", ".smake", ".cd" })
            for (const std::string &path : filesIn(dir, ext))
                files[path.substr(dir.size() + 1)] = readFile(path);
        return files;
    }

    std::string root, latin1;
};

const Setting kBase = { "base", "UTC", "C", "C", 022, "a", false };

// Each test runs the pipeline under the base setting and under one other, so that ctest runs
// them side by side.
TEST_P(Reproducible, OutputsAreTheSameAsUnderTheBaseSetting)
{
    const Setting &s = GetParam();
    const Files expected = run(kBase);
    ASSERT_GE(expected.size(), 20u);     // four inputs, five windows, four files each
    ASSERT_NE(expected.at("dialog.c").find("Mar-16-2004"), std::string::npos);

    const Files files = run(s);
    EXPECT_EQ(files.size(), expected.size()) << s.what;
    for (const auto &[name, bytes] : expected) {
        const auto found = files.find(name);
        if (found == files.end()) {
            ADD_FAILURE() << s.what << ": " << name << " was not written";
            continue;
        }
        EXPECT_TRUE(found->second == bytes) << s.what << ": " << name << " differs\n"
                                            << firstDifference(bytes, found->second);
    }
}

const Setting kOthers[] = {
    { "time zone", "XYZ-14", "C", "C", 022, "b", false },
    { "time zone unset", nullptr, "C", "C", 022, "c", false },
    { "locale", "UTC", "C.UTF-8", "C.UTF-8", 022, "d", false },
    { "locale from LANG", "UTC", nullptr, "C.UTF-8", 022, "e", false },
    { "umask", "UTC", "C", "C", 077, "f", false },
    { "working directory", "UTC", "C", "C", 022, "g/deeper/still a folder", false },
    { "listing order", "UTC", "C", "C", 022, "h", true },
};

INSTANTIATE_TEST_SUITE_P(Settings, Reproducible, ::testing::ValuesIn(kOthers),
                         [](const ::testing::TestParamInfo<Setting> &info) {
                             std::string id = info.param.what;
                             for (char &c : id)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return id;
                         });

} // namespace
