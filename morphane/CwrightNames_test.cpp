/*
 * Runs the two in-place text filters and the number readers over tables of inputs paired with
 * expected results, including null, empty, overlong and overflowing ones. The filters overwrite
 * the text they are given, so the tests pass writable copies or local arrays. The last test
 * reaches the filters through filterBadStrings(), which takes no arguments. It therefore points
 * the shared menu and gadget globals at local records first and clears them again afterwards.
 */
#include "CwrightModel.h"
#include "CwrightNames.h"

#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The input is a std::string so that it can be copied into a writable buffer for the filter; the
// expected text is only compared.
struct TextCase {
    std::string in;
    const char *out;
};

TEST(CwrightNameFilters, StripOffBadCharsKeepsTheLeadingIdentifier)
{
    // The filter keeps the leading run and drops everything from the first foreign character on,
    // even if identifier characters follow: "a-b" gives "a", and " lead" gives an empty text.
    const TextCase cases[] = {
        {"Save_As 2", "Save_As"}, {"_Ok", "_Ok"},       {"3D", "3D"},
        {"Open...", "Open"},      {" lead", ""},         {"", ""},
        {"caf\xE9", "caf"},       {"Quit\r", "Quit"},    {"a-b", "a"},
    };
    for (const TextCase &c : cases) {
        // The filter cuts this copy, so c.in still shows the full input in a failure message.
        std::string text = c.in;
        EXPECT_EQ(stripOffBadChars(&text[0]), &text[0]);
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
    EXPECT_EQ(stripOffBadChars(nullptr), nullptr);
}

TEST(CwrightNameFilters, StripOffLabelBadCharsKeepsTheLeadingPrintableRun)
{
    const TextCase cases[] = {
        {"Load...", "Load..."},    {"Load\tfile", "Load"},  {"Quit Now!", "Quit Now!"},
        {"Line\r", "Line"},        {"\x7F" "x", ""},        {"~ok~", "~ok~"},
        {"ab\xC4" "cd", "ab"},
    };
    for (const TextCase &c : cases) {
        std::string text = c.in;
        stripOffLabelBadChars(&text[0]);
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
    EXPECT_EQ(stripOffLabelBadChars(nullptr), nullptr);
}

// The shared buffer holds 511 characters: a longer text is cut there, never overrun.
TEST(CwrightNameFilters, FiltersHandleAtMost511Characters)
{
    for (char *(*filter)(char *) : {stripOffBadChars, stripOffLabelBadChars}) {
        std::string text(2000, 'a');
        filter(&text[0]);
        EXPECT_EQ(std::strlen(text.c_str()), 511u);
        std::string exact(511, 'b');
        filter(&exact[0]);
        EXPECT_EQ(std::strlen(exact.c_str()), 511u);
    }
}

TEST(CwrightNameFilters, HexToI)
{
    // A foreign character counts as the digit 0 but keeps its place: "1G" is 1 * 16 + 0 = 16. More
    // than eight digits after the prefix give 0. Only a lower-case "0x" is skipped, so "0X10" is
    // read as four digits and still gives 16.
    const struct {
        const char *text;
        uint32_t    value;
    } cases[] = {
        {"0x8008000E", 0x8008000Eu}, {"0x00000003", 3},  {"ff", 255},         {"0xff", 255},
        {"0xFF", 255},               {"0x123456789", 0}, {"", 0},             {"0x", 0},
        {"1G", 16},                  {"-1", 1},          {"FFFFFFFF", 0xFFFFFFFFu},
        {"0X10", 16},                {"123456789", 0},   {"0x0000005F", 0x5F}, {"a", 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hexToI(c.text), c.value) << c.text;
    EXPECT_EQ(hexToI(nullptr), 0u);
    EXPECT_EQ(hxtoi(nullptr), 0u);
    EXPECT_EQ(hxtoi("0x1"), 1u);      // "x" counts as the digit 0
}

TEST(CwrightNameFilters, HexDigitsAndPowers)
{
    EXPECT_EQ(Iconv_digit('0'), 0);
    EXPECT_EQ(Iconv_digit('9'), 9);
    EXPECT_EQ(Iconv_digit('A'), 10);
    EXPECT_EQ(Iconv_digit('F'), 15);
    // Lower-case letters are no digits here; hxtoi() raises them to upper case before it asks.
    EXPECT_EQ(Iconv_digit('a'), 0);
    EXPECT_EQ(Iconv_digit('G'), 0);
    EXPECT_EQ(Iconv_digit(-1), 0);
    EXPECT_EQ(IRaised(16, 0), 1u);
    EXPECT_EQ(IRaised(16, 7), 0x10000000u);
    // 16 to the 8th is 2^32, which wraps to 0 in 32 bits.
    EXPECT_EQ(IRaised(16, 8), 0u);
    EXPECT_EQ(IRaised(10, 3), 1000u);
}

TEST(CwrightNameFilters, MyAtoi)
{
    // The reader gathers digits modulo 2^32 and applies the sign last: "-2147483649" becomes 0 -
    // 0x80000001 = 0x7FFFFFFF, which is INT32_MAX. A space after the sign ends the number before
    // it starts, so "- 5" is 0.
    const struct {
        const char *text;
        int32_t     value;
    } cases[] = {
        {"", 0},        {"abc", 0},          {"  42x", 42},  {"-7", -7},       {"+9", 9},
        {"\t\n 13", 13}, {"- 5", 0},          {"0x1F", 0},    {"007", 7},
        {"2147483647", INT32_MAX},           {"2147483648", INT32_MIN},
        {"4294967297", 1},                   {"-2147483649", INT32_MAX},
    };
    for (const auto &c : cases)
        EXPECT_EQ(myAtoi(c.text), c.value) << c.text;
    EXPECT_EQ(myAtoi(nullptr), 0);
    // 10^20 - 1 modulo 2^32.
    uint32_t wrapped = 0;
    for (int i = 0; i < 20; ++i)
        wrapped = wrapped * 10u + 9u;
    EXPECT_EQ(myAtoi("99999999999999999999"), static_cast<int32_t>(wrapped));
}

TEST(CwrightNameFilters, MassageLeavesTheBarMarkerAndMissingTextsAlone)
{
    char label[] = "Open...";
    char src[] = "openItem!";
    char key[] = "O\t";
    // The third record stays all zero, yet the count of 3 set below includes it, so the filter
    // also meets a record without texts.
    MenuRecord menus[3] = {};
    menus[0] = {2, label, key, 0, 0, src};
    menus[1] = {2, NM_BARLABEL, nullptr, 0, 0, nullptr};
    char gadText[] = "Ok\n";
    char gadSrc[] = "ok gadget";
    GadgetRecord gadgets[3] = {};
    gadgets[0].ng_GadgetText = gadText;
    gadgets[0].ng_UserData = gadSrc;

    nmenus = menus;
    menuCount = 3;
    ngads = gadgets;
    gadgetCount = 3;
    filterBadStrings();
    // The globals point at arrays on this function's stack and must be cleared before it returns.
    nmenus = nullptr;
    menuCount = 0;
    ngads = nullptr;
    gadgetCount = 0;

    EXPECT_STREQ(label, "Open...");
    EXPECT_STREQ(src, "openItem");
    EXPECT_STREQ(key, "O\t");          // command keys are not filtered
    // Compared as a pointer, because the bar label is a marker value and not a text to read.
    EXPECT_EQ(menus[1].nm_Label, NM_BARLABEL);
    EXPECT_STREQ(gadText, "Ok");
    EXPECT_STREQ(gadSrc, "ok");
}

} // namespace
