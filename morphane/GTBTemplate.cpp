/*
 * Copies a template to the output and replaces the $ identifiers in it with generated text.
 * processTemplate wraps the output file in a Sink and runs TranslateFile, which reads character by
 * character and passes each name collected by getDollarString to decodeDollarIdent. That looks the
 * name up in a fixed table, whose rows call small writers here or emitters of other modules; a
 * name without a row is copied unchanged. The sink's endsInBackslash flag links the two ends:
 * outputStr sets it from the text it wrote, and TranslateFile reads it to keep such a text from
 * joining the next line.
 */
#include "GTBTemplate.h"
#include "CwrightEmit.h"
#include "CwrightModel.h"
#include "CwrightRun.h"
#include "GTBDeclarations.h"
#include "GTBEventLoop.h"
#include "GTBWindowCode.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "CLiteral.h"
#include "CwrightIdents.h"
#include "GTBGenMiscC.h"
#include "OutputSink.h"
#include "StringFuncs.h"

namespace {

// Counts the characters after the dollar sign, not the sign itself.
constexpr int IDENT_MAX = 255;

// Compares with plain ASCII ranges, so the result does not depend on the C locale and a byte from
// 128 up ends an identifier.
bool isIdentChar(int ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
           || ch == '_';
}

// The instant $DateToday shows: SOURCE_DATE_EPOCH in UTC when it is set, so that output is
// reproducible; otherwise the local time now.
bool dateToday(struct tm *when)
{
    // A variable that is set but empty counts as not set.
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char *end = nullptr;
        // strtoll reports an overflow through errno, which it does not clear on success, so errno
        // has to be zero beforehand.
        errno = 0;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // The number must reach the end of the text: "12x" is refused, and the date then falls
        // back to the current local time.
        if (errno == 0 && end && *end == '\0') {
            const time_t t = static_cast<time_t>(seconds);
            // gmtime_r gives null when the year does not fit; that case also falls through to the
            // current time.
            if (gmtime_r(&t, when))
                return true;
        }
    }
    const time_t now = time(nullptr);
    return localtime_r(&now, when) != nullptr;
}

void outputDate(Sink &out)
{
    static constexpr const char *monthNames[12] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    };
    struct tm when;
    // Without a usable date the placeholder is replaced by nothing.
    if (!dateToday(&when))
        return;
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900. The day is padded with a space, not a zero: 6
    // March 2004 is stored as month 2, day 6, year 104 and gives "Mar- 6-2004", so the columns
    // stay aligned.
    snprintf(text, sizeof text, "%s-%2d-%04d", monthNames[when.tm_mon % 12], when.tm_mday,
             when.tm_year + 1900);
    outputStr(out, text);
}

bool exact(const char *name, const char *identifier) { return StringComp(name, identifier) == 0; }

// Compares only as many characters as the identifier has, so the identifier itself matches as well
// as a longer name. Case counts: "$projectname" does not match.
bool prefix(const char *name, const char *identifier)
{
    return StringNComp(name, identifier, StringLength(identifier)) == 0;
}

} // namespace

// A null input stands for stdin and a null output for stdout. The output is flushed but left open
// for the caller.
int processTemplate(FILE *input, FILE *output, const Run &run)
{
    if (!input)
        input = stdin;
    if (!output)
        output = stdout;

    // Declared outside the block so that the result outlives the sink, which is gone before the
    // input is closed.
    int writeError;
    {
        Sink out(output);
        TranslateFile(input, out, run);
        out.flush();
        // Read after the flush, because a write may fail only when the last text goes out.
        writeError = out.error();
    }

    if (input != stdin)
        myFClose(input, "processTemplate");
    return writeError;
}

void TranslateFile(FILE *input, Sink &out, const Run &run)
{
    int ch;
    // The sink may come from earlier use, and a flag left set would put a dot before the
    // template's first newline.
    out.endsInBackslash = false;
    while ((ch = getc(input)) != EOF) {
        if (ch != '$') {
            // Only replaced text sets the flag, so a backslash of the template itself keeps its
            // line continuation. With the version "2.5\", a line "// $ProjectVersion" becomes "//
            // 2.5\." and the next line stays code. At a CR LF end the dot goes before the CR, and
            // the cleared flag keeps the LF from getting a second one.
            if (out.endsInBackslash && (ch == '\n' || ch == '\r'))
                out.put('.');
            out.endsInBackslash = false;
            out.put(static_cast<char>(ch));
            continue;
        }
        // The temporary string lives until this call returns, so a writer may use the name but
        // must not keep the pointer.
        decodeDollarIdent(out, run, getDollarString(input).c_str());
    }
    // The end of the template counts as a line end.
    if (out.endsInBackslash)
        out.put('.');
    // Whatever is written to the sink next starts without a pending backslash.
    out.endsInBackslash = false;
}

// Expects the dollar sign to have been read already and puts it back at the front of the name. A
// sign with no identifier after it gives just "$".
std::string getDollarString(FILE *input)
{
    std::string name(1, '$');
    int ch;
    // The name includes the dollar sign, so a size of 255 still allows one more character: 255
    // plus the sign. The size is tested before getc, so at the limit no character is read and
    // lost.
    while (name.size() <= IDENT_MAX && (ch = getc(input)) != EOF) {
        if (!isIdentChar(ch)) {
            // The terminator goes back to the stream, because it may be plain text or the next
            // dollar sign: "$$ProjectName" gives a lone "$" and then a full name.
            ungetc(ch, input);
            break;
        }
        name += static_cast<char>(ch);
    }
    return name;
}

namespace {

// The unused parameters are there because the table holds pointers to functions of this one
// signature.
void writeMassagedFontName(Sink &out, const Run &, const char *)
{
    outputStr(out, fontIdentifier().c_str());
}

// The texts templates place in comments.
void writeCommentText(Sink &out, const char *text)
{
    outputStr(out, commentText(text).c_str());
}

// The texts templates place in string literals.
void writeLiteralText(Sink &out, const char *text)
{
    // Escaping doubles a backslash, so one at the end of the text cannot escape the closing quote
    // of the template's literal.
    outputStr(out, EscapeCString(text).c_str());
}

void writeLocaleHeader(Sink &out, const Run &, const char *)
{
    char text[512];
    // Uses the file part only: "Work:Src/MyProg" gives MyProgLocale.h. snprintf cuts a longer line
    // to fit the buffer.
    snprintf(text, sizeof text, "#include \"%sLocale.h\"", FileNamePart(projectFileName));
    outputStr(out, text);
}

void writeScreenFontSize(Sink &out, const Run &, const char *)
{
    char text[32];
    snprintf(text, sizeof text, "%d", screenFontSize);
    outputStr(out, text);
}

void writeMainSettings(Sink &out, const Run &, const char *)
{
    // The project name becomes part of two C identifiers: "Demo" gives DemoWnd and
    // HandleDemoIDCMP.
    char text[512];
    snprintf(text, sizeof text, "   SetNotifyWindow( %sWnd );\n\n   (void) Handle%sIDCMP();\n",
             projectName, projectName);
    outputStr(out, text);
}

using PM = PlaceholderMatch;

// Dispatch order matters: the prefix rows come before any longer name that begins with them.
constexpr Placeholder placeholderTable[] = {
    { "$DateToday", PM::Exact, [](Sink &out, const Run &, const char *) { outputDate(out); } },
    { "$ProjectName", PM::Prefix,
      [](Sink &out, const Run &, const char *name) {
          outputStr(out, projectName);
          // The reader takes letters right after the placeholder as part of the name, so they are
          // written back here: "$ProjectNameWnd" gives DemoWnd. The other prefix rows drop such a
          // rest.
          outputStr(out, name + StringLength("$ProjectName"));
      } },
    { "$SourceFileName", PM::Prefix, [](Sink &out, const Run &, const char *) { writeCommentText(out, sourceFileName); } },
    { "$ProjectFileName", PM::Prefix, [](Sink &out, const Run &, const char *) { writeCommentText(out, projectFileName); } },
    { "$ProjectVersion", PM::Exact, [](Sink &out, const Run &, const char *) { writeCommentText(out, projectVersion); } },
    { "$ProjectAuthorName", PM::Exact, [](Sink &out, const Run &, const char *) { writeCommentText(out, projectAuthorName); } },
    { "$MXStrings", PM::Exact, [](Sink &out, const Run &run, const char *) { genMultStrings(out, run, MX_KIND); } },
    { "$CycleStrings", PM::Exact, [](Sink &out, const Run &run, const char *) { genMultStrings(out, run, CYCLE_KIND); } },
    { "$ListViewStrings", PM::Exact, [](Sink &out, const Run &run, const char *) { genMultStrings(out, run, LISTVIEW_KIND); } },
    { "$ScreenFontName", PM::Exact, [](Sink &out, const Run &, const char *) { writeLiteralText(out, screenFontName); } },
    { "$MassagedScreenFontName", PM::Exact, writeMassagedFontName },
    { "$LocaleHeader", PM::Exact, writeLocaleHeader },
    { "$CatalogName", PM::Exact, [](Sink &out, const Run &, const char *) { writeLiteralText(out, catalogName); } },
    { "$IncludeCorvane", PM::Exact,
      [](Sink &out, const Run &, const char *) { outputStr(out, "#include \"CPGM:GlobalObjects/Corvane.h\""); } },
    { "$GUIVariables", PM::Exact, [](Sink &out, const Run &, const char *) { outputGUIVars(out); } },
    { "$WindowIDCMPFlags", PM::Exact, [](Sink &out, const Run &, const char *) { outputW_IDCMPFlags(out); } },
    { "$WindowFlags", PM::Exact, [](Sink &out, const Run &, const char *) { outputW_Flags(out); } },
    { "$ActiveScreenSupport", PM::Exact, [](Sink &out, const Run &, const char *) { outputStr(out, "USE_ACTIVE_SCREEN"); } },
    { "$IconSupport", PM::Exact, [](Sink &out, const Run &, const char *) { outputStr(out, "USE_TOOLTYPES"); } },
    { "$ImageSupport", PM::Exact, [](Sink &out, const Run &, const char *) { outputStr(out, "USE_BOOPSI_IMAGE"); } },
    { "$ASLSupport", PM::Exact, [](Sink &out, const Run &, const char *) { outputStr(out, "USE_ASL_REQ"); } },
    { "$ScreenFontSize", PM::Exact, writeScreenFontSize },
    { "$ProgramOptionDefines", PM::Exact, [](Sink &out, const Run &run, const char *) { outputPgmOptions(out, run); } },
    { "$IncludePragmas", PM::Exact, [](Sink &out, const Run &run, const char *) { outputPragmaHeaders(out, run); } },
    { "$GadgetIDs", PM::Exact, [](Sink &out, const Run &run, const char *) { outputGadgetIDs(out, run); } },
    { "$IntuiTextArray", PM::Exact, [](Sink &out, const Run &, const char *) { outputITextArray(out); } },
    { "$MenuFunctionNames", PM::Exact, [](Sink &out, const Run &run, const char *) { outputMenuFuncDecls(out, run); } },
    { "$MenuArray", PM::Exact, [](Sink &out, const Run &run, const char *) { outputMenuArray(out, run); } },
    { "$GadgetTypesArray", PM::Exact, [](Sink &out, const Run &, const char *) { outputGadgetTypesArray(out); } },
    { "$GadgetFunctionNames", PM::Exact, [](Sink &out, const Run &run, const char *) { outputGadgetFuncDecls(out, run); } },
    { "$GadgetsArray", PM::Exact, [](Sink &out, const Run &run, const char *) { outputGadgetArray(out, run); } },
    { "$GadgetTagsArray", PM::Exact, [](Sink &out, const Run &, const char *) { outputGadgetTagsArray(out); } },
    { "$LocaleStrings", PM::Exact, [](Sink &out, const Run &run, const char *) { outputLocaleStrs(out, run); } },
    { "$GadgetFunctions", PM::Exact, [](Sink &out, const Run &run, const char *) { outputGadgetFuncDefs(out, run); } },
    { "$MenuFunctions", PM::Exact, [](Sink &out, const Run &run, const char *) { outputMenuFuncDefs(out, run); } },
    { "$BevelBoxRenderFunction", PM::Exact, [](Sink &out, const Run &, const char *) { outputBBoxDefn(out); } },
    { "$IntuiTextRenderFunction", PM::Exact, [](Sink &out, const Run &, const char *) { outputITextDefn(out); } },
    { "$SetupScreenCode", PM::Exact, [](Sink &out, const Run &, const char *) { outputSetupScreenCode(out); } },
    { "$CloseScreenCode", PM::Exact, [](Sink &out, const Run &, const char *) { outputCloseScreen(out); } },
    { "$CloseWindowCode", PM::Exact, [](Sink &out, const Run &, const char *) { outputCloseWindow(out); } },
    { "$OpenWindowDefn", PM::Exact, [](Sink &out, const Run &run, const char *) { outputOpenWindowCode(out, run); } },
    { "$IDCMPHandlers", PM::Exact, [](Sink &out, const Run &, const char *) { outputIDCMPHandlers(out); } },
    { "$IDCMPCode", PM::Exact, [](Sink &out, const Run &, const char *) { outputIDCMPCode(out); } },
    { "$CloseGUI", PM::Exact, [](Sink &out, const Run &run, const char *) { outputCloseGUIs(out, run); } },
    { "$OpenGUI", PM::Exact, [](Sink &out, const Run &run, const char *) { outputOpenGUIs(out, run); } },
    { "$MainSettings", PM::Exact, writeMainSettings },
};

} // namespace

const Placeholder *placeholderRows(size_t *count)
{
    *count = sizeof placeholderTable / sizeof placeholderTable[0];
    // The table is static, so the pointer stays valid for the whole run and nobody frees it.
    return placeholderTable;
}

const Placeholder *findPlaceholder(const char *name)
{
    if (!name)
        return nullptr;
    for (const Placeholder &row : placeholderTable) {
        // A longer name fails an exact row: "$ProjectVersionX" finds no row and is copied as it
        // stands, while "$SourceFileNameX" still takes its prefix row.
        const bool matches = row.match == PlaceholderMatch::Exact ? exact(name, row.identifier)
                                                                  : prefix(name, row.identifier);
        if (matches)
            return &row;
    }
    return nullptr;
}

void decodeDollarIdent(Sink &out, const Run &run, const char *name)
{
    if (!name)
        return;
    if (const Placeholder *row = findPlaceholder(name)) {
        // A code block writes past the text before it, so that text's backslash no longer
        // ends what was written; only outputStr says again whether the last text does.
        out.endsInBackslash = false;
        // The row gets the whole name, not just its identifier, because a prefix row may need what
        // follows.
        row->write(out, run, name);
    }
    else
        outputStr(out, name);     // not a placeholder: copied as it stands, "$VER" and a lone "$" too
}

void outputStr(Sink &out, const char *text)
{
    // A null or empty text writes nothing and leaves the flag as it was.
    if (text && *text) {
        const size_t length = StringLength(text);
        out.write(text, length);
        // Only the last character decides, so a text ending in two backslashes sets the flag too.
        out.endsInBackslash = text[length - 1] == '\\';
    }
}
