// Text from a GUI description that lands inside a C string or character literal of the
// generated program is escaped, so that a quote, backslash or control byte neither ends the
// literal early nor breaks the program. Text without such characters comes out unchanged.
#pragma once

#include <string>

// The body of a string literal for text: '\' and '"' get a backslash; bytes below 0x20 and
// 0x7F become three-digit octal escapes; the second '?' of a trigraph ("??=" ...) becomes "\?".
// None gives the empty text.
std::string EscapeCString(const char *text);

// The body of a character literal for c: as above, and a single quote gets a backslash too.
std::string EscapeCChar(unsigned char c);
