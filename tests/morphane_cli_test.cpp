// End-to-end tests of the morphane program: its command line, exit statuses, messages and
// the files a generation writes, compared with the golden files in tests/golden/morphane.
// FORMLOOM_UPDATE_GOLDEN=1 rewrites the golden files from the current output instead.
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string kProgram = FORMLOOM_BINARY_DIR "/bin/morphane";
const std::string kFixtures = FORMLOOM_SOURCE_DIR "/tests/fixtures/morphane";
const std::string kGolden = FORMLOOM_SOURCE_DIR "/tests/golden/morphane";

std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

void copyFile(const std::string &from, const std::string &to)
{
    std::ofstream(to, std::ios::binary) << readFile(from);
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs morphane with args in dir, with SOURCE_DATE_EPOCH fixed so that dates are stable.
Result runMorphane(const std::string &dir, const std::vector<std::string> &args)
{
    Result result;
    const std::string outName = dir + "/.stdout", errName = dir + "/.stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int devNull = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || devNull < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(devNull, 0);
        dup2(out, 1);
        dup2(err, 2);
        setenv("SOURCE_DATE_EPOCH", "1079395200", 1);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(kProgram.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = readFile(outName);
    result.err = readFile(errName);
    remove(outName.c_str());
    remove(errName.c_str());
    return result;
}

// Stream identities in the trace lines change from run to run.
std::string normalised(const std::string &text)
{
    static const std::regex id("0x(?!00000000)[0-9A-F]{8}");
    return std::regex_replace(text, id, "0xSTREAM");
}

bool updatingGolden()
{
    const char *update = getenv("FORMLOOM_UPDATE_GOLDEN");
    return update && strcmp(update, "1") == 0;
}

void expectGolden(const std::string &goldenName, const std::string &actual)
{
    const std::string path = kGolden + "/" + goldenName;
    if (updatingGolden()) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(exists(path)) << "golden file " << path << " is missing; create it with\n"
                              << "  FORMLOOM_UPDATE_GOLDEN=1 ctest -R morphane_cli\n"
                              << "and review it before committing.";
    EXPECT_TRUE(readFile(path) == actual)
        << "output differs from the golden file " << path << ".\n"
        << "If the change is intended, regenerate the golden files with\n"
        << "  FORMLOOM_UPDATE_GOLDEN=1 ctest --test-dir <build> -R morphane_cli\n"
        << "and review the diff (git diff tests/golden).\n"
        << "--- actual output ---\n" << actual;
}

class MorphaneCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exists(kProgram)) << kProgram << " is not built";
        const char *ram = getenv("FORMLOOM_RAM");
        std::string base = ram && *ram ? ram : "/tmp";
        mkdir(base.c_str(), 0700);
        std::string pattern = base + "/morphane-cli-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr) << strerror(errno);
        dir = buffer.data();
    }

    void TearDown() override { nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

    // Copies fixture files into the run's directory, so that their names are relative.
    void fixture(const std::string &name) { copyFile(kFixtures + "/" + name, dir + "/" + name); }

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
    };
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(c.description);
        fixture(c.templateFile);
        std::vector<std::string> args = {"--generate", c.description, "--template",
                                         c.templateFile};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = runMorphane(dir, args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        expectGolden(std::string(c.name) + ".stderr", normalised(r.err));
        for (const std::string &ext : c.outputs) {
            const std::string produced = dir + "/" + c.name + "." + ext;
            ASSERT_TRUE(exists(produced)) << produced;
            expectGolden(std::string(c.name) + "." + ext, readFile(produced));
        }
    }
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
         "iniOpenFile() returned a NULL!\n"},
        {"default template", {"--generate=project.ini"}, -1,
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
        {{}, 20, "", "front-end window", false},
        {{"--generate"}, 116, "", "--generate needs a file name", true},
        {{"--generate", "x.ini", "--template"}, 116, "", "--template needs a file name", true},
        {{"--generate", "--make"}, 116, "", "--generate needs a file name", true},
        {{"--make"}, 116, "", "--generate INI is missing", true},
        {{"--frobnicate"}, 20, "", "unknown argument \"--frobnicate\"", true},
        {{"--generate", "x.ini", "extra"}, 20, "", "unknown argument \"extra\"", true},
        {{"--generate", std::string(600, 'x')}, 20, "", "longer than 511", false},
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

} // namespace
