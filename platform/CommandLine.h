// Command-line options of the programs, described by a table so that a program adds an
// option with one line: "--name" switches, "--name VALUE" / "--name=VALUE" values, "--" ends
// the options, and every other argument is an operand.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct Option {
    const char  *name;        // "--make", "-MF"
    const char  *alias;       // another spelling ("-h"), or null
    bool         takesValue;  // "--name VALUE" or "--name=VALUE"
    bool        *seen;        // set when the option is given; may be null
    const char **value;       // the value of the last use; may be null
};

// The usage error of a command line, or empty when it was accepted.
struct Parsed {
    std::vector<const char *> operands;
    std::string error;
};

// A value that starts with "-" (but is not "-" alone) must be given as "--name=VALUE", so
// that a forgotten value does not swallow the next option. An empty value is a value.
Parsed Parse(int argc, char **argv, const Option *options, size_t count);

template <size_t N>
Parsed Parse(int argc, char **argv, const Option (&options)[N])
{
    return Parse(argc, argv, options, N);
}

// argv[0] without its folder, or fallback.
const char *ProgramName(int argc, char **argv, const char *fallback);

} // namespace cli
