// The benchmarks' GUIs in guiwriter's text form: the same window of every gadget kind for the
// scanner benchmark and the scale benchmark, so their figures describe the same input.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace benchgui {

// One window named `name` with `gadgets` gadgets of every kind (tags, choices, defaults) and a
// fifth as many menu entries, in guiwriter's text form.
inline void appendWindow(std::string &text, const std::string &name, int gadgets)
{
    text += "window\n  name " + name + "\n  title \"Bench\"\n  screentitle \"Bench\"\n"
            "  idcmp 0x0000037C\n  flags 0x0000100E\n  left 0\n  top 0\n  width 640\n"
            "  height 480\n  newlookmenus 1\n"
            "bevelbox left 8 top 4 width 432 height 96 type 1\n"
            "intuitext frontpen 1 backpen 0 drawmode 1 left 16 top 8 text \"Bench\"\n";
    static const char *kinds[] = {"button", "checkbox", "integer", "listview", "mx", "number",
                                  "cycle", "palette", "scroller", "slider", "string", "text"};
    char line[256];
    for (int i = 0; i < gadgets; ++i) {
        const char *kind = kinds[i % 12];
        std::snprintf(line, sizeof line,
                      "gadget\n  kind %s\n  left %d top %d width 100 height 14 id %d flags 0x0001\n"
                      "  label \"Gadget %d\" srclabel gad%d\n  tag 0x80080040 0x5F\n",
                      kind, i % 500, i % 400, i % 65536, i, i);   // ids are 16 bits
        text += line;
        if (!std::strcmp(kind, "listview") || !std::strcmp(kind, "mx") || !std::strcmp(kind, "cycle"))
            text += "  choice \"One\"\n  choice \"Two\"\n  choice \"Three\"\n";
        else if (!std::strcmp(kind, "string") || !std::strcmp(kind, "text"))
            text += "  default \"Hello\"\n";
    }
    for (int i = 0; i < gadgets / 5; ++i) {
        if (i % 10 == 0)
            std::snprintf(line, sizeof line, "menu type title text \"Menu %d\" srclabel m%d\n", i, i);
        else if (i % 10 == 5)
            std::snprintf(line, sizeof line, "menu type item bar\n");
        else
            std::snprintf(line, sizeof line, "menu type item text \"Item %d\" srclabel item%d commkey %c\n",
                          i, i, 'A' + i % 26);
        text += line;
    }
}

} // namespace benchgui
