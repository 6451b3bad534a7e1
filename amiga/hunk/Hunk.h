// AmigaOS load files ("hunk" format): writing one from a linked 68k ELF program, and reading
// one back. The writer takes what formloom-amiga links with amiga.ld: a code, a data and a
// zeroed-storage section, their absolute relocations kept (ld --emit-relocs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hunk {

constexpr uint32_t HUNK_CODE    = 0x3E9;
constexpr uint32_t HUNK_DATA    = 0x3EA;
constexpr uint32_t HUNK_BSS     = 0x3EB;
constexpr uint32_t HUNK_RELOC32 = 0x3EC;
constexpr uint32_t HUNK_SYMBOL  = 0x3F0;
constexpr uint32_t HUNK_END     = 0x3F2;
constexpr uint32_t HUNK_HEADER  = 0x3F3;

struct Reloc {
    uint32_t target;       // hunk whose load address is added
    uint32_t offset;       // where in this hunk the 32-bit word lies
};

struct Hunk {
    uint32_t type = HUNK_CODE;          // HUNK_CODE, HUNK_DATA or HUNK_BSS
    uint32_t size = 0;                  // bytes in memory (a multiple of 4)
    std::vector<uint8_t> data;          // contents; empty for HUNK_BSS
    std::vector<Reloc> relocs;
};

// Converts a linked 68k ELF executable. On failure returns false and says why in error.
bool elfToHunks(const std::vector<uint8_t> &elf, std::vector<Hunk> &hunks, std::string &error);

std::vector<uint8_t> writeLoadFile(const std::vector<Hunk> &hunks);

// Reads a load file back, checking its structure: every hunk announced by the header present
// with the size announced, relocations inside their hunk and pointing at an existing hunk.
bool readLoadFile(const std::vector<uint8_t> &file, std::vector<Hunk> &hunks, std::string &error);

} // namespace hunk
