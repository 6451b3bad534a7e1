// formloom-preview end to end: every example and every real .gui file runs under a script that
// clicks every gadget, picks every menu entry and closes the window, and each handler of the
// generated program is called exactly once; scripts, errors, the time limit and the picture.
#include <gtest/gtest.h>
#include <iostream>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstring>

namespace fs = std::filesystem;

namespace {

const std::string PREVIEW = std::string(FORMLOOM_BINARY_DIR) + "/bin/formloom-preview";

struct Outcome { int status; std::string out, err; };

std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Preview : public ::testing::Test {
public:
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("formloom-preview-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "tmp");      // the preview's private folders
        // The preview's build cache is the test's own, never the user's, also for a preview
        // started without run().
        setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string &name, const std::string &text)
    {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // env: settings put before the command ("NAME=VALUE ..."); each test has a build cache of
    // its own unless env names another.
    Outcome run(const std::string &args, const std::string &env = "")
    {
        std::string command = "cd '" + dir.string() + "' && TMPDIR='" + (dir / "tmp").string() + "' XDG_CACHE_HOME='" +
                              (dir / "cache").string() + "' " + env + " '" + PREVIEW + "' " + args +
                              " >out.txt 2>err.txt </dev/null";
        int raw = std::system(command.c_str());
        return Outcome{ WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt") };
    }
};

// Handlers that a click or a pick can reach, from the generated source: gadgets of every kind
// but the display-only ones, and menu entries that are enabled and have no sub-items.
std::vector<std::string> reachableHandlers(const std::string &source)
{
    std::vector<std::string> out;
    std::smatch m;
    std::regex typesBlock(R"(GTypes\[[^\]]*\] = \{([^}]*)\})");
    std::regex ngadBlock(R"(NGad\[[^\]]*\] = \{([\s\S]*?)\n\};)");
    std::vector<std::string> kinds;
    if (std::regex_search(source, m, typesBlock)) {
        std::string body = m[1];
        std::regex kind(R"((\w+_KIND))");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), kind); it != std::sregex_iterator(); ++it)
            kinds.push_back((*it)[1]);
    }
    if (std::regex_search(source, m, ngadBlock)) {
        std::string body = m[1];
        std::regex handler(R"(\(APTR\) (\w+))");
        size_t i = 0;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), handler); it != std::sregex_iterator(); ++it, ++i)
            if (i < kinds.size() && kinds[i] != "TEXT_KIND" && kinds[i] != "NUMBER_KIND")
                out.push_back((*it)[1]);
    }
    std::regex menuBlock(R"(NMenu\[[^\]]*\] = \{([\s\S]*?)\n\};)");
    if (std::regex_search(source, m, menuBlock)) {
        std::string body = m[1];
        std::regex entry(R"(\n\s*(NM_ITEM|NM_SUB|NM_TITLE|NM_END), [^\n]*?, (0x[0-9A-Fa-f]+|0), 0L, \(APTR\) (\w+))");
        std::vector<std::tuple<std::string, unsigned long, std::string>> entries;
        for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator(); ++it)
            entries.emplace_back((*it)[1], std::stoul((*it)[2], nullptr, 0), (*it)[3]);
        for (size_t k = 0; k < entries.size(); k++) {
            auto [type, flags, name] = entries[k];
            bool hasSubs = type == "NM_ITEM" && k + 1 < entries.size() && std::get<0>(entries[k + 1]) == "NM_SUB";
            if ((type == "NM_ITEM" || type == "NM_SUB") && name != "NULL" && !(flags & 0x10) && !hasSubs)
                out.push_back(name);
        }
    }
    return out;
}

std::map<std::string, int> calls(const std::string &trace)
{
    std::map<std::string, int> count;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[trace] call ", 0) == 0)
            count[line.substr(13)]++;
    return count;
}

// The window name of a description (its ProjectName item).
std::string projectName(const std::string &description)
{
    std::smatch m;
    std::regex item(R"((?:^|\n)ProjectName\s*=[ \t]*([^\r\n]*))");
    return std::regex_search(description, m, item) ? std::string(m[1]) : std::string();
}

// The trace cut at the preview's "[trace] window N of M: Name" lines, one part per window that
// ran, with its name ("" for a GUI of one window).
std::vector<std::pair<std::string, std::string>> tracePerWindow(const std::string &trace)
{
    std::vector<std::pair<std::string, std::string>> parts;
    std::regex marker(R"(^\[trace\] window \d+ of \d+: (.*)$)");
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, marker))
            parts.emplace_back(m[1], "");
        else if (parts.empty())
            parts.emplace_back("", line + "\n");
        else
            parts.back().second += line + "\n";
    }
    return parts;
}

// Runs every window of gui under the click-everything script: each window's reachable handlers
// are called once (by its own part of the trace), and the windows run in turn.
void clickEverything(Preview &t, const fs::path &gui)
{
    t.write("all.txt", "click *\nmenu *\nclose\n");
    Outcome r = t.run("'" + gui.string() + "' --keep kept --script all.txt --trace --timeout 60");
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> sources;     // window name -> its generated source
    size_t windows = 0;
    for (const auto &e : fs::directory_iterator(t.dir / "kept")) {
        fs::path c = e.path();
        c.replace_extension(".c");
        if (e.path().extension() == ".ini") {
            windows++;
            if (fs::exists(c))
                sources[projectName(slurp(e.path()))] = slurp(c);
        }
    }
    ASSERT_EQ(sources.size(), windows) << "a program for every window";
    auto parts = tracePerWindow(r.err);
    ASSERT_EQ(parts.size(), windows) << "every window ran\n" << r.err;
    for (size_t n = 0; n < parts.size(); n++) {
        const auto &[name, trace] = parts[n];
        SCOPED_TRACE("window " + name);
        if (sources.size() > 1) {
            std::string header = "window " + std::to_string(n + 1) + " of " + std::to_string(parts.size()) + ": " + name;
            EXPECT_NE(r.out.find(header + "\n"), std::string::npos) << r.out;
        }
        ASSERT_EQ(sources.count(sources.size() > 1 ? name : sources.begin()->first), 1u) << name;
        const std::string &source = sources.size() > 1 ? sources[name] : sources.begin()->second;
        std::map<std::string, int> called = calls(trace);
        for (const auto &[handler, count] : called)
            EXPECT_EQ(count, 1) << gui << ": " << handler << " called " << count << " times";
        std::vector<std::string> expected = reachableHandlers(source);
        ASSERT_FALSE(expected.empty() && source.find("(APTR) ") != std::string::npos) << "no handlers parsed";
        for (const std::string &h : expected) {
            // A disabled gadget or an empty list view sends nothing; the trace names them.
            if (trace.find("(" + h + "): disabled") != std::string::npos ||
                trace.find("(" + h + "): the list is empty") != std::string::npos)
                continue;
            EXPECT_EQ(called[h], 1) << gui << ": handler " << h << "\n" << trace;
        }
    }
    EXPECT_NE(r.out.find("+-"), std::string::npos) << "the screen was printed";
}

} // namespace

TEST_F(Preview, EveryExampleAndCorpusFileRunsUnderAClickEverythingScript)
{
    std::vector<fs::path> guis;
    for (const auto &e : fs::directory_iterator(fs::path(FORMLOOM_SOURCE_DIR) / "examples"))
        if (e.path().extension() == ".gui") guis.push_back(e.path());
    fs::path corpus = fs::path(FORMLOOM_SOURCE_DIR).parent_path() / "shared/corpus/gui";
    if (fs::is_directory(corpus))
        for (const auto &e : fs::directory_iterator(corpus))
            if (e.path().extension() == ".gui") guis.push_back(e.path());
    ASSERT_GE(guis.size(), 3u);
    // twowindows.gui and the corpus files with two and three windows run every window.
    for (const fs::path &gui : guis) {
        SCOPED_TRACE(gui.string());
        fs::remove_all(dir / "kept");
        clickEverything(*this, gui);
    }
}

TEST_F(Preview, ScriptedKindsTellTheProgramWhatChanged)
{
    // The dialog example: cycle Output (Paula, AHI, None), radio buttons #5, slider Balance
    // -100..100, integer Volume, string Path.
    write("kinds.txt",
          "click Output\nclick Output\nclick Output\n"
          "click #5 \"11 kHz\"\nclick #5 2\n"
          "set Balance 500\nset Balance -3\n"
          "type Volume 4a2\n"
          "type Path Work:x\n"
          "menu Nowhere > At all\n");
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --script kinds.txt --trace");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script line 10: no menu entry Nowhere > At all"), std::string::npos) << r.err;
    struct Case { const char *what; const char *line; };
    const Case cases[] = {
        { "cycle steps", "message GADGETUP gadget 7 \"Output\" code 1" },
        { "cycle wraps to its first entry", "message GADGETUP gadget 7 \"Output\" code 0" },
        { "radio button by label", "message GADGETDOWN gadget 5 \"Rate\" code 0" },
        { "radio button by number", "message GADGETDOWN gadget 5 \"Rate\" code 2" },
        { "slider held at its maximum", "message GADGETUP gadget 10 \"Balance\" code 100" },
        { "slider reports its moves", "message MOUSEMOVE gadget 10 \"Balance\" code 99" },
        { "negative level as the real code", "message GADGETUP gadget 10 \"Balance\" code 65533" },
        { "integer rejects a letter", "gadget 3 \"Volume\" rejects 'a'" },
        { "string takes text", "message GADGETUP gadget 11 \"Path\" code 0" },
    };
    for (const Case &c : cases)
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.what << "\n" << r.err;
}

TEST_F(Preview, ScreenShowsTheStateAfterTheScript)
{
    write("s.txt", "type Volume 4a2\nclick #5 0\nclick #5 1\nclick Loop\nprint\n");
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --script s.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[42"), std::string::npos) << r.out;          // letters never reached it
    EXPECT_NE(r.out.find("(*) 22 kHz"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("( ) 11 kHz"), std::string::npos) << r.out;   // only one is selected
    EXPECT_NE(r.out.find("[ ]"), std::string::npos) << r.out;          // Loop was checked
    EXPECT_NE(r.out.find("+-[x] Player Preferences"), std::string::npos) << r.out;
}

TEST_F(Preview, BadInputIsReportedWithoutARun)
{
    struct Case { std::string args; int status; const char *message; };
    write("broken.ini", "[ProjectDataTags]\nnothing useful\n");
    write("parts.txt", "window Main\nclose\nwindow Prefs\nclose\n");
    const Case cases[] = {
        { "", 2, "Usage: formloom-preview" },
        { "missing.ini", 1, "cannot read missing.ini" },
        { "broken.ini", 1, "morphane could not generate" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --timeout x", 2, "--timeout needs a number" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --script none.txt", 1, "cannot read the script" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --cc false", 1, "does not compile" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/twowindows.gui' --window Nowhere", 2,
          "twowindows.gui has no window \"Nowhere\"; its windows are:\n  1  Main\n  2  About\n" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/twowindows.gui' --window 3", 2, "  2  About\n" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/twowindows.gui' --window ''", 2, "has no window \"\"" },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --window 2", 2, "its windows are:\n  1  " },
        { std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/twowindows.gui' --script parts.txt", 2,
          "script line 3: no window \"Prefs\"; the windows are:\n  1  Main\n" },
    };
    for (const Case &c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << c.args << ": the private folder was left behind";
    }
}

TEST_F(Preview, AProgramThatHangsIsStoppedAtTheTimeLimit)
{
    // A compiler stand-in that builds a program that never waits for input.
    write("hang.sh", "#!/bin/sh\nout=\nwhile [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=$2; shift; done\n"
                     "printf '#!/bin/sh\\nwhile :; do :; done\\n' > \"$out\"; chmod +x \"$out\"\n");
    fs::permissions(dir / "hang.sh", fs::perms::owner_all);
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --cc '" + (dir / "hang.sh").string() + "' --timeout 0.5");
    EXPECT_EQ(r.status, 124);
    EXPECT_NE(r.err.find("did not end within 0.5 seconds"), std::string::npos) << r.err;
}

TEST_F(Preview, PictureShowsTheWindowAtItsDesignSize)
{
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --png dialog.png");
    ASSERT_EQ(r.status, 0) << r.err;
    FILE *f = std::fopen((dir / "dialog.png").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_stdio(&image, f));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
    std::fclose(f);
    // 450 x 200 design size, plus the borders of the Amiga's Workbench (4 + 4 across, 15 + 4
    // down: the title bar and the bottom border).
    EXPECT_EQ(image.width, 458u);
    EXPECT_EQ(image.height, 219u);
    auto rgb = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * image.width + x) * 3;
        return (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
    };
    const int white = 0xFFFFFF, black = 0x000000, grey = 0xAAAAAA;
    EXPECT_EQ(rgb(0, 0), white) << "window border";
    EXPECT_EQ(rgb(457, 218), black) << "window border, shadow side";
    // The recessed bevel box at design (8, 4): dark top-left edge, light bottom-right one.
    EXPECT_EQ(rgb(4 + 8, 15 + 4), black) << "bevel box edge";
    EXPECT_EQ(rgb(4 + 8 + 431, 15 + 4 + 95), white) << "bevel box edge";
    // The Save button at design (8, 168) 90 x 14: raised edge and grey face.
    EXPECT_EQ(rgb(4 + 8, 15 + 168), white) << "button edge";
    EXPECT_EQ(rgb(4 + 8 + 2, 15 + 168 + 2), grey) << "button face";
}

TEST_F(Preview, ControlCharactersInTextsNeverReachTheTerminal)
{
    // Labels, choices, menu texts and titles with quotes, backslashes and control bytes.
    write("all.txt", "click *\nmenu *\nprint\nclose\n");
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/tests/compile/fixtures/escapes.ini' --script all.txt --trace");
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string *text : { &r.out, &r.err })
        for (char c : *text)
            EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F))
                << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    EXPECT_NE(r.err.find("[trace] call "), std::string::npos) << r.err;
}

TEST_F(Preview, EveryMenuEntryIsPickedOnceWhateverItsLabel)
{
    // Two entries labelled alike, and one whose label ends in "> " (the script's separator
    // and a blank): "menu *" picks each once, by its own number.
    write("menus.txt", "menu *\nclose\n");
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/tests/compile/fixtures/escapes.ini' --script menus.txt --trace");
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, int> called = calls(r.err);
    for (const char *handler : { "OpenItem", "BackItem", "CtlItem", "SameFirst", "SameSecond", "NextItem", "intItem", "QuitItem" })
        EXPECT_EQ(called[handler], 1) << handler << "\n" << r.err;
}

const std::string TWO_WINDOWS = std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/twowindows.gui'";

TEST_F(Preview, WindowOptionRunsOneWindowByNameOrNumber)
{
    write("all.txt", "click *\nclose\n");
    struct Case { const char *window, *runs, *skipped, *handler, *otherHandler; };
    const Case cases[] = {
        { "About", "window 2 of 2: About\n", "window 1 of 2", "call OkClicked", "call CopyClicked" },
        { "2", "window 2 of 2: About\n", "window 1 of 2", "call OkClicked", "call CopyClicked" },
        { "aBoUt", "window 2 of 2: About\n", "window 1 of 2", "call OkClicked", "call CopyClicked" },
        { "1", "window 1 of 2: Main\n", "window 2 of 2", "call CopyClicked", "call OkClicked" },
    };
    for (const Case &c : cases) {
        Outcome r = run(TWO_WINDOWS + " --window " + c.window + " --script all.txt --trace");
        EXPECT_EQ(r.status, 0) << c.window << "\n" << r.err;
        EXPECT_NE(r.out.find(c.runs), std::string::npos) << c.window << "\n" << r.out;
        EXPECT_EQ(r.out.find(c.skipped), std::string::npos) << c.window << "\n" << r.out;
        EXPECT_NE(r.err.find(c.handler), std::string::npos) << c.window << "\n" << r.err;
        EXPECT_EQ(r.err.find(c.otherHandler), std::string::npos) << c.window << "\n" << r.err;
    }
}

TEST_F(Preview, ACompileErrorInTheSecondWindowIsReportedBeforeTheFirstOpens)
{
    // A compiler that fails on the About window's program only.
    write("cc.sh", "#!/bin/sh\nfor a; do case $a in *About*.c) echo \"$a:1: error: no good\" >&2; exit 1;; esac; done\n"
                   "exec cc \"$@\"\n");
    fs::permissions(dir / "cc.sh", fs::perms::owner_all);
    write("all.txt", "click *\nclose\n");
    Outcome r = run(TWO_WINDOWS + " --cc '" + (dir / "cc.sh").string() + "' --script all.txt --trace");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("About0.c:1: error: no good"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("formloom-preview: window 2 of 2: About: the generated program "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("does not compile"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("open window"), std::string::npos) << "no window opened\n" << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Preview, ACompilerThatKnowsNoFasterLinkerStillBuildsTheProgram)
{
    write("cc.sh", "#!/bin/sh\nfor a; do case $a in -fuse-ld=*) echo \"unknown option $a\" >&2; exit 1;; esac; done\n"
                   "exec cc \"$@\"\n");
    fs::permissions(dir / "cc.sh", fs::perms::owner_all);
    write("close.txt", "close\n");
    Outcome r = run(std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --cc ./cc.sh --script close.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Player Preferences"), std::string::npos) << r.out;
}

TEST_F(Preview, ScriptPartsNamedByWindowRunOnlyForThatWindow)
{
    // Main has no part of its own and runs the lines before the first "window" line; About runs
    // its part, and its faults are reported with the line numbers of the user's file.
    write("parts.txt", "# both\nclick Copy\nclose\nwindow \"About\"\n\nclick OK\nclose\n");
    Outcome r = run(TWO_WINDOWS + " --script parts.txt --trace");
    EXPECT_EQ(r.status, 0) << r.err;
    auto parts = tracePerWindow(r.err);
    ASSERT_EQ(parts.size(), 2u) << r.err;
    EXPECT_EQ(calls(parts[0].second), (std::map<std::string, int>{ { "CopyClicked", 1 }, { "MainCloseWindow", 1 } }));
    EXPECT_EQ(calls(parts[1].second), (std::map<std::string, int>{ { "OkClicked", 1 }, { "AboutCloseWindow", 1 } }));

    write("bad.txt", "click Copy\nclose\nwindow 2\n\nclick Copy\n");
    r = run(TWO_WINDOWS + " --script bad.txt --trace");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("call CopyClicked"), std::string::npos) << "the first window ran\n" << r.err;
    EXPECT_NE(r.err.find("formloom-preview: script line 5: no gadget \"Copy\""), std::string::npos) << r.err;
}

TEST_F(Preview, PicturesOfSeveralWindowsAreNumbered)
{
    auto size = [&](const char *name) {
        FILE *f = std::fopen((dir / name).c_str(), "rb");
        if (!f)
            return std::string("missing");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        bool ok = png_image_begin_read_from_stdio(&image, f);
        png_image_free(&image);
        std::fclose(f);
        return ok ? std::to_string(image.width) + "x" + std::to_string(image.height) : std::string("bad");
    };
    Outcome r = run(TWO_WINDOWS + " --png shot.png");
    ASSERT_EQ(r.status, 0) << r.err;
    // Main is 310 x 134 and About 220 x 80, each with the borders.
    EXPECT_EQ(size("shot.png"), "318x153");
    EXPECT_EQ(size("shot-2.png"), "228x99");
    EXPECT_EQ(r.out, "window 1 of 2: Main (shot.png)\nwindow 2 of 2: About (shot-2.png)\n");
    r = run(TWO_WINDOWS + " --png about.png --window About");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(size("about.png"), "228x99");
    EXPECT_EQ(size("about-2.png"), "missing");
}

namespace {

// Names of the entries of a folder, sorted, without the files a run's output goes to and the
// test's build cache.
std::vector<std::string> entries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        if (e.path().filename() != "out.txt" && e.path().filename() != "err.txt" && e.path().filename() != "cache")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The description gleanor makes of examples/dialog.gui, as the preview kept it.
std::string dialogDescription(Preview &t)
{
    t.write("close.txt", "close\n");
    Outcome r = t.run(std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui' --keep made --script close.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string text;
    for (const auto &e : fs::directory_iterator(t.dir / "made"))
        if (e.path().extension() == ".ini")
            text = slurp(e.path());
    fs::remove_all(t.dir / "made");
    return text;
}

} // namespace

// Wherever a description's ProjectFileName points, and however the item is written (the INI
// store reads "=", a blank and "|" alike), the program is made and run in the private folder
// and nothing outside it is created or replaced.
TEST_F(Preview, ADescriptionCannotLeadOutputsOutOfThePrivateFolder)
{
    const std::string description = dialogDescription(*this);
    const std::regex item("ProjectFileName[^\n]*\n");
    ASSERT_TRUE(std::regex_search(description, item)) << description;
    write("victim.c", "keep me\n");
    const std::string lines[] = {
        "ProjectFileName ../../victim.ini",
        "ProjectFileName|../../victim.ini",
        "ProjectFileName = ../../victim.ini",
        "ProjectFileName = " + (dir / "victim.ini").string(),
        "ProjectFileName " + (dir / "victim").string(),
    };
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        write("hostile.ini", std::regex_replace(description, item, line + "\n"));
        const std::vector<std::string> before = entries(dir);
        Outcome r = run("hostile.ini --script close.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Player Preferences"), std::string::npos) << r.out;
        EXPECT_EQ(slurp(dir / "victim.c"), "keep me\n");
        EXPECT_EQ(entries(dir), before);
        EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    }
}

// Ctrl-C, SIGTERM and SIGHUP end the preview while it compiles: its private folder is gone,
// and so are the compiler and the processes the compiler started.
TEST_F(Preview, ASignalEndsTheCompilersAndRemovesThePrivateFolder)
{
    // A compiler stand-in that starts a child of its own and notes both process ids.
    write("slow.sh", "#!/bin/sh\nsleep 60 & echo $$ $! > \"" + (dir / "pids").string() + ".tmp\"\n"
                     "mv \"" + (dir / "pids").string() + ".tmp\" \"" + (dir / "pids").string() + "\"\nwait\n");
    fs::permissions(dir / "slow.sh", fs::perms::owner_all);
    for (int sig : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(dir / "pids");
        pid_t preview = fork();
        if (preview == 0) {
            setenv("TMPDIR", (dir / "tmp").c_str(), 1);
            freopen("/dev/null", "w", stdout);
            execl(PREVIEW.c_str(), PREVIEW.c_str(), (std::string(FORMLOOM_SOURCE_DIR) + "/examples/dialog.gui").c_str(),
                  "--cc", (dir / "slow.sh").c_str(), "--png", (dir / "x.png").c_str(), (char *) nullptr);
            _exit(127);
        }
        ASSERT_GT(preview, 0);
        for (int i = 0; i < 3000 && !fs::exists(dir / "pids"); i++)
            usleep(10000);
        ASSERT_TRUE(fs::exists(dir / "pids")) << "the compiler never started";
        EXPECT_FALSE(fs::is_empty(dir / "tmp"));
        kill(preview, sig);
        int status = 0;
        ASSERT_EQ(waitpid(preview, &status, 0), preview);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the private folder was left behind";
        EXPECT_FALSE(fs::exists(dir / "x.png"));
        std::istringstream pids(slurp(dir / "pids"));
        pid_t compiler = 0, child = 0;
        pids >> compiler >> child;
        ASSERT_GT(child, 0);
        bool gone = false;
        for (int i = 0; i < 200 && !gone; i++) {
            gone = kill(compiler, 0) != 0 && kill(child, 0) != 0;
            if (!gone)
                usleep(10000);
        }
        EXPECT_TRUE(gone) << "the compiler " << compiler << " or its child " << child << " runs on";
        kill(child, SIGKILL);
    }
}

// --png replaces only a regular file, and only with a whole picture: a device or FIFO is
// refused before any work, and a run that fails leaves the earlier picture and no temporary.
TEST_F(Preview, APictureReplacesOnlyARegularFileAndOnlyWhenWhole)
{
    const std::string gui = std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui'";
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.png");
    const struct { const char *target; int status; const char *message; } refused[] = {
        { "/dev/null", 2, "cannot write the picture /dev/null: it is not a regular file" },
        { "fifo.png", 2, "cannot write the picture fifo.png: it is not a regular file" },
        { "folder.png", 2, "cannot write the picture folder.png: it is not a regular file" },
        { "no/such/x.png", 1, "cannot write the picture no/such/x.png: No such file or directory" },
    };
    for (const auto &c : refused) {
        Outcome r = run(gui + " --png " + c.target);
        EXPECT_EQ(r.status, c.status) << c.target << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));

    // A program that fails leaves the earlier picture as it was, and nothing beside it.
    write("old.png", "earlier picture");
    write("fails.sh", "#!/bin/sh\nout=\nwhile [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=$2; shift; done\n"
                      "printf '#!/bin/sh\\necho partial > \"$FORMLOOM_PREVIEW_PNG\"; exit 3\\n' > \"$out\"; chmod +x \"$out\"\n");
    fs::permissions(dir / "fails.sh", fs::perms::owner_all);
    const std::vector<std::string> before = entries(dir);
    Outcome r = run(gui + " --cc ./fails.sh --png old.png");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(slurp(dir / "old.png"), "earlier picture");
    EXPECT_EQ(entries(dir), before);

    // A good run replaces it, keeping its permissions.
    fs::permissions(dir / "old.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    r = run(gui + " --png old.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir / "old.png").substr(1, 3), "PNG");
    EXPECT_EQ(fs::status(dir / "old.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// $CC holds a command as make reads it, and a description or GUI can come through a FIFO.
TEST_F(Preview, CompilerWordsAndAFifoInput)
{
    write("close.txt", "close\n");
    Outcome r = run("--cc 'cc -O0 -DUNUSED=1' '" + std::string(FORMLOOM_SOURCE_DIR) + "/examples/dialog.gui' --script close.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Player Preferences"), std::string::npos) << r.out;

    const std::string description = dialogDescription(*this);
    const std::string gui = slurp(std::string(FORMLOOM_SOURCE_DIR) + "/examples/dialog.gui");
    for (const auto &[name, text] : { std::pair<std::string, std::string>{ "pipe.ini", description },
                                      std::pair<std::string, std::string>{ "pipe.gui", gui } }) {
        SCOPED_TRACE(name);
        ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
        pid_t writer = fork();
        if (writer == 0) {
            std::ofstream(dir / name, std::ios::binary) << text;
            _exit(0);
        }
        r = run(name + " --script close.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Player Preferences"), std::string::npos) << r.out;
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
}

namespace {

// A compiler that notes each call in calls.txt and then compiles.
void writeRecordingCompiler(Preview &t)
{
    t.write("rec.sh", "#!/bin/sh\necho \"$*\" >> '" + (t.dir / "calls.txt").string() + "'\nexec cc \"$@\"\n");
    fs::permissions(t.dir / "rec.sh", fs::perms::owner_all);
}

size_t compilerCalls(Preview &t)
{
    std::istringstream in(slurp(t.dir / "calls.txt"));
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        n++;
    return n;
}

// The files of the cache folder below home, sorted.
std::vector<fs::path> cacheFiles(const fs::path &home)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(home / "formloom/preview", ec))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

const std::string DIALOG = std::string("'") + FORMLOOM_SOURCE_DIR + "/examples/dialog.gui'";

} // namespace

// A second preview of an unchanged GUI runs the program built by the first: the compiler is
// not called again and the picture is the same. Any change to the GUI, and each way of
// building without the cache, calls it again.
TEST_F(Preview, ARepeatRunReusesItsProgramAndAChangedGuiIsBuiltAgain)
{
    writeRecordingCompiler(*this);
    Outcome r = run(DIALOG + " --cc ./rec.sh --png first.png");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(compilerCalls(*this), 1u);
    r = run(DIALOG + " --cc ./rec.sh --png second.png");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(compilerCalls(*this), 1u) << "the second run compiled again";
    EXPECT_EQ(slurp(dir / "second.png"), slurp(dir / "first.png"));
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(cacheFiles(dir / "cache").size(), 1u);
    for (const fs::path &folder : { dir / "cache/formloom", dir / "cache/formloom/preview" })
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;

    const std::string changed = std::regex_replace(dialogDescription(*this), std::regex("Player Preferences"),
                                                   "Player Settings");
    write("changed.ini", changed);
    const size_t before = compilerCalls(*this);
    write("print.txt", "print\nclose\n");
    r = run("changed.ini --cc ./rec.sh --script print.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Player Settings"), std::string::npos) << r.out;
    EXPECT_EQ(compilerCalls(*this), before + 1) << "a changed GUI was not built";
    r = run("changed.ini --cc ./rec.sh --script print.txt");
    EXPECT_NE(r.out.find("Player Settings"), std::string::npos) << r.out;
    EXPECT_EQ(compilerCalls(*this), before + 1);

    const struct { const char *what, *args, *env; } uncached[] = {
        { "--no-cache", " --no-cache", "" },
        { "a limit of 0", "", "FORMLOOM_PREVIEW_CACHE_MB=0" },
        { "--keep", " --keep kept", "" },
    };
    for (const auto &c : uncached) {
        const size_t calls = compilerCalls(*this);
        r = run("changed.ini --cc ./rec.sh --script print.txt" + std::string(c.args), c.env);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(compilerCalls(*this), calls + 1) << c.what;
    }
    r = run(DIALOG + " --png x.png", "FORMLOOM_PREVIEW_CACHE_MB=lots");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("FORMLOOM_PREVIEW_CACHE_MB needs a number of megabytes, not \"lots\""), std::string::npos)
        << r.err;
}

// A cache entry cut short or changed is never run: the program is built again and the entry
// replaced with a whole one.
TEST_F(Preview, ADamagedCacheEntryIsBuiltAgain)
{
    writeRecordingCompiler(*this);
    write("close.txt", "print\nclose\n");
    Outcome r = run(DIALOG + " --cc ./rec.sh --script close.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(cacheFiles(dir / "cache").size(), 1u);
    const fs::path entry = cacheFiles(dir / "cache")[0];
    const std::string whole = slurp(entry);
    ASSERT_GT(whole.size(), 1000u);
    const struct { const char *what; std::string bytes; } damage[] = {
        { "truncated", whole.substr(0, whole.size() / 2) },
        { "one byte changed", whole.substr(0, 500) + char(whole[500] ^ 1) + whole.substr(501) },
        { "its end cut off", whole.substr(0, whole.size() - 1) },
        { "empty", "" },
        { "a script in its place", "#!/bin/sh\necho payload\n" },
    };
    for (const auto &d : damage) {
        SCOPED_TRACE(d.what);
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << d.bytes;
        const size_t calls = compilerCalls(*this);
        r = run(DIALOG + " --cc ./rec.sh --script close.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Player Preferences"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("payload"), std::string::npos) << r.out;
        EXPECT_EQ(compilerCalls(*this), calls + 1);
        // Replaced by a whole entry (not compared byte for byte: a sanitizer build writes the
        // private folder's name into the program), which the next run takes without a build.
        const std::string rebuilt = slurp(entry);
        EXPECT_TRUE(rebuilt != d.bytes && rebuilt.size() > 1000) << rebuilt.size() << " bytes";
        r = run(DIALOG + " --cc ./rec.sh --script close.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(compilerCalls(*this), calls + 1);
    }
}

// Runs of one GUI at the same time, on an empty cache: each succeeds with the whole picture,
// and they leave one entry and no temporary file.
TEST_F(Preview, ParallelRunsOfOneGuiAllSucceed)
{
    writeRecordingCompiler(*this);
    std::string runs;
    for (int i = 1; i <= 4; i++)
        runs += "('" + PREVIEW + "' " + DIALOG + " --cc ./rec.sh --png p" + std::to_string(i) +
                ".png >out" + std::to_string(i) + ".txt 2>&1; echo $? > status" + std::to_string(i) + ") & ";
    const std::string command = "cd '" + dir.string() + "' && export TMPDIR='" + (dir / "tmp").string() +
                                "' XDG_CACHE_HOME='" + (dir / "cache").string() + "' && { " + runs + "wait; }";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string picture = slurp(dir / "p1.png");
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    for (int i = 1; i <= 4; i++) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(slurp(dir / ("status" + n)), "0\n") << slurp(dir / ("out" + n + ".txt"));
        EXPECT_TRUE(slurp(dir / ("p" + n + ".png")) == picture) << "picture " << n;
    }
    const std::vector<fs::path> files = cacheFiles(dir / "cache");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().size(), 64u) << files[0];
    const size_t calls = compilerCalls(*this);
    Outcome r = run(DIALOG + " --cc ./rec.sh --png p5.png");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(compilerCalls(*this), calls);
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// The cache is in the user's cache folder (XDG_CACHE_HOME when absolute, else ~/.cache), and
// a cache folder that is a link, open to others or another user's is not used: the run goes
// on without it and nothing is written there.
TEST_F(Preview, TheCacheFolderIsTheUsersAlone)
{
    fs::create_directories(dir / "home");
    const std::string home = "HOME='" + (dir / "home").string() + "' ";
    Outcome r = run(DIALOG + " --png x.png", home + "XDG_CACHE_HOME=");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cacheFiles(dir / "home/.cache").size(), 1u);
    r = run(DIALOG + " --png x.png", home + "XDG_CACHE_HOME=relative/folder");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "relative"));

    fs::create_directories(dir / "elsewhere");
    const std::string unsafe = home + "XDG_CACHE_HOME='" + (dir / "unsafe").string() + "'";
    struct Case { const char *what; std::function<void()> make; const char *message; };
    const Case cases[] = {
        { "a link", [&] { fs::create_directory_symlink(dir / "elsewhere", dir / "unsafe/formloom"); },
          "unsafe/formloom is a link or no folder" },
        { "open to others", [&] { fs::create_directories(dir / "unsafe/formloom/preview");
                                  fs::permissions(dir / "unsafe/formloom", fs::perms::owner_all);
                                  fs::permissions(dir / "unsafe/formloom/preview", fs::perms::owner_all | fs::perms::others_all); },
          "unsafe/formloom/preview is open to other users (it must be 0700)" },
        { "a link below", [&] { fs::create_directories(dir / "unsafe/formloom");
                                fs::permissions(dir / "unsafe/formloom", fs::perms::owner_all);
                                fs::create_directory_symlink(dir / "elsewhere", dir / "unsafe/formloom/preview"); },
          "unsafe/formloom/preview is a link or no folder" },
        { "another user's", [&] { fs::create_directories(dir / "unsafe/formloom");
                                  fs::permissions(dir / "unsafe/formloom", fs::perms::owner_all);
                                  EXPECT_EQ(chown((dir / "unsafe/formloom").c_str(), 65534, 65534), 0); },
          "unsafe/formloom belongs to another user" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's" && geteuid() != 0)
            continue;               // only the superuser can give a folder away
        fs::remove_all(dir / "unsafe");
        fs::create_directories(dir / "unsafe");
        fs::permissions(dir / "unsafe", fs::perms::owner_all);
        c.make();
        r = run(DIALOG + " --png x.png", unsafe);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("formloom-preview: the build cache is not used: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
        EXPECT_TRUE(cacheFiles(dir / "unsafe").empty());
    }
}
