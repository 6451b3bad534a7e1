/*
 * Checks the command-line parser against a table of argument lists, and the program name against a
 * few forms of argv[0]. The helper parse builds an argv from strings, runs cli::Parse with a small
 * option table and copies the result into an Outcome, which each case is compared with.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Outcome {
    bool make = false, help = false;
    const char *ini = nullptr;
    std::vector<std::string> operands;
    std::string error;
};

// The program name goes in first because Parse starts at index 1. The pointers are taken only
// after that insertion, since inserting can move the strings. args is a by-value copy that ends
// with the call, so operands and error are copied out as strings.
Outcome parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "prog");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    Outcome o;
    const cli::Option options[] = {
        { "--make", nullptr, false, &o.make, nullptr },
        { "--help", "-h", false, &o.help, nullptr },
        { "--generate", nullptr, true, nullptr, &o.ini },
    };
    const cli::Parsed p = cli::Parse(static_cast<int>(argv.size()), argv.data(), options);
    for (const char *operand : p.operands)
        o.operands.push_back(operand);
    o.error = p.error;
    static std::string ini;                   // the value points into args, which go away
    // The static string is overwritten by the next call that yields a value, so an Outcome's ini
    // must be used before parse is called again.
    if (o.ini) {
        ini = o.ini;
        o.ini = ini.c_str();
    }
    return o;
}

TEST(CommandLine, OptionsValuesAndOperands)
{
    struct Case {
        std::vector<std::string> args;
        bool make, help;
        const char *ini;
        std::vector<std::string> operands;
        std::string error;
    } cases[] = {
        { { "--make", "a", "b" }, true, false, nullptr, { "a", "b" }, "" },
        { { "-h" }, false, true, nullptr, {}, "" },
        { { "--generate", "x.ini" }, false, false, "x.ini", {}, "" },
        { { "--generate=x.ini", "--make" }, true, false, "x.ini", {}, "" },
        { { "--generate=" }, false, false, "", {}, "" },
        { { "--generate=-odd.ini" }, false, false, "-odd.ini", {}, "" },
        { { "--generate", "-" }, false, false, "-", {}, "" },
        { { "--", "--make", "-h" }, false, false, nullptr, { "--make", "-h" }, "" },
        { { "-", "?" }, false, false, nullptr, { "-", "?" }, "" },
        { { "--generate" }, false, false, nullptr, {}, "--generate needs a value" },
        { { "--generate", "--make" }, false, false, nullptr, {}, "--generate needs a value" },
        { { "--make=1" }, false, false, nullptr, {}, "--make takes no value" },
        { { "--makefile" }, false, false, nullptr, {}, "unknown option \"--makefile\"" },
        { { "-x", "a" }, false, false, nullptr, {}, "unknown option \"-x\"" },
    };
    for (const Case &c : cases) {
        std::string line;
        for (const std::string &a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const Outcome o = parse(c.args);
        EXPECT_EQ(o.error, c.error);
        // After an error the remaining fields are not compared, as Parse stops part way.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(o.make, c.make);
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.ini ? std::string(o.ini) : "<none>", c.ini ? std::string(c.ini) : "<none>");
        EXPECT_EQ(o.operands, c.operands);
    }
}

TEST(CommandLine, ProgramNameIsTheFileNamePart)
{
    // Writable arrays are used because argv holds char pointers, which a string literal cannot
    // initialise.
    char path[] = "/usr/local/bin/gleanor", plain[] = "morphane", empty[] = "";
    char *a[] = { path }, *b[] = { plain }, *c[] = { empty };
    EXPECT_STREQ(cli::ProgramName(1, a, "x"), "gleanor");
    EXPECT_STREQ(cli::ProgramName(1, b, "x"), "morphane");
    EXPECT_STREQ(cli::ProgramName(1, c, "x"), "x");
    // With argc 0 the array is not read, so null is allowed.
    EXPECT_STREQ(cli::ProgramName(0, nullptr, "x"), "x");
}

} // namespace
