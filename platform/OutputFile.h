// Output files that replace their targets only when whole. Each output of a run is written
// under a private temporary name in its target's folder; a successful run renames all of them
// over their targets, a failed or interrupted one removes them and leaves the targets as they
// were. A registry of live temporaries lets SIGINT, SIGTERM and SIGHUP remove them too.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace output {

// Creates the temporary file of a new output for amigaPath (a Dos path) and opens it for
// writing ("w" semantics on the output as the run sees it). Null with errno on failure: the
// target is a directory (EISDIR), its folder is missing or not writable, the target exists and
// may not be written (EACCES), it is an input of the run or already an output of it (EEXIST). A target that is not a regular file (a device, a FIFO) is
// written directly: there is nothing in it to keep.
FILE *Create(const char *amigaPath);

// Marks the file amigaPath names (through links) as an input of the run: Create refuses to
// make an output that is the same file (by device and inode, so also through a symbolic or
// hard link), with a message on standard error and EEXIST. Only a regular file that exists now
// is marked; the marks last until ForgetInputs (a Run's end).
void ProtectInput(const char *amigaPath);
void ForgetInputs();

// Opens the pending output of amigaPath again for update ("r+"), at its start; null with
// ENOENT when this run has not created that output.
FILE *Reopen(const char *amigaPath);

// The file that holds what this run wrote for amigaPath so far (its temporary file), empty
// when there is none.
std::string TemporaryOf(const char *amigaPath);

// Whether this run has created an output for amigaPath (the same target, by host path).
bool IsPending(const char *amigaPath);

// Whether the file an output of amigaPath would replace (a link at it followed, as Create
// follows it) is a file directly in the folder amigaFolder (resolved too): not the folder
// itself, its parent, or a file elsewhere that a link or ".." leads to.
bool ResolvesInside(const char *amigaPath, const char *amigaFolder);

// The names the run gave its pending outputs, in the order they were created.
std::vector<std::string> PendingNames();

// Renames every pending output over its target, in the order they were created, and reports
// each as "wrote NAME" when reporting is on. Returns 0, or the system's error code of the
// first rename that failed (the outputs after it are removed).
int CommitAll();

// Makes the next CommitAll (in Write mode) add a make dependency file to the run's outputs
// before it renames any: every pending output depends on prerequisites (Amiga paths). path
// empty means the first output's name with ".d" added. When that file cannot be made (its
// folder is missing, a name cannot be written in make syntax, it is a file of the run), the
// commit fails with that error after a message, and no output replaces its target.
void RequestDepFile(const std::string &path, const std::vector<std::string> &prerequisites);

// Removes every pending output's temporary file; the targets stay as they were.
void DiscardAll();

// Where CommitAll reports "wrote NAME" lines; none (the default) reports nothing.
void SetReport(FILE *stream);

// What a run does with its outputs. Write replaces the targets. Check and List write every
// output to a private temporary file in RAM: instead of beside its target, and CommitAll
// leaves the targets alone: Check compares each with its target, List only notes its name.
enum class Mode { Write, Check, List };
void SetMode(Mode mode);

// The outputs of the last CommitAll, by the names the run gave them, in the order they were
// created: written (Write), made (Check, List).
const std::vector<std::string> &Committed();
// In Check mode, the outputs of the last CommitAll whose target is missing or holds other
// bytes, in the same order.
const std::vector<std::string> &Differing();

// A run of outputs: whatever the run has not committed when it ends is discarded.
class Run {
public:
    Run() = default;
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;
    ~Run()
    {
        DiscardAll();
        ForgetInputs();
    }
    int commit() { return CommitAll(); }
};

// A private temporary file (for example the scanner's screen group in RAM:): a unique name
// made from amigaPrefix, created exclusively and never through a link, removed when the
// object ends and by the signal handlers.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile() { remove(); }
    // Creates the file; its stream for writing, or null with errno.
    FILE *create(const char *amigaPrefix);
    // The host path of the file, empty when there is none.
    const std::string &path() const { return hostPath; }
    void remove();

private:
    std::string hostPath;
};

// Installs the handlers that remove every live temporary file on SIGINT, SIGTERM and SIGHUP
// and then end the program by the same signal. Done once; Create and TempFile::create call it.
void InstallSignalHandlers();

// The live temporary files, for tests.
int LiveTemporaries();

} // namespace output
