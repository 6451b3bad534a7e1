#include "Iff.h"

#include "Exec.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string BE32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = char(v >> (24 - 8 * i));
    return s;
}

// A chunk: id, length, data and the pad byte of an odd length.
std::string Chunk(const std::string &id, const std::string &data)
{
    std::string s = id + BE32(uint32_t(data.size())) + data;
    if (data.size() & 1)
        s += '\0';
    return s;
}

// A group (FORM, LIST, CAT or PROP) around its contents.
std::string Group(const std::string &kind, const std::string &type, const std::string &content)
{
    return Chunk(kind, type + content);
}

std::string Form(const std::string &type, const std::string &content)
{
    return Group("FORM", type, content);
}

std::string Header(const std::string &id, uint32_t size) { return id + BE32(size); }

uint32_t ID(const char *s) { return MakeID(s[0], s[1], s[2], s[3]); }

// The scanner's registration: five properties, five collections, a stop on each.
const char *const scannerPairs[10][2] = {
    {"GXUI", "GGUI"}, {"PREF", "PRHD"}, {"PRHD", "GTCO"}, {"PRHD", "GENC"}, {"PRHD", "GENA"},
    {"GXWD", "WDDA"}, {"GXBX", "BBOX"}, {"GXTX", "ITXT"}, {"GXGA", "GADA"}, {"GXMN", "MEDA"},
};

void RegisterScanner(IFFHandle *iff)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(PropChunk(iff, ID(scannerPairs[i][0]), ID(scannerPairs[i][1])), 0);
    for (int i = 5; i < 10; ++i)
        ASSERT_EQ(CollectionChunk(iff, ID(scannerPairs[i][0]), ID(scannerPairs[i][1])), 0);
    for (auto &pair : scannerPairs)
        ASSERT_EQ(StopOnExit(iff, ID(pair[0]), ID(pair[1])), 0);
}

std::string Text(const void *data, int32_t size)
{
    return std::string(static_cast<const char *>(data), size_t(size));
}

// The text of every collection item of a pair in scope, newest first, joined by ",".
std::string Items(IFFHandle *iff, const char *type, const char *id)
{
    std::string out;
    for (CollectionItem *ci = FindCollection(iff, ID(type), ID(id)); ci; ci = ci->ci_Next)
        out += (out.empty() ? "" : ",") + Text(ci->ci_Data, ci->ci_Size);
    return out;
}

std::string Prop(IFFHandle *iff, const char *type, const char *id)
{
    StoredProperty *sp = FindProp(iff, ID(type), ID(id));
    return sp ? Text(sp->sp_Data, sp->sp_Size) : "-";
}

struct ParseResult {
    long open = 0;
    long end = 0;                       // the code that ended the scan
    std::vector<std::string> stops;     // what the probe saw at each stop
};

using Probe = std::function<std::string(IFFHandle *)>;
using Setup = std::function<void(IFFHandle *)>;

// Parses bytes from a real stream, with the scanner's registration unless told otherwise.
ParseResult Parse(const std::string &bytes, const Probe &probe = nullptr,
                  const Setup &setup = RegisterScanner)
{
    ParseResult r;
    FILE *f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    IFFHandle *iff = AllocIFF();
    EXPECT_NE(iff, nullptr);
    iff->iff_Stream = f;
    InitIFFasDOS(iff);
    r.open = OpenIFF(iff, IFFF_READ);
    if (r.open == 0) {
        setup(iff);
        for (size_t guard = 0; guard < 10000000; ++guard) {
            const long rc = ParseIFF(iff, IFFPARSE_SCAN);
            if (rc != 0 && rc != IFFERR_EOC) {
                r.end = rc;
                // The end is sticky.
                EXPECT_EQ(ParseIFF(iff, IFFPARSE_SCAN), rc);
                break;
            }
            r.stops.push_back(probe ? probe(iff) : std::string());
        }
        CloseIFF(iff);
    }
    FreeIFF(iff);
    std::fclose(f);
    return r;
}

std::string Join(const std::vector<std::string> &v)
{
    std::string out;
    for (auto &s : v)
        out += (out.empty() ? "" : " | ") + s;
    return out;
}

// A small GUI shaped like the files GadToolsBox writes.
std::string SampleGui()
{
    return Form("GXUI",
        Chunk("GGUI", "screen") +
        Form("PREF", Chunk("PRHD", std::string(6, '\0')) + Chunk("GTCO", "author")) +
        Form("GXWD",
            Chunk("WDDA", "Main") +
            Form("GXBX", Chunk("BBOX", "b1") + Chunk("BBOX", "b2")) +
            Form("GXGA", Chunk("GADA", "g1") + Chunk("GADA", "odd")) +
            Form("GXMN", Chunk("MEDA", "m1"))) +
        Form("GXWD", Chunk("WDDA", "Prefs") + Form("GXTX", Chunk("ITXT", "t1"))));
}

std::string ProbeAll(IFFHandle *iff)
{
    return "S=" + Prop(iff, "GXUI", "GGUI") + " W=" + Items(iff, "GXWD", "WDDA") +
           " B=" + Items(iff, "GXBX", "BBOX") + " G=" + Items(iff, "GXGA", "GADA") +
           " M=" + Items(iff, "GXMN", "MEDA") + " T=" + Items(iff, "GXTX", "ITXT");
}

TEST(IffTest, ScansAGuiLikeFileWithScopedLookups)
{
    const ParseResult r = Parse(SampleGui(), ProbeAll);
    EXPECT_EQ(r.open, 0);
    EXPECT_EQ(r.end, IFFERR_EOF);
    const std::vector<std::string> expected = {
        "S=screen W= B= G= M= T=",
        "S=screen W= B= G= M= T=",      // the PRHD of the FORM PREF
        "S=screen W=Main B= G= M= T=",
        "S=screen W=Main B=b1 G= M= T=",
        "S=screen W=Main B=b2,b1 G= M= T=",
        "S=screen W=Main B= G=g1 M= T=",
        "S=screen W=Main B= G=odd,g1 M= T=",
        "S=screen W=Main B= G= M=m1 T=",
        "S=screen W=Prefs B= G= M= T=",
        "S=screen W=Prefs B= G= M= T=t1",
    };
    EXPECT_EQ(r.stops, expected);
}

// Pairs are per the type of the FORM that directly holds the chunk: in GadToolsBox files the
// author chunk stands in a FORM PREF, so the pair PRHD/GTCO never matches it.
TEST(IffTest, ChunksAreTypedByTheirEnclosingGroup)
{
    const std::string file = Form("GXUI",
        Form("PREF", Chunk("PRHD", "h") + Chunk("GTCO", "a")) +
        Form("PRHD", Chunk("GTCO", "found")) +
        Form("GXWD", Chunk("GADA", "not a gadget here") + Chunk("WDDA", "w")));
    const ParseResult r = Parse(file, [](IFFHandle *iff) {
        return Prop(iff, "PREF", "PRHD") + "/" + Prop(iff, "PRHD", "GTCO") + "/" +
               Items(iff, "GXGA", "GADA") + "/" + Items(iff, "GXWD", "WDDA");
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "h/-// | -/found// | -/-//w");
}

TEST(IffTest, PropertiesAreScopedToTheirGroup)
{
    // A newer property in the same FORM replaces the older one; a nested FORM hides the outer
    // one until it ends; a sibling FORM does not see the first one's property.
    const std::string file = Group("LIST", "GXUI",
        Form("GXUI",
            Chunk("GGUI", "one") + Chunk("GGUI", "two") +
            Form("GXUI", Chunk("BBOX", "x") + Chunk("GGUI", "inner")) +
            Form("GXBX", Chunk("BBOX", "after"))) +
        Form("GXUI", Form("GXBX", Chunk("BBOX", "sibling"))));
    const ParseResult r = Parse(file, [](IFFHandle *iff) { return Prop(iff, "GXUI", "GGUI"); });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "one | two | inner | two | -");
}

TEST(IffTest, CollectionsChainNewestFirstThroughEnclosingGroups)
{
    const std::string file = Form("GXUI",
        Form("GXGA",
            Chunk("GADA", "a") + Chunk("GADA", "b") +
            Form("GXGA", Chunk("GADA", "c") + Form("GXGA", Chunk("GADA", "d"))) +
            Chunk("GADA", "e")) +
        Form("GXGA", Chunk("GADA", "f")));
    const ParseResult r = Parse(file, [](IFFHandle *iff) { return Items(iff, "GXGA", "GADA"); });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "a | b,a | c,b,a | d,c,b,a | e,b,a | f");
}

// Items are packed side by side in shared blocks, and a large one gets a buffer of its own:
// every item must still read back whole at the group's last stop, whatever its size and
// wherever a block ended.
TEST(IffTest, CollectionItemsOfEverySizeStayIntactWhileInScope)
{
    std::string content;
    std::string expected;
    for (int i = 0; i < 600; ++i) {
        const size_t size = i == 300 ? 200000 : size_t(i % 7 == 0 ? 1 : 97 + i % 251);
        const std::string data(size, char('A' + i % 26));
        content += Chunk("GADA", data);
        expected = i == 0 ? data : data + "," + expected;
    }
    const ParseResult r = Parse(Form("GXUI", Form("GXGA", content)), [](IFFHandle *iff) {
        return Items(iff, "GXGA", "GADA");
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    ASSERT_EQ(r.stops.size(), 600u);
    EXPECT_EQ(r.stops.back(), expected);
}

TEST(IffTest, PairRegisteredAsPropertyAndCollection)
{
    const std::string file = Form("TEST", Chunk("DATA", "1") + Chunk("DATA", "22"));
    const ParseResult r = Parse(file, [](IFFHandle *iff) {
        return Prop(iff, "TEST", "DATA") + ":" + Items(iff, "TEST", "DATA");
    }, [](IFFHandle *iff) {
        PropChunk(iff, ID("TEST"), ID("DATA"));
        CollectionChunk(iff, ID("TEST"), ID("DATA"));
        StopOnExit(iff, ID("TEST"), ID("DATA"));
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "1:1 | 22:22,1");
}

TEST(IffTest, OnlyStopChunksStopAndUnregisteredChunksAreSkipped)
{
    const std::string file = Form("GXUI",
        Chunk("ANNO", "skipped") + Chunk("GGUI", "kept") + Chunk("(c) ", "x") +
        Form("GXWD", Chunk("WDDA", "w")));
    // Registered without a stop: stored, but the scan runs on to the window.
    const ParseResult r = Parse(file, [](IFFHandle *iff) {
        return Prop(iff, "GXUI", "GGUI") + "/" + Items(iff, "GXWD", "WDDA");
    }, [](IFFHandle *iff) {
        PropChunk(iff, ID("GXUI"), ID("GGUI"));
        CollectionChunk(iff, ID("GXWD"), ID("WDDA"));
        StopOnExit(iff, ID("GXWD"), ID("WDDA"));
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "kept/w");

    // A stop without storage still stops, and stores nothing.
    const ParseResult bare = Parse(file, [](IFFHandle *iff) { return Items(iff, "GXWD", "WDDA"); },
                                   [](IFFHandle *iff) { StopOnExit(iff, ID("GXWD"), ID("WDDA")); });
    EXPECT_EQ(Join(bare.stops), "");
    EXPECT_EQ(bare.stops.size(), 1u);
}

TEST(IffTest, OddLengthsArePadded)
{
    // Odd chunks, an odd chunk that ends its group without room for a pad byte, an odd group.
    const std::string oddGroup = "FORM" + BE32(4 + 8 + 3) + "GXBX" + Header("BBOX", 3) + "abc";
    const std::string file = Form("GXUI",
        Chunk("GGUI", "s") + Chunk("ANNO", "xyz") + oddGroup + std::string(1, '\0') +
        Form("GXGA", Chunk("GADA", "12345") + Chunk("GADA", "6")));
    ASSERT_EQ(oddGroup.size() % 2, 1u);
    const ParseResult r = Parse(file, ProbeAll);
    EXPECT_EQ(r.end, IFFERR_EOF);
    ASSERT_EQ(r.stops.size(), 4u);
    EXPECT_EQ(r.stops[1], "S=s W= B=abc G= M= T=");
    EXPECT_EQ(r.stops[3], "S=s W= B= G=6,12345 M= T=");
}

TEST(IffTest, EmptyGroupsAndChunks)
{
    EXPECT_EQ(Parse(Form("GXUI", "")).end, IFFERR_EOF);
    const std::string file = Form("GXUI",
        Form("GXWD", "") + Group("LIST", "GXGA", "") + Group("CAT ", "GXGA", Form("GXGA", "")) +
        Form("GXGA", Chunk("GADA", "")));
    const ParseResult r = Parse(file, [](IFFHandle *iff) {
        CollectionItem *ci = FindCollection(iff, ID("GXGA"), ID("GADA"));
        return ci && ci->ci_Size == 0 && ci->ci_Data ? "empty" : "wrong";
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "empty");
}

TEST(IffTest, ListCatAndPropNestLikeForm)
{
    // A PROP is a group of its own type: its chunks are scoped to it.
    const std::string file = Group("CAT ", "GXUI",
        Group("LIST", "GXUI",
            Group("PROP", "GXUI", Chunk("GGUI", "inprop")) +
            Form("GXUI", Form("GXWD", Chunk("WDDA", "w")))) +
        Group("LIST", "GXWD", Chunk("WDDA", "direct")));
    const ParseResult r = Parse(file, [](IFFHandle *iff) {
        return Prop(iff, "GXUI", "GGUI") + "/" + Items(iff, "GXWD", "WDDA");
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(Join(r.stops), "inprop/ | -/w | -/direct");
    EXPECT_EQ(Parse(Group("LIST", "GXUI", "")).open, 0);
    EXPECT_EQ(Parse(Group("CAT ", "GXUI", "")).open, 0);
}

struct Damage {
    const char *what;
    std::string bytes;
    long open;              // OpenIFF's answer
    long end;               // the code that ends the scan
    size_t stops;           // stops delivered before it
};

std::vector<Damage> DamageTable()
{
    const std::string gada = Chunk("GADA", "gadget");
    const std::string bad = std::string("G\x01" "DA") + BE32(2) + "xx";
    return {
        {"empty file", "", IFFERR_NOTIFF, 0, 0},
        {"shorter than a header", "FORM" + BE32(4) + "GXU", IFFERR_NOTIFF, 0, 0},
        {"not a group id", Group("ILBM", "GXUI", ""), IFFERR_NOTIFF, 0, 0},
        {"PROP at the top", Group("PROP", "GXUI", ""), IFFERR_NOTIFF, 0, 0},
        {"top size below 4", "FORM" + BE32(3) + "GXUI", IFFERR_NOTIFF, 0, 0},
        {"top type not printable", Form("GX\x7fI", ""), IFFERR_NOTIFF, 0, 0},
        {"top type starts blank", Form(" GXU", ""), IFFERR_NOTIFF, 0, 0},
        {"text file", "[ScreenDataTags]\nSA_Width = 640\n", IFFERR_NOTIFF, 0, 0},

        {"chunk id not printable", Form("GXUI", gada + bad), 0, IFFERR_SYNTAX, 0},
        {"chunk id starts blank", Form("GXUI", Chunk(" ADA", "x")), 0, IFFERR_SYNTAX, 0},
        {"nested type invalid", Form("GXUI", Form("GX\nA", "")), 0, IFFERR_SYNTAX, 0},
        {"nested type starts blank", Form("GXUI", Group("CAT ", "    ", "")), 0, IFFERR_SYNTAX, 0},
        {"nested group too small for its type", Form("GXUI", Header("FORM", 2) + "GX"), 0,
         IFFERR_SYNTAX, 0},
        {"nested group of size 0", Form("GXUI", Header("LIST", 0)), 0, IFFERR_SYNTAX, 0},

        {"chunk longer than its group", Form("GXUI", Form("GXGA", gada) + Header("GGUI", 9) + "12345678"),
         0, IFFERR_MANGLED, 1},
        {"nested group longer than its parent",
         Form("GXUI", Header("FORM", 100) + "GXGA" + gada), 0, IFFERR_MANGLED, 0},
        {"chunk with huge length", Form("GXUI", Header("GGUI", 0xFFFFFFF0u)), 0, IFFERR_MANGLED, 0},
        {"fewer than 8 bytes left in a group", Form("GXUI", Form("GXGA", gada + "1234567")), 0,
         IFFERR_MANGLED, 1},

        {"file ends inside a header", Form("GXUI", Form("GXGA", gada + gada)).substr(0, 12 + 12 + 14 + 5),
         0, IFFERR_READ, 1},
        {"file ends inside a group type", Form("GXUI", Form("GXGA", gada)).substr(0, 12 + 10), 0,
         IFFERR_READ, 0},
        {"file ends inside a registered chunk", Form("GXUI", Form("GXGA", gada + gada)).substr(0, 12 + 12 + 14 + 10),
         0, IFFERR_READ, 1},
        {"registered chunk claiming gigabytes", "FORM" + BE32(0xFFFFFFF0u) + "GXUI" +
         Header("GGUI", 0x7FFFFFF0u) + "abc", 0, IFFERR_READ, 0},
        {"file ends before a pad byte", "FORM" + BE32(4 + 8 + 3 + 1) + "GXUI" + Header("ANNO", 3) + "abc",
         0, IFFERR_READ, 0},
        {"stop chunk without its pad byte", "FORM" + BE32(4 + 8 + 3 + 1 + 8) + "GXUI" + Header("GGUI", 3) +
         "abc", 0, IFFERR_READ, 1},
        {"file ends at a chunk boundary", "FORM" + BE32(100) + "GXUI" + gada, 0, IFFERR_READ, 0},
        {"unregistered chunk past the end", "FORM" + BE32(100) + "GXUI" +
         Header("ANNO", 50) + "short", 0, IFFERR_SEEK, 0},

        {"bytes after the top-level group", Form("GXUI", Chunk("GGUI", "s")) + "garbage\xff\x00", 0,
         IFFERR_EOF, 1},
        {"odd top-level group without its pad", "FORM" + BE32(4 + 8 + 1) + "GXUI" + Header("GGUI", 1) + "s",
         0, IFFERR_EOF, 1},
    };
}

TEST(IffTest, DamagedFilesEndWithTheirCode)
{
    for (const Damage &d : DamageTable()) {
        SCOPED_TRACE(d.what);
        const ParseResult r = Parse(d.bytes);
        EXPECT_EQ(r.open, d.open);
        EXPECT_EQ(r.end, d.end);
        EXPECT_EQ(r.stops.size(), d.stops);
    }
}

std::string Nested(unsigned depth, const std::string &inner)
{
    std::string s = inner;
    for (unsigned i = 0; i < depth; ++i)
        s = Form("DEEP", s);
    return s;
}

TEST(IffTest, NestingIsCapped)
{
    const auto stopAtData = [](IFFHandle *iff) {
        PropChunk(iff, ID("DEEP"), ID("DATA"));
        StopOnExit(iff, ID("DEEP"), ID("DATA"));
    };
    const ParseResult atCap = Parse(Nested(IFF_MAXDEPTH, Chunk("DATA", "bottom")),
                                    [](IFFHandle *iff) { return Prop(iff, "DEEP", "DATA"); },
                                    stopAtData);
    EXPECT_EQ(atCap.end, IFFERR_EOF);
    EXPECT_EQ(Join(atCap.stops), "bottom");
    const ParseResult beyond = Parse(Nested(IFF_MAXDEPTH + 1, Chunk("DATA", "bottom")), nullptr,
                                     stopAtData);
    EXPECT_EQ(beyond.end, IFFERR_MANGLED);
    EXPECT_TRUE(beyond.stops.empty());
    // A hundred thousand unclosed FORM headers: ends at the cap without holding them all.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "FORM" + BE32(0x7FFFFFFF - 12 * uint32_t(i)) + "DEEP";
    EXPECT_EQ(Parse(deep).end, IFFERR_MANGLED);
}

// Every prefix of a good file: no crash, the stops seen are a prefix of the whole file's stops,
// and the end is a read or seek error (never a claim of corruption or syntax).
TEST(IffTest, FileCutAtEveryOffset)
{
    const std::string whole = SampleGui();
    const ParseResult full = Parse(whole, ProbeAll);
    ASSERT_EQ(full.end, IFFERR_EOF);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const ParseResult r = Parse(whole.substr(0, cut), ProbeAll);
        if (cut < 12) {
            EXPECT_EQ(r.open, IFFERR_NOTIFF);
            continue;
        }
        EXPECT_EQ(r.open, 0);
        EXPECT_TRUE(r.end == IFFERR_READ || r.end == IFFERR_SEEK) << r.end;
        ASSERT_LE(r.stops.size(), full.stops.size());
        EXPECT_TRUE(std::equal(r.stops.begin(), r.stops.end(), full.stops.begin()));
    }
}

TEST(IffTest, HandleAndStreamErrors)
{
    EXPECT_EQ(ParseIFF(nullptr, IFFPARSE_SCAN), IFFERR_NOSCOPE);
    EXPECT_EQ(FindProp(nullptr, ID("GXUI"), ID("GGUI")), nullptr);

    const std::string file = Form("GXUI", Chunk("GGUI", "s"));
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    IFFHandle *iff = AllocIFF();
    ASSERT_NE(iff, nullptr);
    PropChunk(iff, ID("GXUI"), ID("GGUI"));     // registered before OpenIFF
    StopOnExit(iff, ID("GXUI"), ID("GGUI"));

    iff->iff_Stream = f;
    EXPECT_EQ(OpenIFF(iff, IFFF_READ), IFFERR_NOHOOK);
    InitIFFasDOS(iff);
    EXPECT_EQ(OpenIFF(iff, 1), IFFERR_WRITE);
    iff->iff_Stream = nullptr;
    EXPECT_EQ(OpenIFF(iff, IFFF_READ), IFFERR_READ);
    EXPECT_EQ(ParseIFF(iff, IFFPARSE_SCAN), IFFERR_NOSCOPE);

    // Open, stop, close, and a second parse of the same stream with the same registration.
    iff->iff_Stream = f;
    for (int round = 0; round < 2; ++round) {
        std::rewind(f);
        ASSERT_EQ(OpenIFF(iff, IFFF_READ), 0);
        EXPECT_EQ(FindProp(iff, ID("GXUI"), ID("GGUI")), nullptr);
        EXPECT_EQ(ParseIFF(iff, IFFPARSE_SCAN), IFFERR_EOC);
        EXPECT_EQ(Prop(iff, "GXUI", "GGUI"), "s");
        EXPECT_EQ(ParseIFF(iff, IFFPARSE_SCAN), IFFERR_EOF);
        EXPECT_EQ(FindProp(iff, ID("GXUI"), ID("GGUI")), nullptr);
        CloseIFF(iff);
        EXPECT_EQ(ParseIFF(iff, IFFPARSE_SCAN), IFFERR_NOSCOPE);
    }
    FreeIFF(iff);
    std::fclose(f);     // the reader leaves the stream open

    SetAllocationFailure(1);
    EXPECT_EQ(AllocIFF(), nullptr);
    SetAllocationFailure(0);
}

// Many stops with a long collection: lookups stay constant-time, so this finishes at once.
TEST(IffTest, LinearInTheFile)
{
    std::string gadgets;
    for (int i = 0; i < 200000; ++i)
        gadgets += Chunk("GADA", "g");
    size_t lookups = 0;
    const ParseResult r = Parse(Form("GXUI", Form("GXGA", gadgets)), [&](IFFHandle *iff) {
        lookups += FindCollection(iff, ID("GXGA"), ID("GADA")) != nullptr;
        lookups += FindProp(iff, ID("GXUI"), ID("GGUI")) == nullptr;
        return std::string();
    });
    EXPECT_EQ(r.end, IFFERR_EOF);
    EXPECT_EQ(r.stops.size(), 200000u);
    EXPECT_EQ(lookups, 400000u);
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The GadToolsBox files of the fuzz corpus: every registered chunk gives a stop, and each
// gadget stop sees its window and the screen.
TEST(IffTest, RealGuiFilesParseWhole)
{
    const std::string dir = std::string(FORMLOOM_SOURCE_DIR) + "/fuzz/corpus/iff";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir;
    int files = 0;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.find("ResistanceVault") != 0)
            continue;
        SCOPED_TRACE(name);
        ++files;
        const std::string bytes = ReadFile(dir + "/" + name);
        const ParseResult r = Parse(bytes, [](IFFHandle *iff) {
            const bool gadget = FindCollection(iff, ID("GXGA"), ID("GADA")) != nullptr;
            const bool window = FindCollection(iff, ID("GXWD"), ID("WDDA")) != nullptr;
            const bool screen = FindProp(iff, ID("GXUI"), ID("GGUI")) != nullptr;
            return std::string(screen ? "S" : "") + (window ? "W" : "") + (gadget ? "G" : "");
        });
        EXPECT_EQ(r.open, 0);
        EXPECT_EQ(r.end, IFFERR_EOF);
        // GGUI, PRHD x3, then the window records: at least one window and one gadget.
        ASSERT_GT(r.stops.size(), 6u);
        EXPECT_EQ(r.stops[0], "S");
        EXPECT_NE(std::find(r.stops.begin(), r.stops.end(), "SWG"), r.stops.end());
        for (auto &s : r.stops) {
            if (s.find('G') != std::string::npos) {
                EXPECT_EQ(s, "SWG");
            }
        }
    }
    closedir(d);
    EXPECT_GE(files, 9);
}

} // namespace
