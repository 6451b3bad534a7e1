// Text filters that fit description texts to their roles in generated source (string literal
// or identifier part), and the hexadecimal and decimal readers of the generator core.
#include "CwrightNames.h"

#include <array>
#include <cstring>

namespace {

// Both filters work here, so a text is handled up to 511 characters.
std::array<char, 512> stripBuffer;

bool isIdentifierChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isPrintableChar(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

char *cutToLeadingRun(char *text, bool (*belongs)(unsigned char))
{
    if (!text)
        return text;
    size_t length = strnlen(text, stripBuffer.size() - 1);
    std::memcpy(stripBuffer.data(), text, length);
    stripBuffer[length] = '\0';
    size_t keep = 0;
    while (keep < length && belongs(static_cast<unsigned char>(stripBuffer[keep])))
        ++keep;
    stripBuffer[keep] = '\0';
    // The result is a prefix of the text, so it always fits back in place.
    std::memcpy(text, stripBuffer.data(), keep + 1);
    return text;
}

} // namespace

char *stripOffBadChars(char *text) { return cutToLeadingRun(text, isIdentifierChar); }

char *stripOffLabelBadChars(char *text) { return cutToLeadingRun(text, isPrintableChar); }

int Iconv_digit(int ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return 0;
}

uint32_t IRaised(uint32_t base, int exponent)
{
    uint32_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

uint32_t hxtoi(const char *text)
{
    if (!text)
        return 0;
    size_t length = strnlen(text, 9);
    if (length == 0 || length > 8)
        return 0;
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[length - 1 - i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        sum += static_cast<uint32_t>(Iconv_digit(c)) * IRaised(16, static_cast<int>(i));
    }
    return sum;
}

uint32_t hexToI(const char *text)
{
    if (!text)
        return 0;
    if (text[0] == '0' && text[1] == 'x')
        text += 2;
    return hxtoi(text);
}

int32_t myAtoi(const char *text)
{
    if (!text)
        return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}
