// The 8-pixel topaz font of the Amiga ROM that the emulator runs (AROS's, shipped with fs-uae),
// read from its ROM image so that the pictures' texts are the emulated Amiga's pixel for pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Eight rows of eight pixels for every character (bit 7 the left one), row 0 the cell's top.
using FontCells = std::array<std::array<uint8_t, 8>, 256>;

// Finds topaz 8 in a ROM image mapped at address base; false when it holds none.
bool RomFontFromImage(const std::vector<uint8_t> &rom, uint32_t base, FontCells &cells);

// Reads topaz 8 from a file: fs-uae's data archive (a zip holding the AROS ROMs) or a ROM image
// of 512 KB (mapped where the extension ROM is). False with the reason when it cannot.
bool ReadRomFont(const std::string &path, FontCells &cells, std::string &why);

} // namespace rt
