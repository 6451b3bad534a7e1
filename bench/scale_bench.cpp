// How the two programs scale, each run as its own process so that its time and peak memory are
// what a user sees:
//   pipeline     gleanor then morphane (with make file and catalog) on a 5,000-gadget GUI,
//                side by side with reading every input and writing every output of that run
//   gleanor      a GUI of N gadgets in one window to its description
//   morphane     that description to .c, .smake and .cd
//   windows      gleanor on a GUI of W windows of four gadgets each
// Every process benchmark reports its peak resident memory (peak_MB, from the child's own
// rusage), its input's bytes (input_MB) and the memory goal for that input, twice the input's
// bytes plus 10 MB (goal_MB). After the runs a table shows how time grows for ten times the
// gadgets and ten times the windows.
//
// Run: build/bin/scale_bench [--big] [--benchmark_filter=...]
//   default   5,000 and 50,000 gadgets; 500 and 5,000 windows
//   --big     also 250,000 and 500,000 gadgets and 4,000 and 40,000 windows (some minutes, several GB
//             of temporary files under $TMPDIR)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchGui.h"
#include "GuiWriter.h"

namespace {

std::string workDir()
{
    static std::string dir = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/formloom-scale-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char *made = mkdtemp(buffer.data());
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return dir;
}

size_t fileSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}


std::string makeGui(const std::string &path, int windows, int gadgetsPerWindow)
{
    if (fileSize(path) == 0) {
        std::string text = "screen\n  title \"Bench\"\n  width 640\n  height 480\n"
                           "  displayid 0x00008000\n  font \"topaz.font\"\n  fontsize 8\n";
        for (int w = 0; w < windows; ++w)
            benchgui::appendWindow(text, windows == 1 ? "Bench" : "W" + std::to_string(w), gadgetsPerWindow);
        std::string bytes, error;
        if (!GuiTextToBytes(text, "bench", bytes, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        writeFile(path, bytes);
    }
    return path;
}

struct ChildRun {
    double seconds = 0;     // wall time from start to exit
    double peakBytes = 0;   // the child's largest resident set
    bool ok = false;
};

// Children are started by a launcher forked at the very start, while this process is small:
// a child forked from here would inherit this process's peak resident set (the kernel copies
// it into the child and keeps it over exec), and the large GUI texts built here would show as
// the programs' peak.
int launcherSocket = -1;

bool writeAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void *data, size_t size)
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A request is its length and then the folder and each argument, each ended by a NUL; the
// answer is a ChildRun.
[[noreturn]] void launcherLoop(int fd)
{
    for (;;) {
        uint32_t length = 0;
        if (!readAll(fd, &length, sizeof length))
            _exit(0);
        std::vector<char> request(length);
        if (!readAll(fd, request.data(), length))
            _exit(0);
        std::vector<char *> fields;
        for (size_t at = 0; at < length; at += std::strlen(&request[at]) + 1)
            fields.push_back(&request[at]);
        fields.push_back(nullptr);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(fields[0]) != 0)
                _exit(126);
            if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout))
                _exit(126);
            execv(fields[1], fields.data() + 1);
            _exit(127);
        }
        ChildRun run;
        int status = 0;
        struct rusage usage;
        if (child > 0 && wait4(child, &status, 0, &usage) == child) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakBytes = double(usage.ru_maxrss) * 1024;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (!writeAll(fd, &run, sizeof run))
            _exit(0);
    }
}

void startLauncher()
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        std::abort();
    const pid_t launcher = fork();
    if (launcher < 0)
        std::abort();
    if (launcher == 0) {
        close(fds[0]);
        launcherLoop(fds[1]);
    }
    close(fds[1]);
    launcherSocket = fds[0];
}

// Runs argv as a child in `folder`, its standard input and output /dev/null.
ChildRun runChild(const std::vector<std::string> &argv, const std::string &folder)
{
    std::string request = folder + '\0';
    for (const std::string &a : argv)
        request += a + '\0';
    const uint32_t length = static_cast<uint32_t>(request.size());
    ChildRun run;
    if (!writeAll(launcherSocket, &length, sizeof length) ||
        !writeAll(launcherSocket, request.data(), request.size()) || !readAll(launcherSocket, &run, sizeof run))
        std::abort();
    return run;
}

std::string binDir()
{
    static std::string dir = [] {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            std::abort();
        self[n] = '\0';
        std::string path(self);
        return path.substr(0, path.find_last_of('/'));
    }();
    return dir;
}

std::vector<std::string> gleanorCommand(const std::string &gui, const std::string &ini)
{
    return {binDir() + "/gleanor", "--batch", "--author", "Bench Author", gui, ini};
}

std::vector<std::string> morphaneCommand(const std::string &ini)
{
    return {binDir() + "/morphane", "--generate", ini, "--template", FORMLOOM_SOURCE_DIR "/templates/GenC.template",
            "--make", "--locale"};
}

// The folder of one input size, with its GUI and (after gleanor ran once) its description.
struct Case {
    std::string folder, gui, ini;
};

Case gadgetCase(int gadgets)
{
    Case c;
    c.folder = workDir() + "/g" + std::to_string(gadgets);
    mkdir(c.folder.c_str(), 0700);
    c.gui = makeGui(c.folder + "/big.gui", 1, gadgets);
    c.ini = c.folder + "/big.ini";
    if (fileSize(c.ini) == 0 && !runChild(gleanorCommand(c.gui, c.ini), c.folder).ok)
        std::abort();
    return c;
}

// Every timed run of each process benchmark, kept for the tables at the end.
std::map<std::string, std::map<int, std::vector<double>>> &timesSeen()
{
    static std::map<std::string, std::map<int, std::vector<double>>> seen;
    return seen;
}

double median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void processBenchmark(benchmark::State &state, const std::string &what, int size,
                      const std::vector<std::string> &command, const std::string &folder,
                      const std::string &input)
{
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(command, folder);
        if (!run.ok) {
            state.SkipWithError((what + " failed").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        timesSeen()[what][size].push_back(run.seconds);
        peak = std::max(peak, run.peakBytes);
    }
    const double mb = 1 << 20, in = double(fileSize(input));
    state.counters["input_MB"] = in / mb;
    state.counters["peak_MB"] = peak / mb;
    state.counters["goal_MB"] = 2 * in / mb + 10;
    state.counters["peak_of_goal"] = peak / (2 * in + 10 * mb);
}

void BM_Gleanor(benchmark::State &state)
{
    const int gadgets = static_cast<int>(state.range(0));
    const Case c = gadgetCase(gadgets);
    processBenchmark(state, "gleanor, gadgets", gadgets, gleanorCommand(c.gui, c.folder + "/again.ini"),
                     c.folder, c.gui);
}

void BM_Morphane(benchmark::State &state)
{
    const int gadgets = static_cast<int>(state.range(0));
    const Case c = gadgetCase(gadgets);
    processBenchmark(state, "morphane, gadgets", gadgets, morphaneCommand(c.ini), c.folder, c.ini);
}

void BM_GleanorWindows(benchmark::State &state)
{
    const int windows = static_cast<int>(state.range(0));
    const std::string folder = workDir() + "/w" + std::to_string(windows);
    mkdir(folder.c_str(), 0700);
    const std::string gui = makeGui(folder + "/many.gui", windows, 4);
    processBenchmark(state, "gleanor, windows", windows, gleanorCommand(gui, folder + "/many.ini"),
                     folder, gui);
}

// Both programs on the 5,000-gadget GUI, timed together.
void BM_Pipeline(benchmark::State &state)
{
    const Case c = gadgetCase(5000);
    const std::string ini = c.folder + "/pipe.ini";
    for (auto _ : state) {
        const ChildRun scan = runChild(gleanorCommand(c.gui, ini), c.folder);
        const ChildRun generate = runChild(morphaneCommand(ini), c.folder);
        if (!scan.ok || !generate.ok) {
            state.SkipWithError("pipeline failed");
            return;
        }
        state.SetIterationTime(scan.seconds + generate.seconds);
        timesSeen()["pipeline"][5000].push_back(scan.seconds + generate.seconds);
    }
}

// What the pipeline reads (the .gui, the description, the template) and writes (the
// description, .c, .smake, .cd), as plain buffered reading and writing of as many bytes, in a
// child process like the pipeline's.
void BM_PipelinePlainIO(benchmark::State &state)
{
    const Case c = gadgetCase(5000);
    const std::string base = c.folder + "/big";
    const std::vector<std::string> inputs = {c.gui, c.ini, FORMLOOM_SOURCE_DIR "/templates/GenC.template"};
    size_t outBytes = fileSize(c.ini);
    for (const char *suffix : {".c", ".smake", ".cd"}) {
        if (fileSize(base + suffix) == 0)
            runChild(morphaneCommand(c.ini), c.folder);
        outBytes += fileSize(base + suffix);
    }
    const std::string sink = c.folder + "/plain.out";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            char buffer[65536];
            size_t n = 0;
            for (const std::string &path : inputs) {
                FILE *f = std::fopen(path.c_str(), "rb");
                if (!f)
                    _exit(1);
                size_t got;
                while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                    n += got;
                std::fclose(f);
            }
            FILE *o = std::fopen(sink.c_str(), "wb");
            if (!o)
                _exit(1);
            for (size_t i = 0; i < outBytes; ++i)
                std::putc(static_cast<char>('a' + (i + n) % 26), o);
            _exit(std::fclose(o) == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("plain I/O failed");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        timesSeen()["plain I/O"][5000].push_back(seconds);
    }
    state.counters["out_bytes"] = double(outBytes);
}

void printSummary()
{
    auto &seen = timesSeen();
    const double pipeline = median(seen["pipeline"][5000]), plain = median(seen["plain I/O"][5000]);
    if (pipeline > 0 && plain > 0)
        std::printf("\nPipeline on 5,000 gadgets: %.1f ms, plain I/O of the same bytes %.1f ms = %.2fx\n",
                    pipeline * 1e3, plain * 1e3, pipeline / plain);
    std::printf("\nGrowth of the median time for ten times the input (linear: 10x):\n");
    for (const auto &[what, bySize] : seen)
        for (const auto &[size, times] : bySize) {
            const auto tenfold = bySize.find(size * 10);
            const double before = median(times);
            if (tenfold != bySize.end() && before > 0)
                std::printf("  %-18s %7d -> %7d: %7.3f s -> %7.3f s = %5.1fx\n", what.c_str(), size,
                            size * 10, before, median(tenfold->second), median(tenfold->second) / before);
        }
}

} // namespace

int main(int argc, char **argv)
{
    startLauncher();
    bool big = false;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--big") == 0)
            big = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    std::vector<int> gadgets = {5000, 50000};
    std::vector<int> windows = {500, 5000};
    if (big) {
        gadgets.insert(gadgets.end(), {250000, 500000});
        windows.insert(windows.end(), {4000, 40000});
    }
    auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Pipeline/5000", BM_Pipeline)->UseManualTime()->Unit(unit);
    benchmark::RegisterBenchmark("PipelinePlainIO/5000", BM_PipelinePlainIO)->UseManualTime()->Unit(unit);
    for (int n : gadgets) {
        const int runs = n >= 250000 ? 3 : 0;   // 0: as many as the library wants
        auto *g = benchmark::RegisterBenchmark("Gleanor/gadgets", BM_Gleanor)->Arg(n)->UseManualTime()->Unit(unit);
        auto *m = benchmark::RegisterBenchmark("Morphane/gadgets", BM_Morphane)->Arg(n)->UseManualTime()->Unit(unit);
        if (runs) {
            g->Iterations(runs);
            m->Iterations(runs);
        }
    }
    for (int w : windows) {
        auto *b = benchmark::RegisterBenchmark("Gleanor/windows", BM_GleanorWindows)->Arg(w)->UseManualTime()->Unit(unit);
        if (w >= 20000)
            b->Iterations(1);
    }
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    std::string cleanup = "rm -rf '" + workDir() + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
