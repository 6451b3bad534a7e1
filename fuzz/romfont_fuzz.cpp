// fuzz-libs: formloomrt
// The picture font's reader on arbitrary bytes: a zip archive or a ROM image it has never seen
// must give a font or a reason, never a read outside the bytes.
#include "RomFont.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    rt::FontCells cells{};
    std::string why;
    if (!rt::RomFontFromFile(file, cells, why) && why.empty())
        std::abort();
    // Small images, as any base address would map them.
    if (size <= 4096)
        rt::RomFontFromImage(file, 0xF80000, cells);
    return 0;
}
