// What the end-to-end tests share: running a program of the build as a user would (in a
// directory, output captured, a fixed environment), files and temporary directories, and golden
// files, which FORMLOOM_UPDATE_GOLDEN=1 rewrites from the current output for a person to review.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

// Dates in the generated text are this instant, so that every run writes the same bytes.
constexpr const char kSourceDateEpoch[] = "1079395200";

inline std::string readFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string &name, const std::string &text)
{
    std::ofstream(name, std::ios::binary) << text;
}

inline void copyFile(const std::string &from, const std::string &to) { writeFile(to, readFile(from)); }

inline bool exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

// The names of the entries of dir, sorted, without "." and "..".
inline std::vector<std::string> namesIn(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The paths dir/NAME of the entries whose names end in suffix (and are longer than it).
inline std::vector<std::string> filesIn(const std::string &dir, const std::string &suffix)
{
    std::vector<std::string> paths;
    for (const std::string &n : namesIn(dir))
        if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            paths.push_back(dir + "/" + n);
    return paths;
}

inline int removeEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

// Removes dir and everything below it; links are removed, not followed.
inline void removeTree(const std::string &dir) { nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

// Makes a fresh directory base/prefix-XXXXXX (base too, when missing); "" when it cannot.
inline std::string makeTempDir(const std::string &base, const std::string &prefix)
{
    mkdir(base.c_str(), 0700);
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

struct Result {
    int status = -1;                       // the exit status; -1 when the program did not exit
    std::string out, err;
};

// Environment changes for one run: a value, or null to remove the variable.
using Environment = std::map<std::string, const char *>;

// Runs program with args in dir: standard input from /dev/null, standard output and error
// captured, SOURCE_DATE_EPOCH fixed, then env applied over the test's own environment.
inline Result runProgram(const std::string &program, const std::string &dir,
                         const std::vector<std::string> &args, const Environment &env = {})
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
        setenv("SOURCE_DATE_EPOCH", kSourceDateEpoch, 1);
        for (const auto &[name, value] : env) {
            if (value)
                setenv(name.c_str(), value, 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = readFile(outName);
    result.err = readFile(errName);
    unlink(outName.c_str());
    unlink(errName.c_str());
    return result;
}

// runProgram with RAM: in dir/ram (unless env names FORMLOOM_RAM), so that runs in parallel
// do not share the scanner's temporary file.
inline Result runWithPrivateRam(const std::string &program, const std::string &dir,
                                const std::vector<std::string> &args, Environment env = {})
{
    const std::string ram = dir + "/ram";
    env.emplace("FORMLOOM_RAM", ram.c_str());
    return runProgram(program, dir, args, env);
}

// The generator's trace lines name streams by their address, which changes from run to run.
inline std::string normalised(const std::string &text)
{
    static const std::regex id("0x(?!00000000)[0-9A-F]{8}");
    return std::regex_replace(text, id, "0xSTREAM");
}

inline bool updatingGolden()
{
    const char *update = getenv("FORMLOOM_UPDATE_GOLDEN");
    return update && strcmp(update, "1") == 0;
}

// Where two texts first differ, as "line N" with both lines, for a failure message.
inline std::string firstDifference(const std::string &expected, const std::string &actual)
{
    std::istringstream e(expected), a(actual);
    std::string el, al;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, el));
        const bool moreA = static_cast<bool>(std::getline(a, al));
        if (!moreE && !moreA)
            return "the texts differ only in their last line end";
        if (!moreE || !moreA || el != al)
            return "first difference at line " + std::to_string(line) + ":\n  golden: " +
                   (moreE ? el : "<end of file>") + "\n  actual: " + (moreA ? al : "<end of file>");
    }
}

// Compares actual with the golden file at path; with FORMLOOM_UPDATE_GOLDEN=1 writes it there
// instead (making its directory). testFilter is the ctest -R pattern that reruns the test.
inline void expectGolden(const std::string &path, const std::string &actual, const std::string &testFilter)
{
    const std::string regenerate = "  FORMLOOM_UPDATE_GOLDEN=1 ctest -R " + testFilter + "\n"
                                   "in the build directory, and review the diff (git diff tests/golden) "
                                   "before committing it.";
    if (updatingGolden()) {
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            mkdir(path.substr(0, slash).c_str(), 0755);
        writeFile(path, actual);
        return;
    }
    ASSERT_TRUE(exists(path)) << "golden file " << path << " is missing; create it with\n" << regenerate;
    const std::string golden = readFile(path);
    EXPECT_TRUE(golden == actual) << "output differs from the golden file " << path << "\n"
                                  << firstDifference(golden, actual) << "\n"
                                  << "If the change is intended, regenerate the golden files with\n"
                                  << regenerate;
}

} // namespace e2e
