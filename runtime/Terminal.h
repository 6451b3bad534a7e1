// The preview's own terminal input and output for a generated program's window: the window's
// text picture, a focus that Tab moves, and keys that work the focused gadget and the menus.
#pragma once

#include "RuntimeState.h"

namespace rt {

bool TerminalStart();                     // false when standard input or output is no terminal
// Shows the window and reads keys until one of them queues a message (true) or the user ends
// the input (false).
bool TerminalStep(WindowState &window);
void TerminalEnd();                       // restores the terminal; safe to call more than once

} // namespace rt
