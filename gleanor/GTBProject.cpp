#include "GTBProject.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include "Corvane.h"
#include "Dos.h"
#include "Locale.h"
#include "OutputFile.h"
#include "StringFuncs.h"

namespace GTBProject {

char        ProjectFile[513];
const char *ProjectName = "";
char        authorName[AUTHOR_CAPACITY + 1];
char        authorEMail[AUTHOR_CAPACITY + 1];
char        versionString[VERSION_CAPACITY + 1];
int         iconSupport, aslSupport, activeSupport, unrollSupport, imageSupport, pragmaSupport;
int         setupErrorNum;
Catalog    *catalog;
int         writeError;

char DefAuthorName[AUTHOR_CAPACITY + 1];
char DefAuthorEMail[AUTHOR_CAPACITY + 1];
char DefVersionString[VERSION_CAPACITY + 1] = "1.0";
int  DefASLChk, DefIconChk, DefActiveScrChk = 1, DefUnrollChk, DefImageChk, DefPragmaChk;

namespace {

enum { AUTHOR_STR, EMAIL_STR, VERSION_STR, NAME_TXT, FILENAME_TXT, ASL_CHK, ICON_CHK,
       ACTIVESCR_CHK, UNROLL_CHK, IMAGE_CHK, PRAGMA_CHK, DONE_BT, PROJECT_CNT };

// What the dialog's gadgets hold while it is open.
char fieldText[3][AUTHOR_CAPACITY + 1];
int  checkState[PROJECT_CNT];

const char *CMsg(long id, const char *defaultText)
{
    return catalog ? GetCatalogStr(catalog, id, defaultText) : defaultText;
}

// A confirmed text keeps one line: a line end would split its item in the description.
void takeOverField(char *confirmed, const char *field, int capacity)
{
    if (StringLength(field) == 0)
        return;
    int length = 0;
    while (length < capacity && field[length] && field[length] != '\n' && field[length] != '\r')
        length++;
    StringNCopy(confirmed, field, length);
}

// One line of the group: cut at a line end inside its value, and to 511 characters with the
// newline, like every line of a description.
void writeItemLine(FILE *file, const char *format, ...) __attribute__((format(printf, 2, 3)));
void writeItemLine(FILE *file, const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return;
    if (length > 511)
        length = 511;
    line[length] = '\0';
    const size_t end = strcspn(line, "\r\n");
    if (end >= 510) {
        line[510] = '\n';
        line[511] = '\0';
    } else {
        line[end] = '\n';
        line[end + 1] = '\0';
    }
    fputs(line, file);
}

void setupChkFlags()
{
    aslSupport = checkState[ASL_CHK] ? 1 : 0;
    iconSupport = checkState[ICON_CHK] ? 1 : 0;
    activeSupport = checkState[ACTIVESCR_CHK] ? 1 : 0;
    unrollSupport = checkState[UNROLL_CHK] ? 1 : 0;
    imageSupport = checkState[IMAGE_CHK] ? 1 : 0;
    pragmaSupport = checkState[PRAGMA_CHK] ? 1 : 0;
}

int AuthorStrClicked()
{
    takeOverField(authorName, fieldText[AUTHOR_STR], AUTHOR_CAPACITY);
    return 1;
}

int EMailStrClicked()
{
    takeOverField(authorEMail, fieldText[EMAIL_STR], AUTHOR_CAPACITY);
    return 1;
}

int VersionStrClicked()
{
    takeOverField(versionString, fieldText[VERSION_STR], VERSION_CAPACITY);
    return 1;
}

int DoneBtClicked()
{
    if (StringLength(fieldText[AUTHOR_STR]) == 0) {
        UserInfo(CMsg(101, "You have to at least enter the Author's name!"), CMsg(99, "User ERROR:"));
        return 1;
    }
    AuthorStrClicked();
    EMailStrClicked();
    VersionStrClicked();
    if (writeOutProjectInfo() != 0)
        UserInfo(CMsg(102, "The Project file did NOT get written correctly!"), CMsg(98, "System PROBLEM:"));
    return 0;
}

// The gadgets as they are created: the presets in the three string fields (cut to the fields'
// capacities) and in the six check boxes.
void createGadgetStates()
{
    StringNCopy(fieldText[AUTHOR_STR], DefAuthorName, AUTHOR_CAPACITY);
    StringNCopy(fieldText[EMAIL_STR], DefAuthorEMail, AUTHOR_CAPACITY);
    StringNCopy(fieldText[VERSION_STR], DefVersionString, VERSION_CAPACITY);
    checkState[ASL_CHK] = DefASLChk;
    checkState[ICON_CHK] = DefIconChk;
    checkState[ACTIVESCR_CHK] = DefActiveScrChk;
    checkState[UNROLL_CHK] = DefUnrollChk;
    checkState[IMAGE_CHK] = DefImageChk;
    checkState[PRAGMA_CHK] = DefPragmaChk;
}

} // namespace

void LoadDefaultSettings()
{
    DefAuthorName[0] = '\0';
    DefAuthorEMail[0] = '\0';
    if (const char *author = getenv("FORMLOOM_AUTHOR")) {
        StringNCopy(DefAuthorName, author, AUTHOR_CAPACITY);
    } else if (const struct passwd *account = getpwuid(getuid())) {
        // The full name is the first comma-separated field of the GECOS text.
        const char *gecos = account->pw_gecos ? account->pw_gecos : "";
        const int length = static_cast<int>(strcspn(gecos, ","));
        if (length > 0)
            StringNCopy(DefAuthorName, gecos, length < AUTHOR_CAPACITY ? length : AUTHOR_CAPACITY);
        else
            StringNCopy(DefAuthorName, account->pw_name, AUTHOR_CAPACITY);
    }
    if (const char *email = getenv("FORMLOOM_EMAIL"))
        StringNCopy(DefAuthorEMail, email, AUTHOR_CAPACITY);
    StringNCopy(DefVersionString, "1.0", VERSION_CAPACITY);
    DefASLChk = DefIconChk = DefUnrollChk = DefImageChk = DefPragmaChk = 0;
    DefActiveScrChk = 1;
}

void ResetProjectInfo()
{
    authorName[0] = '\0';
    authorEMail[0] = '\0';
    versionString[0] = '\0';
    ProjectFile[0] = '\0';
    ProjectName = "";
    writeError = 0;
}

int getProjectInfo(const char *windowData, const char *fileName)
{
    // Batch confirmation: the dialog's set-up is its catalog, and Done is pressed at once on
    // the gadgets as they were created.
    catalog = OpenCatalog("gtbproject.catalog", "english");
    StringNCopy(ProjectFile, fileName, 511);
    ProjectName = windowData ? windowData : "";
    createGadgetStates();
    setupChkFlags();

    int result = 0;
    if (DoneBtClicked() != 0) {
        // Without a person to fill in the author the dialog could never close.
        result = 116;
    }

    SetNotifyWindow(GetActiveWindow());
    CloseCatalog(catalog);
    catalog = nullptr;
    return result;
}

void MassageFileName(char *fileName)
{
    if (!fileName)
        return;
    int nameStart = 0;
    for (int i = 0; fileName[i]; i++)
        if (fileName[i] == '/' || fileName[i] == ':')
            nameStart = i + 1;
    int dot = FindChar(&fileName[nameStart], '.');
    if (dot >= 0)
        dot += nameStart;
    if (dot >= 0 && StringNComp(&fileName[dot], ".ini", 4) == 0)
        return;
    if (dot < 0)
        dot = StringLength(fileName);
    if (dot > 511 - 4)
        dot = 511 - 4;
    StringNCopy(&fileName[dot], ".ini", 4);
}

int writeOutProjectInfo()
{
    MassageFileName(ProjectFile);
    FILE *file = output::Create(ProjectFile);
    if (!file) {
        const int error = IoErr();
        writeError = error;
        char message[600];
        snprintf(message, sizeof message, CMsg(100, "Could NOT open %s file!"), ProjectFile);
        UserInfo(message, CMsg(98, "System PROBLEM:"));
        return error;
    }
    writeItemLine(file, "%s\n", CMsg(60, "[ProjectDataTags]"));
    writeItemLine(file, "%s = %s\n", CMsg(69, "ProjectName"), ProjectName);
    writeItemLine(file, "%s = %s\n", CMsg(70, "ProjectFileName"), ProjectFile);
    writeItemLine(file, "%s = %s\n", CMsg(71, "ProjectAuthorName"), authorName);
    writeItemLine(file, "%s = %s\n", CMsg(72, "ProjectAuthorEMail"), authorEMail);
    writeItemLine(file, "%s = %s\n", CMsg(73, "ProjectVersion"), versionString);
    writeItemLine(file, "%s = %s\n", CMsg(74, "ProjectGenerateIconSupport"), iconSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(75, "ProjectGenerateASLSupport"), aslSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(76, "ProjectGenerateActiveScreenCode"), activeSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(78, "ProjectGenerateUnrolledGadgetLoop"), unrollSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(80, "ProjectGeneratePragmas"), pragmaSupport == 1 ? "1" : "0");
    writeItemLine(file, "%s = %s\n", CMsg(79, "ProjectGenerateImageCode"), imageSupport == 1 ? "1" : "0");
    errno = 0;
    const bool failed = fflush(file) != 0 || ferror(file);
    int error = failed ? IoErr() : 0;
    if (fclose(file) != 0 && !error)
        error = IoErr();
    if (error)
        writeError = error;
    return error;
}

} // namespace GTBProject
