#include "CLiteral.h"

#include <gtest/gtest.h>

TEST(CLiteral, StringBodies)
{
    const struct { const char *in; const char *out; } cases[] = {
        {"Hello World", "Hello World"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\\\dir"},
        {"tab\there", "tab\\011here"},
        {"bell\a1", "bell\\0071"},          // three digits, so a following digit stays a digit
        {"del\x7f", "del\\177"},
        {"it's", "it's"},
        {"\xe4\xf6", "\xe4\xf6"},           // Latin-1 letters are kept
        {"Quit??", "Quit??"},
        {"what?\?!", "what?\\?!"},       // not a trigraph once compiled
        {"a?\?/", "a?\\?/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeCString(c.in), c.out) << c.in;
    EXPECT_EQ(EscapeCString(nullptr), "");
}

TEST(CLiteral, CharBodies)
{
    EXPECT_EQ(EscapeCChar('_'), "_");
    EXPECT_EQ(EscapeCChar('\''), "\\'");
    EXPECT_EQ(EscapeCChar('"'), "\\\"");
    EXPECT_EQ(EscapeCChar('\\'), "\\\\");
    EXPECT_EQ(EscapeCChar(0), "\\000");
    EXPECT_EQ(EscapeCChar('\n'), "\\012");
}
