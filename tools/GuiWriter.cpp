/*
 * Turns a line-based text description of a GadToolsBox GUI file into its IFF bytes, and prints an
 * indented outline of such bytes. GuiTextToBytes splits each line into tokens and feeds them in
 * order to a Writer, which builds a tree of groups, chunks and raw bytes. A record stays open and
 * collects fields until the next statement or the end of the text; then its chunk is built from
 * the offsets in the record table. Once the last record is closed, the tree is serialized from the
 * inside out, so lengths are known before headers are written. Errors travel as exceptions and
 * come out as one message with a line number. The outline reader shares nothing with the Writer
 * except small helpers and works on any bytes.
 */
#include "GuiWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// ---- Records: the chunks the scanner reads, with their fields at the offsets it reads them.

enum class Kind { Screen, Prhd, Gtco, Genc, Gena, Window, BevelBox, IntuiText, Gadget, Menu, Chunk };

// U32 and S32 are stored alike, as four bytes with the high byte first. Pseudo fields have no
// offset to be stored at: their names are accepted, and Writer::Field or Finish turns them into
// something else.
enum class FieldType { U8, U16, U32, S32, Text, Pseudo };

struct FieldSpec {
    const char *name;
    FieldType   type;
    // Counted from the start of the chunk's data, after the id and the length; -1 for pseudo
    // fields.
    int         offset;
    int         capacity;   // text fields: bytes including the NUL
};

// One row drives both the parsing of a record and the layout of its chunk, so a plain new field
// needs just a row entry, while a pseudo field also needs code.
struct RecordSpec {
    Kind        kind;
    const char *keyword;
    const char *chunkId;
    const char *formType;   // the FORM the automatic layout puts it in
    size_t      baseSize;   // the chunk size GadToolsBox writes
    std::vector<FieldSpec> fields;
};

// The table is built once and lives to the end of the program. Open records keep pointers to its
// rows and fields, so it must not be copied or changed.
const std::vector<RecordSpec> &Records()
{
    static const std::vector<RecordSpec> records = {
        {Kind::Screen, "screen", "GGUI", "GXUI", 594, {
            {"title", FieldType::Text, 4, 84},
            {"width", FieldType::U16, 88, 0},
            {"height", FieldType::U16, 90, 0},
            {"displayid", FieldType::U32, 94, 0},
            {"font", FieldType::Text, 384, 128},
            {"fontsize", FieldType::U16, 516, 0},
        }},
        {Kind::Prhd, "prhd", "PRHD", "PREF", 6, {}},
        {Kind::Gtco, "gtco", "GTCO", "PREF", 220, {
            {"author", FieldType::Text, 12, 64},
            {"iconpath", FieldType::Text, 76, 128},
        }},
        {Kind::Genc, "genc", "GENC", "PREF", 244, {
            {"author", FieldType::Text, 12, 64},
            {"iconpath", FieldType::Text, 76, 128},
            {"checkboxes", FieldType::U16, 222, 0},
        }},
        {Kind::Gena, "gena", "GENA", "PREF", 244, {
            {"author", FieldType::Text, 12, 64},
            {"iconpath", FieldType::Text, 76, 128},
            {"checkboxes", FieldType::U32, 212, 0},
        }},
        {Kind::Window, "window", "WDDA", "GXWD", 348, {
            {"name", FieldType::Text, 0, 34},
            {"title", FieldType::Text, 34, 80},
            {"screentitle", FieldType::Text, 114, 80},
            {"idcmp", FieldType::U32, 198, 0},
            {"flags", FieldType::U32, 202, 0},
            {"present", FieldType::U16, 208, 0},
            {"innerwidth", FieldType::U16, 210, 0},
            {"innerheight", FieldType::U16, 212, 0},
            {"mousequeue", FieldType::U16, 216, 0},
            {"rptqueue", FieldType::U16, 218, 0},
            {"autoadjust", FieldType::Pseudo, -1, 0},
            {"pubscreenfallback", FieldType::Pseudo, -1, 0},
            {"left", FieldType::S32, 240, 0},
            {"top", FieldType::S32, 248, 0},
            {"width", FieldType::S32, 256, 0},
            {"height", FieldType::S32, 264, 0},
            {"minwidth", FieldType::S32, 304, 0},
            {"minheight", FieldType::S32, 312, 0},
            {"maxwidth", FieldType::S32, 320, 0},
            {"maxheight", FieldType::S32, 328, 0},
            {"newlookmenus", FieldType::S32, 344, 0},
        }},
        {Kind::BevelBox, "bevelbox", "BBOX", "GXBX", 10, {
            {"left", FieldType::U16, 0, 0},
            {"top", FieldType::U16, 2, 0},
            {"width", FieldType::U16, 4, 0},
            {"height", FieldType::U16, 6, 0},
            {"type", FieldType::U16, 8, 0},
        }},
        {Kind::IntuiText, "intuitext", "ITXT", "GXTX", 100, {
            {"frontpen", FieldType::U8, 0, 0},
            {"backpen", FieldType::U8, 1, 0},
            {"drawmode", FieldType::U8, 2, 0},
            {"left", FieldType::U16, 4, 0},
            {"top", FieldType::U16, 6, 0},
            {"text", FieldType::Text, 20, 80},
        }},
        {Kind::Gadget, "gadget", "GADA", "GXGA", 168, {
            {"left", FieldType::U16, 0, 0},
            {"top", FieldType::U16, 2, 0},
            {"width", FieldType::U16, 4, 0},
            {"height", FieldType::U16, 6, 0},
            {"id", FieldType::U16, 16, 0},
            {"flags", FieldType::U16, 20, 0},
            {"label", FieldType::Text, 30, 80},
            {"srclabel", FieldType::Text, 110, 38},
            {"kind", FieldType::Pseudo, -1, 0},
            {"tagslots", FieldType::Pseudo, -1, 0},
            {"tag", FieldType::Pseudo, -1, 0},
            {"choice", FieldType::Pseudo, -1, 0},
            {"count", FieldType::Pseudo, -1, 0},
            {"default", FieldType::Pseudo, -1, 0},
            {"levelformat", FieldType::Pseudo, -1, 0},
            {"levellength", FieldType::Pseudo, -1, 0},
            {"kinddata", FieldType::Pseudo, -1, 0},
        }},
        {Kind::Menu, "menu", "MEDA", "GXMN", 138, {
            {"type", FieldType::Pseudo, -1, 0},
            {"bar", FieldType::Pseudo, -1, 0},
            {"flags", FieldType::U16, 10, 0},
            {"text", FieldType::Text, 20, 80},
            {"srclabel", FieldType::Text, 100, 34},
            {"commkey", FieldType::Text, 134, 2},
        }},
        {Kind::Chunk, "chunk", "", "", 0, {}},
    };
    return records;
}

// Gives null for a word that starts no record. Writer::Line uses that to tell a new record from a
// line that continues the open one.
const RecordSpec *FindRecord(const std::string &keyword)
{
    for (const RecordSpec &r : Records())
        if (keyword == r.keyword)
            return &r;
    return nullptr;
}

// Null means that the record has no such field. For prhd and chunk, whose lists are empty, that
// holds for every name, leaving them the general fields such as u16 and bytes.
const FieldSpec *FindField(const RecordSpec &layout, const std::string &name)
{
    for (const FieldSpec &f : layout.fields)
        if (name == f.name)
            return &f;
    return nullptr;
}

// Gadget kinds by number; 10 has no name.
const char *const kindNames[] = {"generic", "button", "checkbox", "integer", "listview", "mx",
                                 "number", "cycle", "palette", "scroller", "", "slider",
                                 "string", "text"};
// Tag slots GadToolsBox usually stores for each kind; the kind's data follows the last slot.
const int usualTagSlots[] = {1, 2, 3, 8, 6, 4, 3, 4, 0, 0, 0, 11, 8, 3};

// The tag under which a slider stores its level format; BuildGadget adds it when the text gives a
// levelformat without listing it.
constexpr uint32_t GTSL_LevelFormat = 0x8008002A;

// The values are indexes into kindNames and usualTagSlots and must stay in step with both.
enum GadgetKind { LISTVIEW = 4, MX = 5, CYCLE = 7, SLIDER = 11, STRING = 12, TEXT = 13 };

// Window values that GadToolsBox keeps in a tag list: the tag id stands 4 bytes before each.
const struct { int offset; uint32_t tag; } windowTags[] = {
    {240, 0x80000064}, {248, 0x80000065}, {256, 0x80000066}, {264, 0x80000067},
    {304, 0x80000072}, {312, 0x80000073}, {320, 0x80000074}, {328, 0x80000075},
    {344, 0x80000093},
};

// ---- Text form: lines of tokens.

struct Token {
    // Kept because the text alone is not enough: "12" in quotes is no number, a quoted keyword
    // starts no statement, and a quoted string may be empty.
    bool        quoted;
    std::string text;
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
    int line = 0;   // set when the failure belongs to an earlier line than the current one
};

[[noreturn]] void Fail(const std::string &message) { throw Failure(message); }

// Splits a line into words and quoted strings. A # starts a comment just where a token could
// begin, so ab#c is a single word, while a quote ends a word even without a blank: ab"c" gives two
// tokens.
std::vector<Token> Tokenize(const std::string &line)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        // isspace is undefined for negative values, which a plain char may have for bytes above
        // 127.
        const unsigned char c = line[i];
        if (std::isspace(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= line.size())
                    Fail("unterminated string");
                char ch = line[i++];
                if (ch == '"')
                    break;
                if (ch == '\\') {
                    if (i >= line.size())
                        Fail("unterminated string");
                    const char e = line[i++];
                    switch (e) {
                    case 'n': ch = '\n'; break;
                    case 'r': ch = '\r'; break;
                    case 't': ch = '\t'; break;
                    case '0': ch = '\0'; break;
                    case '\\': ch = '\\'; break;
                    case '"': ch = '"'; break;
                    case 'x': {
                        // The length is tested first, so neither digit is read past the end of the
                        // line. \x41 gives the letter A.
                        if (i + 2 > line.size() || !std::isxdigit((unsigned char)line[i]) ||
                            !std::isxdigit((unsigned char)line[i + 1]))
                            Fail("\\x needs two hexadecimal digits");
                        ch = char(std::strtol(line.substr(i, 2).c_str(), nullptr, 16));
                        i += 2;
                        break;
                    }
                    default:
                        Fail(std::string("unknown escape \\") + e);
                    }
                }
                text += ch;
            }
            tokens.push_back({true, text});
        } else {
            const size_t start = i;
            // The first character is known to be neither blank nor quote, so at least one is taken
            // and the outer loop moves on.
            while (i < line.size() && !std::isspace((unsigned char)line[i]) && line[i] != '"')
                ++i;
            tokens.push_back({false, line.substr(start, i - start)});
        }
    }
    return tokens;
}

// Base 0 lets the prefix choose: 0x10 is 16, 010 is octal 8 and 10 is ten. Both limits are
// included in the range, and what names the value in the message.
int64_t Number(const Token &t, int64_t low, int64_t high, const std::string &what)
{
    if (t.quoted)
        Fail(what + ": a number was expected, not a string");
    const char *s = t.text.c_str();
    char *end = nullptr;
    // strtoll and strtoull set errno on overflow but do not clear it on success, so an older
    // ERANGE would be taken for a failure.
    errno = 0;
    const bool negative = *s == '-';
    const long long v = negative ? std::strtoll(s, &end, 0) : (long long)std::strtoull(s, &end, 0);
    // The test for an empty text is needed because there, too, end points at the closing NUL, just
    // as it does after a complete number.
    if (t.text.empty() || *end != '\0' || errno == ERANGE)
        Fail(what + ": '" + t.text + "' is not a number");
    if (v < low || v > high)
        Fail(what + ": " + t.text + " is out of range");
    return v;
}

// Bytes from tokens: quoted strings as they are (no NUL), words as pairs of hexadecimal digits.
std::string Bytes(const std::vector<Token> &tokens, size_t from)
{
    std::string out;
    for (size_t i = from; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.quoted) {
            out += t.text;
            continue;
        }
        std::string hex = t.text;
        // The prefix is optional: 0x0AFF and 0AFF both give the two bytes 0A and FF. A bare 0x is
        // left as it is and fails below on its x.
        if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
            hex = hex.substr(2);
        // Half a byte has no meaning here, so ABC is refused and not padded with a zero.
        if (hex.empty() || hex.size() % 2 != 0)
            Fail("'" + t.text + "' is not a sequence of hexadecimal byte pairs");
        for (size_t k = 0; k < hex.size(); k += 2) {
            if (!std::isxdigit((unsigned char)hex[k]) || !std::isxdigit((unsigned char)hex[k + 1]))
                Fail("'" + t.text + "' is not a sequence of hexadecimal byte pairs");
            out += char(std::strtol(hex.substr(k, 2).c_str(), nullptr, 16));
        }
    }
    return out;
}

// ---- The tree that is written.

struct Node {
    // A Group writes its formType and then its children, a Chunk writes its data, and Raw writes
    // data with no id, length or pad.
    enum Type { Group, Chunk, Raw } type = Chunk;
    std::string id;             // chunk or group id
    std::string formType;       // groups
    std::string data;           // chunks and raw bytes
    // Replaces just the number in the header. The body and its pad byte still go by the true size,
    // so files with wrong lengths can be made.
    std::optional<uint32_t> length;     // a lying length field
    bool nopad = false;
    // Held by pointer so that a node stays where it is when the list grows; the Writer keeps plain
    // pointers to nodes it has added.
    std::vector<std::unique_ptr<Node>> children;
};

// Appends at the end, high byte first: 0x1234 in width 2 gives 12 34. Put below writes at a given
// offset instead.
void PutBE(std::string &out, uint32_t v, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out += char(v >> (8 * i));
}

void Serialize(const Node &node, std::string &out)
{
    if (node.type == Node::Raw) {
        // Nothing is padded here, so an odd number of raw bytes puts whatever follows at an odd
        // offset.
        out += node.data;
        return;
    }
    // The body is built completely before the header, because the length stands in front of it. A
    // group's length counts its four-byte type and the children with their headers and pads.
    std::string body;
    if (node.type == Node::Group) {
        body = node.formType;
        for (const auto &child : node.children)
            Serialize(*child, body);
    } else {
        body = node.data;
    }
    out += node.id;
    PutBE(out, node.length ? *node.length : uint32_t(body.size()), 4);
    out += body;
    // IFF aligns chunks to even offsets. The pad byte is not part of the chunk's own length, but
    // it does count in the length of the group around it.
    if ((body.size() & 1) && !node.nopad)
        out += '\0';
}

// Bytes for a fixed offset, from u8, u16, u32, str or bytes. Finish applies them after the named
// fields, in the order written, so they can overwrite anything.
struct Poke {
    size_t      offset;
    std::string bytes;
};

// All that the text has said about the open record. Values are kept in their order, so a field
// given twice ends with the later value, and the optionals tell a missing field from one that was
// given as zero.
struct Record {
    const RecordSpec *layout = nullptr;
    // Owned by the tree. It is added when the record starts, which fixes its place in the file,
    // and gets its data when the record is finished.
    Node *node = nullptr;
    int line = 0;
    std::vector<std::pair<const FieldSpec *, Token>> values;
    std::vector<Poke> pokes;
    std::optional<size_t> size;
    std::optional<size_t> cut;
    // gadgets
    std::optional<int> gadgetKind;
    std::optional<int> tagSlots;
    std::vector<std::pair<uint32_t, uint32_t>> tags;
    std::vector<std::string> choices;
    std::optional<int> count;
    std::optional<std::string> defaultText;
    std::optional<std::string> levelFormat;
    std::optional<int> levelLength;
    std::optional<std::string> kindData;
    // menus
    std::optional<int> menuType;
    bool bar = false;
};

// Overwrites width bytes, high byte first, and grows the data with zeros where it is too short.
// Put(data, 2, 0x0102, 2) on empty data gives 00 00 01 02.
void Put(std::string &data, size_t offset, uint32_t v, int width)
{
    if (data.size() < offset + width)
        data.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i)
        data[offset + i] = char(v >> (8 * (width - 1 - i)));
}

void PutBytes(std::string &data, size_t offset, const std::string &bytes)
{
    // replace() cannot write past the end, so the room is made first; a gap before the offset is
    // filled with zeros.
    if (data.size() < offset + bytes.size())
        data.resize(offset + bytes.size(), '\0');
    data.replace(offset, bytes.size(), bytes);
}

// A string list entry and a default text: a 16-bit length that counts the NUL, the text, a NUL.
void AppendCounted(std::string &data, const std::string &text, std::optional<int> length = {})
{
    // The NUL is counted, so the longest text has 65534 characters.
    if (text.size() + 1 > 0xFFFF)
        Fail("text too long for a 16-bit length");
    // A given length is written in place of the true one, but the text still follows whole. "Off"
    // without one gives 00 04, the three letters and 00.
    PutBE(data, length ? uint32_t(*length) : uint32_t(text.size() + 1), 2);
    data += text;
    data += '\0';
}

// The ranges take both signed and unsigned spellings, so -1 and 65535 store the same FFFF in a
// U16. A value beyond them fails here, at the time the record is closed.
void SetValue(std::string &data, const FieldSpec &f, const Token &value)
{
    const std::string what = f.name;
    switch (f.type) {
    case FieldType::U8: Put(data, f.offset, uint32_t(Number(value, -128, 255, what)), 1); break;
    case FieldType::U16: Put(data, f.offset, uint32_t(Number(value, -32768, 65535, what)), 2); break;
    case FieldType::U32:
    case FieldType::S32:
        Put(data, f.offset, uint32_t(Number(value, INT32_MIN, UINT32_MAX, what)), 4);
        break;
    case FieldType::Text:
        // The capacity includes the NUL: a field of 80 takes 79 characters, and the menu's commkey
        // of 2 takes one.
        if (value.text.size() + 1 > size_t(f.capacity))
            Fail(what + ": text longer than " + std::to_string(f.capacity - 1) + " characters");
        // The explicit NUL matters when a field is given twice: it ends a shorter second text in
        // front of what is left of the first.
        PutBytes(data, f.offset, value.text + std::string(1, '\0'));
        break;
    case FieldType::Pseudo:
        break;
    }
}

// Extends the fixed 168 bytes with the tag slots of 8 bytes each and then with data that depends
// on the kind. Fields that do not suit the kind are refused here and not when read, because the
// kind may come after them in the text.
std::string BuildGadget(Record &r, std::string data)
{
    // A gadget without a kind is generic, number 0.
    const int kind = r.gadgetKind.value_or(0);
    const bool choices = kind == LISTVIEW || kind == MX || kind == CYCLE;
    if (!r.choices.empty() && !choices)
        Fail("choice is for listview, mx and cycle gadgets");
    if (r.count && !choices)
        Fail("count is for listview, mx and cycle gadgets");
    if (r.defaultText && kind != STRING && kind != TEXT)
        Fail("default is for string and text gadgets");
    if ((r.levelFormat || r.levelLength) && kind != SLIDER)
        Fail("levelformat and levellength are for slider gadgets");
    // Both describe the same bytes after the tag slots, so giving the two together would be
    // ambiguous.
    if (r.kindData && (!r.choices.empty() || r.count || r.defaultText || r.levelFormat || r.levelLength))
        Fail("kinddata replaces choice, count, default, levelformat and levellength");

    // Worked on as a copy, since the level format tag may have to be added to it.
    auto tags = r.tags;
    // The tag is added with value 0 if the text lists none, so the format string after the slots
    // has its tag. One listed in the text keeps its own value.
    if (r.levelFormat) {
        bool listed = false;
        for (auto &t : tags)
            listed = listed || t.first == GTSL_LevelFormat;
        if (!listed)
            tags.push_back({GTSL_LevelFormat, 0});
    }
    // Kinds beyond the table get no slots of their own. More tags than usual raise the number, so
    // a button with four tags has four slots and not two.
    int slots = kind >= 0 && kind <= 13 ? usualTagSlots[kind] : 0;
    if (int(tags.size()) > slots)
        slots = int(tags.size());
    // An explicit count may leave slots empty or go below the usual number, but it must hold the
    // tags that were given.
    if (r.tagSlots) {
        if (*r.tagSlots < int(tags.size()))
            Fail("more tags than tagslots");
        slots = *r.tagSlots;
    }
    Put(data, 148, uint32_t(kind), 2);
    Put(data, 150, uint32_t(slots), 2);
    // Slots without a tag stay zero, and the kind's data starts right after the last one. A slider
    // with its usual 11 slots has it at 168 + 88 = 256.
    data.resize(168 + 8 * size_t(slots), '\0');
    for (size_t i = 0; i < tags.size(); ++i) {
        Put(data, 168 + 8 * i, tags[i].first, 4);
        Put(data, 172 + 8 * i, tags[i].second, 4);
    }
    if (r.kindData) {
        data += *r.kindData;
    } else if (choices) {
        // A given count replaces the real number of entries without adding or dropping any, so the
        // two can be made to disagree.
        PutBE(data, uint32_t(r.count.value_or(int(r.choices.size()))), 2);
        for (auto &c : r.choices)
            AppendCounted(data, c);
    } else if (kind == STRING || kind == TEXT) {
        if (r.defaultText)
            AppendCounted(data, *r.defaultText);
        else
            PutBE(data, 0, 2);
    } else if (kind == SLIDER) {
        if (r.levelFormat)
            AppendCounted(data, *r.levelFormat, r.levelLength);
        else
            PutBE(data, uint32_t(r.levelLength.value_or(0)), 2);
    }
    return data;
}

// Builds the chunk in a fixed order: named fields, values derived from them, pokes, size, cut.
// Later steps work on the result of earlier ones, so moving one changes which of them wins.
void Finish(Record &r)
{
    const RecordSpec &layout = *r.layout;
    std::string data(layout.baseSize, '\0');
    // present tells whether the text gave that field itself. In that case its number stands and
    // the bits gathered below are dropped.
    bool present = false, autoAdjust = false, fallBack = false;
    uint32_t presentBits = 0;
    for (auto &[field, value] : r.values) {
        SetValue(data, *field, value);
        const std::string name = field->name;
        if (name == "present")
            present = true;
        else if (name == "innerwidth")
            presentBits |= 0x01;
        else if (name == "innerheight")
            presentBits |= 0x02;
        else if (name == "mousequeue")
            presentBits |= 0x08;
        else if (name == "rptqueue")
            presentBits |= 0x10;
        else if (name == "autoadjust")
            autoAdjust = Number(value, 0, 1, name) != 0;
        else if (name == "pubscreenfallback")
            fallBack = Number(value, 0, 1, name) != 0;
    }
    if (layout.kind == Kind::Window) {
        // innerwidth, innerheight and autoadjust 1 give 0x01 + 0x02 + 0x20 = 0x23. The bits for
        // the sizes and queues follow from the field being named, even with value 0, while these
        // two flags go by their value.
        presentBits |= (autoAdjust ? 0x20 : 0) | (fallBack ? 0x80 : 0);
        if (!present)
            Put(data, 208, presentBits, 2);
        // The tag ids are written whether or not their values were given, and a missing value
        // stays 0. The tag for left, at 240, goes to 236.
        for (auto &t : windowTags)
            Put(data, size_t(t.offset) - 4, t.tag, 4);
    } else if (layout.kind == Kind::Gadget) {
        data = BuildGadget(r, data);
    } else if (layout.kind == Kind::Menu) {
        if (!r.menuType)
            Fail("menu needs a type (title, item or subitem)");
        Put(data, 0, uint32_t(*r.menuType), 2);
        // A bar is marked by all ones in the four bytes after the type.
        if (r.bar)
            Put(data, 2, 0xFFFFFFFFu, 4);
    }
    // After the tags and kind data, so that a poke can change those as well; one beyond the end
    // makes the chunk longer.
    for (auto &p : r.pokes)
        PutBytes(data, p.offset, p.bytes);
    // Shortens the chunk or fills it with zeros to exactly this size, whatever was built before.
    if (r.size)
        data.resize(*r.size, '\0');
    // Counted from the end of what size left. The minimum keeps the subtraction from wrapping: cut
    // 10 on 8 bytes leaves an empty chunk.
    if (r.cut)
        data.resize(data.size() - std::min(*r.cut, data.size()));
    r.node->data = data;
}

// Takes a name from kindNames or a number. The test of the first character passes over the
// nameless kind 10, which can be given as a number, as can kinds above 13.
int GadgetKindValue(const Token &t)
{
    for (int k = 0; k < 14; ++k)
        if (!t.quoted && *kindNames[k] && t.text == kindNames[k])
            return k;
    return int(Number(t, 0, 65535, "kind"));
}

// Takes the three words or a number, so that types without a word can be written too.
int MenuTypeValue(const Token &t)
{
    if (!t.quoted && t.text == "title")
        return 256;
    if (!t.quoted && t.text == "item")
        return 512;
    if (!t.quoted && t.text == "subitem")
        return 768;
    return int(Number(t, 0, 65535, "type"));
}

bool IsGroupKeyword(const std::string &word)
{
    return word == "form" || word == "list" || word == "cat" || word == "prop";
}

// Shorter ids are filled up with blanks, as IFF ids are four bytes long: ABC becomes "ABC ".
// Quotes are allowed, which lets an id contain blanks or escaped bytes.
std::string FourCC(const Token &t, const std::string &what)
{
    if (t.text.size() > 4 || t.text.empty())
        Fail(what + " must be 1 to 4 characters: '" + t.text + "'");
    return t.text + std::string(4 - t.text.size(), ' ');
}

// Takes the lines in file order through Line, and then Finish once. After a failure the object is
// half built and is not to be used further.
class Writer {
public:
    // Set by the caller before each Line. Records remember it for errors that show up later.
    int lineNumber = 0;
    void Line(const std::vector<Token> &tokens);
    std::string Finish();

private:
    // Takes fields from tokens[i...] into the open record; returns past the last one used.
    size_t Field(const std::vector<Token> &tokens, size_t i);
    void CloseRecord();
    Node *Add(Node *parent, std::unique_ptr<Node> node);
    Node *Container();
    void StartRecord(const RecordSpec &layout, const std::vector<Token> &tokens);

    // The root of the tree. Just its children are written, so it adds no header to the file.
    Node file;
    bool started = false;
    bool automatic = false;     // the file is laid out as GadToolsBox does
    Node *gui = nullptr;        // FORM GXUI of the automatic layout
    Node *window = nullptr;     // the open FORM GXWD
    Node *run = nullptr;        // FORM holding the latest run of records of one kind
    const char *runType = nullptr;
    std::vector<Node *> groups; // explicit groups, innermost last
    std::optional<Record> record;
    std::optional<size_t> truncateAt;
};

Node *Writer::Add(Node *parent, std::unique_ptr<Node> node)
{
    // The pointer is taken before the move empties the unique_ptr; it stays valid as long as the
    // tree does.
    Node *raw = node.get();
    parent->children.push_back(std::move(node));
    return raw;
}

// Where the next record or group goes that is not one of a run.
Node *Writer::Container()
{
    if (!groups.empty())
        return groups.back();
    // Outside the automatic layout there are no implied FORMs, so things go directly into the
    // file.
    if (!automatic)
        return &file;
    return window ? window : gui;
}

// A record is complete when the next statement begins; its errors name its own line.
void Writer::CloseRecord()
{
    if (record) {
        // The qualified name picks the free function that builds the chunk, which the member
        // Finish would hide.
        try {
            ::Finish(*record);
        } catch (Failure &f) {
            f.line = record->line;
            throw;
        }
        // A failed record stays open, but the exception ends the whole conversion anyway.
        record.reset();
    }
}

// Chooses the parent for a new chunk, making the FORMs that the automatic layout needs, and then
// reads the rest of the line as fields.
void Writer::StartRecord(const RecordSpec &layout, const std::vector<Token> &tokens)
{
    auto node = std::make_unique<Node>();
    node->type = Node::Chunk;
    size_t i = 1;
    if (layout.kind == Kind::Chunk) {
        if (tokens.size() < 2)
            Fail("chunk needs an id");
        node->id = FourCC(tokens[1], "chunk id");
        i = 2;
    } else {
        node->id = layout.chunkId;
    }

    Node *parent;
    // Within explicit groups the text decides the structure, so the chunk goes right where it
    // stands and no FORM is made for it.
    if (!groups.empty() || !automatic) {
        parent = Container();
    } else if (layout.kind == Kind::Screen) {
        // A screen ends the open window, so that records after it do not land in that window's
        // FORM.
        window = run = nullptr;
        parent = gui;
    } else if (layout.kind == Kind::Prhd || layout.kind == Kind::Gtco || layout.kind == Kind::Genc ||
               layout.kind == Kind::Gena) {
        window = run = nullptr;
        auto pref = std::make_unique<Node>();
        pref->type = Node::Group;
        pref->id = "FORM";
        pref->formType = "PREF";
        parent = Add(gui, std::move(pref));
        // The preference records share their FORM with a PRHD chunk in front of them, made here as
        // six zero bytes. A prhd record is that chunk itself, so it gets none.
        if (layout.kind != Kind::Prhd) {
            auto prhd = std::make_unique<Node>();
            prhd->id = "PRHD";
            prhd->data = std::string(6, '\0');
            Add(parent, std::move(prhd));
        }
    } else if (layout.kind == Kind::Window) {
        auto form = std::make_unique<Node>();
        form->type = Node::Group;
        form->id = "FORM";
        form->formType = "GXWD";
        // The FORM stays open for the gadgets, boxes, texts and menus that follow, until another
        // window, a screen or a preference record replaces or ends it.
        window = Add(gui, std::move(form));
        run = nullptr;
        parent = window;
    } else if (layout.kind == Kind::Chunk) {
        // Ending the run keeps the order of the text: a gadget after this chunk starts a new FORM
        // behind it and does not join the earlier one.
        run = nullptr;
        parent = Container();
    } else {
        // Records of one kind in succession share a FORM: gadget, gadget, bevelbox, gadget gives
        // GXGA, GXBX and GXGA. The types are compared as pointers, which works because runType is
        // taken from the same table row.
        if (!run || runType != layout.formType) {
            auto form = std::make_unique<Node>();
            form->type = Node::Group;
            form->id = "FORM";
            form->formType = layout.formType;
            run = Add(Container(), std::move(form));
            runType = layout.formType;
        }
        parent = run;
    }
    // The record must be open before the fields are read, since Field writes into it.
    record.emplace();
    record->layout = &layout;
    record->line = lineNumber;
    record->node = Add(parent, std::move(node));
    while (i < tokens.size())
        i = Field(tokens, i);
}

size_t Writer::Field(const std::vector<Token> &t, size_t i)
{
    Record &r = *record;
    const std::string name = t[i].quoted ? "\"" + t[i].text + "\"" : t[i].text;
    // Values are wanted at i + 1 to i + n, so i + n has to be a valid index.
    const auto need = [&](size_t n) {
        if (i + n >= t.size())
            Fail(name + " needs " + std::to_string(n) + (n == 1 ? " value" : " values"));
    };
    if (t[i].quoted)
        Fail("a field name was expected, not the string " + name);
    // General fields come before the table lookup, so all records accept them, even those without
    // named fields.
    if (name == "u8" || name == "u16" || name == "u32") {
        need(2);
        const int width = name == "u8" ? 1 : name == "u16" ? 2 : 4;
        // One byte takes -128 to 255 and two take -32768 to 65535, covering the signed and
        // unsigned readings; four bytes are set apart by their own limits.
        const int64_t low = width == 4 ? INT32_MIN : -(int64_t(1) << (8 * width - 1));
        const int64_t high = width == 4 ? UINT32_MAX : (int64_t(1) << (8 * width)) - 1;
        std::string bytes;
        PutBE(bytes, uint32_t(Number(t[i + 2], low, high, name)), width);
        r.pokes.push_back({size_t(Number(t[i + 1], 0, 1 << 24, name)), bytes});
        return i + 3;
    }
    if (name == "str") {
        need(2);
        r.pokes.push_back({size_t(Number(t[i + 1], 0, 1 << 24, name)), t[i + 2].text + '\0'});
        return i + 3;
    }
    // Takes the rest of the line as data, so no further field can follow on it.
    if (name == "bytes") {
        need(2);
        r.pokes.push_back({size_t(Number(t[i + 1], 0, 1 << 24, name)), Bytes(t, i + 2)});
        return t.size();
    }
    if (name == "size") {
        need(1);
        r.size = size_t(Number(t[i + 1], 0, 1 << 24, name));
        return i + 2;
    }
    if (name == "cut") {
        need(1);
        r.cut = size_t(Number(t[i + 1], 0, 1 << 24, name));
        return i + 2;
    }
    // Goes directly to the node, as it changes the header and not the data that Finish builds.
    if (name == "length") {
        need(1);
        r.node->length = uint32_t(Number(t[i + 1], 0, UINT32_MAX, name));
        return i + 2;
    }
    if (name == "nopad") {
        r.node->nopad = true;
        return i + 1;
    }
    const FieldSpec *f = FindField(*r.layout, name);
    if (!f)
        Fail("unknown field '" + name + "' for " + r.layout->keyword);
    // The lookup above has already limited bar to menus. It takes no value, so it is handled
    // before one is demanded.
    if (name == "bar") {
        r.bar = true;
        return i + 1;
    }
    if (name == "kinddata") {
        need(1);
        r.kindData = Bytes(t, i + 1);
        return t.size();
    }
    if (name == "tag") {
        need(2);
        r.tags.push_back({uint32_t(Number(t[i + 1], 0, UINT32_MAX, "tag id")),
                          uint32_t(Number(t[i + 2], INT32_MIN, UINT32_MAX, "tag value"))});
        return i + 3;
    }
    need(1);
    const Token &v = t[i + 1];
    // A type field also exists in bevel boxes, where it is a plain number from the table; hence
    // the test of the record's kind.
    if (name == "kind" && r.layout->kind == Kind::Gadget)
        r.gadgetKind = GadgetKindValue(v);
    else if (name == "type" && r.layout->kind == Kind::Menu)
        r.menuType = MenuTypeValue(v);
    else if (name == "tagslots")
        r.tagSlots = int(Number(v, 0, 65535, name));
    else if (name == "choice")
        r.choices.push_back(v.text);
    else if (name == "count")
        r.count = int(Number(v, 0, 65535, name));
    else if (name == "default")
        r.defaultText = v.text;
    else if (name == "levelformat")
        r.levelFormat = v.text;
    else if (name == "levellength")
        r.levelLength = int(Number(v, 0, 65535, name));
    else {
        if (f->type == FieldType::Text && !v.quoted && v.text.empty())
            Fail(name + " needs a value");
        // This catches what is no number at all. A width of 70000 passes here and fails later in
        // SetValue, where the error names the line on which the record started.
        if (f->type != FieldType::Text)
            Number(v, INT32_MIN, UINT32_MAX, name);     // reported here, with its line
        r.values.push_back({f, v});
    }
    return i + 2;
}

void Writer::Line(const std::vector<Token> &tokens)
{
    if (tokens.empty())
        return;
    const Token &first = tokens[0];
    const std::string word = first.quoted ? std::string() : first.text;

    // The first line with any tokens settles the layout for the whole file: a group keyword or raw
    // leaves the structure to the text, and anything else puts it all into one FORM GXUI.
    if (!started) {
        started = true;
        automatic = !IsGroupKeyword(word) && word != "raw";
        if (automatic) {
            auto form = std::make_unique<Node>();
            form->type = Node::Group;
            form->id = "FORM";
            form->formType = "GXUI";
            gui = Add(&file, std::move(form));
        }
    }

    // With a record open, a line that starts no statement carries more fields for it, so a record
    // may spread over many lines. A quoted first token is not let through and ends as an unknown
    // statement.
    if (record && !first.quoted && !FindRecord(word) && !IsGroupKeyword(word) && word != "end" &&
        word != "raw" && word != "truncate") {
        for (size_t i = 0; i < tokens.size();)
            i = Field(tokens, i);
        return;
    }
    // Must come before the new statement is acted on, so that a fault in the earlier record is
    // reported first.
    CloseRecord();

    if (const RecordSpec *layout = FindRecord(word)) {
        StartRecord(*layout, tokens);
    } else if (IsGroupKeyword(word)) {
        if (tokens.size() < 2)
            Fail(word + " needs a type");
        auto node = std::make_unique<Node>();
        node->type = Node::Group;
        node->id = word == "cat" ? "CAT " : word == "list" ? "LIST" : word == "prop" ? "PROP" : "FORM";
        node->formType = FourCC(tokens[1], word + " type");
        for (size_t i = 2; i < tokens.size(); ++i) {
            if (!tokens[i].quoted && tokens[i].text == "nopad") {
                node->nopad = true;
            } else if (!tokens[i].quoted && tokens[i].text == "length" && i + 1 < tokens.size()) {
                node->length = uint32_t(Number(tokens[i + 1], 0, UINT32_MAX, "length"));
                ++i;
            } else {
                Fail("a group line takes only 'length N' and 'nopad'");
            }
        }
        // A record after the group must not join a run that lies before it.
        run = nullptr;
        // The container is worked out before the push, so the new group goes into the one around
        // it and then becomes the innermost itself.
        groups.push_back(Add(Container(), std::move(node)));
    } else if (word == "end") {
        if (groups.empty())
            Fail("end without an open group");
        if (tokens.size() > 1)
            Fail("end takes nothing after it");
        groups.pop_back();
    } else if (word == "raw") {
        if (tokens.size() < 2)
            Fail("raw needs bytes");
        auto node = std::make_unique<Node>();
        node->type = Node::Raw;
        node->data = Bytes(tokens, 1);
        // Ended for the same reason as with groups: the bytes have to stay between the records
        // around them.
        run = nullptr;
        Add(Container(), std::move(node));
    } else if (word == "truncate") {
        if (tokens.size() != 2)
            Fail("truncate needs one offset");
        // Only noted here and applied to the finished bytes, so it may stand anywhere in the text.
        truncateAt = size_t(Number(tokens[1], 0, INT32_MAX, "truncate"));
    } else {
        Fail("unknown statement '" + first.text + "'");
    }
}

std::string Writer::Finish()
{
    // The last record has no statement after it to close it.
    CloseRecord();
    if (!groups.empty())
        Fail("a group is not closed with end");
    std::string out;
    for (const auto &child : file.children)
        Serialize(*child, out);
    // Shortens but does not lengthen: an offset at or past the end changes nothing. The lengths in
    // the headers keep their full values.
    if (truncateAt && *truncateAt < out.size())
        out.resize(*truncateAt);
    return out;
}

// The caller must make sure of four bytes at this place. Going through uint8_t keeps a byte such
// as FF from being sign-extended over the others.
uint32_t GetBE32(const std::string &b, size_t at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// Replaces control characters and bytes above 126, so a broken id cannot garble the outline.
std::string Printable(const std::string &id)
{
    std::string out;
    for (char c : id)
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

} // namespace

// Returns true with the bytes in out, or false with the message in error; the other one is left as
// it was. The first fault ends the work.
bool GuiTextToBytes(const std::string &text, const std::string &name, std::string &out,
                    std::string &error)
{
    Writer writer;
    std::istringstream in(text);
    std::string line;
    try {
        while (std::getline(in, line)) {
            ++writer.lineNumber;
            // getline removes just the newline, so text with CR LF endings would keep a CR, which
            // would turn up in the message of an unterminated string, for instance.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            writer.Line(Tokenize(line));
        }
        // Faults found at the end, such as an open group, are given the line after the last one. A
        // faulty last record still names its own line.
        ++writer.lineNumber;
        out = writer.Finish();
    } catch (const Failure &f) {
        error = name + ":" + std::to_string(f.line ? f.line : writer.lineNumber) + ": " + f.what();
        return false;
    }
    return true;
}

// Walks the bytes without recursion: a stack holds the end of each open group, and its bottom
// entry is the file itself. A fault is marked with !! in the outline, which still returns what
// came before it.
std::string DumpIffOutline(const std::string &bytes)
{
    std::ostringstream out;
    struct Open {
        size_t end;
        bool   padAfter;
    };
    std::vector<Open> open{{bytes.size(), false}};
    size_t pos = 0;
    while (!open.empty()) {
        const Open group = open.back();
        // Reaching the end closes the group. The pad byte after it is skipped at this point,
        // because it belongs to the group around it, and just if that one has room left.
        if (pos >= group.end) {
            open.pop_back();
            if (group.padAfter && !open.empty() && pos < open.back().end)
                ++pos;
            continue;
        }
        out << std::string(2 * (open.size() - 1), ' ');
        // An id and a length take 8 bytes. Fewer cannot be a chunk, and stopping here keeps the
        // reads below within the bytes.
        if (group.end - pos < 8) {
            out << pos << ": !! " << group.end - pos << " stray bytes\n";
            break;
        }
        const std::string id = bytes.substr(pos, 4);
        const uint32_t size = GetBE32(bytes, pos + 4);
        const bool isGroup = id == "FORM" || id == "LIST" || id == "CAT " || id == "PROP";
        out << pos << ": " << Printable(id) << " " << size;
        if (isGroup && size >= 4 && pos + 12 <= bytes.size())
            out << " " << Printable(bytes.substr(pos + 8, 4));
        // The step to the children below jumps over a four-byte type, which would lead past the
        // end of such a group.
        if (isGroup && size < 4) {
            out << " !! too small for a type\n";
            break;
        }
        // In 64 bits, so that a length near 0xFFFFFFFF cannot wrap round and look as if it fitted.
        uint64_t end = uint64_t(pos) + 8 + size;
        if (end > group.end) {
            out << " !! runs past its " << (open.size() == 1 ? "file" : "group") << " (to " << end
                << ", room to " << group.end << ")";
            // The contents of a cut group are still worth seeing; a cut chunk ends the outline.
            if (!isGroup || pos + 12 > group.end) {
                out << "\n";
                break;
            }
            // The walk goes on with the room there really is, so the children are held to the
            // group around them and not to the false length.
            end = group.end;
        }
        out << "\n";
        // A chunk at 12 with length 5 ends at 25, and with its pad the next starts at 26. At the
        // very end of a group no pad is expected.
        const bool pad = (size & 1) && end < group.end;
        if (isGroup) {
            open.push_back({size_t(end), pad});
            // Past the id, the length and the type. A group with length 4 is then at its end and
            // is closed in the next round.
            pos += 12;
        } else {
            pos = size_t(end) + (pad ? 1 : 0);
        }
    }
    return out.str();
}
