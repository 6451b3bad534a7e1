/*
 * Holds the preview's text and path rules: choosing a window by name or number, splitting a script
 * among windows, turning a catalog description into a C header, naming pictures and checking that
 * a path lies in a folder. Apart from projectName() and fileInFolder(), which ask the file system,
 * the functions work on their arguments alone. Bad input comes back as an empty string, -1, false
 * or an error text, and the caller decides what follows.
 */
#include "Preview.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>
#include <sys/stat.h>

#include "CLiteral.h"
#include "Dos.h"
#include "IniFuncs.h"

namespace preview {

// Works byte by byte, so a UTF-8 letter of two bytes becomes two question marks.
std::string printable(std::string text)
{
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return text;
}

std::string trim(const std::string &s)
{
    // The carriage return is among the blanks, so lines with CRLF ends compare like others. Text
    // of blanks alone has no first character to keep and gives an empty string.
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string projectName(const std::string &path)
{
    // The store takes a name in a buffer of one line's size; the description is named by a
    // descriptor of this process, so that the name of a file in a deep folder is never cut.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    char name[INI_LINE_SIZE];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
    IniDocument *doc = iniOpenFile(name, 1, DEFAULT_DELIMITERS);
    close(fd);
    if (!doc)
        return "";
    std::string value;
    if (iniFindItemInGroup(doc, "[ProjectDataTags]", "ProjectName") > 0)
        value = currentItemValue;
    iniExit(doc);
    return trim(value);
}

namespace {

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// Tries an exact name, then one that differs only in case, then a number counted from 1. An exact
// match wins even when other names differ from it only in case; without one, two such names are
// ambiguous and give -1. Names go before numbers, so a window called "2" is found by its name.
int findWindow(const std::vector<std::string> &names, const std::string &key)
{
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == key)
            return static_cast<int>(i);
    int found = -1;
    for (size_t i = 0; i < names.size(); i++)
        if (sameIgnoringCase(names[i], key)) {
            if (found >= 0)
                return -1;
            found = static_cast<int>(i);
        }
    if (found >= 0)
        return found;
    // At most five digits, so stoi cannot overflow. "0" and numbers beyond the list fall through
    // to -1.
    if (!key.empty() && key.size() < 6 && key.find_first_not_of("0123456789") == std::string::npos) {
        int n = std::stoi(key);
        if (n >= 1 && n <= static_cast<int>(names.size()))
            return n - 1;
    }
    return -1;
}

std::string windowList(const std::vector<std::string> &names)
{
    std::string list;
    for (size_t i = 0; i < names.size(); i++)
        list += (i ? "\n  " : "  ") + std::to_string(i + 1) + "  " + names[i];
    return list;
}

std::string caption(const std::vector<std::string> &names, size_t n)
{
    if (names.size() < 2)
        return "";
    return "window " + std::to_string(n + 1) + " of " + std::to_string(names.size()) + ": " + names[n];
}

// Makes one script per window, or leaves parts empty when no line is a window header. For windows
// A and B, the lines "x", "window B", "y" give A the text "x" and two blank lines, and B two blank
// lines and "y". Lines before the first header go only to windows without a part of their own.
ScriptParts splitScript(const std::string &script, const std::vector<std::string> &names)
{
    ScriptParts result;
    std::vector<std::string> lines;
    {
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    std::vector<int> owner(lines.size(), -1);       // -1: every window without a part
    std::vector<bool> header(lines.size(), false);
    bool any = false;
    int current = -1;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string t = trim(lines[i]);
        // The word must end or be followed by a blank, so a command that merely begins with these
        // letters is no header.
        if (t.compare(0, 6, "window") == 0 && (t.size() == 6 || t[6] == ' ' || t[6] == '\t')) {
            std::string key = trim(t.substr(6));
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (key.size() >= 2 && key.front() == '"' && key.back() == '"')
                key = key.substr(1, key.size() - 2);
            std::string where = "script line " + std::to_string(i + 1) + ": ";
            if (key.empty()) {
                result.error = where + "window needs a window name or number";
                return result;
            }
            current = findWindow(names, key);
            if (current < 0) {
                result.error = where + "no window \"" + printable(key) + "\"; the windows are:\n" + windowList(names);
                return result;
            }
            any = header[i] = true;
            continue;
        }
        owner[i] = current;
    }
    if (!any)
        return result;
    // A header with no line after it gives its window no part, so that window gets the shared
    // lines. Several headers for one window add to the same part.
    std::vector<bool> hasPart(names.size(), false);
    for (int o : owner)
        if (o >= 0)
            hasPart[static_cast<size_t>(o)] = true;
    for (size_t n = 0; n < names.size(); n++) {
        int wanted = hasPart[n] ? static_cast<int>(n) : -1;
        std::string text;
        // Lines of other windows and headers become blank instead of being dropped, so line
        // numbers in each part match those of the whole script.
        for (size_t i = 0; i < lines.size(); i++)
            text += (header[i] || owner[i] != wanted ? std::string() : lines[i]) + "\n";
        result.parts.push_back(text);
    }
    return result;
}

// Reads a catalog description as pairs of lines: "MSG_OK (//)" followed by "OK" gives MSG_OK the
// number 0 and MSG_OK_STR the text "OK". Numbers follow the order of the entries. A name at the
// very end with no line after it is left out.
std::string catalogHeader(const std::string &cd, const std::string &guard)
{
    std::string numbers, strings;
    std::vector<std::string> seen;
    std::istringstream in(cd);
    std::string line, pending;
    int count = 0;
    while (std::getline(in, line)) {
        // Checked before comments and blank lines are skipped, so a text that is empty or begins
        // with ';' still counts as the text of its name. A repeated name keeps its first text and
        // uses up no number, but its text line is consumed all the same.
        if (!pending.empty()) {
            if (std::find(seen.begin(), seen.end(), pending) == seen.end()) {
                seen.push_back(pending);
                numbers += "#define " + pending + " " + std::to_string(count++) + "\n";
                strings += "#define " + pending + "_STR \"" + EscapeCString(line.c_str()) + "\"\n";
            }
            pending.clear();
            continue;
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        size_t blank = line.find(" (");
        // The name must reach right up to the " (" in letters, digits and underscores and not
        // begin with a digit, since it becomes a C macro.
        if (blank != std::string::npos && blank > 0 &&
            (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') &&
            line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == blank)
            pending = line.substr(0, blank);
    }
    return "#ifndef " + guard + "\n#define " + guard + "\n\n#ifdef CATCOMP_NUMBERS\n" + numbers +
           "#endif\n\n#ifdef CATCOMP_STRINGS\n" + strings + "#endif\n\n#endif\n";
}

std::vector<std::string> writtenFiles(const std::string &report)
{
    std::vector<std::string> names;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("wrote ", 0) == 0 && line.size() > 6)
            names.push_back(line.substr(6));
    return names;
}

// The first picture keeps the name as given. For the second of several, n is 1 and "out/pic.png"
// becomes "out/pic-2.png".
std::string pictureName(const std::string &file, size_t n, size_t count)
{
    if (count < 2 || n == 0)
        return file;
    const size_t slash = file.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = file.rfind('.');
    // A dot in a folder's name or at the start of the file's name begins no extension: "a.b/pic"
    // becomes "a.b/pic-2" and ".pic" becomes ".pic-2".
    if (dot == std::string::npos || dot <= nameStart)
        dot = file.size();
    return file.substr(0, dot) + "-" + std::to_string(n + 1) + file.substr(dot);
}

std::vector<std::string> compilerWords(const std::string &cc)
{
    return SplitCommandWords(cc.c_str());
}

// True only for a name directly in folder, not for one in a subfolder. The file need not exist,
// but the folder it is named in must.
bool fileInFolder(const std::string &folder, const std::string &path)
{
    char resolvedFolder[PATH_MAX], resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolvedFolder))
        return false;
    std::string target;
    struct stat st;
    // A link is judged by where it leads, since opening it would end up there.
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (!realpath(path.c_str(), resolved))
            return false;                 // a dangling link leads nowhere we can see
        target = resolved;
    } else {
        const size_t slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty() || name == "." || name == ".." || !realpath(dir.c_str(), resolved))
            return false;
        // The root resolves to "/" alone, which already ends in the slash that other folders need.
        target = std::string(resolved) + (resolved[1] ? "/" : "") + name;
    }
    // The closing slash keeps "/tmp/work2/x" from passing as part of "/tmp/work", and the search
    // for a further slash below turns away "/tmp/work/sub/x".
    std::string prefix = resolvedFolder;
    if (prefix.back() != '/')
        prefix += '/';
    return target.size() > prefix.size() && target.compare(0, prefix.size(), prefix) == 0 &&
           target.find('/', prefix.size()) == std::string::npos;
}

} // namespace preview
