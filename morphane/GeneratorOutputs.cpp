#include "GeneratorOutputs.h"

#include <cstdio>

#include "Cwright.h"
#include "IniFuncs.h"
#include "ExitCodes.h"

int32_t generatorOutputNames(char *iniFile, int16_t makeFlag, int16_t localeFlag,
                             std::vector<std::string> *names)
{
    IniDocument *document = iniOpenFile(iniFile, 1, "= &|");
    if (!document) {
        fprintf(stderr, "iniOpenFile() returned a NULL!\n");
        return exitcode::DESCRIPTION_UNREADABLE;
    }
    const int32_t error = setupProjectStuff(document);
    iniExit(document);
    if (error != 0) {
        fprintf(stderr, "setupProjectStuff() failed with %d\n", error);
        return error;
    }
    names->push_back(pFName);
    if (makeFlag == 1)
        names->push_back(std::string(projectFileName) + ".smake");
    if (localeFlag == 1)
        names->push_back(std::string(projectFileName) + ".cd");
    return 0;
}
