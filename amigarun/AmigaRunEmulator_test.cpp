// Runs on fs-uae with small Amiga programs of known endings (testprograms/): a window that
// returns 7 after its close, a program that opens no window, one that never ends.
#include "AmigaRun.h"

#include <gtest/gtest.h>

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

extern char **environ;

using namespace amigarun;
namespace fs = std::filesystem;

namespace {

const std::string PROGRAMS = AMIGARUN_TESTPROGRAMS;

#define REQUIRE_EMULATOR()                                                                         \
    do {                                                                                           \
        if (!EmulatorAvailable(Options()))                                                         \
            GTEST_SKIP() << "fs-uae is not installed (Debian package fs-uae)";                     \
        if (std::string(AMIGARUN_WINSHOT).empty())                                                 \
            GTEST_SKIP() << "winshot was not built (m68k-linux-gnu-gcc-12 or the AROS headers missing)"; \
    } while (0)

struct Scratch {
    fs::path path;
    Scratch()
    {
        char pattern[] = "/tmp/amigarun-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(path); }
};

// The PNG's size and its pixels as RGB, read back with libpng.
bool readPng(const fs::path &file, int &width, int &height, std::vector<uint8_t> &rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

} // namespace

// Every ending, in two boots: the window's program is pictured, closed and returns 7; the
// requester, which takes no close message, is pictured and stopped at once, and the program
// after it never runs; the quiet one ends with no window; the hanging one is stopped at the
// time limit. The private folder is gone afterwards.
TEST(AmigaRun, ReportsEveryEndingAndPicturesTheWindow)
{
    REQUIRE_EMULATOR();
    Scratch scratch;
    Options options;
    options.helper = AMIGARUN_WINSHOT;
    options.timeout = 8;
    options.workBase = scratch.path.string();
    fs::path png = scratch.path / "shot.png";
    std::vector<Program> programs = { { PROGRAMS + "/window", png.string() },
                                      { PROGRAMS + "/requester", "" },
                                      { PROGRAMS + "/quiet", "" } };
    std::vector<Result> results;
    std::string error;
    ASSERT_TRUE(amigarun::Run(options, programs, results, error)) << error;
    ASSERT_EQ(3u, results.size());

    EXPECT_EQ(Result::Ended, results[0].state);
    EXPECT_EQ(7, results[0].status);
    EXPECT_TRUE(results[0].window) << results[0].message;
    EXPECT_EQ(40, results[0].left);
    EXPECT_EQ(30, results[0].top);
    EXPECT_EQ(200, results[0].width);
    EXPECT_EQ(80, results[0].height);

    EXPECT_EQ(Result::Stopped, results[1].state);
    EXPECT_TRUE(results[1].window);
    EXPECT_NE(std::string::npos, results[1].message.find("takes no close message")) << results[1].message;
    EXPECT_LT(results[1].seconds, 8);

    EXPECT_EQ(Result::NotRun, results[2].state);

    // Next: a GadTools window without a close gadget is pictured and ended, and the programs
    // after it run in a new boot: the quiet one, then the hanging one, and one that never runs.
    programs = { { PROGRAMS + "/noclose", (scratch.path / "noclose.png").string() },
                 { PROGRAMS + "/quiet", (scratch.path / "quiet.png").string() },
                 { PROGRAMS + "/hang", "" },
                 { PROGRAMS + "/window", "" } };
    ASSERT_TRUE(amigarun::Run(options, programs, results, error)) << error;
    EXPECT_EQ(Result::Unclosable, results[0].state);
    EXPECT_TRUE(results[0].window);
    EXPECT_EQ(160, results[0].width);
    EXPECT_TRUE(fs::exists(scratch.path / "noclose.png"));
    EXPECT_LT(results[0].seconds, 8);
    EXPECT_EQ(Result::Ended, results[1].state);
    EXPECT_EQ(0, results[1].status);
    EXPECT_FALSE(results[1].window);
    EXPECT_EQ("no window opened", results[1].message);
    EXPECT_FALSE(fs::exists(scratch.path / "quiet.png"));
    EXPECT_EQ(Result::Stopped, results[2].state);
    EXPECT_GE(results[2].seconds, 8);
    EXPECT_EQ(Result::NotRun, results[3].state);

    // The picture is the window at its size, one pixel per Amiga pixel: the box the program
    // filled with pen 3 at 10,20 - 49,39 is one colour, and differs from the pixel beside it.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(readPng(png, width, height, rgb));
    EXPECT_EQ(200, width);
    EXPECT_EQ(80, height);
    auto at = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return std::array<uint8_t, 3>{ rgb[i], rgb[i + 1], rgb[i + 2] };
    };
    for (int y = 20; y <= 39; y++)
        for (int x = 10; x <= 49; x++)
            ASSERT_EQ(at(10, 20), at(x, y)) << x << "," << y;
    EXPECT_NE(at(10, 20), at(50, 20));
    EXPECT_NE(at(10, 20), at(10, 40));
    for (const auto &entry : fs::directory_iterator(scratch.path))
        EXPECT_NE(0u, entry.path().filename().string().rfind("formloom-amiga-", 0)) << entry.path();
}

// The command: pictures named FILE, FILE-2, and status 1 when a program did not end with 0
// after its window's close.
TEST(AmigaRunCommand, NamesPicturesAndGivesTheStatus)
{
    REQUIRE_EMULATOR();
    Scratch scratch;
    std::string command = std::string(AMIGARUN_COMMAND) + " --timeout 20 --png " + (scratch.path / "w.png").string() +
                          " " + PROGRAMS + "/window " + PROGRAMS + "/window > " + (scratch.path / "out").string() + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(scratch.path / "out");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status)) << out;
    EXPECT_NE(std::string::npos, out.find("window: status 7, window 200x80 at 40,30 (" + (scratch.path / "w.png").string()))
        << out;
    EXPECT_TRUE(fs::exists(scratch.path / "w.png"));
    EXPECT_TRUE(fs::exists(scratch.path / "w-2.png"));
}

// Interrupted by a signal in the middle of a run, the command ends the emulator by its id and
// removes its folder before it dies of the signal.
TEST(AmigaRunCommand, CleansUpWhenInterrupted)
{
    REQUIRE_EMULATOR();
    Scratch scratch;
    std::string tmpdir = "TMPDIR=" + scratch.path.string();
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0)
            env.push_back(*e);
    env.push_back(tmpdir);
    std::vector<char *> envp;
    for (std::string &s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string command = AMIGARUN_COMMAND, hang = PROGRAMS + "/hang";
    char *argv[] = { command.data(), hang.data(), nullptr };
    pid_t pid;
    ASSERT_EQ(0, posix_spawn(&pid, command.c_str(), nullptr, nullptr, argv, envp.data()));

    // Wait until the hanging program runs: its helper is ready.
    fs::path folder;
    int status = 0;
    for (int i = 0; i < 600 && folder.empty(); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid, &status, WNOHANG) == pid)
            FAIL() << "the command ended early with " << status;
        for (const auto &entry : fs::directory_iterator(scratch.path))
            if (fs::exists(entry.path() / "drive/o/1.ready"))
                folder = entry.path();
    }
    ASSERT_FALSE(folder.empty()) << "the program never started";
    std::string config = (folder / "amiga.fs-uae").string();
    kill(pid, SIGTERM);
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(fs::exists(folder));
    // No emulator with that configuration is left.
    for (const auto &entry : fs::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        EXPECT_EQ(std::string::npos, args.find(config)) << entry.path();
    }
}
