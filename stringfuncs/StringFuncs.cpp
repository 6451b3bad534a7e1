// StringFuncs: the text functions both programs and every generated program share. Absent texts
// give fixed results instead of faults, which is what the callers count on.
#include "StringFuncs.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

// Holds 511 characters and the NUL. A result stays valid only until the next SubString call.
std::array<char, 512> subStringBuffer;          // SubString's shared result
// Filled without a NUL, so the count passed to StringNComp is what bounds the reading.
std::array<char, 1024> compareBuffer1;          // StringIComp's work buffers
std::array<char, 1024> compareBuffer2;

} // namespace

extern "C" {

int StringLength(const char *text)
{
    if (!text)
        return 0;
    int length = 0;
    while (text[length] != '\0')
        length++;
    return length;
}

int StringCopy(char *destination, const char *source)
{
    if (!destination || !source)
        return 0;
    int i = 0;
    // The assignment happens before the test, so the NUL is copied too but not counted. Nothing
    // bounds the loop: destination needs room for the whole source and its NUL.
    while ((destination[i] = source[i]) != '\0')
        i++;
    return i;
}

char *StringNCopy(char *destination, const char *source, int n)
{
    if (!destination || !source)
        return destination;
    // The library's copy routine: the INI store copies every value it hands out with it.
    const size_t length = n > 0 ? strnlen(source, static_cast<size_t>(n)) : 0;
    std::memmove(destination, source, length);
    // With n <= 0 the length is 0, so the NUL lands on the first byte and the result is an empty
    // text.
    destination[length] = '\0';
    return destination;
}

char *StringCat(char *destination, const char *source)
{
    if (!destination)
        return nullptr;
    if (!source)
        return destination;
    StringCopy(destination + StringLength(destination), source);
    return destination;
}

char *StringNCat(char *destination, const char *source, int size)
{
    if (!destination)
        return nullptr;
    if (!source)
        return destination;
    int l = StringLength(destination);
    int m = StringLength(source);
    // Also catches a zero or negative size; the text is then left as it is, without even a new
    // NUL.
    if (l >= size)
        return destination;
    // One byte is kept for the NUL: "abc" and "defgh" with size 6 give 6 - 3 - 1 = 2, hence
    // "abcde".
    int count = (l + m < size) ? m : size - l - 1;
    for (int i = 0; i < count; i++)
        destination[l + i] = source[i];
    destination[l + count] = '\0';
    return destination;
}

int StringComp(const char *a, const char *b)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    const unsigned char *ua = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *ub = reinterpret_cast<const unsigned char *>(b);
    // Testing *ua for NUL is enough, since an equal *ub is then NUL as well. If one text ends
    // first, its NUL counts as 0 and sorts it lower.
    while (*ua != '\0' && *ua == *ub) {
        ua++;
        ub++;
    }
    return static_cast<int>(*ua) - static_cast<int>(*ub);
}

int StringNComp(const char *a, const char *b, int n)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    const unsigned char *ua = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *ub = reinterpret_cast<const unsigned char *>(b);
    for (int i = 0; i < n; i++) {
        if (ua[i] != ub[i])
            return static_cast<int>(ua[i]) - static_cast<int>(ub[i]);
        // Both bytes are equal here, so both texts end together; going on would read past them.
        if (ua[i] == '\0')
            break;
    }
    return 0;
}

// Only the common length is ever compared, so only that much is measured and converted: the
// INI store calls this for every line it passes in a case-blind document.
int StringIComp(const char *a, const char *b)
{
    // Stays 0 when either text is absent or empty, and the comparison then reports equality.
    int shorter = 0;
    if (a && b)
        while (shorter < 1024 && a[shorter] != '\0' && b[shorter] != '\0')
            shorter++;
    for (int i = 0; i < shorter; i++) {
        // toupper is defined only for EOF and unsigned char values, so a byte above 0x7F must not
        // arrive as a negative char.
        compareBuffer1[i] = static_cast<char>(toupper(static_cast<unsigned char>(a[i])));
        compareBuffer2[i] = static_cast<char>(toupper(static_cast<unsigned char>(b[i])));
    }
    return StringNComp(compareBuffer1.data(), compareBuffer2.data(), shorter);
}

char *SubString(const char *text, const char *end)
{
    // Cleared first, so that the early return hands out an empty text and not the previous result.
    subStringBuffer[0] = '\0';
    if (!text || !end || text[0] == '\0')
        return subStringBuffer.data();
    int i = 0;
    // `end` is tested for equality only; if it is never met, the NUL or the 511 character limit
    // stops the copy.
    while (text[i] != '\0' && text + i != end && i < 511) {
        subStringBuffer[i] = text[i];
        i++;
    }
    subStringBuffer[i] = '\0';
    return subStringBuffer.data();
}

int RemoveSubString(char *text, int position, int count)
{
    if (!text || text[0] == '\0')
        return -1;
    int length = StringLength(text);
    // Must precede the range check, which would reject position 1 in a text of length 1; the text
    // stays unchanged.
    if (length == 1 && position == 1 && count == 1)
        return 0;
    if (position < 0 || position >= length)
        return -1;
    if (count <= 0)
        return 0;       // a negative count removes nothing
    // Comparing with length - position avoids the overflow that position + count could cause for a
    // huge count.
    int from = (count > length - position) ? length : position + count;
    int i = 0;
    // Copies forward, NUL included, which works in place because from > position. For "hello", 1,
    // 2, from is 3: 'o' goes to 2 after 'l' goes to 1, giving "hlo".
    do {
        text[position + i] = text[from + i];
    } while (text[from + i++] != '\0');
    return 0;
}

char *UpperCase(char *text)
{
    if (!text)
        return text;
    for (int i = 0, n = StringLength(text); i < n; i++)
        text[i] = static_cast<char>(toupper(static_cast<unsigned char>(text[i])));
    return text;
}

char *LowerCase(char *text)
{
    if (!text)
        return text;
    for (int i = 0, n = StringLength(text); i < n; i++)
        text[i] = static_cast<char>(tolower(static_cast<unsigned char>(text[i])));
    return text;
}

int StringIndex(const char *text, const char *pattern)
{
    // Absent texts are outside the contract; treat them as "not found".
    if (!text || !pattern || pattern[0] == '\0')
        return -1;
    for (int i = 0; text[i] != '\0'; i++) {
        int j = 0;
        // The NUL of text never equals a pattern character that is not NUL, so the scan cannot run
        // past the end.
        while (pattern[j] != '\0' && text[i + j] == pattern[j])
            j++;
        if (pattern[j] == '\0')
            return i;
    }
    return -1;
}

int FindChar(const char *text, int ch)
{
    // The cast gives c the signedness of text[i], so 0xFF matches a stored 0xFF byte. 0x100 masks
    // to NUL and is rejected.
    char c = static_cast<char>(ch & 0xFF);
    if (!text || c == '\0')
        return -1;
    for (int i = 0; text[i] != '\0'; i++)
        if (text[i] == c)
            return i;
    return -1;
}

char *ReverseString(char *text)
{
    if (!text)
        return nullptr;
    int i = 0;
    // An empty text gives -1, so the loop does not run; with an odd length the middle character
    // stays in place.
    int j = StringLength(text) - 1;
    while (i < j) {
        char t = text[i];
        text[i++] = text[j];
        text[j--] = t;
    }
    return text;
}

char *ReplaceChar(char *text, int oldCh, int newCh)
{
    if (!text)
        return text;
    char o = static_cast<char>(oldCh & 0xFF);
    char n = static_cast<char>(newCh & 0xFF);
    // Measured before any change: when newCh is 0, the NULs written would otherwise end the loop
    // early.
    int length = StringLength(text);
    for (int i = 0; i < length; i++)
        if (text[i] == o)
            text[i] = n;
    return text;
}

} // extern "C"
