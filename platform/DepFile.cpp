#include "DepFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Dos.h"

namespace {

// A name make would read as something else however it is written: ";" starts a recipe (even
// inside a function call), "~" at the start is the home folder of someone, "x(y)" is a member
// of the archive x.
bool makeCannotRead(const std::string &name)
{
    if (name.empty() || name.back() == '\\' || name.find_first_of("\n\r;") != std::string::npos)
        return true;
    size_t start = 0;
    while (name.compare(start, 2, "./") == 0)
        start += 2;
    if (name.compare(start, 1, "~") == 0)
        return true;
    return name.back() == ')' && name.find('(') != std::string::npos;
}

// Words that begin a directive when a line starts with them, even before an escaped blank.
bool startsWithDirective(const std::string &name)
{
    static const char *const words[] = { "define", "endef", "undefine", "ifdef", "ifndef", "ifeq",
                                         "ifneq", "else", "endif", "include", "-include",
                                         "sinclude", "override", "export", "unexport", "private",
                                         "vpath", "load", "-load" };
    const std::string first = name.substr(0, name.find_first_of(" \t"));
    for (const char *word : words)
        if (first == word)
            return true;
    return false;
}

} // namespace

bool EscapeMakeName(const std::string &name, bool target, std::string *out)
{
    if (makeCannotRead(name))
        return false;
    std::string text;
    size_t backslashes = 0;     // the run of backslashes just written
    for (const char ch : name) {
        // "*?[" would be globbed and "|" splits off order-only prerequisites.
        const bool quoted = ch == ' ' || ch == '\t' || ch == '#' || ch == ':' || ch == '*'
                            || ch == '?' || ch == '[' || ch == '|' || (target && ch == '%');
        if (quoted) {
            text.append(backslashes, '\\');
            text += '\\';
        }
        if (ch == '$')
            text += '$';
        // A bare "=" turns the whole line into a variable assignment, and no backslash stops
        // that; inside a function call make does not look for it.
        if (ch == '=')
            text += "$(subst ,,=)";
        else
            text += ch;
        backslashes = ch == '\\' ? backslashes + 1 : 0;
    }
    *out = std::move(text);
    return true;
}

bool FormatDepFile(const std::vector<std::string> &targets,
                   const std::vector<std::string> &prerequisites, std::string *text,
                   std::string *badName)
{
    std::string rule, escaped;
    for (size_t i = 0; i < targets.size(); i++) {
        if (!EscapeMakeName(targets[i], true, &escaped)) {
            *badName = targets[i];
            return false;
        }
        // "./" keeps a first name such as "export x.c" from being read as a directive.
        if (i == 0 && startsWithDirective(targets[i]))
            escaped.insert(0, "./");
        rule += (i ? " " : "") + escaped;
    }
    rule += ":";
    for (size_t i = 0; i < prerequisites.size(); i++) {
        if (!EscapeMakeName(prerequisites[i], false, &escaped)) {
            *badName = prerequisites[i];
            return false;
        }
        rule += (i ? " \\\n  " : " ") + escaped;
    }
    rule += "\n";
    *text = std::move(rule);
    return true;
}

std::string SameFileAmong(const std::string &path, const std::vector<std::string> &names)
{
    const int saved = errno;
    struct stat st, other;
    const std::string host = HostPath(path.c_str());
    std::string found;
    if (!host.empty() && stat(host.c_str(), &st) == 0) {
        for (const std::string &name : names) {
            const std::string otherHost = HostPath(name.c_str());
            if (!otherHost.empty() && stat(otherHost.c_str(), &other) == 0
                && other.st_dev == st.st_dev && other.st_ino == st.st_ino) {
                found = name;
                break;
            }
        }
    }
    errno = saved;
    return found;
}

int DepFileClash(const std::string &path, const std::vector<std::string> &names)
{
    const std::string same = SameFileAmong(path, names);
    if (same.empty())
        return 0;
    fprintf(stderr, "Could NOT write the dependency file %s: that file is %s!\n", path.c_str(),
            same.c_str());
    return EEXIST;
}

int WriteDepFile(const std::string &path, const std::vector<std::string> &targets,
                 const std::vector<std::string> &prerequisites)
{
    std::vector<std::string> named = prerequisites;
    named.insert(named.end(), targets.begin(), targets.end());
    if (const int clash = DepFileClash(path, named))
        return clash;

    std::vector<std::string> hostTargets, hostPrerequisites;
    for (const std::string &name : targets)
        hostTargets.push_back(HostPath(name.c_str()));
    for (const std::string &name : prerequisites)
        hostPrerequisites.push_back(HostPath(name.c_str()));

    std::string text, badName;
    if (!FormatDepFile(hostTargets, hostPrerequisites, &text, &badName)) {
        fprintf(stderr, "Could NOT write the dependency file %s: the name \"%s\" cannot be written "
                        "in make syntax\n", path.c_str(), badName.c_str());
        return EINVAL;
    }

    // Beside the target under a private name, renamed over it only when whole.
    const std::string host = HostPath(path.c_str());
    std::string temp = host + ".XXXXXX";
    int error = 0;
    const int fd = host.empty() ? -1 : mkstemp(&temp[0]);
    if (fd < 0) {
        error = host.empty() ? IoErr() : errno;
    } else {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            done += static_cast<size_t>(n);
        }
        // Readable like any file the programs write, not only by its owner.
        const mode_t mask = umask(0);
        umask(mask);
        if (!error && fchmod(fd, 0666 & ~mask) != 0)
            error = errno;
        if (close(fd) != 0 && !error)
            error = errno;
        if (!error && rename(temp.c_str(), host.c_str()) != 0)
            error = errno;
        if (error)
            unlink(temp.c_str());
    }
    if (error)
        fprintf(stderr, "Could NOT write the dependency file %s: %s\n", path.c_str(), strerror(error));
    return error;
}
