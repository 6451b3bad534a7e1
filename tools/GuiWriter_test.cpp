/*
 * Checks the text-to-.gui writer from three sides: exact bytes, outline, and what an IFF reader
 * makes of the result. Most tests turn a short text into file bytes with Write, cut one chunk out
 * of them with ChunkData, and compare fields at fixed offsets through U and Str. ChunkData finds
 * chunks by parsing the output of DumpIffOutline, so a change to the outline's line format breaks
 * the field tests as well. The last two tests feed written and stored files through the IFF parser
 * and look at the code on which parsing ends.
 */
#include "GuiWriter.h"

#include "Iff.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The expectation is non-fatal, so after a failed translation the caller still gets whatever is in
// out, and its own checks may fail as well. The first failure carries the writer's message.
std::string Write(const std::string &text)
{
    std::string out, error;
    EXPECT_TRUE(GuiTextToBytes(text, "t.txt", out, error)) << error;
    return out;
}

// The fixed name t.txt comes back as the prefix of the message, which is why the expected errors
// start with "t.txt:" and a line number.
std::string WriteError(const std::string &text)
{
    std::string out, error;
    EXPECT_FALSE(GuiTextToBytes(text, "t.txt", out, error));
    return error;
}

// Reads a big-endian number: bytes 01 02 at width 2 give 0x0102. Using at() makes a chunk that is
// too short throw, which fails the test instead of reading past the end.
uint32_t U(const std::string &b, size_t at, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | uint8_t(b.at(at + i));
    return v;
}

// Stops at the first NUL, so it shows the text in a fixed-width field without its zero fill. The
// offset must not lie beyond the end of b, because the pointer arithmetic is unchecked.
std::string Str(const std::string &b, size_t at) { return std::string(b.c_str() + at); }

// The data of the nth chunk with this id, found through the outline.
std::string ChunkData(const std::string &file, const std::string &id, int nth = 0)
{
    std::istringstream outline(DumpIffOutline(file));
    std::string line;
    while (std::getline(outline, line)) {
        size_t offset;
        char name[5] = {};
        unsigned long size;
        // A line such as "  12: GGUI 594" yields offset 12, the id and size 594. %4c adds no
        // terminator, hence the zeroed five-byte name. A damage line like "392: !! 5 stray bytes"
        // fails at %lu and is passed over. nth is tested last so that it counts down on matching
        // ids alone.
        if (std::sscanf(line.c_str(), " %zu: %4c %lu", &offset, name, &size) == 3 && id == name &&
            nth-- == 0)
            return file.substr(offset + 8, size);
    }
    // The failure does not end the test. The caller gets an empty string, on which a following U
    // call throws.
    ADD_FAILURE() << "no " << id << " chunk";
    return std::string();
}

// Neighbouring records of one kind share a group, and a change of kind starts a new one: the
// bevelbox after the menu gets a second GXBX instead of joining the first. A second window
// statement closes the first GXWD and opens a sibling.
TEST(GuiWriterTest, AutomaticLayoutNestsAsGadToolsBoxDoes)
{
    const std::string file = Write(
        "screen title S\n"
        "gtco author A\n"
        "genc\n"
        "gena\n"
        "window name One\n"
        "bevelbox\nbevelbox\nintuitext\ngadget\ngadget kind button\nmenu type title\n"
        "bevelbox\n"
        "window name Two\n"
        "gadget\n");
    // Group sizes count the four type bytes plus each child with its 8-byte header. The two-gadget
    // GXGA is 4 + (8 + 176) + (8 + 184) = 380. The gadgets differ by 8 bytes because a button has
    // two tag slots and a gadget without a kind has one.
    EXPECT_EQ(DumpIffOutline(file),
              "0: FORM 3092 GXUI\n"
              "  12: GGUI 594\n"
              "  614: FORM 246 PREF\n"
              "    626: PRHD 6\n"
              "    640: GTCO 220\n"
              "  868: FORM 270 PREF\n"
              "    880: PRHD 6\n"
              "    894: GENC 244\n"
              "  1146: FORM 270 PREF\n"
              "    1158: PRHD 6\n"
              "    1172: GENA 244\n"
              "  1424: FORM 1104 GXWD\n"
              "    1436: WDDA 348\n"
              "    1792: FORM 40 GXBX\n"
              "      1804: BBOX 10\n"
              "      1822: BBOX 10\n"
              "    1840: FORM 112 GXTX\n"
              "      1852: ITXT 100\n"
              "    1960: FORM 380 GXGA\n"
              "      1972: GADA 176\n"
              "      2156: GADA 184\n"
              "    2348: FORM 150 GXMN\n"
              "      2360: MEDA 138\n"
              "    2506: FORM 22 GXBX\n"
              "      2518: BBOX 10\n"
              "  2536: FORM 556 GXWD\n"
              "    2548: WDDA 348\n"
              "    2904: FORM 188 GXGA\n"
              "      2916: GADA 176\n");
}

TEST(GuiWriterTest, ScreenAndSettingsFields)
{
    const std::string file = Write(
        "screen title \"My Screen\" width 640 height -1 displayid 0x00029004 font topaz.font "
        "fontsize 8\n"
        "gtco author \"Jane Doe\" iconpath SYS:Icons/\n"
        "genc author x checkboxes 0x1234\n"
        "gena iconpath y checkboxes 0x89ABCDEF\n");
    const std::string s = ChunkData(file, "GGUI");
    ASSERT_EQ(s.size(), 594u);
    EXPECT_EQ(Str(s, 4), "My Screen");
    EXPECT_EQ(U(s, 88, 2), 640u);
    // The -1 is stored in two's complement, cut to the two bytes of the field.
    EXPECT_EQ(U(s, 90, 2), 0xFFFFu);
    EXPECT_EQ(U(s, 94, 4), 0x00029004u);
    EXPECT_EQ(Str(s, 384), "topaz.font");
    EXPECT_EQ(U(s, 516, 2), 8u);
    const std::string a = ChunkData(file, "GTCO");
    EXPECT_EQ(Str(a, 12), "Jane Doe");
    EXPECT_EQ(Str(a, 76), "SYS:Icons/");
    const std::string c = ChunkData(file, "GENC");
    EXPECT_EQ(Str(c, 12), "x");
    EXPECT_EQ(U(c, 222, 2), 0x1234u);
    const std::string g = ChunkData(file, "GENA");
    EXPECT_EQ(Str(g, 76), "y");
    // GENA holds its checkboxes as four bytes at 212, while GENC holds them as two bytes at 222,
    // although both chunks are 244 bytes long.
    EXPECT_EQ(U(g, 212, 4), 0x89ABCDEFu);
    // Index 2 picks the third PRHD, the one in front of GENA, since the settings groups are
    // written in the order of their statements.
    EXPECT_EQ(ChunkData(file, "PRHD", 2), std::string(6, '\0'));
}

TEST(GuiWriterTest, WindowFields)
{
    // The indented lines carry on the same window statement, so all these fields land in one WDDA.
    const std::string w = ChunkData(Write(
        "window name Main title \"The title\" screentitle Scr idcmp 0x0040077C flags 0x100E\n"
        "  innerheight 200 rptqueue 3 pubscreenfallback 1\n"
        "  left -5 top 20 width 300 height 150 minwidth 1 minheight 2 maxwidth 3 maxheight 4\n"
        "  newlookmenus 1\n"), "WDDA");
    ASSERT_EQ(w.size(), 348u);
    EXPECT_EQ(Str(w, 0), "Main");
    EXPECT_EQ(Str(w, 34), "The title");
    EXPECT_EQ(Str(w, 114), "Scr");
    EXPECT_EQ(U(w, 198, 4), 0x0040077Cu);
    EXPECT_EQ(U(w, 202, 4), 0x100Eu);
    EXPECT_EQ(U(w, 208, 2), 0x02u | 0x10u | 0x80u);    // present bits follow the fields given
    EXPECT_EQ(U(w, 212, 2), 200u);
    EXPECT_EQ(U(w, 218, 2), 3u);
    // These position and size values are four bytes wide, so -5 fills all 32 bits. They lie 8
    // bytes apart because each is preceded by its own four-byte tag id.
    EXPECT_EQ(U(w, 240, 4), 0xFFFFFFFBu);
    EXPECT_EQ(U(w, 236, 4), 0x80000064u);               // the tag id before the value
    EXPECT_EQ(U(w, 248, 4), 20u);
    EXPECT_EQ(U(w, 256, 4), 300u);
    EXPECT_EQ(U(w, 264, 4), 150u);
    EXPECT_EQ(U(w, 304, 4), 1u);
    EXPECT_EQ(U(w, 312, 4), 2u);
    EXPECT_EQ(U(w, 320, 4), 3u);
    EXPECT_EQ(U(w, 328, 4), 4u);
    EXPECT_EQ(U(w, 344, 4), 1u);

    const std::string all = ChunkData(Write(
        "window innerwidth 1 innerheight 2 mousequeue 3 rptqueue 4 autoadjust 1 "
        "pubscreenfallback 1\n"), "WDDA");
    // The three fields of the first window gave 0x92; innerwidth, mousequeue and autoadjust add
    // 0x29, which makes 0xBB.
    EXPECT_EQ(U(all, 208, 2), 0xBBu);
    EXPECT_EQ(U(all, 210, 2), 1u);
    EXPECT_EQ(U(all, 216, 2), 3u);
    // An explicit present sets the word outright, in place of the bits worked out from the fields,
    // so a fixture can claim fields it does not give.
    const std::string forced = ChunkData(Write("window innerwidth 1 present 0x20\n"), "WDDA");
    EXPECT_EQ(U(forced, 208, 2), 0x20u);
}

TEST(GuiWriterTest, GadgetCommonFieldsAndTags)
{
    const std::string g = ChunkData(Write(
        "gadget kind button left 1 top 2 width 3 height 4 id 5 flags 0x10 label \"_Ok\" srclabel Ok\n"
        "  tag 0x80080040 0x5F\n"), "GADA");
    // A gadget record is 168 fixed bytes, then 8 bytes per tag slot, then any data of its kind.
    // The later offsets in the gadget tests follow from this sum.
    ASSERT_EQ(g.size(), 168u + 2 * 8);      // a button keeps two tag pairs
    EXPECT_EQ(U(g, 0, 2), 1u);
    EXPECT_EQ(U(g, 2, 2), 2u);
    EXPECT_EQ(U(g, 4, 2), 3u);
    EXPECT_EQ(U(g, 6, 2), 4u);
    EXPECT_EQ(U(g, 16, 2), 5u);
    EXPECT_EQ(U(g, 20, 2), 0x10u);
    EXPECT_EQ(Str(g, 30), "_Ok");
    EXPECT_EQ(Str(g, 110), "Ok");
    // Two counts are kept: the tags in use at 148 and the slots reserved at 150. Here one tag was
    // given and two slots are kept, so the kind's data would start after both slots.
    EXPECT_EQ(U(g, 148, 2), 1u);
    EXPECT_EQ(U(g, 150, 2), 2u);
    EXPECT_EQ(U(g, 168, 4), 0x80080040u);
    EXPECT_EQ(U(g, 172, 4), 0x5Fu);
    EXPECT_EQ(U(g, 176, 8), 0u);

    // The kind may be a number as well as a name. Listing more tags than the usual slots raises
    // the slot count, whereas tagslots sets it directly.
    const std::string many = ChunkData(Write(
        "gadget kind 2 tag 1 2 tag 3 4 tag 5 6 tag 7 8\n"), "GADA");
    EXPECT_EQ(U(many, 150, 2), 4u);         // more tags than the kind's usual three
    EXPECT_EQ(many.size(), 168u + 4 * 8);
    EXPECT_EQ(U(ChunkData(Write("gadget kind checkbox tagslots 9\n"), "GADA"), 150, 2), 9u);
}

// The kind-specific data follows the tag slots, wherever the slot count puts it.
TEST(GuiWriterTest, GadgetKindSpecificData)
{
    const std::string cycle = ChunkData(Write(
        "gadget kind cycle choice One choice Two choice Three\n"), "GADA");
    // A cycle gadget has four slots, so its data starts at 168 + 4 * 8 = 200 with the number of
    // choices.
    EXPECT_EQ(U(cycle, 200, 2), 3u);
    // Each choice is a two-byte length that counts the NUL, then the text and its NUL: 6 + 6 + 8 =
    // 20 bytes. The length is passed to std::string because the literal contains NULs.
    EXPECT_EQ(cycle.substr(202), std::string("\0\4One\0\0\4Two\0\0\6Three\0", 20));
    const std::string mx = ChunkData(Write("gadget kind mx choice A count 7\n"), "GADA");
    // count overrides the stored number without adding choices: the chunk claims 7 but one
    // follows. Byte 203 is the low half of that choice's length, 2 for "A" and its NUL.
    EXPECT_EQ(U(mx, 200, 2), 7u);
    EXPECT_EQ(mx[203], 2);

    const std::string list = ChunkData(Write("gadget kind listview choice x\n"), "GADA");
    EXPECT_EQ(U(list, 216, 2), 1u);
    EXPECT_EQ(Str(list, 220), "x");
    // Without choices the count word is still written: six slots end at 216, and two more bytes
    // make 218.
    EXPECT_EQ(ChunkData(Write("gadget kind listview\n"), "GADA").size(), 218u);

    const std::string str = ChunkData(Write("gadget kind string default \"Work:\"\n"), "GADA");
    EXPECT_EQ(U(str, 232, 2), 6u);
    EXPECT_EQ(Str(str, 234), "Work:");
    const std::string noDefault = ChunkData(Write("gadget kind string\n"), "GADA");
    // A missing default leaves a zero length word and no text, not even a NUL: 168 + 8 * 8 + 2 =
    // 234.
    EXPECT_EQ(noDefault.size(), 234u);
    EXPECT_EQ(U(noDefault, 232, 2), 0u);
    const std::string text = ChunkData(Write("gadget kind text default \"abc\"\n"), "GADA");
    EXPECT_EQ(U(text, 192, 2), 4u);
    EXPECT_EQ(Str(text, 194), "abc");

    // A slider's level format gets its tag when none is listed.
    const std::string slider = ChunkData(Write(
        "gadget kind slider tag 0x80080026 1 levelformat \"%4ld\"\n"), "GADA");
    // The eleven slots put the slider's data at 256. The listed tag keeps the first slot at 168,
    // so the added one goes into the second, at 176.
    EXPECT_EQ(U(slider, 150, 2), 11u);
    EXPECT_EQ(U(slider, 176, 4), 0x8008002Au);
    EXPECT_EQ(uint8_t(slider[257]), 5u);
    EXPECT_EQ(Str(slider, 258), "%4ld");
    const std::string shortLevel = ChunkData(Write(
        "gadget kind slider levelformat \"%4ld\" levellength 2\n"), "GADA");
    // levellength replaces the computed length, which would be 5 for "%4ld" with its NUL. With no
    // tags listed, the added tag takes the first slot.
    EXPECT_EQ(uint8_t(shortLevel[257]), 2u);
    EXPECT_EQ(U(shortLevel, 168, 4), 0x8008002Au);

    // Other slot counts move the data; kinddata replaces it with bytes as given; cut drops
    // the end of the finished chunk.
    const std::string moved = ChunkData(Write("gadget kind string tagslots 7 default \"T:\"\n"), "GADA");
    EXPECT_EQ(moved.substr(224), std::string("\0\3T:\0", 5));
    const std::string raw = ChunkData(Write("gadget kind cycle tagslots 0 kinddata 0002 0009 \"Pad\" 00 \"x\"\n"), "GADA");
    // With no slots the raw data begins directly at 168. Hexadecimal pairs and quoted text are
    // joined as given, with no count, length or NUL added.
    EXPECT_EQ(raw.substr(168), std::string("\0\2\0\x09Pad\0x", 9));
    const std::string cut = ChunkData(Write("gadget kind cycle choice Alpha choice Beta cut 3\n"), "GADA");
    // cut takes 3 bytes off the end but corrects nothing before them: the count still says 2 and
    // the second length still says 5, though just "Be" is left of "Beta".
    EXPECT_EQ(cut.substr(200), std::string("\0\2\0\6Alpha\0\0\5Be", 14));
    // 65535 is the largest count the two-byte field can hold. The full record would be 524448
    // bytes; cutting 524000 leaves 448 while the slot count stays as claimed.
    const std::string huge = ChunkData(Write("gadget kind button tagslots 65535 cut 524000\n"), "GADA");
    EXPECT_EQ(U(huge, 150, 2), 65535u);
    EXPECT_EQ(huge.size(), 168u + 8 * 65535 - 524000);
}

TEST(GuiWriterTest, MenuBevelBoxAndTextFields)
{
    const std::string file = Write(
        "menu type title text Project flags 0x1\n"
        "menu type item text Quit srclabel QuitItem commkey Q\n"
        "menu type subitem bar\n"
        "menu type 999\n"
        "bevelbox left 1 top 2 width 3 height 4 type 5\n"
        "intuitext frontpen 1 backpen 2 drawmode 3 left -2 top 7 text Hello\n");
    const std::string title = ChunkData(file, "MEDA", 0);
    ASSERT_EQ(title.size(), 138u);
    EXPECT_EQ(U(title, 0, 2), 256u);
    EXPECT_EQ(U(title, 10, 2), 1u);
    EXPECT_EQ(Str(title, 20), "Project");
    const std::string item = ChunkData(file, "MEDA", 1);
    EXPECT_EQ(U(item, 0, 2), 512u);
    EXPECT_EQ(U(item, 2, 4), 0u);
    EXPECT_EQ(Str(item, 100), "QuitItem");
    EXPECT_EQ(Str(item, 134), "Q");
    const std::string bar = ChunkData(file, "MEDA", 2);
    EXPECT_EQ(U(bar, 0, 2), 768u);
    // bar fills the four bytes at offset 2 with ones, where the ordinary item above has zero.
    EXPECT_EQ(U(bar, 2, 4), 0xFFFFFFFFu);
    // A numeric type goes into the record unchanged, even when it is none of the three named ones.
    EXPECT_EQ(U(ChunkData(file, "MEDA", 3), 0, 2), 999u);
    EXPECT_EQ(ChunkData(file, "BBOX"), std::string("\0\1\0\2\0\3\0\4\0\5", 10));
    const std::string t = ChunkData(file, "ITXT");
    ASSERT_EQ(t.size(), 100u);
    // The two pens and the draw mode take one byte each, followed by a zero byte so that the
    // 16-bit left and top start at an even offset. The -2 appears as ff fe.
    EXPECT_EQ(t.substr(0, 8), std::string("\1\2\3\0\xff\xfe\0\7", 8));
    EXPECT_EQ(Str(t, 20), "Hello");
}

// Group sizes count the bytes really written, not the lengths their chunks claim. The outer FORM
// is 4 + 26 (LIST) + 12 (PROP) + 11 (BBOX) = 53, or 0x35, although the BBOX header says 1000.
// Being odd, the FORM gets a pad byte before "tail"; the BBOX does not, because of nopad.
TEST(GuiWriterTest, ExplicitLayoutAndDamage)
{
    // The first statement a group: the file is exactly what is written.
    EXPECT_EQ(Write("form GXUI\n"
                    "  list GXWD\n"
                    "    chunk ABCD bytes 0 01 0203 \"xy\"\n"
                    "  end\n"
                    "  prop GXGA\n"
                    "  end\n"
                    "  bevelbox size 3 length 1000 nopad\n"
                    "end\n"
                    "raw \"tail\"\n"),
              std::string("FORM\0\0\0\x35GXUI"
                          "LIST\0\0\0\x12GXWD" "ABCD\0\0\0\5\1\2\3xy\0"
                          "PROP\0\0\0\4GXGA"
                          "BBOX\0\0\x03\xe8\0\0\0"
                          "\0tail", 66));
    // Pokes beyond the record extend it; size cuts; a lying group length; cat with raw bytes.
    const std::string pokes = Write("cat GXUI length 7\n"
                                    "  chunk WXYZ u8 0 1 u16 1 0x0203 u32 3 -1 str 8 ab size 10\n"
                                    "  raw 00 ff\n"
                                    "end\n");
    // The pokes set byte 0, bytes 1 to 2, bytes 3 to 6 and bytes 8 to 9; the untouched byte 7 is
    // zero. The CAT header keeps the claimed 7 although 24 bytes follow it.
    EXPECT_EQ(pokes, std::string("CAT \0\0\0\7GXUI" "WXYZ\0\0\0\x0a\1\2\3\xff\xff\xff\xff\0ab"
                                 "\0\xff", 32));
    EXPECT_EQ(Write("form TEST\nend\ntruncate 6\n"), std::string("FORM\0\0", 6));
    // Records in an explicit group stay bare chunks; size shortens a record.
    const std::string bare = Write("form GXGA\n gadget kind button size 100\nend\n");
    // The gadget gets no GXGA wrapper of its own here, and the group size follows the shortened
    // record: 4 + 8 + 100 = 112.
    EXPECT_EQ(DumpIffOutline(bare), "0: FORM 112 GXGA\n  12: GADA 100\n");
    // Automatic layout with an explicit group inside the window.
    const std::string mixed = Write("window\nform GXTX length 9\n intuitext\nend\ngadget\n");
    // A claimed length of 9 leaves 5 bytes after the group type, too few for an 8-byte chunk
    // header, so the outline ends there and never reaches the gadget. The outer sizes still count
    // everything: 4 + 356 + 120 + 196 = 676 for the window.
    EXPECT_EQ(DumpIffOutline(mixed),
              "0: FORM 688 GXUI\n"
              "  12: FORM 676 GXWD\n"
              "    24: WDDA 348\n"
              "    380: FORM 9 GXTX\n"
              "      392: !! 5 stray bytes\n");
    // A cut file: the top-level group is outlined up to the cut chunk.
    EXPECT_EQ(DumpIffOutline(Write("window\ntruncate 100\n")),
              "0: FORM 372 GXUI !! runs past its file (to 380, room to 100)\n"
              "  12: FORM 360 GXWD !! runs past its group (to 380, room to 100)\n"
              "    24: WDDA 348 !! runs past its group (to 380, room to 100)\n");
}

TEST(GuiWriterTest, TextFormErrorsNameTheLine)
{
    // Blank lines count towards the line number. A missing menu type is reported at its statement,
    // not where the text ends, while an unclosed group is reported at the end of the text. The
    // 33-character limit on a window name leaves room for a NUL before the title at offset 34.
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"window\n  bogus 1\n", "t.txt:2: unknown field 'bogus' for window"},
        {"gadget kind button choice x\n", "t.txt:1: choice is for listview, mx and cycle gadgets"},
        {"gadget kind cycle default x\n", "t.txt:1: default is for string and text gadgets"},
        {"gadget kind text levelformat x\n", "t.txt:1: levelformat and levellength are for slider gadgets"},
        {"gadget tag 1 2 tag 3 4 tagslots 1\n", "t.txt:1: more tags than tagslots"},
        {"gadget kind cycle choice a kinddata 00\n", "t.txt:1: kinddata replaces choice, count, default, levelformat and levellength"},
        {"gadget tagslots 65536\n", "t.txt:1: tagslots: 65536 is out of range"},
        {"\n\nbevelbox left 70000\n", "t.txt:3: left: 70000 is out of range"},
        {"bevelbox left x\n", "t.txt:1: left: 'x' is not a number"},
        {"window name \"0123456789012345678901234567890123\"\n",
         "t.txt:1: name: text longer than 33 characters"},
        {"menu text x\n\n", "t.txt:1: menu needs a type (title, item or subitem)"},
        {"form GXUI\n", "t.txt:2: a group is not closed with end"},
        {"form GXUI\nend\nend\n", "t.txt:3: end without an open group"},
        {"screen title \"open\n", "t.txt:1: unterminated string"},
        {"screen title \"\\q\"\n", "t.txt:1: unknown escape \\q"},
        {"raw 123\n", "t.txt:1: '123' is not a sequence of hexadecimal byte pairs"},
        {"chunk TOOLONG\n", "t.txt:1: chunk id must be 1 to 4 characters: 'TOOLONG'"},
        {"widget\n", "t.txt:1: unknown statement 'widget'"},
        {"gadget tag 1\n", "t.txt:1: tag needs 2 values"},
        {"form\n", "t.txt:1: form needs a type"},
        {"form GXUI bogus\nend\n", "t.txt:1: a group line takes only 'length N' and 'nopad'"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WriteError(c.text), c.error) << c.text;
}

// Damage written with the tool gives the reader's answer for it.
TEST(GuiWriterTest, DamagedFixturesReadAsDamaged)
{
    // The truncated gadget fails on reading because its GADA is collected, whereas the undeclared
    // ANNO is merely skipped, which fails on seeking. Without the pad byte the reader starts one
    // byte late and sees "BOX" and a NUL as the next id. The plain window is the undamaged case
    // and ends in IFFERR_EOF.
    const struct {
        const char *text;
        long end;
    } cases[] = {
        {"window\ngadget length 5000\n", IFFERR_MANGLED},
        {"window\ngadget\ntruncate 500\n", IFFERR_READ},
        {"window\nchunk ANNO size 1000\ntruncate 1000\n", IFFERR_SEEK},
        {"window\nchunk \"a\x01\" \n", IFFERR_SYNTAX},
        {"window\nbevelbox size 3 nopad\nbevelbox\n", IFFERR_SYNTAX},
        {"window\n", IFFERR_EOF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::string bytes = Write(c.text);
        // The stream works directly on the memory of bytes, which must therefore outlive it. The
        // cast is needed for the parameter type; mode "rb" does not write.
        FILE *f = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
        ASSERT_NE(f, nullptr);
        IFFHandle *iff = AllocIFF();
        iff->iff_Stream = f;
        InitIFFasDOS(iff);
        ASSERT_EQ(OpenIFF(iff, IFFF_READ), 0);
        // All declarations have to be made before parsing starts. CollectionChunk makes the parser
        // load the chunk's data, and StopOnExit makes it return IFFERR_EOC when leaving that
        // chunk.
        CollectionChunk(iff, MakeID('G', 'X', 'W', 'D'), MakeID('W', 'D', 'D', 'A'));
        StopOnExit(iff, MakeID('G', 'X', 'W', 'D'), MakeID('W', 'D', 'D', 'A'));
        CollectionChunk(iff, MakeID('G', 'X', 'G', 'A'), MakeID('G', 'A', 'D', 'A'));
        StopOnExit(iff, MakeID('G', 'X', 'G', 'A'), MakeID('G', 'A', 'D', 'A'));
        long rc;
        // Each stop is resumed at once, so rc ends up as the first code that is not a stop: the
        // error or the normal end.
        while ((rc = ParseIFF(iff, IFFPARSE_SCAN)) == IFFERR_EOC) {
        }
        EXPECT_EQ(rc, c.end);
        FreeIFF(iff);
        std::fclose(f);
    }
}

std::string ReadFile(const std::string &path)
{
    // Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
    // gives an empty string, so a missing .gui shows up below as a mismatch.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every example .gui is what its text source makes, and reads to the end without damage.
TEST(GuiWriterTest, ExamplesAreUpToDateAndReadable)
{
    const std::string dir = std::string(FORMLOOM_SOURCE_DIR) + "/examples";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir;
    std::vector<std::string> names;
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        // Requiring more than 4 characters leaves out a file called just ".txt", which has no base
        // name to pair with a .gui.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            names.push_back(name.substr(0, name.size() - 4));
    }
    closedir(d);
    // Guards against an empty or wrong directory, where the loop below would check nothing and the
    // test would pass.
    EXPECT_GE(names.size(), 3u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::string written = Write(ReadFile(dir + "/" + name + ".txt"));
        const std::string committed = ReadFile(dir + "/" + name + ".gui");
        // Compared inside EXPECT_TRUE so that a mismatch prints the command to run instead of two
        // binary strings.
        EXPECT_TRUE(written == committed)
            << "regenerate: guiwriter examples/" << name << ".txt examples/" << name << ".gui";

        // Parses the stored file rather than the fresh one, so its readability is checked even
        // when the two differ.
        FILE *f = fmemopen(const_cast<char *>(committed.data()), committed.size(), "rb");
        ASSERT_NE(f, nullptr);
        IFFHandle *iff = AllocIFF();
        iff->iff_Stream = f;
        InitIFFasDOS(iff);
        ASSERT_EQ(OpenIFF(iff, IFFF_READ), 0);
        const char *const pairs[][2] = {{"GXWD", "WDDA"}, {"GXBX", "BBOX"}, {"GXTX", "ITXT"},
                                        {"GXGA", "GADA"}, {"GXMN", "MEDA"}};
        for (auto &p : pairs) {
            const uint32_t type = MakeID(p[0][0], p[0][1], p[0][2], p[0][3]);
            const uint32_t id = MakeID(p[1][0], p[1][1], p[1][2], p[1][3]);
            CollectionChunk(iff, type, id);
            StopOnExit(iff, type, id);
        }
        int stops = 0;
        long rc;
        while ((rc = ParseIFF(iff, IFFPARSE_SCAN)) == IFFERR_EOC) {
            ++stops;
            // The window's WDDA must already be collected at every stop, so a box, text, gadget or
            // menu that comes before it or outside a window fails here.
            EXPECT_NE(FindCollection(iff, MakeID('G', 'X', 'W', 'D'), MakeID('W', 'D', 'D', 'A')),
                      nullptr);
        }
        EXPECT_EQ(rc, IFFERR_EOF);
        // Reaching the end is not enough, since a nearly empty file would do so too; an example
        // must contain at least four of the declared chunks.
        EXPECT_GT(stops, 3);
        FreeIFF(iff);
        std::fclose(f);
    }
}

} // namespace
