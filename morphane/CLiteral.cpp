#include "CLiteral.h"

#include <cstdio>

namespace {

void appendEscaped(std::string &out, unsigned char c, char quote)
{
    if (c == '\\' || c == static_cast<unsigned char>(quote)) {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        out += octal;
    } else {
        out += static_cast<char>(c);
    }
}

} // namespace

std::string EscapeCString(const char *text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p)
        appendEscaped(out, *p, '"');
    return out;
}

std::string EscapeCChar(unsigned char c)
{
    std::string out;
    appendEscaped(out, c, '\'');
    return out;
}
