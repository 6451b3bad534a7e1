// GadgetTags: read-only symbol tables that turn the numbers of a GUI description into the
// GadTools and Intuition names written into generated source. No lookup returns a null pointer.
#pragma once

#include <cstdint>

const char *getGadgetType(int32_t kind);
const char *getGadgetIDCMP(int32_t kind);
const char *getGadgetTextLoc(int32_t placement);
const char *getMenuType(int32_t type);
const char *getMenuFlag(int32_t flag);
const char *getMenuTag(uint32_t tag);
const char *getBevelBoxTag(uint32_t tag);
const char *getBevelBoxFrameType(int32_t frameType);
const char *getTextJustifyType(int32_t justification);
const char *getGadgetOrientation(int32_t orientation);

// Gadget tags, both directions. An unknown value gives "GT_UNKNOWN_TAG_ERROR", an unknown
// name -1.
const char *getGadgetTag(uint32_t tag);
uint32_t    gadgetStrToInt(const char *name);

// One row of the gadget tag table; gadgetTagRows gives the whole table in its order and its
// number of rows, for walking it.
struct GadgetTagRow {
    uint32_t    value;
    const char *name;
};
const GadgetTagRow *gadgetTagRows(int *count);

// The gadget tags whose values the generator acts on itself, each defined here once; the gadget
// tag table names them.
namespace gadtools {
constexpr uint32_t GA_Underscore         = 0x8003002A;
constexpr uint32_t STRINGA_Justification = 0x80032010;
constexpr uint32_t GTLV_Labels           = 0x80080006;
constexpr uint32_t GTMX_Labels           = 0x80080009;
constexpr uint32_t GTTX_Text             = 0x8008000B;
constexpr uint32_t GTCY_Labels           = 0x8008000E;
constexpr uint32_t GTSL_LevelFormat      = 0x8008002A;
constexpr uint32_t GTST_String           = 0x8008002D;
constexpr uint32_t GT_Underscore         = 0x80080040;
} // namespace gadtools
