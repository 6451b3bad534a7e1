// GTBTemplate: the template processor. It copies a template byte for byte and replaces each
// $Identifier through decodeDollarIdent, whose placeholder rows call the emitters of
// GTBDeclarations, GTBWindowCode, GTBEventLoop and CwrightEmit with the run's output sink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class Sink;
struct Run;

// ---- Template processor -------------------------------------------------------------------
// Closes input (not stdin). 0, or the system's error code when a write to output failed.
int   processTemplate(FILE *input, FILE *output, const Run &run);
void  TranslateFile(FILE *input, Sink &out, const Run &run);
std::string getDollarString(FILE *input);           // "$" + identifier (at most 255 characters)
void  decodeDollarIdent(Sink &out, const Run &run, const char *name);
void  outputStr(Sink &out, const char *text);

// One row of the placeholder table: an exact row takes only its own name; a prefix row takes
// every name that begins with it. write() emits the replacement of the matched name to out.
enum class PlaceholderMatch { Exact, Prefix };
struct Placeholder {
    const char *identifier;             // with its "$"
    PlaceholderMatch match;
    void (*write)(Sink &out, const Run &run, const char *name);
};
// The table in dispatch order (the first matching row decides); *count gets its length.
const Placeholder *placeholderRows(size_t *count);
// The row that takes name ("$" plus identifier), or null when it is copied as it stands.
const Placeholder *findPlaceholder(const char *name);
