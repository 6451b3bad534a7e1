// Benchmarks of the scanner and the whole pipeline against plain reading and writing:
//   scan       a 5,000-gadget .gui file to its description vs reading the .gui and writing
//              as many bytes as the description holds
//   pipeline   the same scan, then the generator with make file and catalog description, vs
//              reading the .gui, description and template and writing every output's bytes
// Run: build/bin/scanner_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "BenchGui.h"
#include "Cwright.h"
#include "GTBProject.h"
#include "Gleanor.h"
#include "GuiWriter.h"

namespace {

// Makes the scratch folder on the first call and returns the same path on later calls, so files
// left by one benchmark can be found by the next.
std::string workDir()
{
    static std::string dir = [] {
        // A writable array, not a literal, because mkdtemp replaces the XXXXXX in place. If no
        // folder can be made, the files go straight into /tmp.
        char pattern[] = "/tmp/formloom-scanbench-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

// A missing file gives 0, just like an empty one. Callers use this to ask whether a file still has
// to be produced.
size_t fileSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Returns the byte count so that the caller has a result to hand to DoNotOptimize. Reads go
// through a 64 KiB buffer, and the last, shorter piece is counted by its real length.
size_t plainRead(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        std::abort();
    char buffer[65536];
    size_t n = 0, got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        n += got;
    std::fclose(f);
    return n;
}

// Writes one byte per putc call, so the baseline pays for stdio's buffering on each byte as well
// as for the file writes.
void plainWrite(const std::string &path, size_t bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    for (size_t i = 0; i < bytes; ++i)
        std::putc('x', f);
    std::fclose(f);
}

// A window of `gadgets` gadgets of every kind with tags and choices, and a fifth as many menu
// entries, in the guiwriter text form.
std::string bigGui(int gadgets)
{
    std::string text =
        "screen\n  title \"Bench\"\n  width 640\n  height 480\n  displayid 0x00008000\n"
        "  font \"topaz.font\"\n  fontsize 8\n";
    benchgui::appendWindow(text, "Bench", gadgets);
    return text;
}

// Builds the GUI file for one size once and reuses it: 5000 gives big5000.gui, shared by the scan,
// the pipeline and both baselines. All four therefore work on the same input bytes.
std::string guiFile(int gadgets)
{
    const std::string path = workDir() + "/big" + std::to_string(gadgets) + ".gui";
    if (fileSize(path) == 0) {
        std::string bytes, error;
        if (!GuiTextToBytes(bigGui(gadgets), "bench", bytes, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        writeFile(path, bytes);
    }
    return path;
}

// Sets up the process once, however many benchmarks call it. Each benchmark calls it before its
// first scan, so that the environment is in place by then.
void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Diagnostics on stderr would otherwise mix with the benchmark table and add terminal time to
    // the runs.
    if (!std::freopen("/dev/null", "w", stderr))
        std::abort();
    // The final 1 replaces a value already in the user's environment, so runs don't depend on it.
    setenv("FORMLOOM_RAM", (workDir() + "/ram").c_str(), 1);
    setenv("FORMLOOM_AUTHOR", "Bench Author", 1);
}

int scan(const std::string &gui, const std::string &ini)
{
    // A new state for each call keeps one iteration from seeing what the last one left. Building
    // it and loading the presets is part of the measured time.
    gleanor::ScanState st;
    GTBProject::LoadDefaultSettings(st.project.presets);
    return gleanor::ScanGuiFile(st, gui.c_str(), ini.c_str());
}

void BM_Scan(benchmark::State &state)
{
    prepare();
    const int gadgets = static_cast<int>(state.range(0));
    const std::string gui = guiFile(gadgets);
    const std::string ini = workDir() + "/scan" + std::to_string(gadgets) + ".ini";
    for (auto _ : state)
        if (scan(gui, ini) != 0)
            state.SkipWithError("scan failed");
    state.counters["ini_bytes"] = double(fileSize(ini));
    // Throughput counts input bytes only, once per iteration: 10 iterations over a 2 MB .gui are
    // 20 MB, whatever the size of the description.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(gui)));
}
BENCHMARK(BM_Scan)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ScanBaseline(benchmark::State &state)
{
    prepare();
    const int gadgets = static_cast<int>(state.range(0));
    const std::string gui = guiFile(gadgets);
    // The same name BM_Scan writes, so its result is reused. When a filter leaves BM_Scan out, the
    // scan below makes the file before timing starts.
    const std::string ini = workDir() + "/scan" + std::to_string(gadgets) + ".ini";
    if (fileSize(ini) == 0)
        scan(gui, ini);
    const size_t iniBytes = fileSize(ini);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainRead(gui));
        plainWrite(workDir() + "/baseline.out", iniBytes);
    }
    // Counted on the .gui as in BM_Scan, so the two rates can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(gui)));
}
BENCHMARK(BM_ScanBaseline)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

std::string templatePath()
{
    const char *fromBuild = FORMLOOM_SOURCE_DIR "/templates/GenC.template";
    return fromBuild;
}

// .gui -> .ini -> .c, .smake, .cd with the default template.
void BM_Pipeline(benchmark::State &state)
{
    prepare();
    const int gadgets = static_cast<int>(state.range(0));
    const std::string gui = guiFile(gadgets);
    const std::string ini = workDir() + "/pipe" + std::to_string(gadgets) + ".ini";
    const std::string tpl = templatePath();
    char name[512];
    for (auto _ : state) {
        if (scan(gui, ini) != 0)
            state.SkipWithError("scan failed");
        // cwright takes a writable buffer, so the name is filled in anew for each call instead of
        // relying on what the last call left there.
        std::snprintf(name, sizeof name, "%s", ini.c_str());
        if (cwright(name, tpl.c_str(), 1, 1) != 0)
            state.SkipWithError("generation failed");
    }
    // The outputs are looked up beside the description under its stem: pipe5000.ini goes with
    // pipe5000.c, pipe5000.smake and pipe5000.cd.
    const std::string base = workDir() + "/pipe" + std::to_string(gadgets);
    state.counters["out_bytes"] = double(fileSize(ini) + fileSize(base + ".c") +
                                         fileSize(base + ".smake") + fileSize(base + ".cd"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(gui)));
}
BENCHMARK(BM_Pipeline)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Reading every input of the pipeline and writing every byte it writes.
void BM_PipelineBaseline(benchmark::State &state)
{
    prepare();
    const int gadgets = static_cast<int>(state.range(0));
    const std::string gui = guiFile(gadgets);
    const std::string base = workDir() + "/pipe" + std::to_string(gadgets);
    const std::string ini = base + ".ini";
    // The .cd stands for the whole set of outputs. If BM_Pipeline has already run for this size
    // nothing is generated here; otherwise one untimed run supplies the sizes.
    if (fileSize(base + ".cd") == 0) {
        char name[512];
        scan(gui, ini);
        std::snprintf(name, sizeof name, "%s", ini.c_str());
        cwright(name, templatePath().c_str(), 1, 1);
    }
    const size_t outBytes = fileSize(ini) + fileSize(base + ".c") + fileSize(base + ".smake") +
                            fileSize(base + ".cd");
    for (auto _ : state) {
        // Adding the three counts gives one value that depends on all the reads, so none of them
        // can be dropped as unused.
        benchmark::DoNotOptimize(plainRead(gui) + plainRead(ini) + plainRead(templatePath()));
        plainWrite(workDir() + "/baseline.out", outBytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(gui)));
}
BENCHMARK(BM_PipelineBaseline)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
