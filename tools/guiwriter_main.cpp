// guiwriter: writes a .gui file from its text form (see tools/README.md), or outlines the IFF
// structure of a file.
#include "GuiWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char *const usage =
    "usage: guiwriter INPUT.txt [OUTPUT.gui]   write the .gui file (standard output without OUTPUT)\n"
    "       guiwriter --dump FILE.gui          outline the IFF structure of a file\n"
    "       '-' reads standard input.\n";

// False means the file could not be opened, with out left as it was; standard input gives true.
// The callers read errno straight afterwards, so nothing may come between.
bool ReadAll(const std::string &path, std::string &out)
{
    std::ostringstream s;
    if (path == "-") {
        // An empty input sets failbit on s, which does not matter since only str() is read later:
        // out becomes empty.
        s << std::cin.rdbuf();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        s << in.rdbuf();
    }
    out = s.str();
    return true;
}

} // namespace

// Exit codes: 0 for success, 1 when reading, converting or writing fails, 2 for wrong arguments.
int main(int argc, char **argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--dump")) {
        std::string bytes;
        if (!ReadAll(argv[2], bytes)) {
            std::fprintf(stderr, "guiwriter: cannot read %s: %s\n", argv[2], std::strerror(errno));
            return 1;
        }
        std::fputs(DumpIffOutline(bytes).c_str(), stdout);
        return 0;
    }
    // A lone '-' passes as the name of standard input; any other first argument that begins with
    // '-' ends in the usage text.
    if (argc < 2 || argc > 3 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string text, bytes, error;
    if (!ReadAll(argv[1], text)) {
        std::fprintf(stderr, "guiwriter: cannot read %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    if (!GuiTextToBytes(text, argv[1], bytes, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (argc == 2) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        // The flush brings a late write error into the exit code.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Tested after close(), which writes out the buffer and can fail itself; the same test catches
    // a file that did not open.
    if (!out) {
        std::fprintf(stderr, "guiwriter: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
