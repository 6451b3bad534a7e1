// Tool types: on this host a program's "icon" is a text file "<name>.info" of NAME=VALUE lines,
// one tool type per line in the order they are listed.
#include "CorvaneLibs.h"
#include "CorvaneShared.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Dos.h"

namespace {

constexpr size_t MAX_TOOL_LENGTH = 1023;   // longer lines are cut
constexpr size_t MAX_TOOL_COUNT = 4096;    // further lines are not read

// A loaded icon stays for the rest of the run, as the tool-type arrays point into it.
struct LoadedIcon {
    std::vector<std::string> lines;
    std::vector<char *> tools;
};
std::vector<std::unique_ptr<LoadedIcon>> loadedIcons;

// A name that starts at the root or names a volume does not depend on the drawer.
bool isAbsolute(const std::string &name)
{
    if (!name.empty() && name[0] == '/')
        return true;
    size_t colon = name.find(':');
    return colon != std::string::npos && name.find('/') > colon;
}

std::string iconPath(const char *drawer, const char *name)
{
    std::string path = name;
    if (!isAbsolute(path) && drawer[0] != '\0') {
        std::string dir = drawer;
        char last = dir.back();
        path = (last == '/' || last == ':') ? dir + path : dir + "/" + path;
    }
    return path + ".info";
}

char **loadIcon(const std::string &path)
{
    FILE *file = DosOpen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    auto icon = std::make_unique<LoadedIcon>();
    std::string line;
    bool full = false;            // the line reached its limit; the rest up to the newline is dropped
    bool cut = false;             // a NUL ended the line's text
    int c;
    auto endLine = [&]() {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        icon->lines.push_back(line);
        line.clear();
        full = cut = false;
    };
    while (icon->lines.size() < MAX_TOOL_COUNT && (c = fgetc(file)) != EOF) {
        if (c == '\n') {
            endLine();
            continue;
        }
        if (c == '\0')
            cut = true;
        if (!cut && !full) {
            line += static_cast<char>(c);
            full = line.size() >= MAX_TOOL_LENGTH;
        }
    }
    bool pending = !line.empty() || full || cut;
    if (pending && icon->lines.size() < MAX_TOOL_COUNT)
        endLine();
    fclose(file);
    for (std::string &text : icon->lines)
        icon->tools.push_back(&text[0]);
    icon->tools.push_back(nullptr);
    loadedIcons.push_back(std::move(icon));
    return loadedIcons.back()->tools.data();
}

// The entry NAME=VALUE whose name matches, case aside: its value (empty for an entry without
// "="), or none.
char *findToolType(char **tools, const char *name)
{
    if (!tools || !name)
        return nullptr;
    for (; *tools; tools++) {
        char *entry = *tools;
        size_t i = 0;
        while (entry[i] != '\0' && entry[i] != '=' && name[i] != '\0' &&
               toupper(static_cast<unsigned char>(entry[i])) == toupper(static_cast<unsigned char>(name[i])))
            i++;
        if (name[i] != '\0')
            continue;
        if (entry[i] == '=')
            return entry + i + 1;
        if (entry[i] == '\0')
            return entry + i;
    }
    return nullptr;
}

} // namespace

extern "C" {

char **FindTools(void *, const char *name, const char *drawer)
{
    if (!drawer)
        return nullptr;
    if (openIconLib() != 0)
        return nullptr;
    char **tools = name ? loadIcon(iconPath(drawer, name)) : nullptr;
    closeIconLib();
    return tools;
}

long FindIcon(long (*callback)(char **tools), void *icon, const char *name)
{
    std::string programDir = ProgramDir();
    if (programDir.empty() || !callback)
        return 0;
    return callback(FindTools(icon, name, programDir.c_str()));
}

char *GetToolStr(char **tools, const char *name, char *defaultValue)
{
    if (openIconLib() != 0)
        return nullptr;
    char *value = findToolType(tools, name);
    closeIconLib();
    return value ? value : defaultValue;
}

int GetToolInt(char **tools, const char *name, int defaultValue)
{
    if (openIconLib() != 0)
        return 0;
    char *value = findToolType(tools, name);
    closeIconLib();
    return value ? static_cast<int>(CorvaneTextToInt(value)) : defaultValue;
}

int GetToolBoolean(char **tools, const char *name, int defaultValue)
{
    if (openIconLib() != 0)
        return 0;
    char *value = findToolType(tools, name);
    closeIconLib();
    if (!value)
        return static_cast<int16_t>(defaultValue);
    return CorvaneToolValueIsTrue(value);
}

} // extern "C"
