// GTBDeclarations: the emitters of the generated program's declarations: the GUI variables,
// option defines, gadget IDs, the static arrays of texts, menus, gadget kinds, gadgets and gadget
// tags, and the handler declarations and stubs. Each writes to the sink it is given, reading the
// run state and GUI model.
#pragma once

#include <cstdint>

class Sink;
struct Run;

// ---- Declaration emitters -----------------------------------------------------------------
void outputGUIVars(Sink &out);
void outputPgmOptions(Sink &out, const Run &run);
void outputPragmaHeaders(Sink &out, const Run &run);
void outputGadgetIDs(Sink &out, const Run &run);
void outputITextArray(Sink &out);
void outputMenuFuncDecls(Sink &out, const Run &run);
void outputMenuArray(Sink &out, const Run &run);
void outputGadgetTypesArray(Sink &out);
void outputGadgetFuncDecls(Sink &out, const Run &run);
void outputGadgetArray(Sink &out, const Run &run);
void outputGadgetTagsArray(Sink &out);
void outputLocaleStrs(Sink &out, const Run &run);
void outputGadgetFuncDefs(Sink &out, const Run &run);
void outputMenuFuncDefs(Sink &out, const Run &run);
const char *drawModeToStr(uint32_t mode);
const char *decodeCommKey(const char *key);         // in a module buffer
const char *decodeGadgetFlags(uint32_t flags);      // in a module buffer
