// fuzz-libs: gleanor_core corvane stringfuncs platform windows
// The scanner on arbitrary bytes as a .gui file: a batch run with the project information
// preset, writing into a private directory that is emptied before every input.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GTBProject.h"
#include "Gleanor.h"
#include "StringFuncs.h"
#include "Window.h"

namespace {

std::string workDir;

// Works on one level only: unlink does not remove a subdirectory, and a directory that cannot be
// opened is skipped without a report.
void emptyDirectory(const std::string &dir)
{
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                unlink((dir + "/" + name).c_str());
        }
        closedir(d);
    }
}

// rmdir takes only empty directories, so files go first and the parent last. The ram directory is
// not created at start-up; if it never appeared, its steps simply fail.
void removeWorkDir()
{
    emptyDirectory(workDir + "/out");
    emptyDirectory(workDir + "/ram");
    rmdir((workDir + "/out").c_str());
    rmdir((workDir + "/ram").c_str());
    unlink((workDir + "/in.gui").c_str());
    rmdir(workDir.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char name[] = "/tmp/gleanor-fuzz-XXXXXX";
    if (!mkdtemp(name))
        abort();
    workDir = name;
    mkdir((workDir + "/out").c_str(), 0700);
    setenv("FORMLOOM_RAM", (workDir + "/ram").c_str(), 1);
    // Registered once workDir is set, because the cleanup builds its paths from it.
    atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input = workDir + "/in.gui";
    FILE *file = fopen(input.c_str(), "wb");
    if (!file)
        abort();
    // An empty input skips the write, as its data pointer may be null, and leaves an empty file to
    // scan.
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    // Closing flushes the buffered bytes, so the scanner, which opens the file by name, sees the
    // whole input.
    fclose(file);

    emptyDirectory(workDir + "/out");
    ResetHeadless();
    // A new state for each input keeps results from depending on earlier ones.
    gleanor::ScanState st;
    GTBProject::LoadDefaultSettings(st.project.presets);
    StringNCopy(st.project.presets.DefAuthorName, "Fuzz Author", GTBProject::AUTHOR_CAPACITY);
    const std::string output = workDir + "/out/gui.ini";
    gleanor::ScanGuiFile(st, input.c_str(), output.c_str());
    return 0;
}
