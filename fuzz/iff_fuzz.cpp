// fuzz-libs: platform
// The IFF reader on arbitrary bytes, registered as the scanner registers it, with every lookup
// of the scanner's dispatch made at every stop and every item and byte of the results touched.
#include "Iff.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char *const props[5][2] = {
    {"GXUI", "GGUI"}, {"PREF", "PRHD"}, {"PRHD", "GTCO"}, {"PRHD", "GENC"}, {"PRHD", "GENA"},
};
const char *const collections[5][2] = {
    {"GXWD", "WDDA"}, {"GXBX", "BBOX"}, {"GXTX", "ITXT"}, {"GXGA", "GADA"}, {"GXMN", "MEDA"},
};

uint32_t ID(const char *s) { return MakeID(s[0], s[1], s[2], s[3]); }

// Reading the first and the last byte lets the sanitizer see a size that overstates its data.
unsigned Touch(const void *data, int32_t size)
{
    if (size < 0 || !data)
        std::abort();
    if (size == 0)
        return 0;
    const auto *bytes = static_cast<const uint8_t *>(data);
    return bytes[0] + bytes[size - 1];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!in)
        return 0;
    IFFHandle *iff = AllocIFF();
    if (!iff) {
        std::fclose(in);
        return 0;
    }
    iff->iff_Stream = in;
    InitIFFasDOS(iff);
    if (OpenIFF(iff, IFFF_READ) == 0) {
        for (auto &p : props)
            PropChunk(iff, ID(p[0]), ID(p[1]));
        for (auto &c : collections)
            CollectionChunk(iff, ID(c[0]), ID(c[1]));
        for (auto &p : props)
            StopOnExit(iff, ID(p[0]), ID(p[1]));
        for (auto &c : collections)
            StopOnExit(iff, ID(c[0]), ID(c[1]));
        volatile unsigned sink = 0;
        for (;;) {
            const long rc = ParseIFF(iff, IFFPARSE_SCAN);
            if (rc != 0 && rc != IFFERR_EOC) {
                if (rc < IFF_RETURN2CLIENT)
                    std::abort();   // outside the scanner's error table
                break;
            }
            for (auto &p : props)
                if (StoredProperty *sp = FindProp(iff, ID(p[0]), ID(p[1])))
                    sink = sink + Touch(sp->sp_Data, sp->sp_Size);
            for (auto &c : collections)
                for (CollectionItem *ci = FindCollection(iff, ID(c[0]), ID(c[1])); ci; ci = ci->ci_Next)
                    sink = sink + Touch(ci->ci_Data, ci->ci_Size);
        }
    }
    FreeIFF(iff);
    std::fclose(in);
    return 0;
}
