// GTBTemplate: the template processor and the emitters of generated C code. The processor
// copies a template byte for byte and replaces each $Identifier through decodeDollarIdent;
// every emitter writes its block of the program to the output sink it is given, reading the run
// state and GUI model of Cwright.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class Sink;

// ---- Template processor -------------------------------------------------------------------
// Closes input (not stdin). 0, or the system's error code when a write to output failed.
int   processTemplate(FILE *input, FILE *output);
void  TranslateFile(FILE *input, Sink &out);
char *getDollarString(FILE *input);                 // "$" + identifier, in a module buffer
void  decodeDollarIdent(Sink &out, const char *name);
void  outputStr(Sink &out, const char *text);

// One row of the placeholder table: an exact row takes only its own name; a prefix row takes
// every name that begins with it. write() emits the replacement of the matched name to out.
enum class PlaceholderMatch { Exact, Prefix };
struct Placeholder {
    const char *identifier;             // with its "$"
    PlaceholderMatch match;
    void (*write)(Sink &out, const char *name);
};
// The table in dispatch order (the first matching row decides); *count gets its length.
const Placeholder *placeholderRows(size_t *count);
// The row that takes name ("$" plus identifier), or null when it is copied as it stands.
const Placeholder *findPlaceholder(const char *name);

// ---- Declaration emitters -----------------------------------------------------------------
void outputGUIVars(Sink &out);
void outputPgmOptions(Sink &out);
void outputPragmaHeaders(Sink &out);
void outputGadgetIDs(Sink &out);
void outputITextArray(Sink &out);
void outputMenuFuncDecls(Sink &out);
void outputMenuArray(Sink &out);
void outputGadgetTypesArray(Sink &out);
void outputGadgetFuncDecls(Sink &out);
void outputGadgetArray(Sink &out);
void outputGadgetTagsArray(Sink &out);
void outputLocaleStrs(Sink &out);
void outputGadgetFuncDefs(Sink &out);
void outputMenuFuncDefs(Sink &out);
const char *drawModeToStr(uint32_t mode);
const char *decodeCommKey(const char *key);         // in a module buffer
const char *decodeGadgetFlags(uint32_t flags);      // in a module buffer

// ---- Screen and window code emitters ------------------------------------------------------
void outputSetupScreenCode(Sink &out);
void outputCloseScreen(Sink &out);
void outputCloseWindow(Sink &out);
void outputBBoxDefn(Sink &out);
void outputITextDefn(Sink &out);
void outputOpenWindowCode(Sink &out);
void outputUnrolledGadgets(Sink &out);
void genSetupGadgetCalls(Sink &out);
void outputW_IDCMPFlags(Sink &out);
void outputW_Flags(Sink &out);
void outputWindowTags(Sink &out);

// ---- Event-loop emitters ------------------------------------------------------------------
void     outputIDCMPHandlers(Sink &out);
void     outputIDCMPCode(Sink &out);
void     outputOpenGUIs(Sink &out);
void     outputCloseGUIs(Sink &out);
uint32_t genVerifyHandler(Sink &out, uint32_t mask);
void     outputTheIDCMPs(Sink &out, uint32_t mask);
