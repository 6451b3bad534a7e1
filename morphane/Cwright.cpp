#include "Cwright.h"
#include "CwrightEmit.h"
#include "CwrightModel.h"
#include "CwrightNames.h"
#include "CwrightRun.h"
#include "GTBTemplate.h"
#include "CwrightIdents.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <string>

#include "CLiteral.h"
#include "Dos.h"
#include "Exec.h"
#include "GTBGenMiscC.h"
#include "IniFuncs.h"
#include "Locale.h"
#include "OutputFile.h"
#include "OutputSink.h"
#include "StringFuncs.h"
#include "Trace.h"
#include "ExitCodes.h"

namespace {

constexpr int TEXT_CAPACITY = 79;

char tSFN[512];

// The platform has no GadTools library to open; this flag keeps the open/close pairing (and
// lets a test take the library away).
bool gadToolsOpenedHere = false;
bool gadToolsMissing    = false;

// "Failed to find %s!" for a project item, or copies its value (79 characters at most).
int32_t readProjectItem(IniDocument *doc, int id, const char *defaultName, char *destination)
{
    const char *name = CMsg(id, defaultName);
    if (iniFindItem(doc, name) == 0) {
        fprintf(stderr, "Failed to find %s!\n", name);
        return exitcode::MISSING_ITEM;
    }
    StringNCopy(destination, currentItemValue, TEXT_CAPACITY);
    return 0;
}

// A flag is on exactly when its value reads as the number 1.
bool readFlag(IniDocument *doc, int id, const char *defaultName, int16_t *flag)
{
    if (iniFindItem(doc, CMsg(id, defaultName)) == 0)
        return false;
    *flag = (myAtoi(currentItemValue) == 1) ? 1 : 0;
    return true;
}

// A description with CRLF line ends reads as its LF twin: the store keeps each line's carriage
// return, and the generator drops it from this run's copy before anything is read.
void dropCarriageReturns(IniDocument *doc)
{
    const int32_t count = iniLineCount(doc);
    for (int32_t i = 0; i < count; ++i) {
        const char *line   = iniLineText(doc, i);
        size_t      length = line ? strlen(line) : 0;
        if (length > 0 && line[length - 1] == '\r') {
            std::string text(line, length - 1);
            iniSetLineText(doc, i, text.c_str());
        }
    }
}

void resetModelCounts()
{
    gadgetCount = menuCount = bboxCount = itextCount = 0;
    listviewGCount = mxGCount = cycleGCount = 0;
    numListStrings = numMxStrings = numCycleStrings = 0;
}

// Opens a side output of the run; on failure the result is the system's error code.
FILE *openSideOutput(const char *format, const char *outputDir, std::string *name, int32_t *result)
{
    char own[512];
    snprintf(own, sizeof own, format, projectFileName);
    *name = outputPathFor(outputDir, own, result);
    if (name->empty())
        return nullptr;
    FILE *stream = myFOpen(name->c_str(), "w", "cwright()");
    if (!stream)
        *result = IoErr();
    return stream;
}

// An output that did not reach its file whole must not end the run as a success: the first
// such failure becomes the result.
void noteWriteFailure(int error, const char *what, int32_t *result)
{
    if (!error)
        return;
    fprintf(stderr, "Could NOT write %s (Error # = %d)!\n", what, error);
    if (*result == 0)
        *result = error;
}

} // namespace

int32_t refuseFileName(const char *path, const char *what)
{
    if (!FileNameRefused(path))
        return 0;
    fprintf(stderr, "The file name \"%s\" (%s) holds a control character, a double quote "
                    "or a backslash: it would reach the program's #include line and the "
                    "names of its files. Nothing was written.\n",
            EscapeCString(FileNamePart(path)).c_str(), what);
    return exitcode::REFUSED_NAME;
}

// Test hook: makes openLibraries() fail as if the GadTools library were missing.
void SimulateMissingGadTools(int missing) { gadToolsMissing = missing != 0; }

// ---- The run ------------------------------------------------------------------------------

int32_t cwright(char *iniFile, const char *templateFile, int16_t makeFlag, int16_t localeFlag,
                const char *outputDir)
{
    int32_t result = 0;
    // Every file of the run replaces its target only when the whole run succeeded.
    output::Run outputs;
    output::ProtectInput(iniFile);
    output::ProtectInput(templateFile);

    resetModelCounts();

    if ((result = refuseFileName(iniFile, "the description's own name")) != 0)
        return result;
    StringNCopy(sourceFileName, makeSourceName(iniFile), sizeof sourceFileName - 1);
    Trace("sourceFileName = %s\n", sourceFileName);

    FILE *outFile = nullptr;
    ProgramOptions options;
    if ((result = SetupProgram(iniFile, &outFile, &options, outputDir)) != 0) {
        // Closing the output before the shut-down writes the same trace and leaves no handle.
        if (outFile)
            myFClose(outFile, "cwright()");
        ShutdownProgram();
        fprintf(stderr, "SetupProgram() Failed with %d!\n", result);
        return result;
    }

    FILE *templateInput = myFOpen(templateFile, "r", "cwright()");
    if (!templateInput) {
        // Without memory for the stream the run ends as every out-of-memory run does.
        result = IoErr() == ENOMEM ? 103 : IoErr();
        fprintf(stderr, "cwright() Could NOT open %s for input!\n", templateFile ? templateFile : "");
        if (IsDravikPath(templateFile))
            fprintf(stderr, "%s\n", DravikNote().c_str());
        myFClose(outFile, "cwright()");
        ShutdownProgram();
        return result;
    }

    const Run run = buildRun(options);
    // processTemplate closes the template.
    const int templateWriteError = processTemplate(templateInput, outFile, run);
    Trace("processTemplate() File scan complete.\n");

    if (outFile != stdout) {
        const int closeError = myFClose(outFile, "cwright()");
        noteWriteFailure(templateWriteError ? templateWriteError : closeError, pFName, &result);
    }

    if (makeFlag == 1) {
        std::string makeName;
        FILE *makeFile = openSideOutput("%s.smake", outputDir, &makeName, &result);
        if (!makeFile) {
            ShutdownProgram();
            return result;
        }
        int writeError;
        {
            Sink out(makeFile);
            generateSMakeFile(out, run, projectFileName);
            out.flush();
            writeError = out.error();
        }
        const int closeError = myFClose(makeFile, "cwright()");
        noteWriteFailure(writeError ? writeError : closeError, makeName.c_str(), &result);
    }

    if (localeFlag == 1) {
        // The description is read once: a FIFO or standard input has nothing left for a second
        // open, and a file changed meanwhile must not mix two versions into one run. Its
        // cursor starts where a fresh load would leave it.
        SetupGlobals(aicopy, iniFile);
        std::string cdName;
        FILE *cdFile = openSideOutput("%s.cd", outputDir, &cdName, &result);
        if (!cdFile) {
            ShutdownProgram();
            return result;
        }
        int writeError;
        {
            Sink out(cdFile);
            generateLocaleFile(aicopy, out, run, projectFileName);
            out.flush();
            writeError = out.error();
        }
        const int closeError = myFClose(cdFile, "cwright()");
        noteWriteFailure(writeError ? writeError : closeError, cdName.c_str(), &result);
    }

    ShutdownProgram();
    if (result == 0)
        result = outputs.commit();
    return result;
}

int32_t SetupProgram(char *iniFile, FILE **output, ProgramOptions *options, const char *outputDir)
{
    int32_t error;

    errno = 0;
    IniDocument *document = iniOpenFile(iniFile, 1, "= &|");
    const bool outOfMemory = !document && errno == ENOMEM;
    dropCarriageReturns(document);
    // Recorded at once, so that the shut-down releases it also when the libraries fail.
    aicopy = document;

    if ((error = openLibraries()) != 0)
        return error;

    scanCatalog = OpenCatalog("gtbproject.catalog", "english");

    if (!document) {
        fprintf(stderr, "iniOpenFile() returned a NULL!\n");
        return outOfMemory ? exitcode::NO_MEMORY : exitcode::DESCRIPTION_UNREADABLE;
    }

    if ((error = setupProjectStuff(aicopy, options)) != 0) {
        fprintf(stderr, "setupProjectStuff() failed with %d\n", error);
        return error;
    }

    if (outputDir)
        keepFileNameParts();
    const std::string sourcePath = outputPathFor(outputDir, pFName, &error);
    if (sourcePath.empty())
        return error;
    if (!(*output = myFOpen(sourcePath.c_str(), "w", "SetupProgram()"))) {
        error = IoErr();
        fprintf(stderr, "Could NOT open %s for output!\n", sourcePath.c_str());
        return error;
    }

    if ((error = getWindowTags(aicopy)) != 0)
        return error;
    if ((error = checkForBevelBoxes(aicopy)) != 0)
        return error;
    if ((error = checkForIntuiTexts(aicopy)) != 0)
        return error;
    if ((error = checkForGadgets(aicopy)) != 0)
        return error;
    if ((error = checkForMenus(aicopy)) != 0)
        return error;

    setupGUIMemorySpaces(aicopy);
    filterBadStrings();

    return 0;
}

Run buildRun(const ProgramOptions &options)
{
    Run run;
    run.options         = options;
    run.names           = buildProgramNames();
    run.labelArrayOwner = labelArrayOwners();
    return run;
}

void ShutdownProgram()
{
    freeMultChoiceStrings();
    freeMemorySpace();
    resetModelCounts();

    if (scanCatalog) {
        CloseCatalog(scanCatalog);
        scanCatalog = nullptr;
    }

    if (aicopy) {
        iniExit(aicopy);
        aicopy = nullptr;
    }

    closeLibraries();
}

// ---- Project data -------------------------------------------------------------------------

int32_t setupProjectStuff(IniDocument *doc, ProgramOptions *options)
{
    const char *projectGroup = CMsg(60, "[ProjectDataTags]");
    const char *screenGroup  = CMsg(61, "[ScreenDataTags]");

    iniFirstGroup(doc);
    iniFindGroup(doc, projectGroup);
    if (StringNComp(currentGroupName, projectGroup, 512) != 0) {
        fprintf(stderr, "Failed to find %s!\n", projectGroup);
        return exitcode::NO_PROJECT_GROUP;
    }

    if (readProjectItem(doc, 69, "ProjectName", projectName) != 0)
        return exitcode::MISSING_ITEM;
    // Every name of the generated program starts from it.
    normaliseProjectName(projectName);
    if (readProjectItem(doc, 70, "ProjectFileName", pFName) != 0)
        return exitcode::MISSING_ITEM;
    if (const int32_t error = refuseFileName(pFName, "ProjectFileName"))
        return error;
    StringNCopy(projectFileName, pFName, TEXT_CAPACITY);
    massageSrcFileName(projectFileName);
    massageSrcFileName(pFName);
    StringCat(pFName, ".c");
    if (readProjectItem(doc, 71, "ProjectAuthorName", projectAuthorName) != 0)
        return exitcode::MISSING_ITEM;
    if (readProjectItem(doc, 72, "ProjectAuthorEMail", projectAuthorEMail) != 0)
        return exitcode::MISSING_ITEM;
    if (readProjectItem(doc, 73, "ProjectVersion", projectVersion) != 0)
        return exitcode::MISSING_ITEM;

    // Forward from the project group: a screen group standing before it is not found.
    iniFindGroup(doc, screenGroup);
    if (iniFindItem(doc, "ScreenFontName") == 0) {
        fprintf(stderr, "Failed to find ScreenFontName!\n");
        return exitcode::MISSING_ITEM;
    }
    StringNCopy(screenFontName, currentItemValue, TEXT_CAPACITY);

    iniFirstGroup(doc);
    iniFindGroup(doc, projectGroup);
    if (setupProgramFlags(doc, options) != 0)
        return exitcode::MISSING_ITEM;

    makeCatalogName(pFName);

    iniFirstGroup(doc);
    iniFindGroup(doc, screenGroup);
    if (iniFindItem(doc, "ScreenFontSize") == 0) {
        fprintf(stderr, "Failed to find ScreenFontSize!\n");
        return exitcode::MISSING_ITEM;
    }
    // The size is a UWORD in the program's TextAttr and part of an identifier: a negative or
    // larger value in a hand-edited description is taken as the UWORD it would become there.
    screenFontSize = static_cast<int32_t>(static_cast<uint16_t>(myAtoi(currentItemValue)));

    return 0;
}

int32_t setupProgramFlags(IniDocument *doc, ProgramOptions *options)
{
    iniFirstGroup(doc);
    iniFindGroup(doc, CMsg(60, "[ProjectDataTags]"));

    if (!readFlag(doc, 74, "ProjectGenerateIconSupport", &options->useToolTypes)
        || !readFlag(doc, 75, "ProjectGenerateASLSupport", &options->useASLReq)
        || !readFlag(doc, 76, "ProjectGenerateActiveScreenCode", &options->useActiveScreen)
        || !readFlag(doc, 78, "ProjectGenerateUnrolledGadgetLoop", &options->unrollGadgetLoop)
        || !readFlag(doc, 80, "ProjectGeneratePragmas", &options->usePragmas)
        || !readFlag(doc, 79, "ProjectGenerateImageCode", &options->useBoopsiImage))
        return exitcode::FAIL;

    return 0;
}

// ---- Libraries ----------------------------------------------------------------------------

int32_t openLibraries()
{
    if (gadToolsMissing)
        return exitcode::NO_LIBRARY;
    gadToolsOpenedHere = true;
    return 0;
}

void closeLibraries()
{
    gadToolsOpenedHere = false;
}

// ---- Names --------------------------------------------------------------------------------

void keepFileNameParts()
{
    memmove(projectFileName, FileNamePart(projectFileName), strlen(FileNamePart(projectFileName)) + 1);
    memmove(pFName, FileNamePart(pFName), strlen(FileNamePart(pFName)) + 1);
}

std::string outputPathFor(const char *outputDir, const char *name, int32_t *error)
{
    if (!outputDir)
        return name;
    errno = 0;
    const std::string folder = HostPath(outputDir);
    struct stat st;
    int problem = 0;
    if (folder.empty())
        problem = errno ? errno : ENOENT;
    else if (stat(folder.c_str(), &st) != 0)
        problem = errno;
    else if (!S_ISDIR(st.st_mode))
        problem = ENOTDIR;
    if (problem) {
        fprintf(stderr, "Could NOT use the output folder %s: %s!\n", outputDir, strerror(problem));
        *error = problem;
        return {};
    }
    std::string path = outputDir;
    if (!path.empty() && path.back() != '/' && path.back() != ':')
        path += '/';
    path += FileNamePart(name);
    if (output::ResolvesInside(path.c_str(), outputDir))
        return path;
    fprintf(stderr, "Could NOT write %s: it is not a file in the output folder %s!\n", path.c_str(), outputDir);
    *error = EACCES;
    return {};
}

char *makeSourceName(const char *path)
{
    StringNCopy(tSFN, FileNamePart(path ? path : ""), sizeof tSFN - 1);
    massageSrcFileName(tSFN);
    // Only a name still longer than 509 characters after the cut loses its last ones, so that
    // ".c" always fits.
    if (StringLength(tSFN) > static_cast<int>(sizeof tSFN) - 3)
        tSFN[sizeof tSFN - 3] = '\0';
    StringCat(tSFN, ".c");
    return tSFN;
}

void makeCatalogName(const char *name)
{
    const char *base = FileNamePart(name ? name : "");
    int n = 0;
    while (n < 71 && base[n] != '\0' && base[n] != '.') {
        catalogName[n] = base[n];
        n++;
    }
    catalogName[n] = '\0';
    StringCat(catalogName, ".catalog");
}

char *massageSrcFileName(char *text)
{
    if (!text)
        return text;
    for (int i = StringLength(text) - 1; i > 0; i--) {
        if (text[i] == '.') {
            text[i] = '\0';
            break;
        }
    }
    return text;
}
