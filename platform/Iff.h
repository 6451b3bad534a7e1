// Iff stand-in: an EA IFF-85 reader with the registration and lookup model the scanner expects:
// chunks registered by (form type, chunk id) as properties, collections or stops; ParseIFF in
// scanning mode stops at the end of every stop chunk; properties and collections are scoped to
// the FORM (or LIST/CAT/PROP) that holds them and the groups nested in it.
// Survives any bytes: every length is checked against the enclosing group and the file.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr long IFFERR_EOF = -1;          // end of file (not an error)
constexpr long IFFERR_EOC = -2;          // end of context: a stop
constexpr long IFFERR_NOSCOPE = -3;
constexpr long IFFERR_NOMEM = -4;
constexpr long IFFERR_READ = -5;
constexpr long IFFERR_WRITE = -6;
constexpr long IFFERR_SEEK = -7;
constexpr long IFFERR_MANGLED = -8;
constexpr long IFFERR_SYNTAX = -9;
constexpr long IFFERR_NOTIFF = -10;
constexpr long IFFERR_NOHOOK = -11;
constexpr long IFF_RETURN2CLIENT = -12;

constexpr long IFFF_READ = 0;           // the only mode: OpenIFF answers IFFERR_WRITE to any other
constexpr long IFFPARSE_SCAN = 0;       // the only control: every ParseIFF call scans to the next stop

// Groups nested deeper than this end the scan with IFFERR_MANGLED (the top-level group counts).
constexpr unsigned IFF_MAXDEPTH = 1000;

constexpr uint32_t MakeID(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
           (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}
constexpr uint32_t ID_FORM = MakeID('F', 'O', 'R', 'M');
constexpr uint32_t ID_LIST = MakeID('L', 'I', 'S', 'T');
constexpr uint32_t ID_CAT  = MakeID('C', 'A', 'T', ' ');
constexpr uint32_t ID_PROP = MakeID('P', 'R', 'O', 'P');

struct StoredProperty {
    int32_t  sp_Size;
    void    *sp_Data;
};

struct CollectionItem {
    CollectionItem *ci_Next;    // the next older item in scope
    int32_t         ci_Size;
    void           *ci_Data;
    uint32_t        ci_Number;  // which item of the parse this is, counting from 1: tells two
                                // items apart where their addresses may be the same
};

struct IFFHandle {
    FILE *iff_Stream;           // set by the caller before OpenIFF; not closed by the reader
    struct IFFState *state;     // private
};

// AllocIFF takes its handle from AllocVecClear (so the exec test hook can refuse it); null with
// errno ENOMEM on failure.
IFFHandle      *AllocIFF();
void            FreeIFF(IFFHandle *iff);            // also closes the parse if open
void            InitIFFasDOS(IFFHandle *iff);           // without it OpenIFF gives IFFERR_NOHOOK
// Reads the first 12 bytes: a FORM, LIST or CAT header, size >= 4 and a valid type, else
// IFFERR_NOTIFF. 0 on success.
long            OpenIFF(IFFHandle *iff, long rwMode);
void            CloseIFF(IFFHandle *iff);
long            PropChunk(IFFHandle *iff, uint32_t type, uint32_t id);
long            CollectionChunk(IFFHandle *iff, uint32_t type, uint32_t id);
long            StopOnExit(IFFHandle *iff, uint32_t type, uint32_t id);
// Registration returns 0, or IFFERR_NOMEM. It may happen before or after OpenIFF and lasts until
// FreeIFF.
// ParseIFF: IFFERR_EOC at each stop (the end of the data of a stop chunk; the data of every
// registered chunk has been read whole by then), IFFERR_EOF at the end of the top-level group,
// another negative code on error. The end and errors are sticky until CloseIFF.
long            ParseIFF(IFFHandle *iff, long control);
// Lookups in the scope of the current position: the newest property of the pair in the open
// groups, the newest collection item (ci_Next leads to older ones, those of enclosing groups
// included). Valid until the next ParseIFF call; null when there is none.
StoredProperty *FindProp(IFFHandle *iff, uint32_t type, uint32_t id);
CollectionItem *FindCollection(IFFHandle *iff, uint32_t type, uint32_t id);
