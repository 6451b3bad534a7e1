// morphane: the front end and C generator. This batch command line runs one generation
// (cwright) and exits with its result code; the front-end window is started without it.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "Cwright.h"
#include "Dos.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "Trace.h"

namespace {

constexpr const char *CTEMPLATEFILE = "Dravik:Formloom/GenC.template";
constexpr int RETURN_FAIL = 20;
constexpr int DESCRIPTION_NOT_OPENED = 9;
constexpr int ERROR_REQUIRED_ARG_MISSING = 116;

void printUsageLine(FILE *stream, const char *program)
{
    fprintf(stream, "Usage: %s --generate INI [--template TEMPLATE] [--make] [--locale] [--verbose]\n",
            program);
}

void printHelp(const char *program)
{
    printUsageLine(stdout, program);
    printf("       %s --help | --version\n"
           "\n"
           "  --generate INI       generate the C program that the GUI description INI names\n"
           "                       (its ProjectFileName item, extension replaced by \".c\")\n"
           "  --template TEMPLATE  the C template (default %s)\n"
           "  --make               also write the make file (<ProjectFileName>.smake)\n"
           "  --locale             also write the catalog description (<ProjectFileName>.cd)\n"
           "  --verbose            trace the generator's steps (files opened and closed) on\n"
           "                       standard error\n"
           "  --help, -h           show this text\n"
           "  --version            show the version\n"
           "\n"
           "A run prints \"wrote NAME\" for each file it wrote. A file is replaced only when the\n"
           "whole run succeeds: after a failure or an interruption every earlier file is as it\n"
           "was.\n"
           "\n"
           "Paths: RAM: is a private per-user folder ($FORMLOOM_RAM, else\n"
           "$XDG_RUNTIME_DIR/formloom, else /tmp/formloom-ram-<uid>); Dravik: is the data tree\n"
           "beside the program ($FORMLOOM_DRAVIK names another); other paths are ordinary\n"
           "paths. With SOURCE_DATE_EPOCH set, $DateToday writes that instant (UTC).\n"
           "\n"
           "Exit status: 0 success; 4 the description has no [ProjectDataTags] group; 5 an item\n"
           "is missing; 9 the description could not be read; 20 failure; 103 out of memory;\n"
           "116 wrong command line; 122 library missing; otherwise the system's error number\n"
           "(errno: 2 a missing file such as the template, 13 permission denied, 27 file too\n"
           "large, 28 disk full) of a file that could not be opened or written. The status is\n"
           "the code modulo 256.\n",
           program, CTEMPLATEFILE);
}

int usageError(const char *program, const std::string &message)
{
    fprintf(stderr, "%s: %s\n", program, message.c_str());
    printUsageLine(stderr, program);
    return ERROR_REQUIRED_ARG_MISSING;
}

} // namespace

int main(int argc, char **argv)
{
    const char *program = cli::ProgramName(argc, argv, "morphane");
    const char *iniName = nullptr;
    const char *templateName = CTEMPLATEFILE;
    bool help = false, version = false, make = false, locale = false, verbose = false;
    bool generate = false, templateGiven = false;

    const cli::Option options[] = {
        { "--help", "-h", false, &help, nullptr },
        { "--version", nullptr, false, &version, nullptr },
        { "--generate", nullptr, true, &generate, &iniName },
        { "--template", nullptr, true, &templateGiven, &templateName },
        { "--make", nullptr, false, &make, nullptr },
        { "--locale", nullptr, false, &locale, nullptr },
        { "--verbose", nullptr, false, &verbose, nullptr },
    };
    const cli::Parsed parsed = cli::Parse(argc, argv, options);
    if (help) {
        printHelp(program);
        return 0;
    }
    if (version) {
        printf("morphane (Formloom) 0.1\n");
        return 0;
    }
    if (!parsed.error.empty())
        return usageError(program, parsed.error);
    if (!parsed.operands.empty())
        return usageError(program, std::string("unexpected argument \"") + parsed.operands[0] + "\"");

    if (!generate) {
        if (make || locale || templateGiven || verbose)
            return usageError(program, "--generate INI is missing");
        fprintf(stderr,
                "%s: the front-end window is not available in this build; use --generate INI\n"
                "to run the generator from the command line (see --help).\n",
                program);
        return RETURN_FAIL;
    }

    if (!*iniName)
        return usageError(program, "--generate needs a value");
    if (!*templateName)
        return usageError(program, "--template needs a value");

    // The generator may write a chosen file name into this buffer, so it is ours and writable.
    char iniFile[512];
    if (strlen(iniName) > sizeof iniFile - 1) {
        fprintf(stderr, "%s: the description's path is longer than %d characters\n", program,
                static_cast<int>(sizeof iniFile - 1));
        return ERROR_REQUIRED_ARG_MISSING;
    }
    StringNCopy(iniFile, iniName, sizeof iniFile - 1);

    // A mistyped name is reported as such; nothing is created for it.
    if (FILE *probe = DosOpen(iniFile, "r")) {
        fclose(probe);
    } else {
        fprintf(stderr, "%s: cannot read the description %s: %s\n", program, iniFile,
                strerror(IoErr()));
        return DESCRIPTION_NOT_OPENED;
    }

    SetVerbose(verbose);
    output::SetReport(stdout);
    return cwright(iniFile, templateName, make ? 1 : 0, locale ? 1 : 0);
}
