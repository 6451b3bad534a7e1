// Hostile inputs through the whole tool set: texts and file names made to leave a C literal or
// comment, to splice lines, to smuggle an #include or a constructor into the program, to turn
// a dependency file into make code, and very long ones. They go through gleanor, morphane with
// -MD, make (which reads the dependency files back and runs $(CC)), a compile of every program
// generated, and the preview when it is built. Whatever they do, no marker file may appear,
// every program that is generated compiles, a refused run changes nothing, and nothing outside
// the run's folder changes.
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "E2ESupport.h"
#include "GleanorTestSupport.h"

namespace {

using namespace e2e;
namespace g = gleanortest;

const std::string kBin = FORMLOOM_BINARY_DIR "/bin";
const std::string kSource = FORMLOOM_SOURCE_DIR;
const std::string kTemplate = kSource + "/templates/GenC.template";
const std::string kFixture = kSource + "/tests/compile/fixtures/full.ini";

// The payloads run "touch $HOSTILE_MARK" however they get to run: the variable names the marker
// file, and keeps every "/" out of the texts (a "/" would only make a folder part of a name).
std::vector<std::string> hostileTexts()
{
    const std::string touch = "system(\"touch $HOSTILE_MARK\");";
    const std::string ctor = "__attribute__((constructor)) static void p(void){" + touch + "}";
    return {
        "q\"\r#include \"..\r//",                          // a quote, then a line of its own
        "*/ " + ctor + " /*",                              // out of a block comment
        "\r" + ctor + "\r//",                              // out of a line comment by a CR
        "\n" + ctor + "\n//",                              // ... by a LF (in .gui texts, names)
        "x\\\"); " + touch + " (\"",                       // out of a literal by a backslash
        "ends in a backslash\\",                           // a splice into the next line
        "ends in a trigraph?\?/",                          // the same by "??/"
        "#include <stdio.h>",
        "CC=touch${IFS}${HOSTILE_MARK};true${IFS}a",       // a dependency file as an assignment
        "$(shell touch ${HOSTILE_MARK}) `touch ${HOSTILE_MARK}` $$x",
        "a:b#c d=e%f|g*h?[i] export",                      // make syntax of every sort
        std::string("nul\0after", 9),
        std::string(3000, 'W') + "\"\\",
    };
}

// A name on disk made from text: no "/" and no NUL, at most 200 bytes.
std::string fileNameFrom(const std::string &text, const std::string &suffix)
{
    std::string name;
    for (const char c : text)
        if (c != '/' && c != '\0')
            name += c;
    return name.substr(0, 200) + suffix;
}

// Every entry below dir, with the bytes of regular files, by path.
void snapshotInto(const std::string &dir, const std::string &prefix, std::map<std::string, std::string> &out)
{
    for (const std::string &name : namesIn(dir)) {
        const std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            out[prefix + name] = "<folder>";
            snapshotInto(path, prefix + name + "/", out);
        } else {
            out[prefix + name] = S_ISREG(st.st_mode) ? readFile(path) : "<special>";
        }
    }
}

std::map<std::string, std::string> snapshot(const std::string &dir)
{
    std::map<std::string, std::string> out;
    snapshotInto(dir, "", out);
    return out;
}

// Replaces the value of every item named in keys.
std::string withValues(std::string description, const std::vector<std::string> &keys, const std::string &value)
{
    for (const std::string &key : keys) {
        size_t at = 0;
        while ((at = description.find("\n" + key, at)) != std::string::npos) {
            const size_t equals = description.find('=', at);
            const size_t end = description.find('\n', at + 1);
            if (equals == std::string::npos || end == std::string::npos || equals > end)
                break;
            description.replace(equals + 1, end - equals - 1, " " + value);
            at = equals + value.size();
        }
    }
    return description;
}

class HostileInputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *program : { "gleanor", "morphane" })
            ASSERT_TRUE(exists(kBin + "/" + program)) << program << " is not built";
        base = makeTempDir("/tmp", "hostile");
        ASSERT_FALSE(base.empty());
        run = base + "/run";
        mark = base + "/MARKER";
        mkdir(run.c_str(), 0700);
        mkdir((base + "/ram").c_str(), 0700);
        mkdir((base + "/outside").c_str(), 0700);
        writeFile(base + "/outside/keep.c", "int keep;\n");
        include = base + "/include";
        mkdir(include.c_str(), 0700);
        mkdir((include + "/CPGM:GlobalObjects").c_str(), 0700);
        for (const char *header : { "/corvane/Corvane.h", "/stringfuncs/StringFuncs.h" }) {
            const std::string name = header;
            copyFile(kSource + name, include + "/CPGM:GlobalObjects" + name.substr(name.rfind('/')));
        }
        writeFile(run + "/GenC.template", readFile(kTemplate));
        // make reads every dependency file back; its one recipe runs $(CC), which a dependency
        // file that became an assignment would have replaced.
        writeFile(run + "/Makefile", "all: ; @$(CC) -E -x c /dev/null -o /dev/null\n"
                                     "-include $(wildcard *.d)\n");
        outside = outsideNow();
    }
    void TearDown() override { removeTree(base); }

    std::map<std::string, std::string> outsideNow()
    {
        auto now = snapshot(base);
        for (auto it = now.begin(); it != now.end();)
            it = it->first.rfind("run", 0) == 0 || it->first.rfind("ram", 0) == 0 ? now.erase(it) : std::next(it);
        return now;
    }

    Result runIn(const std::string &program, const std::vector<std::string> &args)
    {
        return runProgram(program, run, args, { { "FORMLOOM_RAM", (base + "/ram").c_str() },
                                                { "HOSTILE_MARK", mark.c_str() },
                                                { "FORMLOOM_AUTHOR", "Tester" } });
    }

    Result shell(const std::string &command) { return runIn("/bin/sh", { "-c", command }); }

    // The generator on one description: refused with nothing changed, or every program
    // written compiles; then make and the preview.
    void generate(const std::string &description, const std::string &what)
    {
        SCOPED_TRACE(what);
        const auto before = snapshot(run);
        const Result r = runIn(kBin + "/morphane", { "--generate", description, "--template", "GenC.template",
                                                     "--make", "--locale", "-MD" });
        if (r.status != 0) {
            EXPECT_EQ(snapshot(run), before) << "a refused run changed the folder: " << r.err;
            EXPECT_FALSE(r.err.empty());
        } else {
            generated++;
            // Every C source the run wrote (a run may write over an earlier one's).
            for (const auto &[name, bytes] : snapshot(run)) {
                const auto old = before.find(name);
                if (name.size() > 2 && name.substr(name.size() - 2) == ".c" && (old == before.end() || old->second != bytes))
                    compile(name.substr(0, name.size() - 2));
            }
            const Result made = shell("make -s all");
            EXPECT_EQ(made.status, 0) << made.out << made.err;
        }
        preview(description);
        EXPECT_FALSE(exists(mark)) << "a payload ran";
        EXPECT_EQ(outsideNow(), outside) << "something outside the run's folder changed";
        EXPECT_TRUE(namesIn(base + "/ram").empty());
    }

    // The compile check of the stand-in headers: the locale header made from the .cd first.
    void compile(const std::string &stem)
    {
        ASSERT_TRUE(exists(run + "/" + stem + ".cd")) << stem;
        // The stems hold no single quote. The program includes the locale header by the part
        // of its name after a volume name ("a:").
        const std::string quoted = "'" + stem + "'";
        const std::string header = "'" + stem.substr(stem.rfind(':') + 1) + "Locale.h'";
        const Result r = shell("LC_ALL=C awk -v guard=LOCALE_H -f '" + kSource + "/amiga/cd2header.awk' " +
                               quoted + ".cd > " + header + " && cc -std=c99 -fsyntax-only -w -I '" + kSource +
                               "/runtime/include' -I '" + include + "' -I . " + quoted + ".c");
        EXPECT_EQ(r.status, 0) << stem << " does not compile:\n" << r.out << r.err;
        compiled++;
    }

    void preview(const std::string &description)
    {
        const std::string program = kBin + "/formloom-preview";
        if (!exists(program))
            return;
        runIn(program, { description, "--png", "preview.png", "--timeout", "5" });
        unlink((run + "/preview.png").c_str());
    }

    std::string base, run, mark, include;
    std::map<std::string, std::string> outside;
    int generated = 0, compiled = 0;
};

const std::vector<std::string> kTextItems = {
    "ProjectName", "ProjectAuthorName", "ProjectAuthorEMail", "ProjectVersion", "SA_ScreenTitle",
    "ScreenFontName", "WA_Title", "WA_ScreenTitle", "GA_Label", "GA_SrcLabel", "IT_Text",
    "NM_Title", "NM_Label", "NM_SrcLabel", "NM_CommKey", "GA_ChoiceString", "GA_DefaultString",
};

TEST_F(HostileInputs, DescriptionsGenerateSafeProgramsOrAreRefused)
{
    const std::string fixture = readFile(kFixture);
    ASSERT_FALSE(fixture.empty());
    int i = 0;
    for (const std::string &text : hostileTexts()) {
        const std::string n = std::to_string(i++);
        // Every text of the description, then the description's file name, then its own name.
        writeFile(run + "/texts" + n + ".ini", withValues(fixture, kTextItems, text));
        generate("texts" + n + ".ini", "texts: " + text.substr(0, 60));
        writeFile(run + "/file" + n + ".ini", withValues(fixture, { "ProjectFileName" }, fileNameFrom(text, ".ini")));
        generate("file" + n + ".ini", "ProjectFileName: " + text.substr(0, 60));
        const std::string own = fileNameFrom(text, ".ini");
        writeFile(run + "/" + own, fixture);
        generate(own, "own name: " + text.substr(0, 60));
    }
    EXPECT_GT(compiled, 0);
}

TEST_F(HostileInputs, GuiFilesScanIntoSafeDescriptions)
{
    int i = 0;
    for (const std::string &text : hostileTexts()) {
        SCOPED_TRACE("scan: " + text.substr(0, 60));
        const std::string n = std::to_string(i++);
        g::WindowRecord window;
        window.name = text.substr(0, 30);
        window.title = text;
        window.screenTitle = text;
        g::GadgetRecord button;
        button.label = text;
        button.srcLabel = text;
        const std::string gadgets = g::form("GXGA", g::chunk("GADA", g::gadgetData(button)));
        const std::string menus = g::form("GXMN", g::chunk("MEDA", g::menuData(0, false, 0, text, text, "")) +
                                                      g::chunk("MEDA", g::menuData(1, false, 0, text, text, text)));
        const std::string texts = g::form("GXTX", g::chunk("ITXT", g::itextData(1, 0, 1, 10, 10, text)));
        writeFile(run + "/in" + n + ".gui",
                  g::guiFile(g::screenData(text, 640, 256, 0, text, 8), g::windowForm(window, gadgets + texts + menus)));

        const auto before = snapshot(run);
        const std::string output = "scan" + n + ".ini";
        const Result r = runIn(kBin + "/gleanor", { "--batch", "in" + n + ".gui", output });
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto &[name, bytes] : snapshot(run))
            if (!before.count(name) && name.size() > 4 && name.substr(name.size() - 4) == ".ini")
                generate(name, "scanned " + name);
        // The input's own name, hostile as well.
        const std::string gui = fileNameFrom(text, ".gui");
        writeFile(run + "/" + gui, readFile(run + "/in" + n + ".gui"));
        const auto beforeNamed = snapshot(run);
        const Result named = runIn(kBin + "/gleanor", { "--batch", gui, fileNameFrom(text, ".ini") });
        if (named.status != 0) {
            EXPECT_EQ(snapshot(run), beforeNamed) << named.err;
        }
        EXPECT_FALSE(exists(mark));
        EXPECT_EQ(outsideNow(), outside);
    }
    EXPECT_GT(compiled, 0);
}

} // namespace
