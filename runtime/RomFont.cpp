// The ROM font: a TextFont record of the ROM named "topaz.font", 8 pixels high and wide, and the
// bitmap it points to. Every address and length read from the image is checked against it, so
// any file gives a font or a refusal.
#include "RomFont.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {

namespace {

// Pointers inside an image are absolute 68k addresses; subtracting the base gives the index, so
// 0xF80100 is byte 0x100 of the image at 0xF80000.
constexpr uint32_t EXTENSION_ROM = 0xE00000, KICKSTART_ROM = 0xF80000;
constexpr size_t ROM_SIZE = 512 * 1024;

// Holds a reference, so the bytes must outlive it. The readers below don't check their address:
// has must have covered it first.
struct Image {
    const std::vector<uint8_t> &bytes;
    uint32_t base;
    bool has(uint32_t address, size_t length) const
    {
        // Subtracts instead of adding, so that a huge address or length can't wrap past the test.
        // In 100 bytes, offset 96 allows length 4 but not 5.
        return address >= base && address - base <= bytes.size() && length <= bytes.size() - (address - base);
    }
    uint32_t u16(uint32_t address) const
    {
        const uint8_t *p = &bytes[address - base];
        return static_cast<uint32_t>(p[0] << 8 | p[1]);
    }
    uint32_t u32(uint32_t address) const { return u16(address) << 16 | u16(address + 2); }
};

// The TextFont record at tf (its tf_YSize; the message with the name lies 20 bytes before).
bool fontAt(const Image &rom, uint32_t tf, FontCells &cells)
{
    // The first test keeps tf - 20 from falling below the base; the 52 bytes then cover each fixed
    // field read here, from tf - 10 to tf + 23.
    if (tf < rom.base + 20 || !rom.has(tf - 20, 20 + 32))
        return false;
    const uint32_t name = rom.u32(tf - 10);
    static const char topaz[] = "topaz.font";
    // sizeof counts the closing zero, so a longer name that merely begins this way doesn't match.
    if (rom.u16(tf) != 8 || rom.u16(tf + 4) != 8 || !rom.has(name, sizeof topaz) ||
        std::memcmp(&rom.bytes[name - rom.base], topaz, sizeof topaz) != 0)
        return false;
    const uint32_t lo = rom.bytes[tf + 12 - rom.base], hi = rom.bytes[tf + 13 - rom.base];
    const uint32_t data = rom.u32(tf + 14), modulo = rom.u16(tf + 18), loc = rom.u32(tf + 20);
    // One more entry than characters: the glyph of those the font lacks.
    const uint32_t entries = hi >= lo ? hi - lo + 2 : 0;
    // With lo 32 and hi 255 there are 225 entries of 4 bytes, 900 in all. The bitmap is one strip
    // of 8 rows, modulo bytes each, holding the glyphs side by side.
    if (!entries || !rom.has(data, static_cast<size_t>(modulo) * 8) || !rom.has(loc, entries * 4))
        return false;
    // Cleared only once the record is accepted, so a refused candidate leaves the caller's cells
    // as they were.
    cells = FontCells{};
    for (uint32_t c = 32; c < 256; c++) {
        if (c >= 0x7F && c < 0xA0)
            continue;
        const uint32_t entry = c >= lo && c <= hi ? c - lo : entries - 1;
        const uint32_t offset = rom.u16(loc + entry * 4), width = rom.u16(loc + entry * 4 + 2);
        // Keeps every bit read below inside its strip row, and so inside the range checked above;
        // a glyph that fails stays blank.
        if (width > 8 || offset + width > modulo * 8)
            continue;
        for (uint32_t r = 0; r < 8; r++)
            for (uint32_t x = 0; x < width; x++) {
                // Offset 13 and x 2 give bit 15: byte 1 of the row, mask 0x01, stored in the cell
                // as 0x20.
                const uint32_t bit = offset + x;
                if (rom.bytes[data - rom.base + r * modulo + bit / 8] & (0x80 >> (bit % 8)))
                    cells[c][r] |= static_cast<uint8_t>(0x80 >> x);
            }
    }
    return true;
}

bool readFile(const std::string &path, std::vector<uint8_t> &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Zip fields are little-endian, unlike the ROM's words; the caller checks the bounds.
uint32_t le16(const std::vector<uint8_t> &b, size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); }
uint32_t le32(const std::vector<uint8_t> &b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// The entry of a zip archive by name, stored or deflated, through its local headers.
bool zipEntry(const std::vector<uint8_t> &zip, const std::string &name, std::vector<uint8_t> &out)
{
    size_t at = 0;
    // Goes from one local header to the next and ends at the first other signature, such as the
    // central directory's.
    while (at + 30 <= zip.size() && le32(zip, at) == 0x04034b50) {
        const uint32_t flags = le16(zip, at + 6), method = le16(zip, at + 8);
        const uint32_t packed = le32(zip, at + 18), size = le32(zip, at + 22);
        const size_t nameLength = le16(zip, at + 26), extra = le16(zip, at + 28);
        const size_t start = at + 30 + nameLength + extra;
        if ((flags & 8) || start > zip.size() || packed > zip.size() - start)
            return false;                       // sizes after the data, or cut short
        if (nameLength == name.size() && std::memcmp(&zip[at + 30], name.data(), nameLength) == 0) {
            // Limits the allocation to 8 MiB before the size given in the header is used.
            if (size > 16 * ROM_SIZE)
                return false;
            if (method == 0) {
                out.assign(zip.begin() + static_cast<long>(start), zip.begin() + static_cast<long>(start + packed));
                return true;
            }
            if (method != 8)
                return false;
            out.assign(size, 0);
            z_stream z{};
            // Negative window bits select raw deflate, as zip entries carry no zlib header.
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
                return false;
            z.next_in = const_cast<Bytef *>(&zip[start]);
            z.avail_in = packed;
            z.next_out = out.data();
            z.avail_out = size;
            // Everything is inflated in one call, so a stream longer than size never reaches its
            // end and a shorter one fails the total_out test.
            const int result = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return result == Z_STREAM_END && z.total_out == size;
        }
        at = start + packed;
    }
    return false;
}

} // namespace

bool RomFontFromImage(const std::vector<uint8_t> &rom, uint32_t base, FontCells &cells)
{
    const Image image{ rom, base };
    // Starts at 20 to leave room for the bytes before the record, and steps by 2 because 68k words
    // lie at even addresses. The height word 0, 8 is a cheap filter before fontAt.
    for (size_t i = 20; i + 32 <= rom.size(); i += 2)
        if (rom[i] == 0 && rom[i + 1] == 8 && fontAt(image, base + static_cast<uint32_t>(i), cells))
            return true;
    return false;
}

bool ReadRomFont(const std::string &path, FontCells &cells, std::string &why)
{
    std::vector<uint8_t> file;
    if (!readFile(path, file)) {
        why = "cannot be read";
        return false;
    }
    if (file.size() >= 4 && le32(file, 0) == 0x04034b50) {
        static const struct { const char *name; uint32_t base; } roms[] = {
            { "share/fs-uae/aros-amiga-m68k-ext.bin", EXTENSION_ROM },
            { "share/fs-uae/aros-amiga-m68k-rom.bin", KICKSTART_ROM },
        };
        std::vector<uint8_t> rom;
        // An entry that is absent, damaged or without the font just moves the search on to the
        // next one.
        for (const auto &r : roms)
            if (zipEntry(file, r.name, rom) && RomFontFromImage(rom, r.base, cells))
                return true;
        why = "holds no AROS ROM with topaz 8";
        return false;
    }
    // A bare image doesn't tell its address, so both bases are tried; under a wrong one the name
    // pointer has to lead to "topaz.font" all the same, or the record is refused.
    if (file.size() == ROM_SIZE && (RomFontFromImage(file, EXTENSION_ROM, cells) || RomFontFromImage(file, KICKSTART_ROM, cells)))
        return true;
    why = "is no ROM image with topaz 8";
    return false;
}

} // namespace rt
