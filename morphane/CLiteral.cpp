#include "CLiteral.h"

#include <cstdio>
#include <cstring>

namespace {

// A double quote gets its backslash in both kinds of literal; a single quote only in a
// character literal.
void appendEscaped(std::string &out, unsigned char c, bool inCharLiteral)
{
    if (c == '\\' || c == '"' || (inCharLiteral && c == '\'')) {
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

// C99 compilers read "??=" and the like as trigraphs, even inside a literal; "??/" would even
// swallow the closing quote. The second '?' of such a sequence is written "\?", which reads back
// as a plain '?'.
bool startsTrigraph(const unsigned char *p)
{
    static const char follow[] = "=/'()!<>-";
    return p[0] == '?' && p[1] == '?' && p[2] != '\0' && std::strchr(follow, p[2]) != nullptr;
}

} // namespace

std::string EscapeCString(const char *text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        appendEscaped(out, *p, false);
        if (startsTrigraph(p)) {
            out += "\\?";
            ++p;
        }
    }
    return out;
}

std::string EscapeCChar(unsigned char c)
{
    std::string out;
    appendEscaped(out, c, true);
    return out;
}

std::string EscapeCComment(const char *text)
{
    std::string out;
    if (!text)
        return out;
    for (const char *c = text; *c; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == '/' && c > text && (c[-1] == '*' || (c - text >= 2 && c[-1] == '?' && c[-2] == '?')))
            out += ' ';
        out += (ch < 0x20 && ch != '\t') || ch == 0x7F ? ' ' : *c;
    }
    return out;
}
