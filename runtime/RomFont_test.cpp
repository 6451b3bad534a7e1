// The ROM font: found by its record in a ROM image, read from fs-uae's archive, and refused
// without harm when the image is not what it claims.
#include "RomFont.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rt {

namespace {

constexpr uint32_t BASE = 0xE00000;

void put16(std::vector<uint8_t> &b, size_t at, uint32_t v) { b[at] = static_cast<uint8_t>(v >> 8); b[at + 1] = static_cast<uint8_t>(v); }
void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) { put16(b, at, v >> 16); put16(b, at + 2, v & 0xFFFF); }

// A 512 KB extension ROM with a topaz 8 of two characters, 'A' and 'B' (and the glyph of those
// it lacks), laid out as the Amiga's TextFont and its bitmap. The record's fields can be bent.
struct FakeRom {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(512 * 1024, 0);
    static constexpr size_t NAME = 0x100, FONT = 0x200, LOC = 0x300, DATA = 0x400, MODULO = 4;
    FakeRom()
    {
        const char name[] = "topaz.font";
        std::copy(name, name + sizeof name, bytes.begin() + NAME);
        put32(bytes, FONT + 10, BASE + NAME);           // ln_Name of the font's message
        const size_t tf = FONT + 20;
        put16(bytes, tf, 8);                             // tf_YSize
        put16(bytes, tf + 4, 8);                         // tf_XSize
        put16(bytes, tf + 6, 6);                         // tf_Baseline
        bytes[tf + 12] = 'A';
        bytes[tf + 13] = 'B';
        put32(bytes, tf + 14, BASE + DATA);
        put16(bytes, tf + 18, MODULO);
        put32(bytes, tf + 20, BASE + LOC);
        for (uint32_t i = 0; i < 3; i++) {               // 'A', 'B', the missing glyph: 8 bits each
            put16(bytes, LOC + i * 4, i * 8);
            put16(bytes, LOC + i * 4 + 2, 8);
        }
        for (size_t r = 0; r < 8; r++) {
            bytes[DATA + r * MODULO] = 0x81;             // 'A': its two sides
            bytes[DATA + r * MODULO + 1] = r == 0 ? 0xFF : 0;   // 'B': its top
            bytes[DATA + r * MODULO + 2] = 0x18;         // the missing glyph: a bar
        }
    }
};

} // namespace

TEST(RomFont, TheFontRecordGivesEachCharacterItsGlyph)
{
    FakeRom rom;
    FontCells cells{};
    ASSERT_TRUE(RomFontFromImage(rom.bytes, BASE, cells));
    EXPECT_EQ(cells['A'][3], 0x81);
    EXPECT_EQ(cells['B'][0], 0xFF);
    EXPECT_EQ(cells['B'][1], 0x00);
    EXPECT_EQ(cells['z'][5], 0x18) << "a character the font lacks shows its missing glyph";
    EXPECT_EQ(cells[' '][5], 0x18);
}

TEST(RomFont, ARecordThatPointsOutsideTheImageIsNoFont)
{
    struct Bend { const char *what; size_t at; uint32_t value; bool wide; };
    const Bend bends[] = {
        { "name elsewhere", FakeRom::FONT + 10, BASE + 0x80, true },
        { "name outside", FakeRom::FONT + 10, 0xFFFFFFF0u, true },
        { "bitmap outside", FakeRom::FONT + 20 + 14, BASE + 512 * 1024 - 8, true },
        { "locations outside", FakeRom::FONT + 20 + 20, 0x10, true },
        { "modulo past the end", FakeRom::FONT + 20 + 18, 0xFFFF, false },
        { "not 8 high", FakeRom::FONT + 20, 9, false },
    };
    for (const Bend &b : bends) {
        FakeRom rom;
        if (b.wide)
            put32(rom.bytes, b.at, b.value);
        else
            put16(rom.bytes, b.at, b.value);
        FontCells cells{};
        EXPECT_FALSE(RomFontFromImage(rom.bytes, BASE, cells)) << b.what;
    }
    // A glyph wider than a cell or past the bitmap's row is left empty, the others kept.
    FakeRom rom;
    put16(rom.bytes, FakeRom::LOC + 2, 9);
    put16(rom.bytes, FakeRom::LOC + 4, 30);
    FontCells cells{};
    ASSERT_TRUE(RomFontFromImage(rom.bytes, BASE, cells));
    EXPECT_EQ(cells['A'][3], 0);
    EXPECT_EQ(cells['B'][0], 0);
    EXPECT_EQ(cells['z'][5], 0x18);
}

TEST(RomFont, ReadsTheRomFromFsUaesArchiveOrAsAnImage)
{
    FakeRom rom;
    // The archive's entry deflated, as fs-uae ships it.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rom.bytes.size())));
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    z.next_in = rom.bytes.data();
    z.avail_in = static_cast<uInt>(rom.bytes.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    packed.resize(z.total_out);
    deflateEnd(&z);
    const std::string name = "share/fs-uae/aros-amiga-m68k-ext.bin";
    std::vector<uint8_t> zip(30, 0);
    auto le = [&zip](size_t at, uint32_t v, int n) { for (int i = 0; i < n; i++) zip[at + i] = static_cast<uint8_t>(v >> (8 * i)); };
    le(0, 0x04034b50, 4);
    le(8, 8, 2);
    le(18, static_cast<uint32_t>(packed.size()), 4);
    le(22, static_cast<uint32_t>(rom.bytes.size()), 4);
    le(26, static_cast<uint32_t>(name.size()), 2);
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), packed.begin(), packed.end());

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("romfont_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&dir](const char *file, const std::vector<uint8_t> &bytes) {
        std::ofstream(dir / file, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / file).string();
    };
    FontCells cells{};
    std::string why;
    EXPECT_TRUE(ReadRomFont(write("fs-uae.dat", zip), cells, why)) << why;
    EXPECT_EQ(cells['A'][3], 0x81);
    cells = FontCells{};
    EXPECT_TRUE(ReadRomFont(write("ext.bin", rom.bytes), cells, why)) << why;
    EXPECT_EQ(cells['A'][3], 0x81);
    // Cut short: the archive's entry is not whole, the image not a ROM's size.
    zip.resize(zip.size() - 100);
    EXPECT_FALSE(ReadRomFont(write("cut.dat", zip), cells, why));
    rom.bytes.resize(1000);
    EXPECT_FALSE(ReadRomFont(write("cut.bin", rom.bytes), cells, why));
    EXPECT_FALSE(ReadRomFont((dir / "none").string(), cells, why));
    std::filesystem::remove_all(dir);
}

TEST(RomFont, TheAmigaRomOfFsUaeHoldsTopaz)
{
    const char *data = "/usr/share/fs-uae/fs-uae.dat";
    if (!std::filesystem::exists(data))
        GTEST_SKIP() << "fs-uae is not installed";
    FontCells cells{};
    std::string why;
    ASSERT_TRUE(ReadRomFont(data, cells, why)) << why;
    // Its 'L': a stem two pixels wide on rows 1 to 6, the foot on row 6, an empty top row.
    const std::array<uint8_t, 8> l = { 0x00, 0x60, 0x60, 0x60, 0x60, 0x60, 0x7E, 0x00 };
    EXPECT_EQ(cells['L'], l);
}

} // namespace rt
