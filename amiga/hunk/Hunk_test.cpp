// The ELF-to-hunk converter, checked by reading its load files back: a small program linked with
// the real cross compiler and amiga.ld, with an address in each direction between the hunks.
#include "Hunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

const std::string kSource = FORMLOOM_SOURCE_DIR;
const std::string kWork = std::string(FORMLOOM_BINARY_DIR) + "/hunk-test";

std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t wordAt(const std::vector<uint8_t> &data, uint32_t at)
{
    return uint32_t{ data[at] } << 24 | uint32_t{ data[at + 1] } << 16 | uint32_t{ data[at + 2] } << 8 | data[at + 3];
}

// Its only datum is `table`, so the table starts its data hunk; `entry` starts the code hunk.
const char *const kProgram = R"(
char store[16];
void entry(void) __attribute__((section(".amiga.entry")));
struct Table { int marker; char *toStore; void (*toCode)(void); int *toSelf; };
struct Table table = { 0x12345678, &store[8], entry, &table.marker };
void entry(void) { table.marker = 1; store[3] = 2; }
)";

bool haveCrossCompiler()
{
    return std::system("command -v m68k-linux-gnu-gcc-12 > /dev/null 2>&1") == 0;
}

// Compiles and links kProgram; extra: more linker options. The ELF file's path, or "" on failure.
std::string linkProgram(const std::string &name, const std::string &extra)
{
    std::system(("mkdir -p " + kWork).c_str());
    const std::string c = kWork + "/" + name + ".c";
    std::ofstream(c) << kProgram;
    const std::string elf = kWork + "/" + name + ".elf";
    const std::string command = "m68k-linux-gnu-gcc-12 -m68020 -O1 -fno-common -c " + c + " -o " + kWork + "/" + name +
                                ".o && m68k-linux-gnu-ld -T " + kSource + "/amiga/runtime/amiga.ld " + extra +
                                " -e entry --no-warn-rwx-segments -o " + elf + " " + kWork + "/" + name + ".o";
    return std::system(command.c_str()) == 0 ? elf : "";
}

TEST(ElfToHunk, AddressesBetweenHunksBecomeRelocationsThatReadBack)
{
    if (!haveCrossCompiler())
        GTEST_SKIP() << "m68k-linux-gnu-gcc-12 is not installed";
    const std::string elf = linkProgram("relocs", "--emit-relocs");
    ASSERT_NE(elf, "");
    std::vector<hunk::Hunk> hunks;
    std::string error;
    ASSERT_TRUE(hunk::elfToHunks(readFile(elf), hunks, error)) << error;

    std::vector<hunk::Hunk> back;
    ASSERT_TRUE(hunk::readLoadFile(hunk::writeLoadFile(hunks), back, error)) << error;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].type, hunk::HUNK_CODE);
    EXPECT_EQ(back[1].type, hunk::HUNK_DATA);
    EXPECT_EQ(back[2].type, hunk::HUNK_BSS);
    EXPECT_EQ(back[1].size, 16u);
    EXPECT_EQ(back[2].size, 16u);
    EXPECT_TRUE(back[2].data.empty());

    // The data hunk: the marker stays, each address is an offset into the hunk it names.
    const hunk::Hunk &data = back[1];
    EXPECT_EQ(wordAt(data.data, 0), 0x12345678u);
    std::map<uint32_t, uint32_t> targetAt;
    for (const hunk::Reloc &r : data.relocs)
        targetAt[r.offset] = r.target;
    ASSERT_EQ(targetAt.size(), 3u);
    EXPECT_EQ(targetAt[4], 2u);
    EXPECT_EQ(wordAt(data.data, 4), 8u);       // &store[8]
    EXPECT_EQ(targetAt[8], 0u);
    EXPECT_EQ(wordAt(data.data, 8), 0u);       // entry, the first byte of the code
    EXPECT_EQ(targetAt[12], 1u);
    EXPECT_EQ(wordAt(data.data, 12), 0u);      // &table.marker

    // The code writes to the table and to store[3] by absolute address.
    std::map<uint32_t, uint32_t> codeTargets;   // target hunk -> offset stored
    for (const hunk::Reloc &r : back[0].relocs)
        codeTargets[r.target] = wordAt(back[0].data, r.offset);
    ASSERT_EQ(codeTargets.count(1), 1u);
    EXPECT_EQ(codeTargets[1], 0u);
    ASSERT_EQ(codeTargets.count(2), 1u);
    EXPECT_EQ(codeTargets[2], 3u);
}

TEST(ElfToHunk, RefusesWhatItCannotConvert)
{
    std::vector<hunk::Hunk> hunks;
    std::string error;
    std::vector<uint8_t> notElf(64, 'x');
    EXPECT_FALSE(hunk::elfToHunks(notElf, hunks, error));
    EXPECT_EQ(error, "not an ELF file");
    EXPECT_FALSE(hunk::elfToHunks({}, hunks, error));

    // The host's own programs are ELF, but not for the 68k.
    std::vector<uint8_t> host = readFile("/proc/self/exe");
    EXPECT_FALSE(hunk::elfToHunks(host, hunks, error));

    if (!haveCrossCompiler())
        GTEST_SKIP() << "m68k-linux-gnu-gcc-12 is not installed";
    // An object file that was never linked, and a program linked without its relocations.
    ASSERT_NE(linkProgram("norelocs", ""), "");
    EXPECT_FALSE(hunk::elfToHunks(readFile(kWork + "/norelocs.o"), hunks, error));
    EXPECT_NE(error.find("not a linked"), std::string::npos) << error;
    EXPECT_FALSE(hunk::elfToHunks(readFile(kWork + "/norelocs.elf"), hunks, error));
    EXPECT_NE(error.find("--emit-relocs"), std::string::npos) << error;

    // Every cut of a good program is refused or converted, never read past its end.
    const std::vector<uint8_t> good = readFile(linkProgram("cut", "--emit-relocs"));
    ASSERT_FALSE(good.empty());

    // A .text section marked as taking no bytes of the file, with an offset past its end.
    {
        auto be16 = [&](size_t at) { return static_cast<uint32_t>(good[at] << 8 | good[at + 1]); };
        auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
        const size_t shoff = be32(32), shentsize = be16(46), shnum = be16(48);
        const size_t names = be32(shoff + be16(50) * shentsize + 16);
        std::vector<uint8_t> noBits = good;
        bool found = false;
        for (size_t i = 0; i < shnum; i++) {
            const size_t h = shoff + i * shentsize;
            if (std::string(reinterpret_cast<const char *>(&good[names + be32(h)])) != ".text")
                continue;
            noBits[h + 7] = 8;                                  // SHT_NOBITS
            noBits[h + 16] = noBits[h + 17] = 0xFF;             // offset far past the end
            found = true;
        }
        ASSERT_TRUE(found);
        EXPECT_FALSE(hunk::elfToHunks(noBits, hunks, error));
        EXPECT_EQ(error, "ELF .text section without contents");
    }
    for (size_t n = 0; n < good.size(); n += 7) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        hunk::elfToHunks(cut, hunks, error);
    }
}

TEST(HunkReader, RefusesDamagedLoadFiles)
{
    hunk::Hunk code;
    code.type = hunk::HUNK_CODE;
    code.size = 8;
    code.data = { 0x4E, 0x75, 0, 0, 0, 0, 0, 0 };
    code.relocs = { { 1, 4 } };
    hunk::Hunk bss;
    bss.type = hunk::HUNK_BSS;
    bss.size = 12;
    const std::vector<uint8_t> good = hunk::writeLoadFile({ code, bss });
    std::vector<hunk::Hunk> back;
    std::string error;
    ASSERT_TRUE(hunk::readLoadFile(good, back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].relocs.size(), 1u);
    EXPECT_EQ(back[1].size, 12u);

    for (size_t n = 0; n < good.size(); n++) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(hunk::readLoadFile(cut, back, error)) << "cut at " << n;
    }
    struct Case { const char *what; hunk::Reloc reloc; };
    for (const Case &c : { Case{ "a relocation naming a hunk that is not there", { 2, 0 } },
                           Case{ "a relocation past the end of its hunk", { 0, 6 } } }) {
        hunk::Hunk bad = code;
        bad.relocs = { c.reloc };
        EXPECT_FALSE(hunk::readLoadFile(hunk::writeLoadFile({ bad, bss }), back, error)) << c.what;
    }
    std::vector<uint8_t> wrongSize = good;
    wrongSize[23] = 3;                 // the header's size of hunk 0: 3 longwords, not 2
    EXPECT_FALSE(hunk::readLoadFile(wrongSize, back, error));
    std::vector<uint8_t> extra = good;
    extra.insert(extra.end(), { 0, 0, 3, 0xF2 });
    EXPECT_FALSE(hunk::readLoadFile(extra, back, error));
}

} // namespace
