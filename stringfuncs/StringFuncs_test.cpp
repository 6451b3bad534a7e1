/*
 * Pins down the results of the text functions, mostly with tables of inputs and expected texts,
 * and includes absent texts, zero or negative counts and cut-off points. Buffers are often filled
 * with 'x' first, so that a missing terminator or a stray write shows up. Where bytes after a NUL
 * matter, whole buffers are compared instead of C strings. Each test builds its own data, and only
 * SubString and StringIComp keep static buffers between calls.
 */
#include "StringFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The comparisons return byte differences, such as -99 for "ab" against "abc"; only the sign is
// promised, so the tables hold -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StringFuncs, LengthAndCopy)
{
    char buf[16];
    EXPECT_EQ(StringLength(nullptr), 0);
    EXPECT_EQ(StringLength(""), 0);
    EXPECT_EQ(StringLength("hello"), 5);

    // Without this fill, a NUL already in the buffer could hide a copy that forgot its own.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(StringCopy(buf, "hello"), 5);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(StringCopy(buf, nullptr), 0);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(StringCopy(nullptr, "hello"), 0);
}

TEST(StringFuncs, NCopyAlwaysTerminates)
{
    // Covers n below, equal to and above the source length, and n <= 0, which must still write the
    // terminator.
    struct Case { const char *source; int n; const char *expected; } cases[] = {
        { "hello", 3, "hel" }, { "hello", 0, "" }, { "hello", -1, "" }, { "hi", 5, "hi" },
        { "hello", 5, "hello" },
    };
    for (const Case &c : cases) {
        char buf[8];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(StringNCopy(buf, c.source, c.n), buf);
        EXPECT_STREQ(buf, c.expected) << c.source << " n=" << c.n;
        // nothing past the terminator is touched
        size_t len = std::strlen(c.expected);
        // Keeps the index inside buf if a longer expected text is added to the table.
        if (len + 1 < sizeof buf) {
            EXPECT_EQ(buf[len + 1], 'x');
        }
    }
    char buf[4] = "abc";
    // An absent source must leave the old text alone, not empty it.
    EXPECT_EQ(StringNCopy(buf, nullptr, 2), buf);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(StringNCopy(nullptr, "x", 2), nullptr);
}

// A copy within one buffer goes forward byte by byte: towards the start it moves the text; a
// destination inside the text after the source's start reads its own copied bytes again.
TEST(StringFuncs, NCopyWithinOneBufferCopiesForward)
{
    // Only six characters follow left + 2, so the NUL ends the copy before n = 10 does.
    char left[] = "abcdefgh";
    StringNCopy(left, left + 2, 10);
    EXPECT_STREQ(left, "cdefgh");
    // "de" lands on indices 1 and 2 and the NUL on 3. Comparing 9 bytes also proves that "efgh"
    // behind it is untouched.
    char cut[] = "abcdefgh";
    StringNCopy(cut + 1, cut + 3, 2);
    EXPECT_EQ(std::string(cut, 9), std::string("ade\0efgh\0", 9));
    char smear[] = "abcdefgh";
    StringNCopy(smear + 2, smear, 4);
    EXPECT_EQ(std::string(smear, 9), std::string("ababab\0h\0", 9));
}

TEST(StringFuncs, CatAndNCat)
{
    char buf[16] = "abc";
    EXPECT_EQ(StringCat(buf, "de"), buf);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(StringCat(buf, nullptr), buf);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(StringCat(nullptr, "x"), nullptr);

    // The size counts the whole buffer with its NUL: "abc" with size 4 has no room left, size 5
    // admits one more character, and size 6 takes all of "de". Sizes at or below the present
    // length change nothing.
    struct Case { const char *dest; const char *source; int size; const char *expected; } cases[] = {
        { "abc", "defgh", 6, "abcde" }, { "abc", "defgh", 3, "abc" }, { "abc", "defgh", 4, "abc" },
        { "abc", "de", 5, "abcd" },     { "", "xyz", 2, "x" },         { "abc", "de", 6, "abcde" },
        { "abc", "de", 16, "abcde" },   { "abc", "de", 0, "abc" },     { "abc", "de", -5, "abc" },
    };
    for (const Case &c : cases) {
        char b[16];
        std::memset(b, 'x', sizeof b);
        std::strcpy(b, c.dest);
        EXPECT_EQ(StringNCat(b, c.source, c.size), b);
        EXPECT_STREQ(b, c.expected) << c.dest << "+" << c.source << " size " << c.size;
    }
    EXPECT_EQ(StringNCat(nullptr, "a", 4), nullptr);
    std::strcpy(buf, "ab");
    EXPECT_STREQ(StringNCat(buf, nullptr, 8), "ab");
}

TEST(StringFuncs, Comparisons)
{
    // "\xE4" is 228 as an unsigned byte and sorts after 'a' (97); compared as signed char it would
    // be negative and sort before.
    struct Case { const char *a; const char *b; int sign; } comp[] = {
        { nullptr, "a", -1 }, { "a", nullptr, 1 }, { nullptr, nullptr, 0 }, { "abc", "abc", 0 },
        { "abc", "abd", -1 }, { "abd", "abc", 1 }, { "ab", "abc", -1 }, { "\xE4", "a", 1 },
    };
    for (const Case &c : comp)
        EXPECT_EQ(Sign(StringComp(c.a, c.b)), c.sign);

    EXPECT_EQ(StringNComp("abcX", "abcY", 3), 0);
    EXPECT_LT(StringNComp("abcX", "abcY", 4), 0);
    EXPECT_EQ(StringNComp("abc", "xyz", 0), 0);
    EXPECT_EQ(StringNComp("abc", "xyz", -3), 0);
    // Both texts end before n = 10, so the comparison has to stop at their common NUL.
    EXPECT_EQ(StringNComp("ab", "ab", 10), 0);
    EXPECT_EQ(StringNComp(nullptr, "a", 3), -1);
    EXPECT_EQ(StringNComp("a", nullptr, 3), 1);
    EXPECT_EQ(StringNComp(nullptr, nullptr, 3), 0);
}

TEST(StringFuncs, ICompComparesCommonLength)
{
    // A text that is a prefix of the other, or empty, or absent counts as equal, because no
    // differing character lies in the common length.
    struct Case { const char *a; const char *b; int sign; } cases[] = {
        { "abc", "ABCDEF", 0 }, { "Hello", "hello", 0 }, { "abd", "ABC", 1 }, { "", "xyz", 0 },
        { nullptr, "xyz", 0 },  { "ABC", "abd", -1 },    { "GA_Type", "ga_typex", 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sign(StringIComp(c.a, c.b)), c.sign) << (c.a ? c.a : "(none)") << " " << c.b;

    // beyond 1024 characters nothing is compared
    std::string a(1100, 'a'), b(1100, 'a');
    // Index 1050 lies past the 1024 characters compared, so this difference goes unseen; the one
    // at index 1000 below does not.
    b[1050] = 'b';
    EXPECT_EQ(StringIComp(a.c_str(), b.c_str()), 0);
    b[1000] = 'b';
    EXPECT_LT(StringIComp(a.c_str(), b.c_str()), 0);
}

TEST(StringFuncs, SubStringUsesSharedBuffer)
{
    const char *text = "abcdefghij";
    char *r = SubString(text, text + 5);
    EXPECT_STREQ(r, "abcde");
    // Compares pointers, not texts: r now shows the second result, as the next check confirms.
    EXPECT_EQ(SubString(text, text + 2), r);        // same buffer, overwritten
    EXPECT_STREQ(r, "ab");
    EXPECT_STREQ(SubString(text, nullptr), "");
    EXPECT_STREQ(SubString(nullptr, text), "");
    EXPECT_STREQ(SubString("", text), "");
    const char *other = "xyz";
    // The scan never meets this pointer, so it runs to the NUL and returns the whole text.
    EXPECT_STREQ(SubString(text, other), text);     // end outside the text

    std::string big(600, 'q');
    // 600 characters are available, but the shared buffer keeps only 511 besides its NUL.
    std::string got = SubString(big.c_str(), other);
    EXPECT_EQ(got, std::string(511, 'q'));
}

TEST(StringFuncs, RemoveSubString)
{
    // Position 5 in "hello" is the NUL and is rejected, while "a" with position 1 and count 1 is
    // the one accepted position equal to the length. A count past the end removes just the rest.
    struct Case { const char *text; int pos; int count; int result; const char *expected; } cases[] = {
        { "hello world", 5, 6, 0, "hello" }, { "hello", 1, 2, 0, "hlo" }, { "hello", 0, 10, 0, "" },
        { "hello", 5, 1, -1, "hello" },      { "hello", -1, 1, -1, "hello" },
        { "a", 0, 1, 0, "" },                { "a", 1, 1, 0, "a" },       { "hello", 2, 0, 0, "hello" },
        { "hello", 4, 1, 0, "hell" },        { "", 0, 1, -1, "" },
    };
    for (const Case &c : cases) {
        char b[32];
        std::strcpy(b, c.text);
        EXPECT_EQ(RemoveSubString(b, c.pos, c.count), c.result) << c.text << " " << c.pos;
        // Checked for rejected calls too, which must leave the text unchanged.
        EXPECT_STREQ(b, c.expected) << c.text << " " << c.pos << " " << c.count;
    }
    EXPECT_EQ(RemoveSubString(nullptr, 0, 1), -1);
}

TEST(StringFuncs, CaseSearchReverseReplace)
{
    char b[32] = "Hello, World 1";
    EXPECT_STREQ(UpperCase(b), "HELLO, WORLD 1");
    EXPECT_STREQ(LowerCase(b), "hello, world 1");
    EXPECT_EQ(UpperCase(nullptr), nullptr);
    EXPECT_EQ(LowerCase(nullptr), nullptr);

    EXPECT_EQ(StringIndex("hello world", "wor"), 6);
    // The match begun at index 0 fails on the second 'a'; the search has to restart at index 1,
    // not after the characters already read.
    EXPECT_EQ(StringIndex("aab", "ab"), 1);
    EXPECT_EQ(StringIndex("hello", ""), -1);
    EXPECT_EQ(StringIndex("hello", "lox"), -1);
    // The pattern is longer than the text, so matching must stop at the NUL of the text.
    EXPECT_EQ(StringIndex("hel", "hello"), -1);

    EXPECT_EQ(FindChar("hello", 'l'), 2);
    // 0x165 keeps only its low byte 0x65, which is 'e' in ASCII.
    EXPECT_EQ(FindChar("hello", 0x165), 1);
    EXPECT_EQ(FindChar("hello", 0), -1);
    EXPECT_EQ(FindChar("hello", 0x100), -1);
    EXPECT_EQ(FindChar(nullptr, 'h'), -1);
    EXPECT_EQ(FindChar("hello", 'z'), -1);
    EXPECT_EQ(FindChar("\xFF", 0xFF), 0);

    // Even, empty, odd and single-character lengths cover each way the two indices can meet or
    // cross.
    struct { const char *in; const char *out; } rev[] = { { "ab", "ba" }, { "", "" }, { "abc", "cba" }, { "x", "x" } };
    for (auto &r : rev) {
        std::strcpy(b, r.in);
        EXPECT_STREQ(ReverseString(b), r.out);
    }
    EXPECT_EQ(ReverseString(nullptr), nullptr);

    std::strcpy(b, "hello");
    EXPECT_STREQ(ReplaceChar(b, 'l', 'L'), "heLLo");
    std::strcpy(b, "a.b.c");
    ReplaceChar(b, '.', 0);
    // A string comparison would stop after "a", so all six bytes are compared, the final NUL
    // included.
    EXPECT_EQ(std::memcmp(b, "a\0b\0c", 6), 0);     // every occurrence, also after the first NUL written
}

} // namespace
