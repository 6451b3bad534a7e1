#include "GTBTemplate.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "CLiteral.h"
#include "Cwright.h"
#include "CwrightIdents.h"
#include "GTBGenMiscC.h"
#include "StringFuncs.h"

FILE *oFP = nullptr;

namespace {

constexpr int IDENT_MAX = 255;

char dollarString[IDENT_MAX + 2];          // "$" plus at most 255 identifier characters

// Whether the text a placeholder wrote ends in a backslash. Right before the template's line
// end that backslash would splice the next line onto this one, and in a comment or a #define
// the next line of code would vanish into it.
bool endsInBackslash = false;

bool isIdentChar(int ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
           || ch == '_';
}

// The instant $DateToday shows: SOURCE_DATE_EPOCH in UTC when it is set, so that output is
// reproducible; otherwise the local time now.
bool dateToday(struct tm *when)
{
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char *end = nullptr;
        errno = 0;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (errno == 0 && end && *end == '\0') {
            const time_t t = static_cast<time_t>(seconds);
            if (gmtime_r(&t, when))
                return true;
        }
    }
    const time_t now = time(nullptr);
    return localtime_r(&now, when) != nullptr;
}

void outputDate()
{
    static constexpr const char *monthNames[12] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    };
    struct tm when;
    if (!dateToday(&when))
        return;
    char text[32];
    snprintf(text, sizeof text, "%s-%2d-%04d", monthNames[when.tm_mon % 12], when.tm_mday,
             when.tm_year + 1900);
    outputStr(text);
}

bool exact(const char *name, const char *identifier) { return StringComp(name, identifier) == 0; }

bool prefix(const char *name, const char *identifier)
{
    return StringNComp(name, identifier, StringLength(identifier)) == 0;
}

} // namespace

int processTemplate(FILE *input, FILE *output)
{
    if (!input)
        input = stdin;
    if (!output)
        output = stdout;

    oFP = output;
    TranslateFile(input, output);

    if (input != stdin)
        myFClose(input, "processTemplate");
    return 0;
}

void TranslateFile(FILE *input, FILE *output)
{
    const ModelPass pass;
    int ch;
    endsInBackslash = false;
    while ((ch = getc(input)) != EOF) {
        if (ch != '$') {
            if (endsInBackslash && (ch == '\n' || ch == '\r'))
                putc('.', output);
            endsInBackslash = false;
            putc(ch, output);
            continue;
        }
        decodeDollarIdent(getDollarString(input));
    }
    if (endsInBackslash)
        putc('.', output);
    endsInBackslash = false;
}

char *getDollarString(FILE *input)
{
    int length = 0;
    dollarString[length++] = '$';

    int ch;
    while (length <= IDENT_MAX && (ch = getc(input)) != EOF) {
        if (!isIdentChar(ch)) {
            ungetc(ch, input);
            break;
        }
        dollarString[length++] = static_cast<char>(ch);
    }
    dollarString[length] = '\0';
    return dollarString;
}

namespace {

void writeMassagedFontName(const char *)
{
    outputStr(fontIdentifier().c_str());
}

// The texts templates place in comments.
void writeCommentText(const char *text)
{
    outputStr(commentText(text).c_str());
}

// The texts templates place in string literals.
void writeLiteralText(const char *text)
{
    outputStr(EscapeCString(text).c_str());
}

void writeLocaleHeader(const char *)
{
    char text[512];
    snprintf(text, sizeof text, "#include \"%sLocale.h\"", FileNamePart(projectFileName));
    outputStr(text);
}

void writeScreenFontSize(const char *)
{
    char text[32];
    snprintf(text, sizeof text, "%d", screenFontSize);
    outputStr(text);
}

void writeMainSettings(const char *)
{
    char text[512];
    snprintf(text, sizeof text, "   SetNotifyWindow( %sWnd );\n\n   (void) Handle%sIDCMP();\n",
             projectName, projectName);
    outputStr(text);
}

using PM = PlaceholderMatch;

// Dispatch order matters: the prefix rows come before any longer name that begins with them.
constexpr Placeholder placeholderTable[] = {
    { "$DateToday", PM::Exact, [](const char *) { outputDate(); } },
    { "$ProjectName", PM::Prefix,
      [](const char *name) {
          outputStr(projectName);
          outputStr(name + StringLength("$ProjectName"));
      } },
    { "$SourceFileName", PM::Prefix, [](const char *) { writeCommentText(sourceFileName); } },
    { "$ProjectFileName", PM::Prefix, [](const char *) { writeCommentText(projectFileName); } },
    { "$ProjectVersion", PM::Exact, [](const char *) { writeCommentText(projectVersion); } },
    { "$ProjectAuthorName", PM::Exact, [](const char *) { writeCommentText(projectAuthorName); } },
    { "$MXStrings", PM::Exact, [](const char *) { genMultStrings(MX_KIND); } },
    { "$CycleStrings", PM::Exact, [](const char *) { genMultStrings(CYCLE_KIND); } },
    { "$ListViewStrings", PM::Exact, [](const char *) { genMultStrings(LISTVIEW_KIND); } },
    { "$ScreenFontName", PM::Exact, [](const char *) { writeLiteralText(screenFontName); } },
    { "$MassagedScreenFontName", PM::Exact, writeMassagedFontName },
    { "$LocaleHeader", PM::Exact, writeLocaleHeader },
    { "$CatalogName", PM::Exact, [](const char *) { writeLiteralText(catalogName); } },
    { "$IncludeCorvane", PM::Exact,
      [](const char *) { outputStr("#include \"CPGM:GlobalObjects/Corvane.h\""); } },
    { "$GUIVariables", PM::Exact, [](const char *) { outputGUIVars(); } },
    { "$WindowIDCMPFlags", PM::Exact, [](const char *) { outputW_IDCMPFlags(oFP); } },
    { "$WindowFlags", PM::Exact, [](const char *) { outputW_Flags(oFP); } },
    { "$ActiveScreenSupport", PM::Exact, [](const char *) { outputStr("USE_ACTIVE_SCREEN"); } },
    { "$IconSupport", PM::Exact, [](const char *) { outputStr("USE_TOOLTYPES"); } },
    { "$ImageSupport", PM::Exact, [](const char *) { outputStr("USE_BOOPSI_IMAGE"); } },
    { "$ASLSupport", PM::Exact, [](const char *) { outputStr("USE_ASL_REQ"); } },
    { "$ScreenFontSize", PM::Exact, writeScreenFontSize },
    { "$ProgramOptionDefines", PM::Exact, [](const char *) { outputPgmOptions(); } },
    { "$IncludePragmas", PM::Exact, [](const char *) { outputPragmaHeaders(); } },
    { "$GadgetIDs", PM::Exact, [](const char *) { outputGadgetIDs(); } },
    { "$IntuiTextArray", PM::Exact, [](const char *) { outputITextArray(); } },
    { "$MenuFunctionNames", PM::Exact, [](const char *) { outputMenuFuncDecls(); } },
    { "$MenuArray", PM::Exact, [](const char *) { outputMenuArray(); } },
    { "$GadgetTypesArray", PM::Exact, [](const char *) { outputGadgetTypesArray(); } },
    { "$GadgetFunctionNames", PM::Exact, [](const char *) { outputGadgetFuncDecls(); } },
    { "$GadgetsArray", PM::Exact, [](const char *) { outputGadgetArray(); } },
    { "$GadgetTagsArray", PM::Exact, [](const char *) { outputGadgetTagsArray(); } },
    { "$LocaleStrings", PM::Exact, [](const char *) { outputLocaleStrs(); } },
    { "$GadgetFunctions", PM::Exact, [](const char *) { outputGadgetFuncDefs(); } },
    { "$MenuFunctions", PM::Exact, [](const char *) { outputMenuFuncDefs(); } },
    { "$BevelBoxRenderFunction", PM::Exact, [](const char *) { outputBBoxDefn(); } },
    { "$IntuiTextRenderFunction", PM::Exact, [](const char *) { outputITextDefn(); } },
    { "$SetupScreenCode", PM::Exact, [](const char *) { outputSetupScreenCode(); } },
    { "$CloseScreenCode", PM::Exact, [](const char *) { outputCloseScreen(); } },
    { "$CloseWindowCode", PM::Exact, [](const char *) { outputCloseWindow(); } },
    { "$OpenWindowDefn", PM::Exact, [](const char *) { outputOpenWindowCode(); } },
    { "$IDCMPHandlers", PM::Exact, [](const char *) { outputIDCMPHandlers(); } },
    { "$IDCMPCode", PM::Exact, [](const char *) { outputIDCMPCode(); } },
    { "$CloseGUI", PM::Exact, [](const char *) { outputCloseGUIs(); } },
    { "$OpenGUI", PM::Exact, [](const char *) { outputOpenGUIs(); } },
    { "$MainSettings", PM::Exact, writeMainSettings },
};

} // namespace

const Placeholder *placeholderRows(size_t *count)
{
    *count = sizeof placeholderTable / sizeof placeholderTable[0];
    return placeholderTable;
}

const Placeholder *findPlaceholder(const char *name)
{
    if (!name)
        return nullptr;
    for (const Placeholder &row : placeholderTable) {
        const bool matches = row.match == PlaceholderMatch::Exact ? exact(name, row.identifier)
                                                                  : prefix(name, row.identifier);
        if (matches)
            return &row;
    }
    return nullptr;
}

void decodeDollarIdent(const char *name)
{
    if (!name)
        return;
    if (const Placeholder *row = findPlaceholder(name)) {
        // A code block writes past the text before it, so that text's backslash no longer
        // ends what was written; only outputStr says again whether the last text does.
        endsInBackslash = false;
        row->write(name);
    }
    else
        outputStr(name);     // not a placeholder: copied as it stands, "$VER" and a lone "$" too
}

void outputStr(const char *text)
{
    if (!oFP)
        return;
    if (text && *text) {
        const char *p = text;
        for (; *p; ++p)
            putc(*p, oFP);
        endsInBackslash = p[-1] == '\\';
    }
    fflush(oFP);
}
