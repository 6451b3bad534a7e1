// fuzz-libs: morphane_core inifuncs corvane stringfuncs platform windows
// Arbitrary bytes as a template through the lint: every finding is a name the placeholder
// table does not take, found where it stands, and its suggestion is one the table takes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GTBTemplate.h"
#include "TemplateLint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *input = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!input)
        return 0;
    const std::vector<LintFinding> findings = lintTemplate(input);
    fclose(input);

    const std::string text(reinterpret_cast<const char *>(data), size);
    long line = 1;
    size_t lineStart = 0;
    for (const LintFinding &f : findings) {
        if (f.name.size() < 2 || f.name.size() > 256 || findPlaceholder(f.name.c_str()))
            abort();
        while (line < f.line) {
            const size_t newline = text.find('\n', lineStart);
            if (newline == std::string::npos)
                abort();
            lineStart = newline + 1;
            line++;
        }
        const size_t at = lineStart + static_cast<size_t>(f.column) - 1;
        if (f.column < 1 || text.compare(at, f.name.size(), f.name) != 0)
            abort();
        if (!f.suggestion.empty() && !findPlaceholder(f.suggestion.c_str()))
            abort();
    }
    return 0;
}
