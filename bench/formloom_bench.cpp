// Benchmarks of the generator side against plain reading and writing of the same bytes:
//   ini load      a 100,000-line description through the INI store vs reading it; and a
//                 1,000,000-line one, with the peak memory of loading it against that of
//                 reading the same file into memory, each measured in a fresh process
//   template      a 1 MB template through the template processor vs copying it
//   pipeline      a 5,000-gadget, 1,000-menu-entry description to .c, .smake and .cd vs
//                 reading the description and template and writing the same output bytes
// Run: build/bin/formloom_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Cwright.h"
#include "GTBTemplate.h"
#include "IniFuncs.h"

namespace {

std::string workDir()
{
    static std::string dir = [] {
        char pattern[] = "/tmp/formloom-bench-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

void writeFile(const std::string &path, const std::string &text)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

size_t fileSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

// Reads a file the way a plain consumer would: buffered lines into a 512-byte buffer.
size_t plainRead(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        std::abort();
    char line[512];
    size_t n = 0;
    while (std::fgets(line, sizeof line, f))
        n += std::strlen(line);
    std::fclose(f);
    return n;
}

void plainCopy(const std::string &from, const std::string &to)
{
    FILE *in = std::fopen(from.c_str(), "rb");
    FILE *out = std::fopen(to.c_str(), "wb");
    if (!in || !out)
        std::abort();
    int c;
    while ((c = std::getc(in)) != EOF)
        std::putc(c, out);
    std::fclose(in);
    std::fclose(out);
}

std::string projectHeader(const std::string &fileName)
{
    return "[ProjectDataTags]\nProjectName = Bench\nProjectFileName = " + fileName +
           "\nProjectAuthorName = Bench Author\nProjectAuthorEMail = bench@example.org\n"
           "ProjectVersion = 1.0\nProjectGenerateIconSupport = 0\nProjectGenerateASLSupport = 0\n"
           "ProjectGenerateActiveScreenCode = 1\nProjectGenerateUnrolledGadgetLoop = 0\n"
           "ProjectGeneratePragmas = 0\nProjectGenerateImageCode = 0\n"
           "[ScreenDataTags]\nSA_ScreenTitle  = Bench\nSA_Width        = 640\n"
           "SA_Height       = 480\nSA_DisplayID    = 0x00008000\nScreenFontName  = topaz\n"
           "ScreenFontSize  = 8\n"
           "[WindowDataTags]\nWA_CustomScreen = BenchScr\nWA_Title        = Bench\n"
           "WA_ScreenTitle  = Bench\nWA_IDCMP        = 0x0000027C\nWA_Flags        = 0x0000100F\n"
           "WA_Left         = 0\nWA_Top          = 0\nWA_Width        = 640\n"
           "WA_Height       = 480\nWA_MinWidth     = 0\nWA_MinHeight    = 0\n"
           "WA_MaxWidth     = 0\nWA_MaxHeight    = 0\nWA_NewLookMenus = 1\n";
}

// A description as the scanner writes it: gadgets of every kind with tags and choices, then
// menus (titles, items, bars, sub-items).
std::string bigDescription(const std::string &fileName, int gadgets, int menuEntries)
{
    std::string text = projectHeader(fileName);
    char line[256];
    static const int kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13};
    for (int i = 0; i < gadgets; ++i) {
        const int kind = kinds[i % 12];
        std::snprintf(line, sizeof line,
                      "[GadgetDataTags]\nGA_Left     = %d\nGA_Top      = %d\nGA_Width    = 100\n"
                      "GA_Height   = 14\nGA_ID       = %d\nGA_Flags    = 0x00000001\n"
                      "GA_Label    = Gadget %d\nGA_SrcLabel = gad%d\nGA_Type     = %d\n",
                      i % 500, i % 400, i, i, i, kind);
        text += line;
        text += "0x8003000E  = 0x00000000\n0x80080040  = 0x0000005F\n";
        if (kind == 4 || kind == 5 || kind == 7) {
            text += "GA_NumberOfChoices = 3\nGA_ChoiceString = One\nGA_ChoiceString = Two\n"
                    "GA_ChoiceString = Three\n";
        } else if (kind == 12) {
            text += "GA_NumberOfChoices = 1\nGA_DefaultString = Hello\n";
        }
    }
    for (int i = 0; i < menuEntries; ++i) {
        if (i % 10 == 0)
            std::snprintf(line, sizeof line, "[MenuDataTags]\nNM_Title    = Menu %d\nNM_Flags    = 0x0000\n", i);
        else if (i % 10 == 5)
            std::snprintf(line, sizeof line, "[MenuItemDataTags]\nNM_Label    = NM_BARLABEL\n"
                          "NM_Flags    = 0\nNM_CommKey  = 0\nNM_SrcLabel = 0\n");
        else
            std::snprintf(line, sizeof line, "[%s]\nNM_Label    = Item %d\nNM_Flags    = 0x0000\n"
                          "NM_CommKey  = %c\nNM_SrcLabel = item%d\n",
                          i % 10 == 9 ? "MenuSubItemDataTags" : "MenuItemDataTags", i,
                          'A' + i % 26, i);
        text += line;
    }
    return text;
}

// Every placeholder a program needs, once each, in a plain frame.
const char *fullTemplate =
    "/* $ProjectName $ProjectVersion $DateToday $SourceFileName */\n$IncludeCorvane\n"
    "$LocaleHeader\n$ProgramOptionDefines\n$IncludePragmas\n$GUIVariables\n$GadgetIDs\n"
    "$IntuiTextArray\n$MenuFunctionNames\n$MenuArray\n$GadgetTypesArray\n"
    "$GadgetFunctionNames\n$GadgetsArray\n$GadgetTagsArray\n$MXStrings\n$CycleStrings\n"
    "$ListViewStrings\n$LocaleStrings\n$GadgetFunctions\n$MenuFunctions\n"
    "$BevelBoxRenderFunction\n$IntuiTextRenderFunction\n$SetupScreenCode\n$CloseScreenCode\n"
    "$CloseWindowCode\n$OpenWindowDefn\n$IDCMPHandlers\n$IDCMPCode\n$CloseGUI\n$OpenGUI\n"
    "$MainSettings\n";

void silenceStderr()
{
    static bool done = false;
    if (!done && std::freopen("/dev/null", "w", stderr))
        done = true;
}

void BM_IniLoad(benchmark::State &state)
{
    silenceStderr();
    const std::string path = workDir() + "/lines.ini";
    if (fileSize(path) == 0) {
        std::string text;
        for (int i = 0; i < 100000; ++i)
            text += (i % 10 == 0) ? "[GadgetDataTags]\n" : "GA_Label    = a typical value " +
                                                               std::to_string(i) + "\n";
        writeFile(path, text);
    }
    char name[512];
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "%s", path.c_str());
        IniDocument *doc = iniOpenFile(name, 1, "= &|");
        benchmark::DoNotOptimize(doc);
        int32_t groups = 0;
        for (int32_t at = iniNextGroup(doc); at > 0; at = iniNextGroup(doc))
            ++groups;
        benchmark::DoNotOptimize(groups);
        iniExit(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}
BENCHMARK(BM_IniLoad)->Unit(benchmark::kMillisecond);

void BM_IniLoadBaseline(benchmark::State &state)
{
    const std::string path = workDir() + "/lines.ini";
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRead(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}
BENCHMARK(BM_IniLoadBaseline)->Unit(benchmark::kMillisecond);

// A million-line description: shape 0 has typical lines (about 30 bytes), shape 1 lines of four
// bytes, where the store's cost per line weighs most against the file's own bytes.
std::string millionLines(int shape)
{
    const std::string path = workDir() + "/million" + std::to_string(shape) + ".ini";
    if (fileSize(path) == 0) {
        std::string text;
        for (int i = 0; i < 1000000; ++i) {
            if (shape == 0)
                text += (i % 10 == 0) ? "[GadgetDataTags]\n"
                                      : "GA_Label    = a typical value " + std::to_string(i) + "\n";
            else
                text += (i % 10 == 0) ? "[A]\n" : "x=1\n";
        }
        writeFile(path, text);
    }
    return path;
}

void loadAndWalk(const std::string &path)
{
    char name[512];
    std::snprintf(name, sizeof name, "%s", path.c_str());
    IniDocument *doc = iniOpenFile(name, 1, "= &|");
    if (!doc)
        std::abort();
    int32_t groups = 0;
    for (int32_t at = iniNextGroup(doc); at > 0; at = iniNextGroup(doc))
        ++groups;
    benchmark::DoNotOptimize(groups);
    iniExit(doc);
}

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"), or -1.
long statusBytes(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kb = std::atol(line + std::strlen(field));
    std::fclose(f);
    return kb < 0 ? -1 : kb * 1024;
}

// The child side of peakMemory: grows the process by what loading the file ("store", kept open
// while measured) or reading it whole into memory ("plain") takes, and prints the peak growth.
int peakMemoryChild(const char *what, const char *path)
{
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);          // resets the peak to what the process holds now
        std::fclose(refs);
    }
    const long before = statusBytes("VmRSS:");
    char name[512];
    std::snprintf(name, sizeof name, "%s", path);
    IniDocument *doc = nullptr;
    std::vector<char> bytes;
    if (std::strcmp(what, "store") == 0) {
        doc = iniOpenFile(name, 1, "= &|");
        if (!doc)
            return 1;
        for (int32_t at = iniNextGroup(doc); at > 0; at = iniNextGroup(doc)) {
        }
    } else {
        FILE *f = std::fopen(path, "rb");
        if (!f)
            return 1;
        bytes.resize(fileSize(path));
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            return 1;
        std::fclose(f);
    }
    std::printf("%ld\n", statusBytes("VmHWM:") - before);
    iniExit(doc);
    return 0;
}

// Peak memory of loading or plainly reading path, measured in a fresh run of this program so
// that nothing an earlier benchmark left in the heap hides it; -1 when it cannot be measured.
double peakMemory(const char *what, const std::string &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl("/proc/self/exe", "formloom_bench", "--peak-memory", what, path.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char out[64] = "";
    const ssize_t n = child > 0 ? read(fds[0], out, sizeof out - 1) : -1;
    close(fds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(out);
}

void BM_IniLoadMillion(benchmark::State &state)
{
    silenceStderr();
    const std::string path = millionLines(static_cast<int>(state.range(0)));
    for (auto _ : state)
        loadAndWalk(path);
    const double mb = 1 << 20;
    const double file = double(fileSize(path));
    state.counters["file_MB"] = file / mb;
    state.counters["store_peak_MB"] = peakMemory("store", path) / mb;
    state.counters["plain_peak_MB"] = peakMemory("plain", path) / mb;
    state.counters["allowed_MB"] = (2 * file) / mb + 10;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file));
}
BENCHMARK(BM_IniLoadMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IniLoadMillionBaseline(benchmark::State &state)
{
    const std::string path = millionLines(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRead(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}
BENCHMARK(BM_IniLoadMillionBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string megabyteTemplate()
{
    const std::string path = workDir() + "/big.template";
    if (fileSize(path) == 0) {
        std::string text;
        while (text.size() < (1u << 20))
            text += "   /* plain template text with a $ProjectName and $Unknown here */\n"
                    "   ULONG value = $ScreenFontSize; // $VER: $ProjectVersion\n";
        writeFile(path, text);
    }
    return path;
}

void BM_TemplateStream(benchmark::State &state)
{
    silenceStderr();
    const std::string path = megabyteTemplate();
    const std::string out = workDir() + "/big.out";
    const Run run = buildRun();
    for (auto _ : state) {
        FILE *in = std::fopen(path.c_str(), "rb");
        FILE *o = std::fopen(out.c_str(), "wb");
        processTemplate(in, o, run);
        std::fclose(o);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}
BENCHMARK(BM_TemplateStream)->Unit(benchmark::kMillisecond);

void BM_TemplateStreamBaseline(benchmark::State &state)
{
    const std::string path = megabyteTemplate();
    const std::string out = workDir() + "/big.copy";
    for (auto _ : state)
        plainCopy(path, out);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}
BENCHMARK(BM_TemplateStreamBaseline)->Unit(benchmark::kMillisecond);

// The whole generation: description -> .c, .smake, .cd. Arg: number of gadgets (menu entries
// are a fifth of them), to show that the cost grows linearly.
void BM_Generate(benchmark::State &state)
{
    silenceStderr();
    const int gadgets = static_cast<int>(state.range(0));
    const std::string base = workDir() + "/gen" + std::to_string(gadgets);
    const std::string ini = base + ".ini";
    const std::string tpl = workDir() + "/full.template";
    writeFile(ini, bigDescription(base + ".ini", gadgets, gadgets / 5));
    writeFile(tpl, fullTemplate);
    char name[512];
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "%s", ini.c_str());
        if (cwright(name, tpl.c_str(), 1, 1) != 0)
            state.SkipWithError("cwright failed");
    }
    state.counters["out_bytes"] = double(fileSize(base + ".c") + fileSize(base + ".smake") +
                                         fileSize(base + ".cd"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(ini)));
}
BENCHMARK(BM_Generate)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Reading the description and template and writing as many bytes as the run writes.
void BM_GenerateBaseline(benchmark::State &state)
{
    const int gadgets = static_cast<int>(state.range(0));
    const std::string base = workDir() + "/gen" + std::to_string(gadgets);
    const std::string ini = base + ".ini";
    if (fileSize(ini) == 0)
        writeFile(ini, bigDescription(ini, gadgets, gadgets / 5));
    const std::string tpl = workDir() + "/full.template";
    writeFile(tpl, fullTemplate);
    const size_t outBytes = fileSize(base + ".c") + fileSize(base + ".smake") +
                            fileSize(base + ".cd");
    const std::string sink = workDir() + "/baseline.out";
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainRead(ini) + plainRead(tpl));
        FILE *o = std::fopen(sink.c_str(), "wb");
        for (size_t i = 0; i < outBytes; ++i)
            std::putc('x', o);
        std::fclose(o);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(ini)));
}
BENCHMARK(BM_GenerateBaseline)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak-memory") == 0)
        return peakMemoryChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
