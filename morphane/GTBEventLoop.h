// GTBEventLoop: the emitters of the event side of the generated program: per-class handler
// stubs, the verify handler, the message loop, and the start-up and shut-down fragments.
#pragma once

#include <cstdint>

class Sink;
struct Run;

// ---- Event-loop emitters ------------------------------------------------------------------
void     outputIDCMPHandlers(Sink &out);
void     outputIDCMPCode(Sink &out);
void     outputOpenGUIs(Sink &out, const Run &run);
void     outputCloseGUIs(Sink &out, const Run &run);
uint32_t genVerifyHandler(Sink &out, uint32_t mask);
void     outputTheIDCMPs(Sink &out, uint32_t mask);
