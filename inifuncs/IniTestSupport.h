// The INI store's test fixture: documents opened from given bytes in a temporary folder.
#pragma once

#include "IniFuncs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Dos.h"
#include "Window.h"

namespace ini_test {

inline std::string tempDir()
{
    // Made on the first call and kept for the whole run, so the tests and the clean-up use the
    // same folder.
    static std::string dir;
    if (dir.empty()) {
        // mkdtemp writes the final name into this array, so it cannot be a string constant.
        char pattern[] = "/tmp/inifuncs_test_XXXXXX";
        const char *made = mkdtemp(pattern);
        dir = made ? made : "/tmp";
    }
    return dir;
}

// Removes the files the tests leave in the temporary directory, and the directory.
class TempDirCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        const std::string dir = tempDir();
        if (DIR *d = opendir(dir.c_str())) {
            // rmdir removes only an empty directory, so the files go first; skipping names with a
            // leading dot leaves out "." and "..".
            while (dirent *entry = readdir(d))
                if (entry->d_name[0] != '.')
                    unlink((dir + "/" + entry->d_name).c_str());
            closedir(d);
        }
        rmdir(dir.c_str());
    }
};
// GoogleTest takes ownership of the environment. As an inline variable it is registered once,
// however many test sources include this header.
inline const auto *const cleanup = ::testing::AddGlobalTestEnvironment(new TempDirCleanup);

inline void writeBytes(const std::string &path, const std::string &bytes)
{
    // Binary mode keeps CR and newline bytes as given; the stream is closed on return, before the
    // file is opened for reading.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::string slot(IniDocument *doc, int32_t i)
{
    // The slots are INI_LINE_SIZE bytes apart; i is not checked and must be a line of the
    // document.
    ListViewMem *store = iniGetListViewMem(doc);
    return reinterpret_cast<const char *>(store->lvm_NodeStrs) + static_cast<size_t>(i) * INI_LINE_SIZE;
}

inline std::vector<std::string> lines(IniDocument *doc)
{
    std::vector<std::string> all;
    for (int32_t i = 0; i < numberOfElements; ++i)
        all.push_back(slot(doc, i));
    return all;
}

// A document opened from given bytes; closed again at the end of the test.
class IniTest : public ::testing::Test {
protected:
    char path[INI_LINE_SIZE] = "";
    // Closed by TearDown, so a test that calls iniExit on it must set it back to nullptr.
    IniDocument *doc = nullptr;

    void SetUp() override
    {
        ResetHeadless();
        SetAllocationFailure(0);
    }

    void TearDown() override
    {
        // Comes before iniExit, so that a setting left by a test does not hold while the document
        // closes.
        SetAllocationFailure(0);
        if (doc)
            iniExit(doc);
        if (path[0] && std::strchr(path, ':') == nullptr)
            unlink(path);
    }

    std::string fileName(const char *leaf)
    {
        // Also sets the file that TearDown deletes.
        std::snprintf(path, sizeof path, "%s/%s", tempDir().c_str(), leaf);
        return path;
    }

    IniDocument *open(const std::string &bytes, int16_t caseFlag = 1)
    {
        // Naming the file after the running test keeps tests from sharing one.
        std::string leaf = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char &c : leaf)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        writeBytes(fileName((leaf + ".ini").c_str()), bytes);
        doc = iniOpenFile(path, caseFlag, "= &|");
        return doc;
    }
};

inline const char *const TWO_GROUPS = "[A]\nx = 1\n[B]\ny = 2\n";

} // namespace ini_test
