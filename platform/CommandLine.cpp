/*
 * Turns argv into stored option values and a list of operands, guided by the caller's table. Parse
 * walks the words once, asks matches about each row's name and alias, and writes through the row's
 * pointers at once, so options before an error stay stored. Values and operands point into argv,
 * which must outlive them.
 */
#include "CommandLine.h"

#include <cstring>

namespace cli {

namespace {

// Whether arg is the option name alone or "name=VALUE"; the value goes to inlineValue.
bool matches(const char *arg, const char *name, const char **inlineValue)
{
    // A row without an alias passes null here.
    if (!name)
        return false;
    const size_t n = strlen(name);
    if (strncmp(arg, name, n) != 0)
        return false;
    if (arg[n] == '\0') {
        *inlineValue = nullptr;
        return true;
    }
    // Any other character means a longer word: "--makefile" does not match "--make", because "f"
    // follows the six matching characters.
    if (arg[n] == '=') {
        *inlineValue = arg + n + 1;
        return true;
    }
    return false;
}

} // namespace

Parsed Parse(int argc, char **argv, const Option *options, size_t count)
{
    Parsed parsed;
    bool optionsDone = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (optionsDone || arg[0] != '-' || arg[1] == '\0') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (strcmp(arg, "--") == 0) {
            optionsDone = true;
            continue;
        }
        const Option *option = nullptr;
        const char *value = nullptr;
        for (size_t k = 0; k < count && !option; k++) {
            if (matches(arg, options[k].name, &value) || matches(arg, options[k].alias, &value))
                option = &options[k];
        }
        if (!option) {
            parsed.error = std::string("unknown option \"") + arg + "\"";
            return parsed;
        }
        if (!option->takesValue && value) {
            parsed.error = std::string(option->name) + " takes no value";
            return parsed;
        }
        if (option->takesValue && !value) {
            const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
            // "--generate --make" leaves value null and is reported below, while a lone "-" is
            // taken. The increment keeps the value from being read again as an operand.
            if (next && (next[0] != '-' || next[1] == '\0'))
                value = argv[++i];
        }
        if (option->takesValue && !value) {
            parsed.error = std::string(option->name) + " needs a value";
            return parsed;
        }
        if (option->seen)
            *option->seen = true;
        if (option->value)
            *option->value = value;
    }
    return parsed;
}

const char *ProgramName(int argc, char **argv, const char *fallback)
{
    const char *program = argc > 0 && argv[0] && *argv[0] ? argv[0] : fallback;
    // A name ending in a slash is kept whole, so the result is not empty.
    if (const char *slash = strrchr(program, '/'); slash && slash[1])
        program = slash + 1;
    return program;
}

} // namespace cli
