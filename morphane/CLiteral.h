// Text from a GUI description, a .gui or a file name that lands inside a C string or character
// literal, or a comment, of the generated program goes through one of these, so that a quote,
// backslash, line end or control byte neither ends the literal or comment early nor breaks
// the program. Text without such characters comes out unchanged.
#pragma once

#include <string>

// The body of a string literal for text: '\' and '"' get a backslash; bytes below 0x20 and
// 0x7F become three-digit octal escapes; the second '?' of a trigraph ("??=" ...) becomes "\?".
// None gives the empty text.
std::string EscapeCString(const char *text);

// Text for inside a comment of the generated program (or a comment line of its catalog
// description): no line end, splice or comment end survives. Control bytes other than the tab
// (CR and LF among them) become blanks, "*/" becomes "* /" and the trigraph "??/" (a backslash)
// becomes "?? /". A backslash at the very end stays: the template processor guards it. Text
// without such characters comes out unchanged; none gives the empty text.
std::string EscapeCComment(const char *text);

// The body of a character literal for c: as above, and a single quote gets a backslash too.
std::string EscapeCChar(unsigned char c);
