// WindowTags: the window vocabulary of the symbol tables: IDCMP classes, window flags and
// window tags to their Intuition names.
#pragma once

#include <cstdint>

const char *getIDCMPFlag(uint32_t flag);
const char *getWindowFlag(uint32_t flag);
const char *getWindowTag(uint32_t tag);
