// TemplateLint: finds the $Identifier texts of a template that no placeholder takes, so that a
// typo shows up before it is copied into a generated program as it stands. The template is
// read exactly as the template processor reads it (getDollarString), and the known names are
// the processor's own placeholder table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct LintFinding {
    long        line;          // 1-based
    long        column;        // 1-based byte column of the "$"
    std::string name;          // "$" plus the identifier
    std::string suggestion;    // a known name one or two edits away, or empty
};

// Every unknown placeholder of the template, in the order they stand. Reads input to its end.
std::vector<LintFinding> lintTemplate(FILE *input);

// The closest name the table takes for name, when it is at most two edits away (a swap of two
// neighbouring characters is one edit); for a prefix row the rest of name is kept, since the
// processor would keep it too. Empty when none is that close.
std::string suggestPlaceholder(const std::string &name);

// "FILE:LINE:COLUMN: unknown placeholder $Name", with "; did you mean $Other?" when one is close.
std::string formatLintFinding(const char *file, const LintFinding &finding);

// `morphane --lint FILE`: prints each finding to out; 0 when there is none, 1 when there is
// any, or the system's error code (with a message on err) when the file cannot be read.
int lintTemplateFile(const char *path, FILE *out, FILE *err);
