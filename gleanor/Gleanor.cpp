/*
 * Turns a GadToolsBox .gui file, read as IFF, into one description per window. GleanorMain reads
 * the command line into the presets, settles whether a person confirms them and picks the output
 * mode, then hands over to ScanGuiFile. That sets up the parser, registers the chunks and steps
 * through the file, and at each stop PrintFileInfo passes the data in scope to the printing
 * functions. ScanState is shared by all of them: it carries the library handles, the open output
 * file and the reasons to stop early. Descriptions stay pending until the scan has ended without
 * an error and are then committed together.
 */
#include "Gleanor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "Corvane.h"
#include "DepFile.h"
#include "Dos.h"
#include "GTBProject.h"
#include "Locale.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "Trace.h"
#include "CommandLine.h"
#include "Window.h"
#include "ExitCodes.h"

namespace gleanor {

namespace {

// The order is that of the parser's error codes: entry i belongs to code -(i + 1) and to catalog
// text 41 + i. Code -4, out of memory, is therefore entry 3 and text 44.
constexpr const char *errIFFDefaults[12] = {
    "IFF ERROR: End of file (not an error).",
    "IFF ERROR: End of context (not an error).",
    "IFF ERROR: No lexical scope.",
    "IFF ERROR: Insufficient memory.",
    "IFF ERROR: Stream read error.",
    "IFF ERROR: Stream write error.",
    "IFF ERROR: Stream seek error.",
    "IFF ERROR: File is corrupt.",
    "IFF ERROR: IFF syntax error.",
    "IFF ERROR: Not an IFF file.",
    "IFF ERROR: Required call-back hook missing.",
    "IFF ERROR: Return to client.  You should never see this.",
};

// Form types and chunk ids stand together in this list; scanChunks says which id is looked for in
// which form.
constexpr uint32_t ID_GXUI = MakeID('G', 'X', 'U', 'I');
constexpr uint32_t ID_GGUI = MakeID('G', 'G', 'U', 'I');
constexpr uint32_t ID_PREF = MakeID('P', 'R', 'E', 'F');
constexpr uint32_t ID_PRHD = MakeID('P', 'R', 'H', 'D');
constexpr uint32_t ID_GTCO = MakeID('G', 'T', 'C', 'O');
constexpr uint32_t ID_GENC = MakeID('G', 'E', 'N', 'C');
constexpr uint32_t ID_GENA = MakeID('G', 'E', 'N', 'A');
constexpr uint32_t ID_GXWD = MakeID('G', 'X', 'W', 'D');
constexpr uint32_t ID_WDDA = MakeID('W', 'D', 'D', 'A');
constexpr uint32_t ID_GXBX = MakeID('G', 'X', 'B', 'X');
constexpr uint32_t ID_BBOX = MakeID('B', 'B', 'O', 'X');
constexpr uint32_t ID_GXTX = MakeID('G', 'X', 'T', 'X');
constexpr uint32_t ID_ITXT = MakeID('I', 'T', 'X', 'T');
constexpr uint32_t ID_GXGA = MakeID('G', 'X', 'G', 'A');
constexpr uint32_t ID_GADA = MakeID('G', 'A', 'D', 'A');
constexpr uint32_t ID_GXMN = MakeID('G', 'X', 'M', 'N');
constexpr uint32_t ID_MEDA = MakeID('M', 'E', 'D', 'A');

// The ten chunks of a .gui file the scanner reads, in registration order: five properties,
// then five collections. GadToolsBox writes each settings chunk (GTCO, GENC, GENA) in a FORM
// PREF of its own, after a PRHD, so that is where they are looked for.
struct ChunkPair {
    // The form type comes first, then the id of the chunk inside it, in the order the registration
    // calls take them.
    uint32_t type, id;
};
// The position decides how a chunk is kept: SetupChunks registers entries 0 to 4 as properties and
// 5 to 9 as collections. PrintFileInfo has to use the matching lookup, so moving an entry across
// that border means changing both.
constexpr ChunkPair scanChunks[10] = {
    { ID_GXUI, ID_GGUI }, { ID_PREF, ID_PRHD }, { ID_PREF, ID_GTCO }, { ID_PREF, ID_GENC },
    { ID_PREF, ID_GENA }, { ID_GXWD, ID_WDDA }, { ID_GXBX, ID_BBOX }, { ID_GXTX, ID_ITXT },
    { ID_GXGA, ID_GADA }, { ID_GXMN, ID_MEDA },
};

const char *errIFFText(const ScanState &st, long code)
{
    // Code -1 gives entry 0 and code -12 gives entry 11; any other code gets entry 12. The text
    // belongs to st, so it can still be used after the catalog is closed.
    return (code <= -1 && code >= -12) ? st.errIFF[-code - 1] : st.errIFF[12];
}

void printUsage(FILE *stream, const char *program)
{
    fprintf(stream, "USAGE: %s <inputFile.gui> <outputFile.ini>\n", program);
}

// The descriptions in the first description's folder that an earlier scan wrote for a window
// the GUI no longer has: named like a further window's file (the first one's name up to its
// dot, a window name, its number, ".ini"), that begin with the project group and whose
// ProjectFileName names that very file, as every description does; none of the files this
// scan makes.
std::vector<std::string> staleDescriptions(const ScanState &st, const std::vector<std::string> &made)
{
    std::vector<std::string> stale;
    // Without a first description there is neither a folder to search nor a name to compare with.
    if (made.empty())
        return stale;
    const std::string &first = made.front();
    // A colon ends the folder part as a slash does, so "RAM:test.ini" splits into "RAM:" and
    // "test.ini".
    const size_t nameStart = first.find_last_of("/:") == std::string::npos ? 0 : first.find_last_of("/:") + 1;
    const std::string prefix = first.substr(0, nameStart);
    // For "out/demo.ini" the prefix is "out/" and the base "demo". Without a dot the length
    // becomes very large, and substr then takes the rest of the name.
    const std::string base = first.substr(nameStart, first.find('.', nameStart) - nameStart);
    errno = 0;
    const std::string folder = HostPath(prefix.empty() ? "." : prefix.c_str());
    DIR *dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir)
        return stale;
    std::vector<std::string> names;
    while (const dirent *entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    // readdir gives no particular order; sorting makes the report the same from run to run.
    std::sort(names.begin(), names.end());
    const std::unordered_set<std::string> madeSet(made.begin(), made.end());

    for (const std::string &name : names) {
        // The index where ".ini" would start; 0 for names too short to hold it, which the length
        // test below rejects.
        const size_t suffix = name.size() >= 4 ? name.size() - 4 : 0;
        // The length test has to come first: it leaves room for at least one character between the
        // base and ".ini", so name[suffix - 1] exists and lies after the base. With base "demo",
        // "demoPrefs0.ini" has 14 characters, its suffix starts at 10, and the digit checked is at
        // 9.
        if (name.size() < base.size() + 5 || name.compare(0, base.size(), base) != 0
            || name.compare(suffix, 4, ".ini") != 0 || !std::isdigit(static_cast<unsigned char>(name[suffix - 1])))
            continue;
        bool windowPart = true;
        // What stands between the base and ".ini" may hold only letters, digits, '_' and '-'.
        // "demo.old1.ini" passes the tests above but is dropped here for its second dot.
        for (size_t i = base.size(); i < suffix; i++) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            windowPart = windowPart && (std::isalnum(c) || c == '_' || c == '-');
        }
        // Built with the prefix as the user gave it, not the host folder, so that it compares with
        // the names in made and prints in the same form.
        const std::string shown = prefix + name;
        if (!windowPart || madeSet.count(shown) != 0)
            continue;
        // Only a regular file is opened: a FIFO or device is no description of ours.
        const std::string host = folder + "/" + name;
        struct stat entryStat;
        // stat follows links, so a link to a regular file is read too. An entry that is gone by
        // now is skipped.
        if (stat(host.c_str(), &entryStat) != 0 || !S_ISREG(entryStat.st_mode))
            continue;
        FILE *file = fopen(host.c_str(), "re");
        if (!file)
            continue;
        char line[LINE_CAPACITY + 2];
        bool isDescription = false, namesItself = false;
        // Three lines are enough: the group line, ProjectName and ProjectFileName. A file whose
        // first line is not the group can't match on the later ones.
        for (int n = 0; n < 3 && fgets(line, sizeof line, file); n++) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (n == 0)
                isDescription = text == st.CMsg(60, "[ProjectDataTags]");
            else if (isDescription && text.rfind(std::string(st.CMsg(70, "ProjectFileName")) + " = ", 0) == 0) {
                // The search also stops at the '=' and the space, so a value without a folder
                // works: in "ProjectFileName = demoPrefs0.ini" the last match is the space before
                // the name. Only the last path part is compared, so a description reached through
                // another path to its folder still matches.
                const size_t at = text.find_last_of("/:= ");
                namesItself = text.compare(at + 1, std::string::npos, name) == 0;
            }
        }
        fclose(file);
        if (namesItself)
            stale.push_back(shown);
    }
    return stale;
}

void printHelp(const char *program)
{
    // The help names the options too; a wrong command line gets the plain usage line above.
    printf("USAGE: %s [OPTIONS] <inputFile.gui> <outputFile.ini>\n", program);
    // The text is itself the printf format and has no arguments: a percent sign added to it must
    // be doubled. The exit statuses listed have to be kept in step with the values the program
    // returns.
    printf("Reads a GadToolsBox .gui file and writes a GUI description (.ini) for each of its\n"
           "windows: the first to OUTPUT.ini, each further one beside it, named from it and the\n"
           "window's name (OUTPUTPrefs0.ini ...). A run prints \"wrote NAME\" for each file; files\n"
           "are replaced only when the whole scan succeeds.\n"
           "\n"
           "Options:\n"
           "  --batch                  confirm the project information at once (also when\n"
           "                           standard input is not a terminal)\n"
           "  --author TEXT            project author (default: FORMLOOM_AUTHOR, else the\n"
           "                           account's full name, else its login name)\n"
           "  --email TEXT             author's e-mail (default: FORMLOOM_EMAIL, else empty)\n"
           "  --project-version TEXT   project version (default 1.0)\n"
           "  --asl --icon --unroll --image --pragmas\n"
           "                           select those generation switches\n"
           "  --no-active-screen       clear the active-screen switch\n"
           "  --verbose                the settings chunks and the closing notice on standard\n"
           "                           error\n"
           "  -MD                      also write a make dependency file: the descriptions\n"
           "                           written depend on the .gui file\n"
           "  -MF FILE                 its name (default: the first description's name with\n"
           "                           \".d\" added)\n"
           "  --check                  make the descriptions in a private place and compare them\n"
           "                           with the files on disk: print the names of those that\n"
           "                           differ or are missing, and of descriptions beside them of\n"
           "                           windows the GUI no longer has; exit 1 when there is any,\n"
           "                           0 when there is none; nothing on disk changes\n"
           "  --list-outputs           print the names of the descriptions a scan would write\n"
           "                           and write nothing\n"
           "  --help, -h               show this text\n"
           "  --version                show the version\n"
           "\n"
           "RAM: (the scan's private temporary file) is $FORMLOOM_RAM, else\n"
           "$XDG_RUNTIME_DIR/formloom, else /tmp/formloom-ram-<uid>.\n"
           "\n"
           "Exit status: 0 success (with --check: no description differs); 1 with --check, a\n"
           "description differs or is missing, or one is left from a window that is gone; 5 a\n"
           "\"?\" first argument; 17 a window's file (or the dependency file) would overwrite\n"
           "the input or another file of the scan; 20 the file is not IFF or the scan ended\n"
           "with an IFF error (nothing was replaced); 22 the output's file name holds a\n"
           "control character, a double quote or a backslash; 103 out of memory (nothing was\n"
           "replaced); 116 wrong command line or no author; 122\n"
           "a missing library; 129 the terminal went away, 130 Ctrl-C, in a project window\n"
           "(nothing was replaced); otherwise the system's error number (errno: 2 missing, 13\n"
           "permission denied, 21 a folder, 27 file too large, 28 disk full) of a file that\n"
           "could not be opened or written.\n");
}

// Also used after openLibraries has stopped halfway. The locale library is closed only if this
// scan opened it; one that was already in st stays open. Clearing LocaleBase also sends CMsg back
// to its default texts.
int closeLibraries(ScanState &st)
{
    closeALib(st.IFFParseBase, st.IIFFParse);
    st.IFFParseBase = nullptr;
    st.IIFFParse = nullptr;
    if (st.openedLocale) {
        closeALib(st.LocaleBase, st.ILocale);
        st.LocaleBase = nullptr;
        st.ILocale = nullptr;
        st.openedLocale = false;
    }
    return 0;
}

// Each step runs only if the one before it succeeded, so failed names the first thing that was
// missing. On failure whatever was opened is closed again here, and the caller has nothing to
// undo.
int openLibraries(ScanState &st)
{
    const char *failed = nullptr;
    if (!(st.IFFParseBase = OpenLibrary("iffparse.library", 50)))
        failed = "iffparse.library";
    else if (!(st.IIFFParse = GetInterface(st.IFFParseBase, "main", 1, nullptr)))
        failed = "iffparse.IFace";
    else if (!st.LocaleBase) {
        if (!(st.LocaleBase = OpenLibrary("locale.library", 50)))
            failed = "locale.library";
        else {
            // Set before the interface is asked for: if that fails, closeLibraries must still know
            // that the library is ours to close.
            st.openedLocale = true;
            if (!(st.ILocale = GetInterface(st.LocaleBase, "main", 1, nullptr)))
                failed = "LocaleIFace";
        }
    }
    if (failed) {
        fprintf(stderr, st.CMsg(55, "Could NOT open %s V%s!\n"), failed, "50");
        closeLibraries(st);
        return exitcode::NO_LIBRARY;
    }
    return 0;
}

} // namespace

// Needs both the catalog and the library, otherwise the caller's text is returned. It can
// therefore be called before the catalog is opened and after ShutdownProgram. Several results are
// used as printf formats, so a translation must keep the same conversions in the same order.
const char *ScanState::CMsg(long id, const char *defaultText) const
{
    if (scanCatalog && LocaleBase)
        return GetCatalogStr(scanCatalog, id, defaultText);
    return defaultText;
}

void SetupScanCatalog(ScanState &st)
{
    // The texts are copied into st, not referred to, because one may be printed when the catalog
    // is already closed.
    for (int i = 0; i < 12; i++)
        StringNCopy(st.errIFF[i], st.CMsg(41 + i, errIFFDefaults[i]), 80);
}

// Returns 0 with the file open and ready for SetupChunks, or an exit status with everything
// released again. From the catalog on, each failure goes through ShutdownProgram, which copes with
// a half-finished setup.
int SetupProgram(ScanState &st, const char *fileName)
{
    const int libraries = openLibraries(st);
    if (libraries != 0)
        return libraries;

    // Must follow openLibraries and precede SetupScanCatalog, which would otherwise copy the
    // default texts.
    st.scanCatalog = OpenCatalog("gtbproject.catalog", "english");
    SetupScanCatalog(st);

    if (!(st.iff = AllocIFF())) {
        // Taken at once, since printing and shutting down can change the last error.
        const int error = IoErr();
        fprintf(stderr, st.CMsg(56, "%s function FAILED!\n"), "AllocIFF()");
        ShutdownProgram(st);
        return error;
    }

    // The stream is kept in the IFF handle from here on, and ShutdownProgram closes it through
    // that handle.
    if (!(st.iff->iff_Stream = DosOpen(fileName, "rb"))) {
        const int error = IoErr();
        fprintf(stderr, st.CMsg(57, "Could NOT open file %s!\n"), fileName);
        ShutdownProgram(st);
        return error;
    }

    InitIFFasDOS(st.iff);
    const long error = OpenIFF(st.iff, IFFF_READ);
    if (error != 0) {
        fprintf(stderr, st.CMsg(56, "%s function FAILED!\n"), "OpenIFF()");
        ShutdownProgram(st);
        // The shutdown has already happened, which is why the reason comes from the copies in st.
        fprintf(stderr, st.CMsg(58, "File scan aborted, ERROR # %ld:\n\n   %s\n"), error, errIFFText(st, error));
        return error == IFFERR_NOMEM ? exitcode::NO_MEMORY : exitcode::FAIL;
    }
    return 0;
}

// Works on any stage of the setup, since each part is released only if it is there and its pointer
// is then cleared. The stream is closed between CloseIFF and FreeIFF: closing the handle may still
// need it, and freeing the handle loses the pointer to it. The catalog goes before the library it
// came from.
void ShutdownProgram(ScanState &st)
{
    if (st.iff) {
        CloseIFF(st.iff);
        if (st.iff->iff_Stream)
            fclose(st.iff->iff_Stream);
        FreeIFF(st.iff);
        st.iff = nullptr;
    }
    if (st.scanCatalog) {
        CloseCatalog(st.scanCatalog);
        st.scanCatalog = nullptr;
    }
    closeLibraries(st);
}

// Must run before the first ParseIFF, as the parser stores and stops at only what is registered by
// then.
void SetupChunks(ScanState &st)
{
    for (int i = 0; i < 5; i++)
        PropChunk(st.iff, scanChunks[i].type, scanChunks[i].id);
    for (int i = 5; i < 10; i++)
        CollectionChunk(st.iff, scanChunks[i].type, scanChunks[i].id);
    // Stopping on exit means that a chunk has been read whole and stored when ParseIFF returns.
    // Such a stop is reported as IFFERR_EOC, which the loop in ScanGuiFile therefore treats as a
    // normal step.
    for (int i = 0; i < 10; i++)
        StopOnExit(st.iff, scanChunks[i].type, scanChunks[i].id);
}

// Runs at each stop and asks for all ten kinds of chunk, not just the one that caused the stop. A
// kind with nothing in scope gives null and is skipped. The window comes before its boxes, texts,
// gadgets and menus.
void PrintFileInfo(ScanState &st)
{
    if (StoredProperty *sp = FindProp(st.iff, ID_GXUI, ID_GGUI))
        PrintScreenInfo(st, static_cast<const uint8_t *>(sp->sp_Data), sp->sp_Size);

    if (StoredProperty *sp = FindProp(st.iff, ID_PREF, ID_GTCO))
        PrintAuthorInfo(static_cast<const uint8_t *>(sp->sp_Data), sp->sp_Size);
    if (StoredProperty *sp = FindProp(st.iff, ID_PREF, ID_GENC))
        PrintCGenInfo(static_cast<const uint8_t *>(sp->sp_Data), sp->sp_Size);
    if (StoredProperty *sp = FindProp(st.iff, ID_PREF, ID_GENA))
        PrintAssyGenInfo(static_cast<const uint8_t *>(sp->sp_Data), sp->sp_Size);

    if (CollectionItem *ci = FindCollection(st.iff, ID_GXWD, ID_WDDA)) {
        // Every stop inside a window finds its record again; a record not seen before is a
        // new window, whatever its name.
        const bool newWindow = ci->ci_Number != st.windowItem;
        st.windowItem = ci->ci_Number;
        PrintWindowInfo(st, static_cast<const uint8_t *>(ci->ci_Data), ci->ci_Size, newWindow);
    }

    if (CollectionItem *ci = FindCollection(st.iff, ID_GXBX, ID_BBOX))
        PrintBevelBoxInfo(st, static_cast<const uint8_t *>(ci->ci_Data), ci->ci_Size);
    if (CollectionItem *ci = FindCollection(st.iff, ID_GXTX, ID_ITXT))
        PrintIntuiTextInfo(st, static_cast<const uint8_t *>(ci->ci_Data), ci->ci_Size);
    if (CollectionItem *ci = FindCollection(st.iff, ID_GXGA, ID_GADA))
        PrintGadgetInfo(st, static_cast<const uint8_t *>(ci->ci_Data), ci->ci_Size);
    if (CollectionItem *ci = FindCollection(st.iff, ID_GXMN, ID_MEDA))
        PrintMenuInfo(st, static_cast<const uint8_t *>(ci->ci_Data), ci->ci_Size);
}

// Returns 0 only when the whole scan succeeded and the outputs were committed. An early return
// leaves the files on disk as they were.
int ScanGuiFile(ScanState &st, const char *inputName, const char *outputName)
{
    StringNCopy(st.inFileName, inputName, FILENAME_CAPACITY);
    StringNCopy(st.outFileName, outputName, FILENAME_CAPACITY);

    // The descriptions replace their files only when the whole scan succeeded; the screen
    // group's private file goes with the scan in any case.
    output::Run outputs;
    output::ProtectInput(st.inFileName);
    // A destructor does the removal so that the return after a failed setup is covered as well as
    // the normal end.
    struct RemoveScreenFile {
        output::TempFile &file;
        ~RemoveScreenFile() { file.remove(); }
    } removeScreenFile{ st.screenFile };

    const int setup = SetupProgram(st, st.inFileName);
    if (setup != 0)
        return setup;

    SetupChunks(st);

    int result = 0;
    for (;;) {
        // The loop ends on end of file with result 0, on another parser error with its status, or
        // on a break or write error noted in st. In that last case result is still 0, and the
        // reason is picked up after the shutdown.
        const long error = ParseIFF(st.iff, IFFPARSE_SCAN);
        if (error == 0 || error == IFFERR_EOC) {
            PrintFileInfo(st);
            // A window that cannot be written ends the scan, and so does a person who ended the
            // run in a project window: the run fails as a whole.
            if (st.writeError || st.project.breakReason)
                break;
            continue;
        }
        if (error == IFFERR_EOF)
            break;
        fprintf(stderr, st.CMsg(58, "File scan aborted, ERROR # %ld:\n\n   %s\n"), error, errIFFText(st, error));
        // Running out of memory says nothing about the file: it has its own status.
        result = error == IFFERR_NOMEM ? exitcode::NO_MEMORY : exitcode::FAIL;
        break;
    }

    // A run ended in a project window writes nothing: say which descriptions made before it
    // are dropped too, and that the windows after it were not reached.
    if (st.project.breakReason) {
        std::string dropped;
        // Collects the names as a quoted list, such as "a.ini", "b.ini". It has to happen while
        // they are still pending, before the run drops them.
        for (const std::string &name : output::PendingNames())
            dropped += (dropped.empty() ? "\"" : ", \"") + name + "\"";
        if (!dropped.empty())
            fprintf(stderr, "gleanor: the descriptions made before it were not written either: %s.\n", dropped.c_str());
        fprintf(stderr, "gleanor: any windows after it were not scanned.\n");
    }

    // In a batch run the closing notice is one more line on standard error: shown on request.
    // A person at the project window sees it as a requester.
    if (!st.project.breakReason && (Verbose() || st.project.interactive))
        UserInfo(st.CMsg(97, "GadToolsBox (c) sometimes places IDCMP values in its *.gui files\n"
                             "that you might NOT want, I suggest that you click on the\n"
                             "   'Edit Output' Button next & correct this."),
                 st.CMsg(33, "User INFORMATION:"));

    // The last file can still be open when the loop ends. It is closed before the status is
    // chosen, so that it is complete before a commit.
    if (st.outFile) {
        CloseWritten(st, st.outFile, st.outFileOpened);
        st.outFile = nullptr;
    }
    // Comes after the closing notice, whose text is looked up in the catalog that is closed here.
    ShutdownProgram(st);
    // The windows are over: the terminal is itself again before anything is reported on it.
    EndWindowBackend();
    // The first reason found wins: a parser error, then a break in a project window, then a write
    // error. The commit is tried only when there is none of these, and its own error becomes the
    // status.
    if (result == 0)
        result = st.project.breakReason;
    if (result == 0)
        result = st.writeError;
    if (result == 0)
        result = outputs.commit();
    return result;
}

int GleanorMain(int argc, char **argv)
{
    const char *program = cli::ProgramName(argc, argv, "gleanor");
    ScanState st;
    GTBProject::Presets &presets = st.project.presets;
    // Loaded before the command line is applied, so that an option overrides the environment and
    // the account.
    GTBProject::LoadDefaultSettings(presets);

    bool help = false, version = false, batch = false, verbose = false;
    bool asl = false, icon = false, unroll = false, image = false, pragmas = false;
    bool noActiveScreen = false;
    const char *author = nullptr, *email = nullptr, *projectVersion = nullptr;
    bool makeDepend = false, check = false, listOutputs = false;
    const char *depFileName = nullptr;
    // An option without a value points to the flag it sets, one with a value to the string it
    // fills. The other pointer is null.
    const cli::Option options[] = {
        { "--help", "-h", false, &help, nullptr },
        { "--version", nullptr, false, &version, nullptr },
        { "--batch", nullptr, false, &batch, nullptr },
        { "--verbose", nullptr, false, &verbose, nullptr },
        { "--author", nullptr, true, nullptr, &author },
        { "--email", nullptr, true, nullptr, &email },
        { "--project-version", nullptr, true, nullptr, &projectVersion },
        { "--asl", nullptr, false, &asl, nullptr },
        { "--icon", nullptr, false, &icon, nullptr },
        { "--unroll", nullptr, false, &unroll, nullptr },
        { "--image", nullptr, false, &image, nullptr },
        { "--pragmas", nullptr, false, &pragmas, nullptr },
        { "--no-active-screen", nullptr, false, &noActiveScreen, nullptr },
        { "-MD", nullptr, false, &makeDepend, nullptr },
        { "-MF", nullptr, true, nullptr, &depFileName },
        { "--check", nullptr, false, &check, nullptr },
        { "--list-outputs", nullptr, false, &listOutputs, nullptr },
    };
    const cli::Parsed parsed = cli::Parse(argc, argv, options);
    // Help and version are answered before a parse error is looked at, so "--help" beside a wrong
    // option still prints the help and returns 0.
    if (help) {
        printHelp(program);
        return 0;
    }
    if (version) {
        printf("gleanor (Formloom) 0.1\n");
        return 0;
    }
    if (!parsed.error.empty()) {
        fprintf(stderr, "%s: %s (see --help)\n", program, parsed.error.c_str());
        printUsage(stderr, program);
        return exitcode::WRONG_ARGUMENTS;
    }
    const std::vector<const char *> &names = parsed.operands;
    // Tested before the number of names, because a lone "?" would otherwise count as a wrong
    // command line and get 116 instead of 5.
    if (!names.empty() && names[0][0] == '?') {
        printUsage(stderr, program);
        return exitcode::USAGE_ASKED;
    }
    if (names.size() != 2) {
        printUsage(stderr, program);
        return exitcode::WRONG_ARGUMENTS;
    }
    // The first condition that holds gives the message: an empty -MF value without -MD is reported
    // as "-MF needs -MD".
    const char *misuse = check && listOutputs  ? "--check and --list-outputs do not go together"
                         : depFileName && !makeDepend ? "-MF needs -MD"
                         : depFileName && !*depFileName ? "-MF needs a value"
                                                       : nullptr;
    if (misuse) {
        fprintf(stderr, "%s: %s (see --help)\n", program, misuse);
        printUsage(stderr, program);
        return exitcode::WRONG_ARGUMENTS;
    }

    // The output's name becomes the description's ProjectFileName, which the generator puts in
    // an #include line and its outputs' names: a name it would refuse is refused here.
    if (FileNameRefused(names[1])) {
        fprintf(stderr, "%s: the output's file name holds a control character, a double "
                        "quote or a backslash; nothing was read or written.\n", program);
        return exitcode::REFUSED_NAME;
    }

    // An empty --author or --email is taken as given (the check below refuses an empty author).
    if (author)
        StringNCopy(presets.DefAuthorName, author, GTBProject::AUTHOR_CAPACITY);
    if (email)
        StringNCopy(presets.DefAuthorEMail, email, GTBProject::AUTHOR_CAPACITY);
    if (projectVersion)
        StringNCopy(presets.DefVersionString, projectVersion, GTBProject::VERSION_CAPACITY);
    // These switches start at 0 and the options can only set them. The active-screen switch starts
    // at 1, which is why its option clears it.
    if (asl)
        presets.DefASLChk = 1;
    if (icon)
        presets.DefIconChk = 1;
    if (unroll)
        presets.DefUnrollChk = 1;
    if (image)
        presets.DefImageChk = 1;
    if (pragmas)
        presets.DefPragmaChk = 1;
    if (noActiveScreen)
        presets.DefActiveScrChk = 0;

    // The project window is shown when a person can answer it: standard input and output are a
    // terminal, and neither --batch nor a mode that writes nothing was asked for.
    st.project.interactive = false;
    // The backend is chosen only after the cheaper tests have passed, so --batch, --check and
    // --list-outputs do not touch the terminal. The note is printed only when standard input is a
    // terminal and the window still can't be shown.
    if (!batch && !check && !listOutputs && isatty(STDIN_FILENO)) {
        std::string note;
        if (ChooseWindowBackend(&note) == BACKEND_TERMINAL)
            st.project.interactive = true;
        else
            fprintf(stderr, "%s: %s; the project information is confirmed with its presets, as with --batch.\n",
                    program, note.c_str());
    }
    // ScanGuiFile ends the windows itself on its normal way out; this covers the returns that come
    // before that, such as an empty author, a dependency file clash or a failed setup.
    struct EndWindows {
        ~EndWindows() { EndWindowBackend(); }
    } endWindows;

    // Only a person at the project window could still fill in the name. In a batch run it is
    // refused here, before the input is opened, instead of at the first window.
    if (!st.project.interactive && StringLength(presets.DefAuthorName) == 0) {
        fprintf(stderr,
                "%s: the project author is empty, and the project information needs one: give\n"
                "--author NAME or set FORMLOOM_AUTHOR (nothing was read or written).\n",
                program);
        return exitcode::WRONG_ARGUMENTS;
    }
    // Skipped with --check and --list-outputs, which write no dependency file that could overwrite
    // the input.
    if (makeDepend && depFileName && !check && !listOutputs)
        if (const int clash = DepFileClash(depFileName, { names[0] }))
            return clash;
    SetVerbose(verbose);
    if (check || listOutputs) {
        // Has to be set before the scan, whose outputs are then compared or listed instead of
        // replacing files.
        output::SetMode(check ? output::Mode::Check : output::Mode::List);
        const int result = ScanGuiFile(st, names[0], names[1]);
        if (result != 0)
            return result;
        // With --check these are the names that differ or are missing, with --list-outputs all
        // that a scan would write.
        for (const std::string &name : check ? output::Differing() : output::Committed())
            printf("%s\n", name.c_str());
        if (!check)
            return 0;
        // Left over from a window that is gone: reported, never removed.
        const std::vector<std::string> stale = staleDescriptions(st, output::Committed());
        // The name goes to standard output and the reason to standard error, so that standard
        // output stays a plain list of names.
        for (const std::string &name : stale) {
            printf("%s\n", name.c_str());
            fprintf(stderr, "%s: %s: no window of %s writes this description\n", program, name.c_str(),
                    names[0]);
        }
        // Either kind of finding is enough for 1: with every description up to date but one left
        // over, the status is still 1.
        return output::Differing().empty() && stale.empty() ? 0 : 1;
    }

    // Set only for a real run; the two modes above print their own lists and return before this.
    output::SetReport(stdout);
    // The dependency file is one of the run's outputs: written whole with the others, or none.
    if (makeDepend)
        output::RequestDepFile(depFileName ? depFileName : "", { names[0] });
    const int result = ScanGuiFile(st, names[0], names[1]);
    if (const int broken = st.project.breakReason)
        return broken;
    return result;
}

} // namespace gleanor
