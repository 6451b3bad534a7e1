// ELF-to-hunk conversion and the load-file reader. Every read of either input is bounds-checked:
// a damaged file gives an error, never a read past its end.
#include "Hunk.h"

#include <cstring>
#include <map>

namespace hunk {

namespace {

uint32_t be32(const uint8_t *p) { return uint32_t{ p[0] } << 24 | uint32_t{ p[1] } << 16 | uint32_t{ p[2] } << 8 | p[3]; }
uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Does no bounds check of its own: the caller must already know that at + 3 lies inside data.
void set32(std::vector<uint8_t> &data, size_t at, uint32_t v)
{
    data[at] = static_cast<uint8_t>(v >> 24);
    data[at + 1] = static_cast<uint8_t>(v >> 16);
    data[at + 2] = static_cast<uint8_t>(v >> 8);
    data[at + 3] = static_cast<uint8_t>(v);
}

// Subtracts instead of adding, so a huge offset plus length cannot wrap round and pass. With size
// 100 and offset 96, a length of 4 fits and 8 does not; the first test keeps size - offset from
// going below zero.
bool inside(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

// ELF constants of the 68k.
constexpr uint16_t EM_68K = 4;
constexpr uint16_t ET_EXEC = 2;
constexpr uint32_t SHT_SYMTAB = 2;
constexpr uint32_t SHT_RELA = 4;
constexpr uint32_t SHT_NOBITS = 8;
constexpr uint32_t SHF_ALLOC = 2;
constexpr uint16_t SHN_UNDEF = 0;
constexpr uint16_t SHN_LORESERVE = 0xFF00;
constexpr uint32_t R_68K_NONE = 0, R_68K_32 = 1, R_68K_16 = 2, R_68K_8 = 3;
constexpr uint32_t R_68K_PC32 = 4, R_68K_PC16 = 5, R_68K_PC8 = 6;

// A section header decoded to host integers. name stays empty until the second pass of elfToHunks
// looks up nameAt in the name section.
struct Section {
    std::string name;
    uint32_t nameAt, type, flags, addr, offset, size, link, info, entsize;
};

} // namespace

// Works in passes: headers, names, hunks, then relocations, which need the finished
// section-to-hunk map because a section may refer to one placed later. After a failure hunks may
// hold a partial result, so use it only when true is returned.
bool elfToHunks(const std::vector<uint8_t> &elf, std::vector<Hunk> &hunks, std::string &error)
{
    hunks.clear();
    const size_t n = elf.size();
    // 52 bytes is the whole 32-bit ELF header, so the fixed offsets read below, the last being 50
    // and 51, need no further check.
    if (n < 52 || std::memcmp(elf.data(), "\x7F" "ELF", 4) != 0) {
        error = "not an ELF file";
        return false;
    }
    if (elf[4] != 1 || elf[5] != 2) {
        error = "not a 32-bit big-endian ELF file";
        return false;
    }
    if (be16(&elf[18]) != EM_68K) {
        error = "not a 68k ELF file";
        return false;
    }
    // The relocation code below subtracts section addresses from relocation offsets and symbol
    // values. That holds for a linked program, where both are addresses; in an object file they
    // are offsets within a section.
    if (be16(&elf[16]) != ET_EXEC) {
        error = "not a linked ELF program (link it with amiga.ld first)";
        return false;
    }
    const uint32_t shoff = be32(&elf[32]);
    const uint16_t shentsize = be16(&elf[46]);
    const uint16_t shnum = be16(&elf[48]);
    const uint16_t shstrndx = be16(&elf[50]);
    // Header fields are read up to byte 39, hence the minimum of 40. The table's length is
    // multiplied in 64 bits so that it cannot overflow before it is compared with the file size.
    if (shentsize < 40 || shnum == 0 || shstrndx >= shnum || !inside(n, shoff, uint64_t{ shentsize } * shnum)) {
        error = "damaged ELF section table";
        return false;
    }
    std::vector<Section> sections(shnum);
    for (uint16_t i = 0; i < shnum; i++) {
        const uint8_t *h = &elf[shoff + size_t{ i } * shentsize];
        Section &s = sections[i];
        s.type = be32(h + 4);
        s.flags = be32(h + 8);
        s.addr = be32(h + 12);
        s.offset = be32(h + 16);
        s.size = be32(h + 20);
        s.link = be32(h + 24);
        s.info = be32(h + 28);
        s.entsize = be32(h + 36);
        // Later reads of names, relocations and symbols depend on this check. A SHT_NOBITS section
        // has no bytes in the file, so its offset goes unchecked and code that reads contents must
        // rule that type out first.
        if (s.type != SHT_NOBITS && s.size && !inside(n, s.offset, s.size)) {
            error = "ELF section past the end of the file";
            return false;
        }
        s.nameAt = be32(h);
    }
    const Section &names = sections[shstrndx];
    // A second pass, because the section holding the names may come after the sections that use
    // it. A bad name offset is no error here: the name stays empty, matches none of the three
    // wanted names, and a loaded section with a size is then refused below.
    for (Section &s : sections) {
        const uint32_t at = s.nameAt;
        if (names.type == SHT_NOBITS || at >= names.size)
            continue;
        for (uint32_t k = names.offset + at; k < names.offset + names.size && elf[k]; k++)
            s.name += static_cast<char>(elf[k]);
    }

    // The hunks: code first (the entry is its first byte), then data, then zeroed storage.
    std::map<uint16_t, uint32_t> hunkOf;        // section index -> hunk index
    std::vector<uint16_t> sectionOf;
    const char *const order[] = { ".text", ".data", ".bss" };
    const uint32_t types[] = { HUNK_CODE, HUNK_DATA, HUNK_BSS };
    // The outer loop fixes the order of the hunks whatever the order of the ELF sections. Without
    // a .data section, .bss becomes hunk 1 instead of 2, so hunk numbers must come from hunkOf and
    // not from k.
    for (int k = 0; k < 3; k++) {
        for (uint16_t i = 0; i < shnum; i++) {
            const Section &s = sections[i];
            if (s.name != order[k] || !(s.flags & SHF_ALLOC))
                continue;
            // Empty .data and .bss get no hunk, but an empty .text does, since hunk 0 must be
            // code.
            if (k > 0 && s.size == 0)
                continue;
            Hunk h;
            h.type = types[k];
            // Rounds up to whole longwords, the unit of the load file: 5 becomes 8, and 8 stays 8.
            // A size such as 0xFFFFFFFD wraps to 0 when 3 is added, which the next test catches as
            // a result smaller than the input.
            h.size = (s.size + 3u) & ~3u;
            if (h.size < s.size) {
                error = "ELF section too large";
                return false;
            }
            if (h.type != HUNK_BSS) {
                // Only sections with contents were checked against the file's end above.
                if (s.type == SHT_NOBITS) {
                    error = "ELF " + s.name + " section without contents";
                    return false;
                }
                h.data.assign(elf.begin() + s.offset, elf.begin() + s.offset + s.size);
                // Fills the rounding with zeros, so that data.size() equals size, as the writer
                // expects.
                h.data.resize(h.size, 0);
            }
            hunkOf[i] = static_cast<uint32_t>(hunks.size());
            sectionOf.push_back(i);
            hunks.push_back(std::move(h));
        }
    }
    if (hunks.empty() || hunks[0].type != HUNK_CODE) {
        error = "the ELF program has no .text section";
        return false;
    }
    // Dropping a section that the program expects in memory would break it silently, so a
    // non-empty allocated section under another name, such as a separate .rodata, stops the
    // conversion. Empty ones are ignored.
    for (uint16_t i = 0; i < shnum; i++) {
        const Section &s = sections[i];
        if ((s.flags & SHF_ALLOC) && s.size && !hunkOf.count(i)) {
            error = "the ELF program has a section the load file cannot hold: " + s.name;
            return false;
        }
    }

    // Set once a relocation table for a hunk is found, even if its entries all turn out to need no
    // change.
    bool sawRelocs = false;
    for (uint16_t r = 0; r < shnum; r++) {
        const Section &rs = sections[r];
        if (rs.type != SHT_RELA)
            continue;
        if (rs.info >= shnum || !hunkOf.count(static_cast<uint16_t>(rs.info)))
            continue;       // relocations of a section that is not loaded (debug information)
        sawRelocs = true;
        const uint16_t source = static_cast<uint16_t>(rs.info);
        Hunk &hunk = hunks[hunkOf[source]];
        const Section &src = sections[source];
        // Demanding SHT_SYMTAB also means the symbols' bytes were checked against the file's end.
        // An entry size of at least 12 covers the three words read for an entry and keeps the loop
        // below from standing still on a step of 0.
        if (rs.link >= shnum || sections[rs.link].type != SHT_SYMTAB || rs.entsize < 12) {
            error = "damaged ELF relocation section " + rs.name;
            return false;
        }
        const Section &symtab = sections[rs.link];
        if (symtab.entsize < 16) {
            error = "damaged ELF symbol table";
            return false;
        }
        for (uint32_t at = 0; at + rs.entsize <= rs.size; at += rs.entsize) {
            const uint8_t *e = &elf[rs.offset + at];
            const uint32_t offset = be32(e);
            const uint32_t info = be32(e + 4);
            const uint32_t addend = be32(e + 8);
            const uint32_t type = info & 0xFF;
            const uint32_t symbol = info >> 8;
            if (type == R_68K_NONE)
                continue;
            // Computed in 64 bits because a 24-bit symbol number times the entry size can exceed
            // 32. With 16-byte entries in a 64-byte table, symbol 3 ends exactly at 64 and passes;
            // symbol 4 would need 80 and is refused.
            if (uint64_t{ symbol } * symtab.entsize + 16 > symtab.size) {
                error = "ELF relocation names a symbol that does not exist";
                return false;
            }
            const uint8_t *sym = &elf[symtab.offset + symbol * symtab.entsize];
            const uint32_t value = be32(sym + 4);
            const uint16_t shndx = be16(sym + 14);
            // Indexes from SHN_LORESERVE up, such as SHN_ABS, are special values and not places in
            // the section table, so they must not be used to index sections.
            const bool absolute = shndx == SHN_UNDEF || shndx >= SHN_LORESERVE;
            if (offset < src.addr || offset - src.addr > src.size) {
                error = "ELF relocation outside its section";
                return false;
            }
            // From an address in the linked image to an offset in the hunk, which is what a Reloc
            // stores.
            const uint32_t where = offset - src.addr;
            // Tested before the absolute types because these need no entry in the load file:
            // moving a hunk shifts both ends by the same amount, so the distance stays true.
            if (type == R_68K_PC32 || type == R_68K_PC16 || type == R_68K_PC8) {
                // Resolved by the linker; right only while both ends stay in one hunk.
                if (!absolute && shndx != source) {
                    error = "a PC-relative reference from " + src.name + " to " + sections[shndx < shnum ? shndx : 0].name +
                            ": hunks load apart, so it cannot be kept";
                    return false;
                }
                continue;
            }
            if (absolute)
                continue;   // an absolute value (or an undefined weak symbol): nothing moves
            // Also guards the lookups below: hunkOf[shndx] on a missing key would quietly insert
            // hunk 0.
            if (shndx >= shnum || !hunkOf.count(shndx)) {
                error = "ELF relocation against a section that is not loaded";
                return false;
            }
            // A hunk's load address is a 32-bit number known only at load time, and the one
            // relocation block written here patches whole longwords. References to absolute
            // symbols have already been let through above.
            if (type == R_68K_16 || type == R_68K_8) {
                error = "a 16- or 8-bit absolute address in " + src.name + " cannot be relocated";
                return false;
            }
            if (type != R_68K_32) {
                error = "unsupported 68k relocation type " + std::to_string(type);
                return false;
            }
            // where is at most the section's size, so this test is what makes room for all four
            // bytes set32 writes. Zeroed storage has no bytes to patch.
            if (hunk.type == HUNK_BSS || where + 4u > hunk.data.size()) {
                error = "ELF relocation outside its section";
                return false;
            }
            const Section &target = sections[shndx];
            // Replaces the linked address with the offset from the start of the target hunk, to
            // which the loader adds that hunk's load address. A symbol at 0x2008 with addend 4 in
            // a section linked at 0x2000 gives 0x200C - 0x2000 = 0xC. Unsigned wrap-around makes
            // negative addends come out right too.
            set32(hunk.data, where, value + addend - target.addr);
            hunk.relocs.push_back({ hunkOf[shndx], where });
        }
    }
    if (!sawRelocs) {
        // Without kept relocations every address would be wrong once the hunks are loaded.
        for (const Section &s : sections)
            if (s.type == SHT_SYMTAB) {
                error = "the ELF program has no relocations (link it with --emit-relocs)";
                return false;
            }
        error = "the ELF program has no relocations or symbols (link it with --emit-relocs)";
        return false;
    }
    return true;
}

// Expects at least one hunk, sizes that are multiples of 4 and data exactly size bytes long, as
// elfToHunks delivers; nothing is checked here. The hunk table holds the count, the first and last
// hunk numbers and then the sizes in longwords: a code hunk of 8 bytes and a bss hunk of 12 give
// 2, 0, 1, 2, 3.
std::vector<uint8_t> writeLoadFile(const std::vector<Hunk> &hunks)
{
    std::vector<uint8_t> out;
    put32(out, HUNK_HEADER);
    put32(out, 0);                                      // no resident library names
    put32(out, static_cast<uint32_t>(hunks.size()));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(hunks.size()) - 1);
    for (const Hunk &h : hunks)
        put32(out, h.size / 4);
    for (const Hunk &h : hunks) {
        put32(out, h.type);
        put32(out, h.size / 4);
        if (h.type != HUNK_BSS)
            out.insert(out.end(), h.data.begin(), h.data.end());
        if (!h.relocs.empty()) {
            // The block lists offsets in groups, one per target hunk, so the relocations are
            // sorted by target first. Read back, they may therefore stand in another order than in
            // h.relocs.
            std::map<uint32_t, std::vector<uint32_t>> byTarget;
            for (const Reloc &r : h.relocs)
                byTarget[r.target].push_back(r.offset);
            put32(out, HUNK_RELOC32);
            for (const auto &[target, offsets] : byTarget) {
                put32(out, static_cast<uint32_t>(offsets.size()));
                put32(out, target);
                for (uint32_t o : offsets)
                    put32(out, o);
            }
            // A group count of 0 ends the block, which is why an empty group must never be
            // written.
            put32(out, 0);
        }
        put32(out, HUNK_END);
    }
    return out;
}

// Parses strictly from front to back, with at as the only position. As in elfToHunks, hunks may be
// partly filled after a failure.
bool readLoadFile(const std::vector<uint8_t> &file, std::vector<Hunk> &hunks, std::string &error)
{
    hunks.clear();
    size_t at = 0;
    // Leaves v unchanged when fewer than four bytes remain; the relocation loop below depends on
    // that. at never passes the file's end, so the subtraction cannot wrap.
    auto next = [&](uint32_t &v) {
        if (file.size() - at < 4)
            return false;
        v = be32(&file[at]);
        at += 4;
        return true;
    };
    uint32_t v = 0, count = 0, first = 0, last = 0;
    if (file.size() % 4 != 0) {
        error = "the file is not a whole number of longwords";
        return false;
    }
    if (!next(v) || v != HUNK_HEADER) {
        error = "no HUNK_HEADER at the start";
        return false;
    }
    if (!next(v) || v != 0) {
        error = "resident library names in the header";
        return false;
    }
    // Each hunk needs at least one longword in the size table, so a count above the file's
    // longwords is false. Refusing it here keeps a damaged count from asking for a huge vector.
    if (!next(count) || !next(first) || !next(last) || first != 0 || count == 0 || last != count - 1
        || count > file.size() / 4) {
        error = "a damaged hunk table in the header";
        return false;
    }
    std::vector<uint32_t> sizes(count);
    for (uint32_t &s : sizes) {
        if (!next(s)) {
            error = "the header ends early";
            return false;
        }
        // Clearing the top two bits also means that longs * 4 below fits in 32 bits.
        s &= 0x3FFFFFFF;                                // the memory-type bits
    }
    for (uint32_t i = 0; i < count; i++) {
        Hunk h;
        if (!next(h.type) || (h.type != HUNK_CODE && h.type != HUNK_DATA && h.type != HUNK_BSS)) {
            error = "hunk " + std::to_string(i) + " is not code, data or zeroed storage";
            return false;
        }
        uint32_t longs = 0;
        if (!next(longs) || longs != sizes[i]) {
            error = "hunk " + std::to_string(i) + " has another size than the header says";
            return false;
        }
        h.size = longs * 4;
        if (h.type != HUNK_BSS) {
            // Compares in longwords and before at moves, so the copy stays inside the file.
            if ((file.size() - at) / 4 < longs) {
                error = "hunk " + std::to_string(i) + " ends early";
                return false;
            }
            h.data.assign(file.begin() + at, file.begin() + at + h.size);
            at += h.size;
        }
        for (;;) {
            if (!next(v)) {
                error = "hunk " + std::to_string(i) + " has no HUNK_END";
                return false;
            }
            if (v == HUNK_END)
                break;
            if (v == HUNK_RELOC32) {
                uint32_t n = 0;
                // Ends on a zero count or at the end of the file. In the second case n still holds
                // the count of the last group, if there was one, and the test after the loop
                // reports it; with no group read, n is 0 and the missing HUNK_END is reported
                // instead.
                while (next(n) && n != 0) {
                    uint32_t target = 0;
                    if (!next(target) || target >= count) {
                        error = "a relocation of hunk " + std::to_string(i) + " names no hunk";
                        return false;
                    }
                    for (uint32_t k = 0; k < n; k++) {
                        uint32_t offset = 0;
                        // The sum is made in 64 bits so that an offset near 0xFFFFFFFF cannot
                        // wrap. In a hunk of 8 bytes offset 4 is the last that fits; 6 would end
                        // at 10.
                        if (!next(offset) || h.type == HUNK_BSS || uint64_t{ offset } + 4 > h.size) {
                            error = "a relocation of hunk " + std::to_string(i) + " lies outside it";
                            return false;
                        }
                        h.relocs.push_back({ target, offset });
                    }
                }
                if (n != 0) {
                    error = "the relocations of hunk " + std::to_string(i) + " end early";
                    return false;
                }
                continue;
            }
            // Symbols are stepped over and not kept: an entry is its name's length in longwords,
            // the name, then one longword of value, hence the + 1. If the file ends between
            // entries, the outer loop reports the missing HUNK_END.
            if (v == HUNK_SYMBOL) {
                uint32_t nameLongs = 0;
                while (next(nameLongs) && nameLongs != 0) {
                    if ((file.size() - at) / 4 < uint64_t{ nameLongs } + 1) {
                        error = "the symbols of hunk " + std::to_string(i) + " end early";
                        return false;
                    }
                    at += (size_t{ nameLongs } + 1) * 4;
                }
                continue;
            }
            error = "unknown block " + std::to_string(v) + " in hunk " + std::to_string(i);
            return false;
        }
        hunks.push_back(std::move(h));
    }
    if (at != file.size()) {
        error = "bytes after the last hunk";
        return false;
    }
    return true;
}

} // namespace hunk
