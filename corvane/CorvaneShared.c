/* The part of Corvane that needs no system: layout arithmetic, text functions, the hex dump line,
 * and the tables of texts and words the host and the Amiga library both use. Plain C89 without
 * the C library: the host library compiles this file as it is, and the Amiga Corvane.c includes
 * it, so that both give the same results (the host unit tests hold them to their contract). */
#include "Corvane.h"
#include "CorvaneShared.h"

static const char hexDigits[] = "0123456789ABCDEF";

static int isWhite(char c) { return c == ' ' || c == '\t' || c == '\n'; }

static int isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

unsigned short ComputeX(unsigned short fontX, unsigned short value)
{
    if (fontX == 0)
        return value;       /* the formula's limit; a zero divisor would fault */
    return (unsigned short) (((unsigned long) fontX * value + fontX / 2) / fontX);
}

unsigned short ComputeY(unsigned short fontY, unsigned short value)
{
    if (fontY == 0)
        return value;
    return (unsigned short) (((unsigned long) fontY * value + fontY / 2) / fontY);
}

char *TrimSpaces(char *text)
{
    int i;
    if (!text)
        return 0;
    for (i = StringLength(text) - 1; i >= 1; i--) {
        if (isWordChar(text[i]))
            break;
        if (isWhite(text[i]))
            text[i] = '\0';
    }
    while (isWhite(*text))
        text++;
    return text;
}

int strClear(char *text)
{
    int length, i;
    if (!text)
        return 0;
    length = StringLength(text);
    for (i = 0; i < length; i++)
        text[i] = '\0';
    return length;
}

int reverse(char *text)
{
    int length, i, j;
    char c;
    if (!text)
        return 0;
    length = StringLength(text);
    for (i = 0, j = length - 1; i < j; i++, j--) {
        c = text[i];
        text[i] = text[j];
        text[j] = c;
    }
    return length;
}

int itoa(int value, char *buffer)
{
    unsigned long magnitude;
    int length = 0;
    if (!buffer)
        return 0;
    magnitude = value < 0 ? 0UL - (unsigned long) value : (unsigned long) value;
    magnitude &= 0xFFFFFFFFUL;
    do {
        buffer[length++] = (char) ('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        buffer[length++] = '-';
    buffer[length] = '\0';
    return reverse(buffer);
}

char *Byt2Str(char *buffer, int value)
{
    if (!buffer)
        return 0;
    buffer[0] = hexDigits[(value >> 4) & 0x0F];
    buffer[1] = hexDigits[value & 0x0F];
    buffer[2] = '\0';
    return buffer;
}

int MakeHexASCIIStr(char *buffer, const unsigned char *data, int length)
{
    int i, text;
    if (!buffer)
        return 0;
    if (!data || length < 1) {
        buffer[0] = '\0';
        return 0;
    }
    for (i = 0; i < 4 * length; i++)
        buffer[i] = ' ';
    buffer[4 * length] = '\0';
    for (i = 0; i < length; i++) {
        buffer[2 * i + i / 4] = hexDigits[data[i] >> 4];
        buffer[2 * i + i / 4 + 1] = hexDigits[data[i] & 0x0F];
    }
    text = 2 * length + length / 4;
    for (i = 0; i < length; i++)
        buffer[text + i] = (data[i] >= 32 && data[i] <= 126) ? (char) data[i] : '.';
    return StringLength(buffer);
}

int CorvaneToolValueIsTrue(const char *value)
{
    static const char *const yes[] = { "TRUE", "YES", "OK", "OKAY", "1" };
    int i;
    for (i = 0; i < (int) (sizeof yes / sizeof yes[0]); i++)
        if (StringComp(value, yes[i]) == 0)
            return 1;
    return 0;
}

long CorvaneTextToInt(const char *text)
{
    int negative;
    unsigned long value = 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        text++;
    negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    while (*text >= '0' && *text <= '9')
        value = (value * 10UL + (unsigned long) (*text++ - '0')) & 0xFFFFFFFFUL;
    if (negative)
        value = (0UL - value) & 0xFFFFFFFFUL;
    /* The low 32 bits as a signed value, without relying on how a cast wraps. */
    return value > 0x7FFFFFFFUL ? -(long) (0xFFFFFFFFUL - value) - 1 : (long) value;
}

const char *CorvaneLVErrorText(long error)
{
    static const char *const texts[] = {
        "No Guarded_AllocLV() error found!",
        "Guarded_AllocLV() sizes < 1 (Wrong Size!)",
        "Guarded_AllocLV() ran out of Memory!",
    };
    if (error < 0 || error > 2)
        return 0;
    return texts[error];
}
