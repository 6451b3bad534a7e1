// sweepgen: writes .gui files for the compile sweep, each with the gleanor options to scan it
// with. From a seed, program i is either a random GUI (every gadget kind, choices, tags the
// generator knows, menus with items, sub-items and bars, bevel boxes, texts) or, when a corpus
// folder is given, one of its real files with its window names, titles, labels, source labels,
// menu texts and keys replaced. The texts are picked to be awkward for generated C: quotes,
// backslashes, trigraphs, comment ends, control and high bytes, 79-character texts, leading
// digits, names of system functions and of the program's own objects, and repeats.
//
//   sweepgen --seed N --count M --out DIR [--corpus DIR] [--first I]
//
// Writes DIR/<seed>_<i>.gui and DIR/<seed>_<i>.opts (one gleanor option a line).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GadgetTags.h"
#include "GuiWriter.h"

namespace {

using Rng = std::mt19937_64;

// main seeds one generator per program from the seed and the program's index, so a single program
// can be made again with --first I --count 1 and the same corpus. randomGui writes guiwriter text
// that GuiTextToBytes turns into a file, while mangle overwrites text fields inside a real file's
// bytes. Both take their texts from text(), which draws on the list here. Each random draw moves
// the generator on, so adding, removing or reordering one changes whatever follows in that
// program.
const std::vector<std::string> &awkwardTexts()
{
    // The \? keeps this source free of trigraphs while the text still holds them. Repeated entries
    // make name clashes likelier. The built texts reach the 79-character limit, one with a quote
    // as its last character.
    static const std::vector<std::string> texts = {
        "Say \"hi\"", "C:\\dir\\", "back\\", "\\", "\"", "'", "it's", "What?\?!", "?\?/", "?\?=x",
        "a */ b", "*/", "/*", "// x", "#define X", "%s %d %n", "$ProjectName", "Tab\there",
        "Bell\x07", "Esc\x1b[0m", "Del\x7f", "\xe4\xf6\xfc\xdf", "\xff", "Line\rEnd", "Line\nNext",
        "8COLS", "3D", "0", "00", "1st", "9Lives", "_Ok", "Ok-Button", "Save As...", "Quit Now!",
        "Open", "Close", "Wait", "Read", "Write", "Delay", "OpenFont", "OpenWindow",
        "CloseWindow", "Text", "Move", "Draw", "main", "CMsg", "TRUE", "NULL", "UBYTE", "List",
        "Font", "CFont", "Attr", "Scr", "Wnd", "SysBase", "GfxBase", "printf", "exit",
        "ShutdownProgram", "BBoxRender", "SetupGadget", "tagcount", "ID_Ok", "MSG_USER_ERROR",
        "dup", "dup", "Dup", "Ok", "Ok", "BODY", "A", "x", "", " ", "  lead", "trail  ",
        std::string(79, 'W'), std::string(78, 'a') + "\"", std::string(70, '?') + "?\?/",
        "Ok" + std::string(77, '_'),
    };
    return texts;
}

// v must not be empty: size() - 1 would wrap round to the largest size_t and index far outside the
// list.
std::string pick(Rng &rng, const std::vector<std::string> &v)
{
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
}

// Both ends are included, so number(rng, 0, 1) is an even choice and number(rng, 0, 4) == 0 comes
// up one time in five.
int number(Rng &rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// A text for a field that holds at most max characters: an awkward one, a plain one or a mix.
std::string text(Rng &rng, size_t max)
{
    std::string t;
    // One draw in five gives a plain text, one gives two awkward texts joined, and the other three
    // give a single awkward text.
    switch (number(rng, 0, 4)) {
    case 0:
        t = "Plain" + std::to_string(number(rng, 0, 99));
        break;
    case 1:
        t = pick(rng, awkwardTexts()) + pick(rng, awkwardTexts());
        break;
    default:
        t = pick(rng, awkwardTexts());
        break;
    }
    // A plain cut by bytes, which can remove the end of an awkward text. With max 1, as for a menu
    // key, one character or none is left.
    if (t.size() > max)
        t.resize(max);
    return t;
}

// The text as a quoted guiwriter text: every byte that is not a letter or digit as \xHH.
std::string quoted(const std::string &t)
{
    std::string out = "\"";
    // unsigned char matters for high bytes: a negative char would print as FFFFFFE4 instead of E4.
    // A space becomes \x20 and a quote \x22, so no text can end the quoted string early.
    for (unsigned char c : t) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

uint32_t randomBits(Rng &rng, uint32_t mask)
{
    // The low 32 bits of one 64-bit draw, cut to the mask: 0x3F gives 0 to 63.
    return static_cast<uint32_t>(rng()) & mask;
}

// Tag values the generator gives their own entry forms, and the kinds that use them.
constexpr uint32_t GT_Underscore = 0x80080040, GTCY_Labels = 0x8008000E, GTMX_Labels = 0x80080009,
                   GTLV_Labels = 0x80080006, GTST_String = 0x8008002D, GTTX_Text = 0x8008000B,
                   GTSL_LevelFormat = 0x8008002A, STRINGA_Justification = 0x80032010;

std::string randomGui(Rng &rng)
{
    std::ostringstream gui;
    // The names bring a space, a leading digit, a quote, a comment end and, in the last one, a
    // missing .font ending.
    static const std::vector<std::string> fonts = {
        "topaz.font", "Times New Roman.font", "helvetica-bold.font", "8bit.font", "a\"b.font",
        "x*/y.font", "Open.font", "diamond",
    };
    gui << "screen title " << quoted(text(rng, 79)) << " width 640 height 256 font "
        << quoted(pick(rng, fonts)) << " fontsize " << number(rng, 0, 30) << "\n";

    int windows = number(rng, 1, 2);
    // Not reset between windows, and raised by at least 1 after each gadget, so no two gadgets of
    // a program share an id, though numbers may be skipped.
    int nextId = number(rng, 0, 3);
    int tagCount = 0;
    const GadgetTagRow *tags = gadgetTagRows(&tagCount);
    static const int kinds[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13 };

    for (int w = 0; w < windows; w++) {
        // The name limit of 33 and the title limits of 79 leave one byte for the closing zero in
        // the 34 and 80 byte fields that mangle fills.
        gui << "window name " << quoted(text(rng, 33)) << " title " << quoted(text(rng, 79))
            << " screentitle " << quoted(text(rng, 79)) << " idcmp " << randomBits(rng, 0xFFFFFFFF)
            << " flags " << randomBits(rng, 0xFFFFFFFF) << " left " << number(rng, 0, 50)
            << " top " << number(rng, 0, 50) << " width " << number(rng, 50, 640) << " height "
            << number(rng, 30, 256);
        // The two ranges meet at 100, so a maximum is never below its minimum. In about half the
        // windows the limits are left out altogether.
        if (number(rng, 0, 1))
            gui << " minwidth " << number(rng, 0, 100) << " minheight " << number(rng, 0, 100)
                << " maxwidth " << number(rng, 100, 1000) << " maxheight " << number(rng, 100, 1000);
        if (number(rng, 0, 1))
            gui << " autoadjust 1";
        if (number(rng, 0, 1))
            gui << " newlookmenus " << number(rng, 0, 1);
        gui << "\n";

        // The count is drawn once, when the loop starts; 0 writes no box.
        for (int b = number(rng, 0, 3); b > 0; b--)
            gui << "bevelbox left " << number(rng, 0, 300) << " top " << number(rng, 0, 200)
                << " width " << number(rng, 0, 300) << " height " << number(rng, 0, 100)
                << " type " << number(rng, 0, 8) << "\n";
        for (int t = number(rng, 0, 3); t > 0; t--)
            gui << "intuitext frontpen " << number(rng, 0, 255) << " backpen "
                << number(rng, 0, 255) << " drawmode " << number(rng, 0, 7) << " left "
                << number(rng, 0, 300) << " top " << number(rng, 0, 200) << " text "
                << quoted(text(rng, 79)) << "\n";

        for (int g = number(rng, 0, 12); g > 0; g--) {
            int kind = kinds[number(rng, 0, static_cast<int>(sizeof kinds / sizeof kinds[0]) - 1)];
            gui << "gadget kind " << kind << " left " << number(rng, 0, 600) << " top "
                << number(rng, 0, 250) << " width " << number(rng, 0, 300) << " height "
                << number(rng, 0, 60) << " id " << nextId << " flags " << randomBits(rng, 0x3F)
                << " label " << quoted(text(rng, 79)) << " srclabel " << quoted(text(rng, 37))
                << "\n";
            nextId += number(rng, 1, 3);
            for (int t = number(rng, 0, 3); t > 0; t--) {
                const GadgetTagRow &row = tags[number(rng, 0, tagCount - 1)];
                // Two tags get a narrow range, 0 to 255 for GT_Underscore and 0 to 3 for
                // STRINGA_Justification; the others take any 32 bits. The value is drawn before
                // the skip below, so a skipped tag uses up a draw too.
                uint32_t value = row.value == GT_Underscore ? randomBits(rng, 0xFF)
                                 : row.value == STRINGA_Justification ? randomBits(rng, 3)
                                 : randomBits(rng, 0xFFFFFFFF);
                // Labels and texts are the kinds' own below.
                if (row.value == GTCY_Labels || row.value == GTMX_Labels || row.value == GTLV_Labels
                    || row.value == GTST_String || row.value == GTTX_Text
                    || row.value == GTSL_LevelFormat)
                    continue;
                gui << "  tag " << row.value << " " << value << "\n";
            }
            // Drawn for each gadget, though only kinds 4, 5 and 7 use it.
            int choices = number(rng, 0, 6);
            switch (kind) {
            case 7:
                gui << "  tag " << GTCY_Labels << " 0\n";
                break;
            case 5:
                gui << "  tag " << GTMX_Labels << " 0\n";
                break;
            case 4:
                gui << "  tag " << GTLV_Labels << " 0\n";
                break;
            case 12:
                gui << "  tag " << GTST_String << " 0\n  default " << quoted(text(rng, 79)) << "\n";
                break;
            case 13:
                gui << "  tag " << GTTX_Text << " 0\n  default " << quoted(text(rng, 79)) << "\n";
                break;
            // Kind 11 gets its format through a line of its own and not as a tag.
            case 11:
                gui << "  levelformat " << quoted(text(rng, 40)) << "\n";
                break;
            default:
                break;
            }
            // choices can be 0, which leaves a labels tag with no entries: an empty list is one of
            // the cases to compile.
            if (kind == 4 || kind == 5 || kind == 7)
                for (int c = 0; c < choices; c++)
                    gui << "  choice " << quoted(text(rng, 79)) << "\n";
        }

        int titles = number(rng, 0, 3);
        for (int m = 0; m < titles; m++) {
            gui << "menu type title text " << quoted(text(rng, 79)) << " flags "
                << randomBits(rng, 0xFFFF) << "\n";
            for (int i = number(rng, 0, 5); i > 0; i--) {
                // Chosen line by line without looking back, so a sub-item may directly follow a
                // title, with no item before it.
                const char *type = number(rng, 0, 3) == 0 ? "subitem" : "item";
                if (number(rng, 0, 4) == 0) {
                    gui << "menu type " << type << " bar\n";
                    continue;
                }
                gui << "menu type " << type << " text " << quoted(text(rng, 79)) << " srclabel "
                    << quoted(text(rng, 33)) << " commkey " << quoted(text(rng, 1)) << " flags "
                    << randomBits(rng, 0xFFFF) << "\n";
            }
        }
    }
    return gui.str();
}

// ---- Real files with their texts replaced --------------------------------------------------

uint32_t be32(const std::string &b, size_t at)
{
    // Reads the most significant byte first, as IFF stores sizes: 00 00 01 2C is 300. The step
    // through uint8_t stops bytes from 0x80 up from being sign-extended. The caller makes sure
    // four bytes are there.
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16)
           | (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

void putText(Rng &rng, std::string &bytes, size_t chunk, size_t size, size_t offset, size_t field)
{
    // A record too short for the field is left alone without a draw; otherwise one field in five
    // keeps its real text.
    if (offset + field > size || number(rng, 0, 4) == 0)
        return;
    std::string t = text(rng, field - 1);
    // The whole field is zeroed first, so nothing of a longer old text remains behind the new one,
    // and the limit of field - 1 keeps a closing zero. No byte is added or removed, so the chunk
    // sizes stay right.
    std::fill(bytes.begin() + static_cast<long>(chunk + offset),
              bytes.begin() + static_cast<long>(chunk + offset + field), '\0');
    std::copy(t.begin(), t.end(), bytes.begin() + static_cast<long>(chunk + offset));
}

// Walks the IFF groups between begin and end and replaces the texts of the records it knows.
void mangle(Rng &rng, std::string &bytes, size_t begin, size_t end)
{
    size_t at = begin;
    while (at + 8 <= end) {
        std::string id = bytes.substr(at, 4);
        size_t size = be32(bytes, at + 4);
        size_t data = at + 8;
        // A chunk that claims more bytes than its group holds ends the walk; it and what follows
        // stay unchanged.
        if (data + size > end)
            return;
        if (id == "FORM" || id == "LIST" || id == "CAT " || id == "PROP") {
            // A group's data starts with a 4-byte type, and its chunks come after that. With a
            // size below 4 the start lies past the end and the inner loop does not run.
            mangle(rng, bytes, data + 4, data + size);
        } else if (id == "WDDA") {
            // The fields lie end to end: 0 + 34 = 34, 34 + 80 = 114, and the last one ends at 194.
            putText(rng, bytes, data, size, 0, 34);
            putText(rng, bytes, data, size, 34, 80);
            putText(rng, bytes, data, size, 114, 80);
        } else if (id == "GADA") {
            putText(rng, bytes, data, size, 30, 80);
            putText(rng, bytes, data, size, 110, 38);
        } else if (id == "MEDA") {
            // Again end to end, 20 + 80 = 100 and 100 + 34 = 134, then a 2-byte field for one key
            // character and its zero.
            putText(rng, bytes, data, size, 20, 80);
            putText(rng, bytes, data, size, 100, 34);
            putText(rng, bytes, data, size, 134, 2);
        } else if (id == "ITXT") {
            putText(rng, bytes, data, size, 20, 80);
        }
        // IFF pads an odd chunk with a byte its size does not count: size 5 moves on by 8 + 5 + 1
        // = 14.
        at = data + size + (size & 1);
    }
}

std::vector<std::string> corpusFiles(const std::string &folder)
{
    std::vector<std::string> files;
    // A folder that cannot be opened gives an empty list, and main then makes only random
    // programs.
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string name = e->d_name;
            // The length test keeps the subtraction from wrapping and drops a file named just
            // .gui.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gui") == 0)
                files.push_back(folder + "/" + name);
        }
        closedir(d);
    }
    // readdir promises no order; sorting ties an index to the same file on each run over the same
    // folder.
    std::sort(files.begin(), files.end());
    return files;
}

bool readFile(const std::string &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// One option or value a line, so a line end inside a text becomes "_"; gleanor refuses an
// empty author, so that one is never empty.
std::string optionText(Rng &rng, size_t max)
{
    // The list holds an empty text, so an empty result is a normal case here and not an error.
    std::string t = text(rng, max);
    for (char &c : t)
        if (c == '\n' || c == '\r' || c == '\0')
            c = '_';
    return t.empty() ? "A" : t;
}

std::string gleanorOptions(Rng &rng)
{
    std::string opts;
    // Each switch is put in or left out by its own even draw, so any combination of the six can
    // occur.
    for (const char *o : { "--asl", "--icon", "--unroll", "--image", "--pragmas",
                           "--no-active-screen" })
        if (number(rng, 0, 1))
            opts += std::string(o) + "\n";
    opts += "--author\n" + optionText(rng, 60) + "\n--email\n" + optionText(rng, 60) + "\n";
    opts += "--project-version\n" + optionText(rng, 30) + "\n";
    return opts;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long long seed = 1;
    int count = 0, first = 0;
    std::string out, corpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string o = argv[i];
        if (o == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (o == "--count")
            count = std::atoi(argv[i + 1]);
        else if (o == "--first")
            first = std::atoi(argv[i + 1]);
        else if (o == "--out")
            out = argv[i + 1];
        else if (o == "--corpus")
            corpus = argv[i + 1];
        else {
            std::cerr << "sweepgen: unknown option " << o << "\n";
            return 2;
        }
    }
    // count starts at 0 and atoi gives 0 for a word that is no number, so a missing or unreadable
    // --count ends here as well.
    if (out.empty() || count <= 0) {
        std::cerr << "usage: sweepgen --seed N --count M --out DIR [--corpus DIR] [--first I]\n";
        return 2;
    }
    const std::vector<std::string> real = corpus.empty() ? std::vector<std::string>()
                                                         : corpusFiles(corpus);
    for (int i = first; i < first + count; i++) {
        // The factor keeps neighbouring seeds apart while indices stay below 1000003: seed 1 with
        // index 5 gives 1000008, seed 2 with index 0 gives 2000006.
        Rng rng(seed * 1000003ULL + static_cast<unsigned long long>(i));
        std::string bytes, error, origin;
        // With a corpus, odd indices take real files in turn: 1 gives file 0, 3 gives file 1, and
        // so on, starting over after the last. Even indices stay random.
        if (!real.empty() && i % 2 == 1) {
            origin = real[static_cast<size_t>(i / 2) % real.size()];
            if (!readFile(origin, bytes)) {
                std::cerr << "sweepgen: cannot read " << origin << "\n";
                return 1;
            }
            // The first 12 bytes are the outer group's id, size and type. The walk ends where that
            // size says or at the end of the file, whichever comes first; a shorter file is passed
            // on unchanged.
            if (bytes.size() >= 12)
                mangle(rng, bytes, 12, std::min<size_t>(bytes.size(), 8 + be32(bytes, 4)));
        } else {
            origin = "random";
            std::string gui = randomGui(rng);
            // A text the writer refuses stops the whole run; the message gives the seed and index
            // needed to make it again.
            if (!GuiTextToBytes(gui, "sweep", bytes, error)) {
                std::cerr << "sweepgen: seed " << seed << " program " << i << ": " << error << "\n";
                return 1;
            }
        }
        std::string base = out + "/" + std::to_string(seed) + "_" + std::to_string(i);
        std::ofstream gui(base + ".gui", std::ios::binary);
        gui.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream opts(base + ".opts", std::ios::binary);
        // Drawn from the same generator after the program, so the options depend on the seed and
        // index too.
        opts << gleanorOptions(rng);
        // Records the corpus file a program was made from, or the word random, to trace a failing
        // program back.
        std::ofstream from(base + ".from");
        from << origin << "\n";
        if (!gui || !opts || !from) {
            std::cerr << "sweepgen: cannot write " << base << "\n";
            return 1;
        }
    }
    return 0;
}
