/*
 * Lists the "$" names of a template that findPlaceholder does not take, each with a close known
 * name where there is one. lintTemplateFile opens the file and hands it to lintTemplate, which
 * scans it byte by byte and asks suggestPlaceholder about each unknown name; formatLintFinding
 * then makes the printed line. Printing starts only after the whole file has been read, so a read
 * error gives a message on err and no partial list on out.
 */
#include "TemplateLint.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Dos.h"
#include "GTBTemplate.h"
#include "ExitCodes.h"

namespace {

constexpr size_t MAX_EDITS = 2;

// Edit distance with swaps of neighbours (optimal string alignment) between every prefix of
// name and the whole of identifier: result[k] is the distance of name's first k characters.
std::vector<size_t> distancesOfPrefixes(const std::string &name, const std::string &identifier)
{
    // Row 0 and column 0 stand for the empty prefix, hence one more than the lengths.
    const size_t rows = name.size() + 1, cols = identifier.size() + 1;
    std::vector<size_t> d(rows * cols);
    auto at = [&](size_t i, size_t j) -> size_t & { return d[i * cols + j]; };
    for (size_t i = 0; i < rows; i++)
        at(i, 0) = i;
    for (size_t j = 0; j < cols; j++)
        at(0, j) = j;
    for (size_t i = 1; i < rows; i++) {
        for (size_t j = 1; j < cols; j++) {
            const size_t cost = name[i - 1] == identifier[j - 1] ? 0 : 1;
            // The three ways in: drop a character of name, add one of identifier, or pair the two,
            // which is free when they are equal.
            size_t best = std::min({ at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost });
            // Two crossed neighbours cost one edit here instead of two substitutions, as in
            // "$ProjectNmae". The tests on i and j come first because the indices are unsigned and
            // would wrap below zero.
            if (i > 1 && j > 1 && name[i - 1] == identifier[j - 2] && name[i - 2] == identifier[j - 1])
                best = std::min(best, at(i - 2, j - 2) + 1);
            at(i, j) = best;
        }
    }
    std::vector<size_t> result(rows);
    for (size_t i = 0; i < rows; i++)
        result[i] = at(i, cols - 1);
    return result;
}

} // namespace

std::string suggestPlaceholder(const std::string &name)
{
    size_t count = 0;
    const Placeholder *rows = placeholderRows(&count);
    std::string best;
    // One past the limit, so that only a distance of at most MAX_EDITS can replace it.
    size_t bestEdits = MAX_EDITS + 1;
    for (size_t r = 0; r < count; r++) {
        const std::string identifier = rows[r].identifier;
        const std::vector<size_t> edits = distancesOfPrefixes(name, identifier);
        if (rows[r].match == PlaceholderMatch::Exact) {
            if (edits.back() < bestEdits) {
                bestEdits = edits.back();
                best = identifier;
            }
            continue;
        }
        // A prefix row keeps what follows its identifier ($ProjectNameWnd), so the typo may sit
        // in the first part of a longer name: try every split, preferring the longest match.
        for (size_t k = name.size() + 1; k-- > 0;) {
            // Strictly less, so on a tie the longer prefix and the earlier row stay.
            // "$ProjetNameWnd" against "$ProjectName": the first 11 characters are one edit away,
            // and the tail "Wnd" gives "$ProjectNameWnd".
            if (edits[k] < bestEdits) {
                bestEdits = edits[k];
                best = identifier + name.substr(k);
            }
        }
    }
    return bestEdits <= MAX_EDITS ? best : std::string();
}

std::vector<LintFinding> lintTemplate(FILE *input)
{
    std::vector<LintFinding> findings;
    long line = 1, column = 1;
    int ch;
    while ((ch = getc(input)) != EOF) {
        if (ch == '\n') {
            line++;
            column = 1;
            continue;
        }
        if (ch != '$') {
            column++;
            continue;
        }
        // The same reader as the processor's, so a name ends exactly where it would end there.
        const std::string name = getDollarString(input);
        // A "$" with no identifier after it comes back as a name of length 1 and is passed over.
        if (name.size() > 1 && !findPlaceholder(name.c_str()))
            findings.push_back({ line, column, name, suggestPlaceholder(name) });
        // name includes its "$", so a "$VER" at column 4 moves on to column 8.
        column += static_cast<long>(name.size());
    }
    return findings;
}

std::string formatLintFinding(const char *file, const LintFinding &finding)
{
    std::string text = std::string(file) + ":" + std::to_string(finding.line) + ":"
                       + std::to_string(finding.column) + ": unknown placeholder " + finding.name;
    if (!finding.suggestion.empty())
        text += "; did you mean " + finding.suggestion + "?";
    return text;
}

int lintTemplateFile(const char *path, FILE *out, FILE *err)
{
    FILE *input = DosOpen(path, "rb");
    if (!input) {
        const int error = IoErr();
        fprintf(err, "Could NOT open %s for input: %s\n", path, strerror(error));
        return error;
    }
    const std::vector<LintFinding> findings = lintTemplate(input);
    // Both are taken before fclose, which ends the use of input and may change errno.
    const bool readFailed = ferror(input) != 0;
    const int readError = errno;
    fclose(input);
    if (readFailed) {
        fprintf(err, "Could NOT read %s: %s\n", path, strerror(readError));
        // With errno at 0 the result must still differ from that of a file without findings.
        return readError ? readError : exitcode::FAIL;
    }
    for (const LintFinding &finding : findings)
        fprintf(out, "%s\n", formatLintFinding(path, finding).c_str());
    return findings.empty() ? 0 : 1;
}
