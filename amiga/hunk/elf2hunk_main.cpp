// formloom-elf2hunk ELF OUTPUT: turns a 68k program linked with amiga.ld (and --emit-relocs)
// into an AmigaOS load file. The output is written under a temporary name and renamed when
// whole, so a failed run leaves an older file as it was.
#include "Hunk.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: formloom-elf2hunk ELF OUTPUT\n");
        return 116;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "formloom-elf2hunk: cannot read %s\n", argv[1]);
        return 2;
    }
    std::vector<uint8_t> elf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<hunk::Hunk> hunks;
    std::string error;
    if (!hunk::elfToHunks(elf, hunks, error)) {
        std::fprintf(stderr, "formloom-elf2hunk: %s: %s\n", argv[1], error.c_str());
        return 20;
    }
    const std::vector<uint8_t> file = hunk::writeLoadFile(hunks);
    const std::string output = argv[2];
    const std::string temporary = output + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            std::fprintf(stderr, "formloom-elf2hunk: cannot write %s\n", output.c_str());
            return 28;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "formloom-elf2hunk: cannot write %s\n", output.c_str());
        return 13;
    }
    return 0;
}
