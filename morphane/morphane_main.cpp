// morphane: the front end and C generator. This batch command line runs one generation
// (cwright) and exits with its result code; the front-end window is started without it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "CommandLine.h"
#include "Cwright.h"
#include "DepFile.h"
#include "Morphane.h"
#include "Window.h"
#include "Dos.h"
#include "GeneratorOutputs.h"
#include "OutputFile.h"
#include "StringFuncs.h"
#include "TemplateLint.h"
#include "Trace.h"
#include "ExitCodes.h"

namespace {

// This path serves twice, as the starting value of templateName and as the default that the help
// text prints, so changing it here keeps the two in step.
constexpr const char *CTEMPLATEFILE = "Dravik:Formloom/GenC.template";

// The stream is a parameter because the same text goes to standard output as part of the help and
// to standard error after a usage error. The format names the program three times, hence the three
// equal arguments.
void printUsageLine(FILE *stream, const char *program)
{
    fprintf(stream,
            "Usage: %s --generate INI [--template TEMPLATE] [--make] [--locale] [--verbose]\n"
            "                [--output-dir DIR] [-MD [-MF FILE]] [--check]\n"
            "       %s --list-outputs INI [--make] [--locale] [--output-dir DIR]\n"
            "       %s --lint TEMPLATE\n",
            program, program, program);
}

// The text is one long format string with two conversions, filled in order by the program name and
// the default template. A literal percent sign added to it must be doubled, and a new conversion
// needs its argument at the matching place in the list at the end.
void printHelp(const char *program)
{
    printUsageLine(stdout, program);
    printf("       %s                        (the front-end window, below)\n", program);
    printf("       %s --help | --version\n"
           "\n"
           "  --generate INI       generate the C program that the GUI description INI names\n"
           "                       (its ProjectFileName item, extension replaced by \".c\")\n"
           "  --template TEMPLATE  the C template (default %s)\n"
           "  --make               also write the make file (<ProjectFileName>.smake)\n"
           "  --locale             also write the catalog description (<ProjectFileName>.cd)\n"
           "  --output-dir DIR     write the outputs into the folder DIR: only the file-name\n"
           "                       part of ProjectFileName is used, and an output that would\n"
           "                       land outside DIR (through a link) is refused (status 13)\n"
           "  --verbose            trace the generator's steps (files opened and closed) on\n"
           "                       standard error\n"
           "  -MD                  also write a make dependency file: the files written depend\n"
           "                       on the description and the template\n"
           "  -MF FILE             its name (default: the C source's name with \".d\" added)\n"
           "  --check              make the files in a private place and compare them with the\n"
           "                       files on disk: print the names of those that differ or are\n"
           "                       missing; exit 1 when any does, 0 when none does; nothing on\n"
           "                       disk changes (set SOURCE_DATE_EPOCH as when they were made:\n"
           "                       the default template writes the date)\n"
           "  --list-outputs       print the names of the files a generation would write and\n"
           "                       write nothing (no template is read)\n"
           "  --lint TEMPLATE      print each $Identifier of TEMPLATE that no placeholder takes,\n"
           "                       as FILE:LINE:COLUMN; exit 1 when there is any\n"
           "  --help, -h           show this text\n"
           "  --version            show the version\n"
           "\n"
           "A run prints \"wrote NAME\" for each file it wrote. A file is replaced only when the\n"
           "whole run succeeds: after a failure or an interruption every earlier file is as it\n"
           "was.\n"
           "\n"
           "Without options the front-end window opens in the terminal. Its settings are the\n"
           "NAME=VALUE lines of morphane.info: $XDG_CONFIG_HOME/formloom/morphane.info (default\n"
           "~/.config/formloom/morphane.info) when that file exists, else the one installed\n"
           "beside the program; a setting that the file does not name keeps its default.\n"
           "\n"
           "Paths: RAM: is a private per-user folder ($FORMLOOM_RAM, else\n"
           "$XDG_RUNTIME_DIR/formloom, else /tmp/formloom-ram-<uid>); Dravik: is the data tree\n"
           "beside the program ($FORMLOOM_DRAVIK names another); other paths are ordinary\n"
           "paths. With SOURCE_DATE_EPOCH set, $DateToday writes that instant (UTC).\n"
           "\n"
           "Exit status: 0 success (--check: no file differs; --lint: no unknown placeholder);\n"
           "1 --check found a file that differs or is missing, --lint an unknown placeholder;\n"
           "otherwise: 4 the description has no [ProjectDataTags] group; 5 an item\n"
           "is missing; 9 the description could not be read; 17 an output (or the dependency\n"
           "file) would replace the description, the template or another file of the run;\n"
           "20 failure (the front end: no settings file); 22 a file name that is refused\n"
           "(a control character, double quote or backslash); 103 out of memory;\n"
           "116 wrong command line; 122 library missing; otherwise the system's error number\n"
           "(errno: 2 a missing file such as the template, 13 permission denied, 27 file too\n"
           "large, 28 disk full) of a file that could not be opened or written. The status is\n"
           "the code modulo 256.\n",
           program, CTEMPLATEFILE);
}

// Hands back the status as well as printing, so that a caller can refuse a command line with a
// single return statement. The message comes first and the usage lines follow it, both on standard
// error, which keeps standard output free for names and results.
int usageError(const char *program, const std::string &message)
{
    fprintf(stderr, "%s: %s\n", program, message.c_str());
    printUsageLine(stderr, program);
    return exitcode::WRONG_ARGUMENTS;
}

// Decides in a fixed order: help and version, then parse errors, then lint, then the rules about
// which options go together, and only then the window or a generation. Everything up to there only
// reads the command line, so a usage error is reported before the description is looked at. The
// returned value is an exit status, a generator result or an errno value; main turns it into the
// final status.
int morphaneMain(int argc, char **argv)
{
    const char *program = cli::ProgramName(argc, argv, "morphane");
    // Stays null until --generate stores a value or a lone operand is taken over further down.
    // Both ways set generate as well, so the code after the window branch may dereference it.
    const char *iniName = nullptr;
    const char *templateName = CTEMPLATEFILE;
    bool help = false, version = false, make = false, locale = false, verbose = false;
    bool generate = false, templateGiven = false;
    bool makeDepend = false, check = false, listOutputs = false, lint = false;
    const char *depFileName = nullptr, *lintName = nullptr, *outputDir = nullptr;

    // Each row points at the locals above, which Parse fills as it goes. The values are pointers
    // into argv, not copies, and the last use wins: "--template a --template b" leaves b. The rows
    // for -MF and --output-dir have no flag, so a non-null pointer is the sign that they were
    // given.
    const cli::Option options[] = {
        { "--help", "-h", false, &help, nullptr },
        { "--version", nullptr, false, &version, nullptr },
        { "--generate", nullptr, true, &generate, &iniName },
        { "--template", nullptr, true, &templateGiven, &templateName },
        { "--make", nullptr, false, &make, nullptr },
        { "--locale", nullptr, false, &locale, nullptr },
        { "--verbose", nullptr, false, &verbose, nullptr },
        { "-MD", nullptr, false, &makeDepend, nullptr },
        { "-MF", nullptr, true, nullptr, &depFileName },
        { "--check", nullptr, false, &check, nullptr },
        { "--list-outputs", nullptr, false, &listOutputs, nullptr },
        { "--lint", nullptr, true, &lint, &lintName },
        { "--output-dir", nullptr, true, nullptr, &outputDir },
    };
    // The array form of Parse takes the row count from the type of options, so a new row needs no
    // count changed. On an error the options before the faulty one are already stored.
    const cli::Parsed parsed = cli::Parse(argc, argv, options);
    // Tested before parsed.error, so "--help --bogus" still prints the help. With "--bogus --help"
    // parsing stops at the first word, help stays false and the usage error is reported.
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

    if (lint) {
        // Parse has already taken the template as the option's value, so an operand left here is a
        // surplus word: "--lint a b" stores a in lintName, leaves b and is refused.
        if (generate || listOutputs || check || outputDir || !parsed.operands.empty())
            return usageError(program, "--lint takes one template and no other task");
        // lintName cannot be null when lint is set, but "--lint=" stores an empty string, which
        // Parse accepts as a value.
        if (!*lintName)
            return usageError(program, "--lint needs a value");
        return lintTemplateFile(lintName, stdout, stderr);
    }
    // "--list-outputs INI" and "--check INI" may name the description without --generate.
    if (!generate && (listOutputs || check) && parsed.operands.size() == 1) {
        // From here on "--check x.ini" is the same as "--check --generate x.ini". With two
        // operands, or one beside --generate, this branch is not taken and the next one names the
        // first operand as unexpected.
        iniName = parsed.operands[0];
        generate = true;
    } else if (!parsed.operands.empty()) {
        return usageError(program, std::string("unexpected argument \"") + parsed.operands[0] + "\"");
    }
    if (check && listOutputs)
        return usageError(program, "--check and --list-outputs do not go together");
    if (depFileName && !makeDepend)
        return usageError(program, "-MF needs -MD");
    // "-MF=" has to be refused here, because an empty name is what RequestDepFile is given further
    // down to stand for "no -MF".
    if (depFileName && !*depFileName)
        return usageError(program, "-MF needs a value");
    if (outputDir && !*outputDir)
        return usageError(program, "--output-dir needs a value");

    if (!generate) {
        // These options have a meaning only for a generation, so they must not open the window
        // silently. templateGiven is tested because templateName is not null even without the
        // option. -MF needs no test of its own: without -MD it was refused above, and with it
        // makeDepend is set.
        if (make || locale || templateGiven || verbose || makeDepend || check || listOutputs || outputDir)
            return usageError(program, "--generate INI is missing");
        // The window needs a person at a terminal; anywhere else the batch command line is the way.
        std::string note = "standard input is not a terminal";
        // The order matters: when standard input is no terminal, the || skips ChooseWindowBackend
        // and the note still holds the text set above, which the message then prints.
        if (!isatty(STDIN_FILENO) || ChooseWindowBackend(&note) != BACKEND_TERMINAL) {
            fprintf(stderr, "%s: the front-end window needs a terminal (%s); use --generate INI\n"
                            "to run the generator without it (see --help).\n",
                    program, note.c_str());
            return exitcode::FAIL;
        }
        // The result is held in a variable so that EndWindowBackend runs before the status is
        // returned.
        const int result = Morphane::MorphaneMain(argc, argv);
        EndWindowBackend();
        return result;
    }

    if (!*iniName)
        return usageError(program, "--generate needs a value");
    if (!*templateName)
        return usageError(program, "--template needs a value");

    // The generator may write a chosen file name into this buffer, so it is ours and writable.
    char iniFile[512];
    // One byte is kept for the terminator, so a path of 511 characters is accepted and one of 512
    // is refused. Refusing it avoids working on a shortened path, which could name a different
    // file.
    if (strlen(iniName) > sizeof iniFile - 1) {
        fprintf(stderr, "%s: the description's path is longer than %d characters\n", program,
                static_cast<int>(sizeof iniFile - 1));
        return exitcode::WRONG_ARGUMENTS;
    }
    StringNCopy(iniFile, iniName, sizeof iniFile - 1);

    // A mistyped name is reported as such, and nothing is created for it. The file is only
    // looked at, not opened: a FIFO must keep its bytes for the generator.
    if (const int error = UnreadableFile(iniFile)) {
        fprintf(stderr, "%s: cannot read the description %s: %s\n", program, iniFile, strerror(error));
        return exitcode::DESCRIPTION_UNREADABLE;
    }

    // Done before the generator starts, so a dependency file that is the description or the
    // template itself ends the run with EEXIST before any output is made. Without -MF the name is
    // not known yet, and --check and --list-outputs ask for no dependency file, so those cases
    // skip the test.
    if (makeDepend && depFileName && !check && !listOutputs)
        if (const int clash = DepFileClash(depFileName, { iniFile, templateName }))
            return clash;

    SetVerbose(verbose);
    const int16_t makeFlag = make ? 1 : 0, localeFlag = locale ? 1 : 0;

    if (listOutputs) {
        std::vector<std::string> names;
        // The template name is not passed, since listing does not need one. Names collected before
        // a failure are still printed, and the failing result is then returned as the status.
        const int32_t result = generatorOutputNames(iniFile, makeFlag, localeFlag, &names, outputDir);
        for (const std::string &name : names)
            printf("%s\n", name.c_str());
        return result;
    }
    if (check) {
        // The mode must be set before cwright runs, because it decides whether the outputs are
        // compared or put in place.
        output::SetMode(output::Mode::Check);
        const int32_t result = cwright(iniFile, templateName, makeFlag, localeFlag, outputDir);
        // A failed generation keeps its own status and prints no names, so the comparison is
        // reported only for a run that completed.
        if (result != 0)
            return result;
        for (const std::string &name : output::Differing())
            printf("%s\n", name.c_str());
        return output::Differing().empty() ? 0 : 1;
    }

    // Reached only by a run that writes: listing and checking have returned above, so their
    // standard output holds nothing but file names. The report and the dependency file request
    // must both be in place before cwright is called.
    output::SetReport(stdout);
    // The dependency file is one of the run's outputs: written whole with the others, or none.
    if (makeDepend)
        output::RequestDepFile(depFileName ? depFileName : "", { iniFile, templateName });
    return cwright(iniFile, templateName, makeFlag, localeFlag, outputDir);
}

} // namespace

// Kept apart from morphaneMain so that one handler covers the parsing, the window and the
// generator alike. Both ways of running out of memory, a thrown bad_alloc and a returned ENOMEM,
// end in the same status.
int main(int argc, char **argv)
{
    // Running out of memory anywhere ends the run with its own status; unwinding to here has
    // removed the run's temporary files already, and nothing replaced an earlier output.
    try {
        const int status = morphaneMain(argc, argv);
        // A system call that failed for want of memory (ENOMEM) is running out of memory too.
        return status == ENOMEM ? exitcode::NO_MEMORY : status;
    } catch (const std::bad_alloc &) {
        output::DiscardAll();
        // A fixed string is written as it stands, so the message needs no std::string to be built
        // while memory is short.
        fputs("morphane: out of memory; nothing was written\n", stderr);
        return exitcode::NO_MEMORY;
    }
}
