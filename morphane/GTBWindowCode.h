// GTBWindowCode: the emitters of the screen and window code of the generated program: screen
// set-up and release, bevel boxes and texts, and the window's opening function with its gadget
// creation and tag list.
#pragma once

#include <cstdint>

class Sink;
struct Run;

// ---- Screen and window code emitters ------------------------------------------------------
void outputSetupScreenCode(Sink &out);
void outputCloseScreen(Sink &out);
void outputCloseWindow(Sink &out);
void outputBBoxDefn(Sink &out);
void outputITextDefn(Sink &out);
void outputOpenWindowCode(Sink &out, const Run &run);
void outputUnrolledGadgets(Sink &out);
void genSetupGadgetCalls(Sink &out, const Run &run);
void outputW_IDCMPFlags(Sink &out);
void outputW_Flags(Sink &out);
void outputWindowTags(Sink &out);
