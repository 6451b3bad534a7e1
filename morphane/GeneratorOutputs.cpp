/*
 * Opens the description, lets setupProjectStuff read the project group, and turns each wanted file
 * name into a path with outputPathFor. The names come from pFName and projectFileName, which are
 * read only after setupProjectStuff and, with an output folder, keepFileNameParts have run.
 */
#include "GeneratorOutputs.h"

#include <cstdio>

#include "Cwright.h"
#include "CwrightRun.h"
#include "IniFuncs.h"
#include "ExitCodes.h"

int32_t generatorOutputNames(char *iniFile, int16_t makeFlag, int16_t localeFlag,
                             std::vector<std::string> *names, const char *outputDir)
{
    IniDocument *document = iniOpenFile(iniFile, 1, "= &|");
    if (!document) {
        fprintf(stderr, "iniOpenFile() returned a NULL!\n");
        return exitcode::DESCRIPTION_UNREADABLE;
    }
    ProgramOptions options;             // not needed for the names
    const int32_t error = setupProjectStuff(document, &options);
    // Closed before the error is looked at, so both outcomes release the document.
    iniExit(document);
    if (error != 0) {
        fprintf(stderr, "setupProjectStuff() failed with %d\n", error);
        return error;
    }
    if (outputDir)
        keepFileNameParts();
    std::vector<std::string> own = { pFName };
    if (makeFlag == 1)
        own.push_back(std::string(projectFileName) + ".smake");
    if (localeFlag == 1)
        own.push_back(std::string(projectFileName) + ".cd");
    for (const std::string &name : own) {
        int32_t refused = 0;
        const std::string path = outputPathFor(outputDir, name.c_str(), &refused);
        // An empty path means a refusal. Paths appended before it stay in names, so the list is
        // complete only when 0 is returned.
        if (path.empty())
            return refused;
        names->push_back(path);
    }
    return 0;
}
