/* StringFuncs: null-safe bounded copy, comparison, search and case functions on NUL-terminated
 * 8-bit texts. Valid C and C++; generated programs link it too. SubString and StringIComp work
 * in shared static buffers and are not reentrant. */
#ifndef FORMLOOM_STRINGFUNCS_H
#define FORMLOOM_STRINGFUNCS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Characters before the NUL; 0 for an absent text. */
int   StringLength(const char *text);
/* Copies source with its NUL; returns the length copied, 0 (nothing copied) when either is absent. */
int   StringCopy(char *destination, const char *source);
/* Copies at most n characters and always terminates (destination holds n + 1 bytes). */
char *StringNCopy(char *destination, const char *source, int n);
/* Appends source; an absent destination gives an absent result. */
char *StringCat(char *destination, const char *source);
/* Appends within a destination buffer of `size` bytes in all; the text never grows past size - 1. */
char *StringNCat(char *destination, const char *source, int size);
/* <0, 0, >0 by the first differing unsigned character; absent sorts before present. */
int   StringComp(const char *a, const char *b);
/* StringComp over at most n characters; n <= 0 gives 0 for two present texts. */
int   StringNComp(const char *a, const char *b, int n);
/* Case-blind comparison over the length of the shorter text (at most 1024 characters). */
int   StringIComp(const char *a, const char *b);
/* The characters of text before `end` (a pointer into it), at most 511, in a shared buffer. */
char *SubString(const char *text, const char *end);
/* Removes count characters at position, in place; 0 done, -1 rejected. */
int   RemoveSubString(char *text, int position, int count);
char *UpperCase(char *text);
char *LowerCase(char *text);
/* Position of the first occurrence of pattern, or -1 (an empty pattern is never found). */
int   StringIndex(const char *text, const char *pattern);
/* Position of the first occurrence of the low 8 bits of ch, or -1 (also for NUL or absent text). */
int   FindChar(const char *text, int ch);
char *ReverseString(char *text);
/* Replaces every oldCh by newCh in place (low 8 bits of each). */
char *ReplaceChar(char *text, int oldCh, int newCh);

#ifdef __cplusplus
}
#endif

#endif
