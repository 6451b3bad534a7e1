// morphane: the front end and C generator. This batch command line runs one generation
// (cwright) and exits with its result code; the front-end window is started without it.
#include <cstdio>
#include <cstring>

#include "Cwright.h"
#include "Morphane.h"
#include "StringFuncs.h"

namespace {

constexpr const char *CTEMPLATEFILE = "Dravik:Formloom/GenC.template";
constexpr int RETURN_FAIL = 20;
constexpr int ERROR_REQUIRED_ARG_MISSING = 116;

void printUsage(FILE *stream, const char *program)
{
    fprintf(stream,
            "Usage: %s\n"
            "       %s --generate INI [--template TEMPLATE] [--make] [--locale]\n"
            "       %s --help | --version\n"
            "\n"
            "  --generate INI       generate the C program that the GUI description INI names\n"
            "                       (its ProjectFileName item, extension replaced by \".c\")\n"
            "  --template TEMPLATE  the C template (default %s)\n"
            "  --make               also write the make file (<ProjectFileName>.smake)\n"
            "  --locale             also write the catalog description (<ProjectFileName>.cd)\n"
            "  --help, -h           show this text\n"
            "  --version            show the version\n"
            "\n"
            "Without --generate the front-end window opens in the terminal. Its settings are\n"
            "the NAME=VALUE lines of morphane.info: $XDG_CONFIG_HOME/formloom/morphane.info\n"
            "(default ~/.config/formloom/morphane.info) when that file exists, else the one\n"
            "installed beside the program. A setting that a file does not name keeps its default.\n"
            "\n"
            "Paths: RAM: is a private per-user directory ($FORMLOOM_RAM), Dravik: the data tree\n"
            "beside the program; other paths are ordinary paths. With SOURCE_DATE_EPOCH set,\n"
            "$DateToday writes that instant (UTC).\n"
            "\n"
            "Exit status: the generator's result code: 0 success, 4 no project group, 5 an item\n"
            "missing, 9 description not opened, 20 failure, 103 out of memory, 116 argument\n"
            "missing, 122 library missing, otherwise the system's error number (errno) of a\n"
            "file that could not be opened. The status is the code modulo 256.\n",
            program, program, program, CTEMPLATEFILE);
}

// "--name VALUE" or "--name=VALUE"; null when the value is missing.
const char *optionValue(int argc, char **argv, int *i, const char *name)
{
    const size_t n = strlen(name);
    if (argv[*i][n] == '=')
        return argv[*i] + n + 1;
    if (*i + 1 < argc && argv[*i + 1][0] != '\0' && argv[*i + 1][0] != '-')
        return argv[++*i];
    return nullptr;
}

bool isOption(const char *arg, const char *name)
{
    const size_t n = strlen(name);
    return strncmp(arg, name, n) == 0 && (arg[n] == '\0' || arg[n] == '=');
}

} // namespace

int main(int argc, char **argv)
{
    const char *program = argc > 0 && argv[0] && *argv[0] ? argv[0] : "morphane";
    if (const char *slash = strrchr(program, '/'); slash && slash[1])
        program = slash + 1;
    const char *iniName = nullptr;
    const char *templateName = CTEMPLATEFILE;
    int16_t makeFlag = 0, localeFlag = 0;

    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            printUsage(stdout, program);
            return 0;
        }
        if (strcmp(arg, "--version") == 0) {
            printf("morphane (Formloom) 0.1\n");
            return 0;
        }
        if (strcmp(arg, "--make") == 0) {
            makeFlag = 1;
        } else if (strcmp(arg, "--locale") == 0) {
            localeFlag = 1;
        } else if (isOption(arg, "--generate") || isOption(arg, "--template")) {
            const bool generate = isOption(arg, "--generate");
            const char *value = optionValue(argc, argv, &i, generate ? "--generate" : "--template");
            if (!value || !*value) {
                fprintf(stderr, "%s: %s needs a file name\n", program,
                        generate ? "--generate" : "--template");
                printUsage(stderr, program);
                return ERROR_REQUIRED_ARG_MISSING;
            }
            (generate ? iniName : templateName) = value;
        } else {
            fprintf(stderr, "%s: unknown argument \"%s\"\n", program, arg);
            printUsage(stderr, program);
            return RETURN_FAIL;
        }
    }

    if (!iniName) {
        if (makeFlag || localeFlag || templateName != CTEMPLATEFILE) {
            fprintf(stderr, "%s: --generate INI is missing\n", program);
            printUsage(stderr, program);
            return ERROR_REQUIRED_ARG_MISSING;
        }
        return Morphane::MorphaneMain(argc, argv);
    }

    // The generator may write a chosen file name into this buffer, so it is ours and writable.
    char iniFile[512];
    if (strlen(iniName) > sizeof iniFile - 1) {
        fprintf(stderr, "%s: the description's path is longer than %d characters\n", program,
                static_cast<int>(sizeof iniFile - 1));
        return RETURN_FAIL;
    }
    StringNCopy(iniFile, iniName, sizeof iniFile - 1);

    return cwright(iniFile, templateName, makeFlag, localeFlag);
}
