// A picture of palette pens written as an 8-bit palette PNG, through a temporary file that is
// renamed into place, so a failed write never leaves a half picture at path.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// pixels: width x height pens, row by row; palette: colours x RGB (1 to 256 colours).
bool WritePalettePng(const char *path, int width, int height, const uint8_t *pixels, const uint8_t *palette,
                     int colours, std::string &error);

} // namespace rt
