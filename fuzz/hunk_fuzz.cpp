// fuzz-libs: hunk
// The ELF-to-hunk converter and the load-file reader on arbitrary bytes. What the converter
// accepts must write a load file that the reader reads back with the same hunks, and what the
// reader accepts must come back the same after being written again.
#include "Hunk.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool same(const std::vector<hunk::Hunk> &a, const std::vector<hunk::Hunk> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].type != b[i].type || a[i].size != b[i].size || a[i].data != b[i].data
            || a[i].relocs.size() != b[i].relocs.size())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<uint8_t> input(data, data + size);
    std::vector<hunk::Hunk> hunks, back;
    std::string error;
    if (hunk::elfToHunks(input, hunks, error)) {
        if (!hunk::readLoadFile(hunk::writeLoadFile(hunks), back, error) || !same(hunks, back))
            std::abort();
    }
    if (hunk::readLoadFile(input, hunks, error)) {
        if (!hunk::readLoadFile(hunk::writeLoadFile(hunks), back, error) || !same(hunks, back))
            std::abort();
    }
    return 0;
}
