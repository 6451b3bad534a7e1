/* Helpers of CorvaneShared.c that are not part of the library's public interface. */
#ifndef FORMLOOM_CORVANE_SHARED_H
#define FORMLOOM_CORVANE_SHARED_H

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when a tool type's value is exactly TRUE, YES, OK, OKAY or 1 (case-sensitive), else 0. */
int CorvaneToolValueIsTrue(const char *value);
/* atoi without its undefined overflow: leading white space and a sign, then digits up to the
 * first other character; the value wraps modulo 2^32. */
long CorvaneTextToInt(const char *text);
/* The requester text of a list-view memory error code (0 to 2), or none for other codes. */
const char *CorvaneLVErrorText(long error);

#ifdef __cplusplus
}
#endif

#endif
