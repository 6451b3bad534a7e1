// CwrightEmit: the emitters of the choice-label arrays, the locale-string block, and the IDCMP,
// flag and tag lines of the generated window-opening call.
#pragma once

#include <cstdint>

class Sink;

// ---- Flag, tag and choice-string emitters -------------------------------------------------
void     genMultStrings(Sink &out, int kind);
void     LocaleStrings(Sink &out);
void     outputChoiceLocaleStrings(Sink &out, int gadget);
void     outputITextLocaleStrings(Sink &out);
void     genWIDCMPFlags(Sink &out);
uint32_t genGadgetIDCMPs(Sink &out, uint32_t idcmp);
void     genWindowFlags(Sink &out);
void     genWindowTags(Sink &out);
