/* StringFuncs: the text functions both programs and every generated program share. Absent texts
 * give fixed results instead of faults, which is what the callers count on.
 *
 * Plain C89 without the C library: the same file is compiled into the host programs and, on the
 * Amiga, into Corvane.o (Corvane.c includes it), so both sides behave alike byte for byte. Case
 * conversion is ASCII only, as in the C locale, whatever locale a program has set. */
#include "StringFuncs.h"

/* The host build (FORMLOOM_HOST_LIBC, set by its CMake target) may use the C library where it is
 * much faster than a byte loop; the results stay the same. */
#ifdef FORMLOOM_HOST_LIBC
#include <string.h>
#endif

static char subStringBuffer[512];       /* SubString's shared result */
static char compareBuffer1[1024];       /* StringIComp's work buffers */
static char compareBuffer2[1024];

static int asciiUpper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
static int asciiLower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

int StringLength(const char *text)
{
    int length = 0;
    if (!text)
        return 0;
    while (text[length] != '\0')
        length++;
    return length;
}

int StringCopy(char *destination, const char *source)
{
    int i = 0;
    if (!destination || !source)
        return 0;
    while ((destination[i] = source[i]) != '\0')
        i++;
    return i;
}

char *StringNCopy(char *destination, const char *source, int n)
{
    int i = 0;
    if (!destination || !source)
        return destination;
#ifdef FORMLOOM_HOST_LIBC
    /* The loop below copies forward, so a destination at or before the source, or one past the
     * bytes it reads, gives what memmove gives. Only a destination inside the text after its
     * start would see its own copied bytes again: that case stays with the loop. */
    if (n > 0 && (destination <= source || destination > source + n)) {
        const size_t length = strnlen(source, (size_t) n);
        memmove(destination, source, length);
        destination[length] = '\0';
        return destination;
    }
#endif
    while (i < n && source[i] != '\0') {
        destination[i] = source[i];
        i++;
    }
    destination[i] = '\0';
    return destination;
}

char *StringCat(char *destination, const char *source)
{
    if (!destination)
        return 0;
    if (!source)
        return destination;
    StringCopy(destination + StringLength(destination), source);
    return destination;
}

char *StringNCat(char *destination, const char *source, int size)
{
    int l, m, count, i;
    if (!destination)
        return 0;
    if (!source)
        return destination;
    l = StringLength(destination);
    m = StringLength(source);
    if (l >= size)
        return destination;
    count = (l + m < size) ? m : size - l - 1;
    for (i = 0; i < count; i++)
        destination[l + i] = source[i];
    destination[l + count] = '\0';
    return destination;
}

int StringComp(const char *a, const char *b)
{
    const unsigned char *ua = (const unsigned char *) a;
    const unsigned char *ub = (const unsigned char *) b;
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    while (*ua != '\0' && *ua == *ub) {
        ua++;
        ub++;
    }
    return (int) *ua - (int) *ub;
}

int StringNComp(const char *a, const char *b, int n)
{
    const unsigned char *ua = (const unsigned char *) a;
    const unsigned char *ub = (const unsigned char *) b;
    int i;
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    for (i = 0; i < n; i++) {
        if (ua[i] != ub[i])
            return (int) ua[i] - (int) ub[i];
        if (ua[i] == '\0')
            break;
    }
    return 0;
}

/* Only the common length is ever compared, so only that much is measured and converted: the
 * INI store calls this for every line it passes in a case-blind document. */
int StringIComp(const char *a, const char *b)
{
    int shorter = 0, i;
    if (a && b)
        while (shorter < 1024 && a[shorter] != '\0' && b[shorter] != '\0')
            shorter++;
    for (i = 0; i < shorter; i++) {
        compareBuffer1[i] = (char) asciiUpper((unsigned char) a[i]);
        compareBuffer2[i] = (char) asciiUpper((unsigned char) b[i]);
    }
    return StringNComp(compareBuffer1, compareBuffer2, shorter);
}

char *SubString(const char *text, const char *end)
{
    int i = 0;
    subStringBuffer[0] = '\0';
    if (!text || !end || text[0] == '\0')
        return subStringBuffer;
    while (text[i] != '\0' && text + i != end && i < 511) {
        subStringBuffer[i] = text[i];
        i++;
    }
    subStringBuffer[i] = '\0';
    return subStringBuffer;
}

int RemoveSubString(char *text, int position, int count)
{
    int length, from, i;
    if (!text || text[0] == '\0')
        return -1;
    length = StringLength(text);
    if (length == 1 && position == 1 && count == 1)
        return 0;
    if (position < 0 || position >= length)
        return -1;
    if (count <= 0)
        return 0;       /* a negative count removes nothing */
    from = (count > length - position) ? length : position + count;
    i = 0;
    do {
        text[position + i] = text[from + i];
    } while (text[from + i++] != '\0');
    return 0;
}

char *UpperCase(char *text)
{
    int i, n;
    if (!text)
        return text;
    for (i = 0, n = StringLength(text); i < n; i++)
        text[i] = (char) asciiUpper((unsigned char) text[i]);
    return text;
}

char *LowerCase(char *text)
{
    int i, n;
    if (!text)
        return text;
    for (i = 0, n = StringLength(text); i < n; i++)
        text[i] = (char) asciiLower((unsigned char) text[i]);
    return text;
}

int StringIndex(const char *text, const char *pattern)
{
    int i, j;
    /* Absent texts are outside the contract; treat them as "not found". */
    if (!text || !pattern || pattern[0] == '\0')
        return -1;
    for (i = 0; text[i] != '\0'; i++) {
        j = 0;
        while (pattern[j] != '\0' && text[i + j] == pattern[j])
            j++;
        if (pattern[j] == '\0')
            return i;
    }
    return -1;
}

int FindChar(const char *text, int ch)
{
    char c = (char) (ch & 0xFF);
    int i;
    if (!text || c == '\0')
        return -1;
    for (i = 0; text[i] != '\0'; i++)
        if (text[i] == c)
            return i;
    return -1;
}

char *ReverseString(char *text)
{
    int i = 0, j;
    char t;
    if (!text)
        return 0;
    j = StringLength(text) - 1;
    while (i < j) {
        t = text[i];
        text[i++] = text[j];
        text[j--] = t;
    }
    return text;
}

char *ReplaceChar(char *text, int oldCh, int newCh)
{
    char o = (char) (oldCh & 0xFF);
    char n = (char) (newCh & 0xFF);
    int length, i;
    if (!text)
        return text;
    length = StringLength(text);
    for (i = 0; i < length; i++)
        if (text[i] == o)
            text[i] = n;
    return text;
}
