// GuiWriter: writes GadToolsBox .gui files (IFF FORM GXUI) from a readable text form, for test
// fixtures and examples, and on request damaged ones (raw bytes, lying lengths, missing pad
// bytes, short chunks, truncation). The text form is described in tools/README.md.
#pragma once

#include <string>

// Translates text into the bytes of a .gui file. On failure returns false and sets error to
// "<name>:<line>: <message>".
bool GuiTextToBytes(const std::string &text, const std::string &name, std::string &out,
                    std::string &error);

// A readable outline of the IFF structure of bytes (one line per group or chunk, indented by
// depth, with offsets and sizes), for inspecting real and written files. Damage ends the
// outline with a line that says what was wrong.
std::string DumpIffOutline(const std::string &bytes);
