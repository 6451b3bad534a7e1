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
    int ch;
    while ((ch = getc(input)) != EOF) {
        if (ch != '$') {
            putc(ch, output);
            continue;
        }
        decodeDollarIdent(getDollarString(input));
    }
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

void decodeDollarIdent(const char *name)
{
    if (!name)
        return;

    char text[512];

    if (exact(name, "$DateToday")) {
        outputDate();
    } else if (prefix(name, "$ProjectName")) {
        outputStr(projectName);
        outputStr(name + StringLength("$ProjectName"));
    } else if (prefix(name, "$SourceFileName")) {
        outputStr(sourceFileName);
    } else if (prefix(name, "$ProjectFileName")) {
        // These three stand in comments of templates.
        outputStr(commentText(projectFileName).c_str());
    } else if (exact(name, "$ProjectVersion")) {
        outputStr(commentText(projectVersion).c_str());
    } else if (exact(name, "$ProjectAuthorName")) {
        outputStr(commentText(projectAuthorName).c_str());
    } else if (exact(name, "$MXStrings")) {
        genMultStrings(MX_KIND);
    } else if (exact(name, "$CycleStrings")) {
        genMultStrings(CYCLE_KIND);
    } else if (exact(name, "$ListViewStrings")) {
        genMultStrings(LISTVIEW_KIND);
    } else if (exact(name, "$ScreenFontName")) {
        // The font name stands in the TextAttr's string literal.
        outputStr(EscapeCString(screenFontName).c_str());
    } else if (exact(name, "$MassagedScreenFontName")) {
        outputStr(fontIdentifier().c_str());
    } else if (exact(name, "$LocaleHeader")) {
        snprintf(text, sizeof text, "#include \"%sLocale.h\"", FileNamePart(projectFileName));
        outputStr(text);
    } else if (exact(name, "$CatalogName")) {
        outputStr(EscapeCString(catalogName).c_str());
    } else if (exact(name, "$IncludeCorvane")) {
        outputStr("#include \"CPGM:GlobalObjects/Corvane.h\"");
    } else if (exact(name, "$GUIVariables")) {
        outputGUIVars();
    } else if (exact(name, "$WindowIDCMPFlags")) {
        outputW_IDCMPFlags(oFP);
    } else if (exact(name, "$WindowFlags")) {
        outputW_Flags(oFP);
    } else if (exact(name, "$ActiveScreenSupport")) {
        outputStr("USE_ACTIVE_SCREEN");
    } else if (exact(name, "$IconSupport")) {
        outputStr("USE_TOOLTYPES");
    } else if (exact(name, "$ImageSupport")) {
        outputStr("USE_BOOPSI_IMAGE");
    } else if (exact(name, "$ASLSupport")) {
        outputStr("USE_ASL_REQ");
    } else if (exact(name, "$ScreenFontSize")) {
        snprintf(text, sizeof text, "%d", screenFontSize);
        outputStr(text);
    } else if (exact(name, "$ProgramOptionDefines")) {
        outputPgmOptions();
    } else if (exact(name, "$IncludePragmas")) {
        outputPragmaHeaders();
    } else if (exact(name, "$GadgetIDs")) {
        outputGadgetIDs();
    } else if (exact(name, "$IntuiTextArray")) {
        outputITextArray();
    } else if (exact(name, "$MenuFunctionNames")) {
        outputMenuFuncDecls();
    } else if (exact(name, "$MenuArray")) {
        outputMenuArray();
    } else if (exact(name, "$GadgetTypesArray")) {
        outputGadgetTypesArray();
    } else if (exact(name, "$GadgetFunctionNames")) {
        outputGadgetFuncDecls();
    } else if (exact(name, "$GadgetsArray")) {
        outputGadgetArray();
    } else if (exact(name, "$GadgetTagsArray")) {
        outputGadgetTagsArray();
    } else if (exact(name, "$LocaleStrings")) {
        outputLocaleStrs();
    } else if (exact(name, "$GadgetFunctions")) {
        outputGadgetFuncDefs();
    } else if (exact(name, "$MenuFunctions")) {
        outputMenuFuncDefs();
    } else if (exact(name, "$BevelBoxRenderFunction")) {
        outputBBoxDefn();
    } else if (exact(name, "$IntuiTextRenderFunction")) {
        outputITextDefn();
    } else if (exact(name, "$SetupScreenCode")) {
        outputSetupScreenCode();
    } else if (exact(name, "$CloseScreenCode")) {
        outputCloseScreen();
    } else if (exact(name, "$CloseWindowCode")) {
        outputCloseWindow();
    } else if (exact(name, "$OpenWindowDefn")) {
        outputOpenWindowCode();
    } else if (exact(name, "$IDCMPHandlers")) {
        outputIDCMPHandlers();
    } else if (exact(name, "$IDCMPCode")) {
        outputIDCMPCode();
    } else if (exact(name, "$CloseGUI")) {
        outputCloseGUIs();
    } else if (exact(name, "$OpenGUI")) {
        outputOpenGUIs();
    } else if (exact(name, "$MainSettings")) {
        snprintf(text, sizeof text, "   SetNotifyWindow( %sWnd );\n\n   (void) Handle%sIDCMP();\n",
                 projectName, projectName);
        outputStr(text);
    } else {
        outputStr(name);
    }
}

void outputStr(const char *text)
{
    if (!oFP)
        return;
    if (text) {
        for (const char *p = text; *p; ++p)
            putc(*p, oFP);
    }
    fflush(oFP);
}
