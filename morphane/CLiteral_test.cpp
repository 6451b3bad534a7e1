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

// Nothing of a text ends, splices or leaves the comment it is put in.
TEST(CLiteral, CommentBodies)
{
    const struct { const char *in; const char *out; } cases[] = {
        {"Jane Doe", "Jane Doe"},
        {"tab\there", "tab\there"},
        {"a\rint x;", "a int x;"},               // a CR ends a line comment for the compiler
        {"a\nint x;", "a int x;"},
        {"bell\a del\x7f", "bell  del "},
        {"a */ int x; /*", "a * / int x; /*"},
        {"**/", "** /"},
        {"what?" "?/", "what?? /"},             // the trigraph is a backslash: a splice
        {"what?\\?/", "what?\\?/"},           // already broken up: stays
        {"C:\\dir\\", "C:\\dir\\"},        // a trailing backslash is the template's to guard
        {"\xe4\xf6", "\xe4\xf6"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeCComment(c.in), c.out) << c.in;
    EXPECT_EQ(EscapeCComment(nullptr), "");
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
