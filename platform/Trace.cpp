/*
 * Prints printf-style lines to standard error while a process-wide flag, initially off, is set.
 */
#include "Trace.h"

#include <cstdarg>
#include <cstdio>

namespace {
bool verbose = false;
}

void SetVerbose(bool on) { verbose = on; }

bool Verbose() { return verbose; }

void Trace(const char *format, ...)
{
    if (!verbose)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
}
