// The terminal mode of generated programs: the program's window on the screen of the window
// services' terminal back end, worked with the keyboard and the mouse, with a drop-down menu
// bar and the services' requesters in front of it.
#pragma once

#include "RuntimeState.h"

namespace rt {

// Takes the terminal through the platform's terminal back end; false, with the reason in
// note, when standard input and output are no usable terminal.
bool TerminalStart(std::string &note);
// Shows the window and reads input until it queues a message for the program (true) or the
// input ends: hang-up, Ctrl-C, a closed terminal (false).
bool TerminalStep(WindowState &window);
void TerminalEnd();                       // gives the terminal back; safe to call more than once
// Forgets the view (focus, scrolling, menus) of a window that closes.
void TerminalWindowClosed(const WindowState &window);

// One input event as the terminal mode takes it (for tests without a terminal); true when a
// message was queued.
bool TerminalInput(WindowState &window, const wincore::InputEvent &event);
// The screen as the terminal mode draws it (title row, window, menus, help line).
void TerminalDraw(WindowState &window, wincore::Canvas &canvas);

} // namespace rt
