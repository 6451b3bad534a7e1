// Trace lines of the programs' inner steps (opened and closed files, derived names): written
// to standard error only when the user asked for them (--verbose).
#pragma once

void SetVerbose(bool on);
bool Verbose();
// fprintf to standard error when verbose, else nothing.
void Trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
