// CwrightNames: the text filters that fit description texts to their roles in generated source
// (string literal or identifier part), and the generator's hexadecimal and decimal readers.
#pragma once

#include <cstdint>

// ---- Name sanitising and number reading ---------------------------------------------------
char    *stripOffBadChars(char *text);
char    *stripOffLabelBadChars(char *text);
uint32_t hexToI(const char *text);
uint32_t hxtoi(const char *text);
int      Iconv_digit(int ch);
uint32_t IRaised(uint32_t base, int exponent);
int32_t  myAtoi(const char *text);
