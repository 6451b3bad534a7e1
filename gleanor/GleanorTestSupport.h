// Test support for the scanner: chunk data and .gui files built byte by byte, a private
// directory (and RAM:) per test, and file helpers.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace gleanortest {

// Grows the buffer just enough to hold the byte, filling any gap with NULs, so fields can be
// written in any order and past the current end. Existing bytes are overwritten, never moved. Only
// the low eight bits of the value are kept.
inline void put8(std::string &b, size_t offset, uint32_t value)
{
    if (b.size() < offset + 1)
        b.resize(offset + 1, '\0');
    b[offset] = static_cast<char>(value & 0xFF);
}
// Big-endian: 0x1234 at offset 0 becomes the bytes 12 34. Bits above the sixteenth are dropped by
// the masking in put8(), which put32() relies on for its low half.
inline void put16(std::string &b, size_t offset, uint32_t value)
{
    put8(b, offset, value >> 8);
    put8(b, offset + 1, value);
}
inline void put32(std::string &b, size_t offset, uint32_t value)
{
    put16(b, offset, value >> 16);
    put16(b, offset + 2, value);
}
// The text and its NUL.
inline void putText(std::string &b, size_t offset, const std::string &text)
{
    for (size_t i = 0; i < text.size(); i++)
        put8(b, offset + i, static_cast<uint8_t>(text[i]));
    // Written even for an empty text, so the call makes the buffer at least offset + 1 bytes long.
    put8(b, offset + text.size(), 0);
}
// Works on its own copy: a longer string is cut, a shorter one is filled up with NULs.
inline std::string sized(std::string b, size_t size)
{
    b.resize(size, '\0');
    return b;
}

// ---- IFF ---------------------------------------------------------------------------------------
inline std::string be32(uint32_t v)
{
    std::string b;
    put32(b, 0, v);
    return b;
}
inline std::string chunk(const std::string &id, const std::string &data)
{
    // The length field counts the data alone, without the header or the pad byte.
    std::string out = id + be32(static_cast<uint32_t>(data.size())) + data;
    // IFF chunks start at even offsets, so odd data gets a pad byte. Three bytes of data give 4 +
    // 4 + 3 + 1 = 12 bytes with a stored length of 3.
    if (data.size() & 1)
        out += '\0';
    return out;
}
inline std::string form(const std::string &type, const std::string &body)
{
    // The length of a FORM includes its four-byte type, hence the + 4: an empty body gives a
    // length of 4. No pad byte is added here, because a body made of chunk() and form() results
    // already has an even size.
    return "FORM" + be32(static_cast<uint32_t>(body.size() + 4)) + type + body;
}

// ---- Records -----------------------------------------------------------------------------------
inline std::string screenData(const std::string &title, uint32_t width, uint32_t height,
                              uint32_t modeID, const std::string &font, uint32_t fontSize)
{
    std::string b(594, '\0');
    // Up to 83 characters fit before the width at 88. The tail of a longer title would be partly
    // overwritten by the fields stored after it.
    putText(b, 4, title);
    put16(b, 88, width);
    put16(b, 90, height);
    put32(b, 94, modeID);
    putText(b, 384, font);
    put16(b, 516, fontSize);
    return b;
}

// The defaults describe a complete window, so a test sets only the fields it is about. The signed
// members go through put32(), which stores a negative value in two's complement, for example -1 as
// FFFFFFFF.
struct WindowRecord {
    std::string name = "Project0";
    std::string title = "Window title";
    std::string screenTitle = "Screen title";
    uint32_t idcmp = 0x0000027C, flags = 0x0000100E, present = 0;
    uint32_t innerWidth = 0, innerHeight = 0, mouseQueue = 0, rptQueue = 0;
    int32_t left = 10, top = 20, width = 300, height = 200;
    int32_t minWidth = 67, minHeight = 21, maxWidth = 640, maxHeight = 256, newLook = 1;
};
inline std::string windowData(const WindowRecord &w)
{
    std::string b(348, '\0');
    // The three texts sit back to back in fields of 34, 80 and 84 bytes, NUL included. A longer
    // text runs into the next field and is then partly overwritten by it.
    putText(b, 0, w.name);
    putText(b, 34, w.title);
    putText(b, 114, w.screenTitle);
    put32(b, 198, w.idcmp);
    put32(b, 202, w.flags);
    put16(b, 208, w.present);
    put16(b, 210, w.innerWidth);
    put16(b, 212, w.innerHeight);
    put16(b, 216, w.mouseQueue);
    put16(b, 218, w.rptQueue);
    // Positions and sizes are 32-bit values placed eight bytes apart; the four bytes between them
    // stay zero.
    put32(b, 240, w.left);
    put32(b, 248, w.top);
    put32(b, 256, w.width);
    put32(b, 264, w.height);
    put32(b, 304, w.minWidth);
    put32(b, 312, w.minHeight);
    put32(b, 320, w.maxWidth);
    put32(b, 328, w.maxHeight);
    // Ends exactly at byte 348, the size of the record.
    put32(b, 344, w.newLook);
    return b;
}

// A gadget record as GadToolsBox lays it out: the common fields, the tag slots from 168 on,
// and the kind's data right after the last slot.
struct GadgetRecord {
    uint32_t left = 10, top = 20, width = 100, height = 14, id = 0, flags = 0x10;
    std::string label = "_Ok", srcLabel = "OkGad";
    uint32_t kind = 1;
    std::vector<std::pair<uint32_t, uint32_t>> tags;
    int slots = -1;                  // the stored number of tag slots; -1: tags.size()
    std::string kindData;            // the bytes after the slots
};
inline std::string gadgetData(const GadgetRecord &g)
{
    // A slot count given by the test wins over the number of tags, so a record can have empty
    // slots or a count that disagrees with its tags. One tag with slots = 4 gives 168 + 32 = 200
    // bytes, the last three slots zero.
    const size_t slots = g.slots < 0 ? g.tags.size() : static_cast<size_t>(g.slots);
    std::string b(168 + 8 * slots, '\0');
    put16(b, 0, g.left);
    put16(b, 2, g.top);
    put16(b, 4, g.width);
    put16(b, 6, g.height);
    put16(b, 16, g.id);
    put16(b, 20, g.flags);
    putText(b, 30, g.label);
    putText(b, 110, g.srcLabel);
    put16(b, 148, g.kind);
    put16(b, 150, static_cast<uint32_t>(slots));
    // With more tags than slots, put32() extends the record beyond the stored count, and the kind
    // data then follows the last tag.
    for (size_t i = 0; i < g.tags.size(); i++) {
        put32(b, 168 + 8 * i, g.tags[i].first);
        put32(b, 172 + 8 * i, g.tags[i].second);
    }
    return b + g.kindData;
}
// A counted text: a 16-bit length that counts the NUL (or the length given), the text, a NUL.
inline std::string counted(const std::string &text, int length = -1)
{
    std::string b;
    // "On" becomes 00 03, the two letters and a NUL. A length passed in changes only the stored
    // number, not the bytes that follow, so a test can make the two disagree.
    put16(b, 0, length < 0 ? static_cast<uint32_t>(text.size() + 1) : static_cast<uint32_t>(length));
    return b + text + std::string(1, '\0');
}
// The kind data of a list view, MX or cycle gadget: the count (by default the number of
// entries), then each entry as a counted text.
inline std::string choiceData(const std::vector<std::string> &entries, int count = -1)
{
    std::string b;
    // As in counted(), an explicit count leaves the entries alone. The entries On and Off give 2 +
    // 5 + 6 = 13 bytes, an odd size that chunk() later pads.
    put16(b, 0, count < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count));
    for (const std::string &e : entries)
        b += counted(e);
    return b;
}

inline std::string menuData(uint32_t type, bool bar, uint32_t flags, const std::string &text,
                            const std::string &label, const std::string &key)
{
    std::string b(138, '\0');
    put16(b, 0, type);
    // A bar is marked by all 32 bits set, anything else by zero.
    put32(b, 2, bar ? 0xFFFFFFFF : 0);
    put16(b, 10, flags);
    putText(b, 20, text);
    putText(b, 100, label);
    // The key field is the last four bytes of the record, so three characters and the NUL fit; a
    // longer key makes the record grow.
    putText(b, 134, key);
    return b;
}

inline std::string bboxData(uint32_t left, uint32_t top, uint32_t width, uint32_t height, uint32_t type)
{
    std::string b(10, '\0');
    // The five 16-bit words fill the ten bytes completely.
    put16(b, 0, left);
    put16(b, 2, top);
    put16(b, 4, width);
    put16(b, 6, height);
    put16(b, 8, type);
    return b;
}

inline std::string itextData(uint32_t front, uint32_t back, uint32_t mode, uint32_t left,
                             uint32_t top, const std::string &text)
{
    std::string b(100, '\0');
    put8(b, 0, front);
    put8(b, 1, back);
    // Byte 3 is left zero, so that the 16-bit fields start at the even offset 4.
    put8(b, 2, mode);
    put16(b, 4, left);
    put16(b, 6, top);
    putText(b, 20, text);
    return b;
}

// One window's FORM GXWD with its record and nested groups.
inline std::string windowForm(const WindowRecord &w, const std::string &nested = "")
{
    // The window's own record comes before its nested groups, so a reader meets the window first.
    return form("GXWD", chunk("WDDA", windowData(w)) + nested);
}
inline std::string guiFile(const std::string &screen, const std::string &windows)
{
    // Takes the bare screen record and wraps it itself, while windows must already be finished
    // groups such as windowForm() returns.
    return form("GXUI", chunk("GGUI", screen) + windows);
}

// ---- Files -------------------------------------------------------------------------------------
inline std::string readFile(const std::string &name)
{
    // A file that cannot be opened gives an empty string, just like an empty file; use exists()
    // where the difference matters.
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
inline void writeFile(const std::string &name, const std::string &bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the scanner opens it. An existing file is replaced.
    std::ofstream(name, std::ios::binary) << bytes;
}
inline bool exists(const std::string &name)
{
    struct stat st;
    // lstat() does not follow links, so a dangling symbolic link counts as existing.
    return lstat(name.c_str(), &st) == 0;
}
inline std::vector<std::string> filesIn(const std::string &dir, const std::string &suffix)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            // The size test keeps the subtraction from wrapping round, and leaves out a name that
            // is nothing but the suffix. Names come back in directory order, unsorted, and a
            // missing directory gives an empty list.
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    return names;
}
// The names of the entries of dir, sorted, without "." and "..".
inline std::vector<std::string> namesIn(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(d);
    }
    // readdir() promises no order; sorting lets tests compare the result with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
inline void removeTree(const std::string &dir)
{
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == "..")
                continue;
            const std::string path = dir + "/" + n;
            struct stat st;
            // With lstat() a link to a directory is unlinked rather than entered, so nothing
            // outside the tree is deleted.
            if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                removeTree(path);
            else
                unlink(path.c_str());
        }
        closedir(d);
    }
    // Succeeds only once the directory is empty, so it comes after the loop. For a missing
    // directory it fails without effect.
    rmdir(dir.c_str());
}

// A fresh directory for one test, with RAM: inside it, so that tests run side by side never
// share the scanner's temporary file.
struct TempDir {
    std::string path;
    TempDir()
    {
        // mkdtemp() replaces the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/gleanor-test-XXXXXX";
        if (mkdtemp(name))
            path = name;
        // Only names the directory; it is not created here. The variable belongs to the whole
        // process, so the latest TempDir decides it.
        setenv("FORMLOOM_RAM", (path + "/ram").c_str(), 1);
    }
    ~TempDir() { removeTree(path); }
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};

// The lines of text, each with its newline.
inline std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is kept as it is: "a\nb" gives "a\n" and "b". No returned
        // line is ever empty, so callers may look at line[0] and line.back().
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

} // namespace gleanortest
