// The side outputs of a generation run: the SMake make file and the CatComp catalog
// description (.cd) of the generated program. Both read the run state and the GUI model of
// Cwright; the .cd text is written as it stands, without C escaping.
#include "GTBGenMiscC.h"
#include "OutputSink.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "CwrightModel.h"
#include "CwrightRun.h"
#include "IniFuncs.h"
#include "StringFuncs.h"

int16_t needLocale = 0;

namespace {

char menuLabelBuffer[80];
// Every character of a 511-character key may become two digits.
char menuKeyBuffer[2 * 511 + 2];
char emptyText[1];

bool hasText(const char *text)
{
    return text && *text;
}

// The message names this .cd has defined: a later entry with the same name (two menu entries
// with one label, two gadgets with one source label, a gadget 1 choice 12 beside a gadget 11
// choice 2) uses the first one's message, so each name is written once.
std::unordered_set<std::string> messagesWritten;

bool firstMessage(const std::string &name)
{
    return messagesWritten.insert(name).second;
}

bool isIdentifierChar(unsigned char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

// A message text as its line of the .cd: CatComp reads a backslash at the end of a line as
// "the text goes on in the next line", which would join the ";" line and the next message into
// this one. The closing backslash (a lone one, or an escaped pair) is written as "\x5C", the
// same character in CatComp's escapes.
std::string cdText(const char *text)
{
    std::string line = text ? text : "";
    size_t run = 0;
    while (run < line.size() && line[line.size() - 1 - run] == '\\')
        run++;
    if (run > 0) {
        line.erase(line.size() - (run % 2 == 1 ? 1 : 2));
        line += "\\x5C";
    }
    return line;
}

} // namespace

// ---- File names ---------------------------------------------------------------------------

const char *FileNamePart(const char *path)
{
    if (!path)
        return emptyText;
    for (size_t i = strlen(path); i-- > 1;)
        if (path[i] == '/' || path[i] == ':')
            return path + i + 1;
    return path;
}

char *FileNamePart(char *path)
{
    return const_cast<char *>(FileNamePart(static_cast<const char *>(path)));
}

std::string clipOffExtension(char *text)
{
    if (!text)
        return {};
    for (size_t i = strlen(text); i-- > 1;) {
        if (text[i] == '.') {
            text[i] = '\0';
            break;
        }
    }
    return std::string(text, strnlen(text, 511));
}

// ---- Make file ----------------------------------------------------------------------------

// codeFileName: the program's base name, which every target of the make file is named after.
static void outputMakeHeader(Sink &out, const Run &run, const char *codeFileName)
{
    out.print("####################################################################\n#\n");
    out.print("#             MAKEFILE FOR %s program(s)\n#\n", codeFileName);
    out.print("####################################################################\n#\nCOPTS    = opt optsize strmer cpu=68040 ignore=100,225,304,147,315 nostkchk idir=Include:\n#\n");
    out.print("LIBS     = LIB:scm.lib,LIB:sc.lib,LIB:Amiga.lib\n#\nDOPTS    = DEBUG=SYMBOL nostkchk ansi strmer cpu=68040 ignore=51,147,100,225 idir=INCLUDE:\n");
    out.print("#\nGLO      = CPGM:GlobalObjects/\n#\n");
    if (run.options.useBoopsiImage == 1)
        out.print("GLOB     = $(GLO)Corvane.o $(GLO)boopsi.o\n#\n");
    else
        out.print("GLOB     = $(GLO)Corvane.o\n#\n");
    out.print("#\nCC       = GCC:Bin/gcc\n#\nCFLAGS   = -c -ISDK:Local/Include\n#\nDBGFLAGS = -c -ggdb -gdwarf-2 -ISDK:Local/Include\n#\n");
    out.print("PPCLIBS  = -lm -lstringfuncs -lamiga -lauto\n#\nPPCGLOB  = GlobalObjects/CorvanePPC.o\n#\n");
}

static void outputMakeTargets(Sink &out, const char *n)
{
    out.print("clean :\n\tDelete *.o QUIET\n#\nall   :\n");
    // A name ending in a backslash would join the next line to this one; a blank after it
    // keeps the line whole and the name as it is.
    if (n[0] && n[strlen(n) - 1] == '\\')
        out.print("\tSMake %s \n", n);
    else
        out.print("\tSMake %s\n", n);
    out.print("\tSDK:c/make %sPPC\n", n);
    out.print("#\n#\n");
    out.print("# -------------------- Final target(s): ----------------------------------\n#\n");
    out.print("%s: %s.o $(GLOB)\n\tSLink LIB:c.o,%s.o,$(GLOB) TO %s LIB $(LIBS) STRIPDEBUG\n#\n",
            n, n, n, n);
    if (needLocale == 1)
        out.print("%s.o : %s.c %sLocale.h\n\tSC $(COPTS) %s.c\n#\n#\n", n, n, n, n);
    else
        out.print("%s.o : %s.c\n\tSC $(COPTS) %s.c\n#\n#\n", n, n, n);
    out.print("%sPPC : %sPPC.o\n\t$(CC) $< CPGM:$(PPCGLOB) -o $@ $(PPCLIBS)\n#\n", n, n);
    if (needLocale == 1)
        out.print("%sPPC.o : %s.c %sLocale.h\n\tEnsureASCII $<     RAM:$<\n\tCOPY        RAM:$< $<\n\tDELETE      RAM:$<\n\t$(CC) $(CFLAGS) -o $@ $<\n#\n#\n",
                n, n, n);
    else
        out.print("%sPPC.o : %s.c\n\tEnsureASCII $<     RAM:$<\n\tCOPY        RAM:$< $<\n\tDELETE      RAM:$<\n\t$(CC) $(CFLAGS) -o $@ $<\n#\n#\n",
                n, n);
    out.print("# -------------------- Debug target(s): ----------------------------------\n#\n");
    out.print("%sDBG: %sDBG.o $(GLOB)\n\tSLink LIB:c.o,%sDBG.o,$(GLOB) TO %sDBG LIB $(LIBS) ADDSYM\n#\n",
            n, n, n, n);
    if (needLocale == 1)
        out.print("%sDBG.o : %s.c %sLocale.h\n\tSC $(DOPTS) objname=%sDBG.o %s.c\n#\n#\n",
                n, n, n, n, n);
    else
        out.print("%sDBG.o : %s.c\n\tSC $(DOPTS) -objname=%sDBG.o %s.c\n#\n#\n", n, n, n, n);
    out.print("%sPPCDBG : %sPPCDBG.o\n\t$(CC) $< CPGM:$(PPCGLOB) -o $@ $(PPCLIBS) -lnet -lz\n#\n",
            n, n);
    if (needLocale == 1)
        out.print("%sPPCDBG.o : %s.c %sLocale.h\n\tEnsureASCII $<     RAM:$<\n\tCOPY        RAM:$< $<\n\tDELETE      RAM:$<\n\t$(CC) $(DBGFLAGS) -o $@ $<\n#\n#\n",
                n, n, n);
    else
        out.print("%sPPCDBG.o : %s.c\n\tEnsureASCII $<     RAM:$<\n\tCOPY        RAM:$< $<\n\tDELETE      RAM:$<\n\t$(CC) $(DBGFLAGS) -o $@ $<\n#\n#\n",
                n, n);
}

static void outputMakeLocale(Sink &out, const char *codeFileName)
{
    if (needLocale == 0)
        return;
    out.print("#\n# -------------------- Misc Targets: -------------------------------------\n#\n");
    out.print("%sLocale.h : %s.cd\n\tCatComp $< CFILE  $@ NOCODE NOARRAY NOBLOCK\n\tCatComp $< CTFILE %s.ct\n#\n",
            codeFileName, codeFileName, codeFileName);
}

int generateSMakeFile(Sink &out, const Run &run, const char *projectFileName)
{
    // Cutting the caller's text would change the .cd file's name and its #header line, which
    // are formed from projectFileName after this.
    char projectCopy[512];

    StringNCopy(projectCopy, projectFileName, 511);
    clipOffExtension(FileNamePart(projectCopy));
    const std::string codeFileName = clipOffExtension(sourceFileName);
    if (catalogName[0] != '\0')
        needLocale = 1;
    outputMakeHeader(out, run, codeFileName.c_str());
    outputMakeTargets(out, codeFileName.c_str());
    outputMakeLocale(out, codeFileName.c_str());
    return 0;
}

// ---- Catalog description ------------------------------------------------------------------

char *filterMenuLabel(const char *label)
{
    int length = 0;

    menuLabelBuffer[0] = '\0';
    for (const char *p = label; p && *p && length < 79; p++) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == ' ')
            menuLabelBuffer[length++] = '_';
        else if (isIdentifierChar(ch))
            menuLabelBuffer[length++] = static_cast<char>(ch);
        else
            break;
    }
    menuLabelBuffer[length] = '\0';
    return menuLabelBuffer;
}

const char *menuKeyMsgName(const char *key)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    size_t length = 0;

    menuKeyBuffer[0] = '\0';
    for (const char *p = key; p && *p; p++) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (isIdentifierChar(ch)) {
            if (length + 1 >= sizeof menuKeyBuffer)
                break;
            menuKeyBuffer[length++] = static_cast<char>(ch);
        } else {
            if (length + 2 >= sizeof menuKeyBuffer)
                break;
            menuKeyBuffer[length++] = hexDigits[ch >> 4];
            menuKeyBuffer[length++] = hexDigits[ch & 0x0F];
        }
    }
    menuKeyBuffer[length] = '\0';
    return menuKeyBuffer;
}

// A comment line of the catalog description ends at its line end: a CR or LF in a text put
// there (an author, a file name) would start a line of its own, read as a message.
static std::string cdComment(const char *text)
{
    std::string out;
    for (const char *c = text; c && *c; c++)
        out += static_cast<unsigned char>(*c) < 0x20 && *c != '\t' ? ' ' : *c;
    return out;
}

static void outputLocaleHeader(Sink &out, const char *projectFileName)
{
    char projectCopy[512];

    out.print("; ------------------------------------------------------------------\n; TRANSLATOR NOTES:\n;  \n;   1. Be sure to obey the limits (if any) associated with each\n;      string that you translate into your native language.\n;\n");
    out.print(";   2. In general, all strings should be less than 80 bytes in \n;      size, even after formatted numbers are taken into \n;      consideration because a lot of the strings in the program\n;      are sent via sprintf() into a buffer that is only 80 bytes\n;      in size before being displayed or written to a file.\n;\n");
    out.print(";   3. MSGs with TITLE in the name are mostly used as Window/\n;      Requester titles, so limit them to 80 characters in length.\n;      Intuition will try to display longer ones, but they will be\n;      clipped by the end of the Window.\n;\n");
    out.print(";   4. As a bare minimum, please translate the _GAD strings.  \n;      Currently, there is no way to change the HotKey\n;      equivalents for the Gadgets used in the program.  If anyone\n;      knows how to do this at run-time, please send me instructions\n;      or example code on how to correct this.\n;\n");
    out.print(";   5. MSGs with _FMT in them are used by either fprintf() or\n;      sprintf() to create error messages (see note 2).\n");
    out.print(";\n;   6. This Locale file was automatically generated by %s\n;      written by %s -- EMail:  %s\n",
            "Formloom", cdComment(projectAuthorName).c_str(),
            cdComment(projectAuthorEMail).c_str());
    out.print("; ------------------------------------------------------------------\n;\n");
    StringNCopy(projectCopy, projectFileName, 511);
    out.print("#header %sLOCALE\n;\n", clipOffExtension(FileNamePart(projectCopy)).c_str());
}

// A failed find leaves currentItemValue as it was; that text is written all the same.
static void outputTitleStrings(IniDocument *document, Sink &out)
{
    if (document) {
        iniFirstGroup(document);
        iniNextGroup(document);
        iniFindItem(document, "SA_ScreenTitle");
    }
    if (firstMessage(std::string("MSG_") + projectName + "_STITLE")) {
        out.print("MSG_%s_STITLE (//80)\n", projectName);
        out.print("%s\n;\n", cdText(currentItemValue).c_str());
    }

    if (document) {
        iniNextGroup(document);
        iniFindItem(document, "WA_Title");
    }
    if (firstMessage(std::string("MSG_") + projectName + "_WTITLE")) {
        out.print("MSG_%s_WTITLE (//80)\n", projectName);
        out.print("%s\n;\n", cdText(currentItemValue).c_str());
    }
}

static void outputMenuStrings(Sink &out)
{
    out.print(";\n; ---------- %s Menu Strings: ---------------------\n;\n", cdComment(sourceFileName).c_str());
    for (int32_t i = 0; i < menuCount; i++) {
        const char *label = nmenus[i].nm_Label;
        // Only labels that the source's locale block looks up get a message.
        if (label == NM_BARLABEL || !hasText(label)
            || !firstMessage(std::string("MSG_MENU_") + filterMenuLabel(label)))
            continue;
        out.print("MSG_MENU_%s (//32)\n", filterMenuLabel(label));
        out.print("%s\n;\n", cdText(label).c_str());
    }

    out.print(";\n; ---------- %s Menu Key Strings: -----------------\n;\n", cdComment(sourceFileName).c_str());
    for (int32_t i = 0; i < menuCount; i++) {
        const char *key = nmenus[i].nm_CommKey;
        if (!hasText(key) || strcmp(key, "0") == 0
            || !firstMessage(std::string("MSG_MENUKEY_") + menuKeyMsgName(key)))
            continue;
        out.print("MSG_MENUKEY_%s (//4)\n", menuKeyMsgName(key));
        out.print("%s\n;\n", cdText(key).c_str());
    }
}

// The choices of every gadget of one kind; a gadget's strings start after those of the
// gadgets of its kind before it.
static void outputChoiceStrings(Sink &out, int kind)
{
    int64_t firstSlot = 0;

    for (int32_t i = 0; i < gadgetCount; i++) {
        const GadgetRecord &g = ngads[i];
        if (g.kind != kind)
            continue;
        int id = g.ng_GadgetID;
        if (kind == CYCLE_KIND)
            out.print(";\n; ---------- %d Cycle Gadget Strings: -------------\n;\n", id);
        else if (kind == MX_KIND)
            out.print(";\n; ---------- %d MX Gadget Strings: ----------------\n;\n", id);
        else if (g.numChoices != 0)
            out.print(";\n; ---------- %d ListView Gadget Strings: ----------\n;\n", id);

        for (int j = 0; j < g.numChoices; j++) {
            int64_t slot = firstSlot + j;
            const char *choice = getChoiceString(kind, slot <= INT32_MAX ? static_cast<int32_t>(slot) : -1);
            const char *suffix = kind == CYCLE_KIND ? "_CYLBL" : kind == MX_KIND ? "_MXLBL" : "_LVLBL";
            if (!firstMessage("MSG_GAD_" + std::to_string(id) + std::to_string(j) + suffix))
                continue;
            if (kind == CYCLE_KIND)
                out.print("MSG_GAD_%d%d_CYLBL (//32)\n", id, j);
            else if (kind == MX_KIND)
                out.print("MSG_GAD_%d%d_MXLBL (//32)\n", id, j);
            else
                out.print("MSG_GAD_%d%d_LVLBL (//32)\n", id, j);
            out.print("%s\n;\n", cdText(choice).c_str());
        }
        firstSlot += g.numChoices;
    }
}

static void outputGadgetStrings(Sink &out)
{
    out.print(";\n; ---------- %s Gadget Strings: -------------------\n;\n", cdComment(sourceFileName).c_str());
    for (int32_t i = 0; i < gadgetCount; i++) {
        const GadgetRecord &g = ngads[i];
        if (!hasText(g.ng_GadgetText) || !hasText(g.ng_UserData)
            || !firstMessage(std::string("MSG_GAD_") + g.ng_UserData))
            continue;
        out.print("MSG_GAD_%s (//32)\n", g.ng_UserData);
        out.print("%s\n;\n", cdText(g.ng_GadgetText).c_str());
    }
    if (cycleGCount > 0)
        outputChoiceStrings(out, CYCLE_KIND);
    if (mxGCount > 0)
        outputChoiceStrings(out, MX_KIND);
    if (listviewGCount > 0)
        outputChoiceStrings(out, LISTVIEW_KIND);
}

static void outputITextStrings(Sink &out)
{
    out.print(";\n; ------------- IntuiText Strings for %s: ---------------------\n;\n", cdComment(sourceFileName).c_str());
    for (int32_t i = 0; i < itextCount; i++) {
        if (!firstMessage(std::string("MSG_ITXT_") + projectName + std::to_string(i)))
            continue;
        out.print("MSG_ITXT_%s%d (//80)\n", projectName, i);
        out.print("%s\n;\n", cdText(itxt[i].IText).c_str());
    }
}

// Their %s, %d and backslash-n belong to the messages, for the generated program's own
// formatting, so they go out with fputs.
static void outputMiscStrings(Sink &out)
{
    out.print(";\n; ------------- Misc ERROR Strings for %s: --------------------\n;\n", cdComment(sourceFileName).c_str());
    out.put("MSG_SYSTEM_PROBLEM (//80)\nSystem PROBLEM:\n;\n");
    out.put("MSG_USER_ERROR (//80)\nUser ERROR:\n;\n");
    out.put("MSG_FMT_NO_FILEOPEN (//80)\nCould NOT open %s file!\n;\n");
    out.put("MSG_FMT_LIB_UNOPENED (//80)\nCould NOT open %s V%d library!\n;\n");
    out.put("MSG_FILE_WRITE_ERR (//80)\nThe file did NOT get written correctly!\n;\n");
    out.put("MSG_FMT_NOGUI_ERR (//80)\nCould NOT open a %s GUI (error # %d)!\\n\n;\n");
}

int generateLocaleFile(IniDocument *document, Sink &out, const Run &run,
                       const char *projectFileName)
{
    messagesWritten.clear();
    outputLocaleHeader(out, projectFileName);
    outputTitleStrings(document, out);

    if (run.options.useToolTypes == 1) {
        out.print(";\n; ------------- %s Icon ToolTypes: -------------------\n;\n", cdComment(sourceFileName).c_str());
        if (firstMessage(std::string("MSG_") + projectName + "_TT_SAVEPATH"))
            out.print("MSG_%s_TT_SAVEPATH (//32)\nSAVEPATH\n;\n", projectName);
    }
    if (run.options.useASLReq == 1) {
        out.print(";\n; -------------- %s ASL Requester: -------------------\n;\n", cdComment(sourceFileName).c_str());
        out.print("MSG_ASL_RTITLE (//80)\nEnter a File Name...\n;\n");
        out.print("MSG_ASL_OKAY_BT (//20)\n OKAY! \n;\n");
        out.print("MSG_ASL_CANCEL_BT (//20)\n CANCEL! \n;\n");
    }
    if (menuCount > 0 && nmenus)
        outputMenuStrings(out);
    if (gadgetCount > 0 && ngads)
        outputGadgetStrings(out);
    if (itextCount > 0 && itxt)
        outputITextStrings(out);
    outputMiscStrings(out);
    return 0;
}
