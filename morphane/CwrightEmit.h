// CwrightEmit: the emitters of the choice-label arrays, the locale-string block, and the IDCMP,
// flag and tag lines of the generated window-opening call.
#pragma once

#include <cstdint>
#include <vector>

class Sink;
struct Run;

// ---- Flag, tag and choice-string emitters -------------------------------------------------
void     genMultStrings(Sink &out, const Run &run, int kind);
void     LocaleStrings(Sink &out, const Run &run);
void     outputChoiceLocaleStrings(Sink &out, const Run &run, int gadget);
void     outputITextLocaleStrings(Sink &out);
void     genWIDCMPFlags(Sink &out);
uint32_t genGadgetIDCMPs(Sink &out, uint32_t idcmp);
void     genWindowFlags(Sink &out);
void     genWindowTags(Sink &out);
// By gadget: whether it defines (and fills) its kind's label array. The first gadget of a kind
// and ID with such an array does; a later one with the same kind and ID uses that one.
std::vector<bool> labelArrayOwners();
