// hunkcheck FILE...: reads each AmigaOS load file back with the hunk reader and prints its hunks
// and relocations; exit status 1 when any file is damaged or has no code hunk first. Used by
// the tests on every executable formloom-amiga writes.
#include "Hunk.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int main(int argc, char **argv)
{
    int status = 0;
    for (int i = 1; i < argc; i++) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<hunk::Hunk> hunks;
        std::string error;
        if (!in.good() && file.empty())
            error = "cannot be read";
        else if (hunk::readLoadFile(file, hunks, error) && hunks[0].type != hunk::HUNK_CODE)
            error = "the first hunk is not code";
        if (!error.empty()) {
            std::printf("%s: BAD: %s\n", argv[i], error.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %zu hunks:", argv[i], hunks.size());
        for (const hunk::Hunk &h : hunks)
            std::printf(" %s %u bytes (%zu relocations)",
                        h.type == hunk::HUNK_CODE ? "CODE" : h.type == hunk::HUNK_DATA ? "DATA" : "BSS",
                        h.size, h.relocs.size());
        std::printf("\n");
    }
    return status;
}
