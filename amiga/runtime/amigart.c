/* Run-time of AmigaOS programs built by formloom-amiga: the start-up that opens the libraries a
 * generated program and Corvane call through, and the few C library functions they use
 * (formatting, memory, a small stdio over dos.library, sin/cos/sqrt). No compiler's C library
 * is linked: these are all there is.
 *
 * diskfont.library and locale.library are not in every ROM (the AROS ROM has neither on a bare
 * disk). When one cannot be opened the program gets a stand-in base: OpenDiskFont() becomes
 * graphics' OpenFont(), which finds the ROM fonts, and the locale calls find no catalog, so
 * the program shows its built-in texts. Without diskfont.library no font of a disk can be
 * loaded at all, so a font the ROM lacks is replaced by the system's default font (under the
 * name asked for, see addFontStandIn), the font whose size Corvane's layout (ComputeFont) uses
 * anyway. */
#include <exec/types.h>
#include <exec/memory.h>
#include <exec/execbase.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <workbench/startup.h>
#include <graphics/gfxbase.h>
#include <graphics/text.h>
#include <proto/exec.h>
#include <proto/dos.h>
#include <proto/graphics.h>

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

struct ExecBase *SysBase;
struct DosLibrary *DOSBase;
struct IntuitionBase *IntuitionBase;
struct GfxBase *GfxBase;
struct Library *GadToolsBase;
struct Library *DiskfontBase;
struct LocaleBase *LocaleBase;

int main(int argc, char **argv);
void __fl_return(int status) __attribute__((noreturn));
extern void __fl_standin_OpenDiskFont(void);
extern void __fl_standin_GetCatalogStr(void);
extern void __fl_standin_Nothing(void);

/* ---- Stand-in library bases ------------------------------------------------------------- */

#define STANDIN_VECTORS 64
#define LVO_INDEX(offset) ((offset) / 6 - 1)

/* The jump table lies directly below the base, as the library call macros expect. */
struct StandIn {
    UWORD          vectors[STANDIN_VECTORS * 3];
    struct Library base;
};

static struct StandIn diskfontStandIn, localeStandIn;

static void setVector(struct StandIn *standIn, int index, void (*function)(void))
{
    /* vector n sits at -6 * (n + 1) from the base: JMP function (absolute long). */
    UWORD *v = &standIn->vectors[(STANDIN_VECTORS - 1 - index) * 3];
    ULONG address = (ULONG) function;
    v[0] = 0x4EF9;
    v[1] = (UWORD) (address >> 16);
    v[2] = (UWORD) address;
}

static struct Library *makeStandIn(struct StandIn *standIn, int specialOffset,
                                   void (*special)(void))
{
    int i;
    for (i = 0; i < STANDIN_VECTORS; i++)
        setVector(standIn, i, __fl_standin_Nothing);
    setVector(standIn, LVO_INDEX(specialOffset), special);
    standIn->base.lib_Node.ln_Name = (char *) "stand-in.library";
    /* The new code must not meet stale instruction caches on 68020 and later. */
    CacheClearU();
    return &standIn->base;
}

/* Stand-ins of disk fonts: the default font under the name a program asked for, added to the
 * system's font list so that GadTools and Intuition, which open the program's TextAttr with
 * graphics' OpenFont() too, find it. They share the default font's glyphs (a ROM font). */
#define MAX_FONT_STANDINS 8
struct FontStandIn {
    struct TextFont font;
    char            name[64];
};
static struct FontStandIn *fontStandIns[MAX_FONT_STANDINS];

static struct TextFont *addFontStandIn(const char *name)
{
    struct TextFont *model = GfxBase->DefaultFont;
    struct FontStandIn *standIn;
    int slot, i;
    for (slot = 0; slot < MAX_FONT_STANDINS && fontStandIns[slot]; slot++)
        ;
    if (!model || !name || slot == MAX_FONT_STANDINS)
        return NULL;
    standIn = AllocVec(sizeof *standIn, MEMF_PUBLIC | MEMF_CLEAR);
    if (!standIn)
        return NULL;
    for (i = 0; name[i] && i < (int) sizeof standIn->name - 1; i++)
        standIn->name[i] = name[i];
    standIn->font = *model;
    standIn->font.tf_Message.mn_Node.ln_Name = standIn->name;
    standIn->font.tf_Message.mn_ReplyPort = NULL;      /* no font extension of its own */
    standIn->font.tf_Style &= ~FSF_TAGGED;
    standIn->font.tf_Flags &= ~(FPF_ROMFONT | FPF_DISKFONT);
    standIn->font.tf_Accessors = 0;
    AddFont(&standIn->font);
    fontStandIns[slot] = standIn;
    /* An access of our own, held to the end: graphics drops a font that is not in the ROM
     * from its list when its last user closes it. */
    {
        struct TextAttr own;
        own.ta_Name = (STRPTR) standIn->name;
        own.ta_YSize = standIn->font.tf_YSize;
        own.ta_Style = 0;
        own.ta_Flags = 0;
        if (OpenFont(&own) != &standIn->font) {
            Forbid();
            RemFont(&standIn->font);
            Permit();
            FreeVec(standIn);
            fontStandIns[slot] = NULL;
            return NULL;
        }
    }
    return &standIn->font;
}

static void removeFontStandIns(void)
{
    int i;
    for (i = 0; i < MAX_FONT_STANDINS; i++) {
        struct FontStandIn *standIn = fontStandIns[i];
        if (!standIn)
            continue;
        Forbid();
        /* One still open elsewhere stays in the list, and its memory with it. */
        if (standIn->font.tf_Accessors <= 1) {
            RemFont(&standIn->font);
            Permit();
            FreeVec(standIn);
        } else
            Permit();
        fontStandIns[i] = NULL;
    }
}

/* OpenDiskFont() of the stand-in diskfont base (called from its vector in startup.S): the font
 * from the ROM or already loaded, else the default font under the name asked for. */
struct TextFont *__fl_openDiskFont(struct TextAttr *textAttr)
{
    struct TextFont *font = OpenFont(textAttr);
    if (!font && textAttr && addFontStandIn((const char *) textAttr->ta_Name))
        font = OpenFont(textAttr);
    return font;
}

/* ---- Start and exit -------------------------------------------------------------------- */

static struct WBStartup *wbMessage;
static struct Library *openedDiskfont, *openedLocale;
static int libsOpen;

static void writeOut(const char *text)
{
    BPTR out = DOSBase ? Output() : 0;
    if (out)
        Write(out, (APTR) text, (LONG) __builtin_strlen(text));
}

static void closeAll(void)
{
    if (libsOpen) {
        if (GfxBase)
            removeFontStandIns();
        if (openedLocale)
            CloseLibrary(openedLocale);
        if (openedDiskfont)
            CloseLibrary(openedDiskfont);
        if (GadToolsBase)
            CloseLibrary(GadToolsBase);
        if (GfxBase)
            CloseLibrary((struct Library *) GfxBase);
        if (IntuitionBase)
            CloseLibrary((struct Library *) IntuitionBase);
        libsOpen = 0;
    }
    if (DOSBase) {
        CloseLibrary((struct Library *) DOSBase);
        DOSBase = NULL;
    }
    if (wbMessage) {
        /* The Workbench unloads the program when it gets the reply: no code may run after. */
        Forbid();
        ReplyMsg((struct Message *) wbMessage);
    }
}

static int openAll(void)
{
    static const char *const names[] = { "intuition.library", "graphics.library",
                                         "gadtools.library" };
    struct Library **bases[3];
    int i;
    bases[0] = (struct Library **) &IntuitionBase;
    bases[1] = (struct Library **) &GfxBase;
    bases[2] = &GadToolsBase;
    libsOpen = 1;
    for (i = 0; i < 3; i++)
        if (!(*bases[i] = OpenLibrary((CONST_STRPTR) names[i], 37))) {
            writeOut("Could NOT open ");
            writeOut(names[i]);
            writeOut(" V37!\n");
            return 0;
        }
    if ((openedDiskfont = OpenLibrary((CONST_STRPTR) "diskfont.library", 36)))
        DiskfontBase = openedDiskfont;
    else
        DiskfontBase = makeStandIn(&diskfontStandIn, 30, __fl_standin_OpenDiskFont);
    if ((openedLocale = OpenLibrary((CONST_STRPTR) "locale.library", 38)))
        LocaleBase = (struct LocaleBase *) openedLocale;
    else
        LocaleBase = (struct LocaleBase *) makeStandIn(&localeStandIn, 72,
                                                       __fl_standin_GetCatalogStr);
    return 1;
}

#define MAX_ARGS 32
static char programName[256];
static char argLine[512];
static char *argVector[MAX_ARGS + 1];

/* Splits the argument line into words; a word in double quotes may hold blanks. */
static int splitArgs(const char *line, LONG length)
{
    int argc = 1, i = 0, n = 0;
    if (length > (LONG) sizeof argLine - 1)
        length = sizeof argLine - 1;
    for (i = 0; i < length; i++)
        argLine[i] = line[i];
    argLine[length] = '\0';
    argVector[0] = programName;
    i = 0;
    while (argc < MAX_ARGS) {
        while (argLine[i] == ' ' || argLine[i] == '\t' || argLine[i] == '\n')
            i++;
        if (argLine[i] == '\0')
            break;
        if (argLine[i] == '"') {
            argVector[argc++] = &argLine[++i];
            while (argLine[i] != '\0' && argLine[i] != '"')
                i++;
        } else {
            argVector[argc++] = &argLine[i];
            while (argLine[i] != '\0' && argLine[i] != ' ' && argLine[i] != '\t' && argLine[i] != '\n')
                i++;
        }
        if (argLine[i] == '\0')
            break;
        argLine[i++] = '\0';
    }
    (void) n;
    argVector[argc] = NULL;
    return argc;
}

int __fl_run(const char *args, LONG length)
{
    struct Process *me = (struct Process *) FindTask(NULL);
    int argc, status;
    char **argv;
    if (!me->pr_CLI) {
        WaitPort(&me->pr_MsgPort);
        wbMessage = (struct WBStartup *) GetMsg(&me->pr_MsgPort);
    }
    DOSBase = (struct DosLibrary *) OpenLibrary((CONST_STRPTR) "dos.library", 37);
    if (!DOSBase || !openAll()) {
        closeAll();
        return RETURN_FAIL;
    }
    if (wbMessage) {
        /* The Workbench convention of the Amiga's compilers: no arguments, argv the message. */
        argc = 0;
        argv = (char **) wbMessage;
    } else {
        if (!GetProgramName((STRPTR) programName, sizeof programName))
            programName[0] = '\0';
        argc = splitArgs(args, length);
        argv = argVector;
    }
    status = main(argc, argv);
    fflush(stdout);
    closeAll();
    return status;
}

void exit(int status)
{
    fflush(stdout);
    closeAll();
    __fl_return(status);
}

/* ---- Memory and strings ------------------------------------------------------------------ */

void *memcpy(void *destination, const void *source, size_t n)
{
    char *d = destination;
    const char *s = source;
    while (n--)
        *d++ = *s++;
    return destination;
}

void *memmove(void *destination, const void *source, size_t n)
{
    char *d = destination;
    const char *s = source;
    if (d < s)
        while (n--)
            *d++ = *s++;
    else
        while (n--)
            d[n] = s[n];
    return destination;
}

void *memset(void *destination, int c, size_t n)
{
    unsigned char *d = destination;
    while (n--)
        *d++ = (unsigned char) c;
    return destination;
}

int memcmp(const void *a, const void *b, size_t n)
{
    const unsigned char *x = a, *y = b;
    for (; n; n--, x++, y++)
        if (*x != *y)
            return *x - *y;
    return 0;
}

size_t strlen(const char *text)
{
    size_t n = 0;
    while (text[n])
        n++;
    return n;
}

char *strcpy(char *destination, const char *source)
{
    char *d = destination;
    while ((*d++ = *source++) != '\0')
        ;
    return destination;
}

int strcmp(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return (unsigned char) *a - (unsigned char) *b;
}

/* ---- Formatting -------------------------------------------------------------------------- */

struct Sink {
    char  *buffer;       /* none: count only, or hand each character to file */
    size_t size;
    size_t length;
    FILE  *file;
};

static void put(struct Sink *sink, char c);

static void putText(struct Sink *sink, const char *text, int length, int width, int left)
{
    int pad = width > length ? width - length : 0;
    if (!left)
        while (pad-- > 0)
            put(sink, ' ');
    while (length-- > 0)
        put(sink, *text++);
    if (left)
        while (pad-- > 0)
            put(sink, ' ');
}

/* printf's integers, texts and characters: flags - 0 + blank, width and precision (also *),
 * length h l, conversions d i u x X o c s p %. There are no floating-point conversions. */
static void format(struct Sink *sink, const char *f, va_list ap)
{
    char digits[24];
    for (; *f; f++) {
        int left = 0, zero = 0, plus = 0, blank = 0, width = 0, precision = -1, longArg = 0;
        unsigned long value;
        int negative = 0, base = 10, upper = 0, n, length;
        const char *text;
        if (*f != '%') {
            put(sink, *f);
            continue;
        }
        for (f++;; f++) {
            if (*f == '-') left = 1;
            else if (*f == '0') zero = 1;
            else if (*f == '+') plus = 1;
            else if (*f == ' ') blank = 1;
            else break;
        }
        if (*f == '*') {
            width = va_arg(ap, int);
            if (width < 0) { left = 1; width = -width; }
            f++;
        } else
            while (*f >= '0' && *f <= '9')
                width = width * 10 + (*f++ - '0');
        if (*f == '.') {
            precision = 0;
            f++;
            if (*f == '*') {
                precision = va_arg(ap, int);
                f++;
            } else
                while (*f >= '0' && *f <= '9')
                    precision = precision * 10 + (*f++ - '0');
        }
        while (*f == 'l' || *f == 'h') {
            if (*f == 'l') longArg = 1;
            f++;
        }
        (void) longArg;          /* int and long are both 32 bits on the 68k */
        switch (*f) {
        case '\0':
            return;
        case '%':
            put(sink, '%');
            continue;
        case 'c':
            digits[0] = (char) va_arg(ap, int);
            putText(sink, digits, 1, width, left);
            continue;
        case 's':
            text = va_arg(ap, const char *);
            if (!text)
                text = "(null)";
            for (length = 0; text[length] && (precision < 0 || length < precision); length++)
                ;
            putText(sink, text, length, width, left);
            continue;
        case 'd':
        case 'i': {
            long v = va_arg(ap, long);
            negative = v < 0;
            value = negative ? 0UL - (unsigned long) v : (unsigned long) v;
            break;
        }
        case 'p':
            value = (unsigned long) va_arg(ap, void *);
            base = 16;
            break;
        case 'X':
            upper = 1;
            /* fall through */
        case 'x':
            base = 16;
            value = va_arg(ap, unsigned long);
            break;
        case 'o':
            base = 8;
            value = va_arg(ap, unsigned long);
            break;
        case 'u':
            value = va_arg(ap, unsigned long);
            break;
        default:
            put(sink, '%');
            put(sink, *f);
            continue;
        }
        n = 0;
        do {
            int digit = (int) (value % (unsigned long) base);
            digits[n++] = (char) (digit < 10 ? '0' + digit : (upper ? 'A' : 'a') + digit - 10);
            value /= (unsigned long) base;
        } while (value);
        if (precision == 0 && n == 1 && digits[0] == '0')
            n = 0;
        while (n < precision && n < (int) sizeof digits - 1)
            digits[n++] = '0';
        {
            char sign = negative ? '-' : plus ? '+' : blank ? ' ' : 0;
            int total = n + (sign ? 1 : 0);
            int pad = width > total ? width - total : 0;
            if (!left && !(zero && precision < 0))
                while (pad > 0) { put(sink, ' '); pad--; }
            if (sign)
                put(sink, sign);
            if (!left)
                while (pad > 0) { put(sink, '0'); pad--; }
            while (n > 0)
                put(sink, digits[--n]);
            while (pad > 0) { put(sink, ' '); pad--; }
        }
    }
}

int vsnprintf(char *buffer, size_t size, const char *f, va_list ap)
{
    struct Sink sink;
    sink.buffer = buffer;
    sink.size = size;
    sink.length = 0;
    sink.file = NULL;
    format(&sink, f, ap);
    if (size > 0)
        buffer[sink.length < size ? sink.length : size - 1] = '\0';
    return (int) sink.length;
}

int snprintf(char *buffer, size_t size, const char *f, ...)
{
    va_list ap;
    int n;
    va_start(ap, f);
    n = vsnprintf(buffer, size, f, ap);
    va_end(ap);
    return n;
}

int vsprintf(char *buffer, const char *f, va_list ap)
{
    return vsnprintf(buffer, (size_t) -1 / 2, f, ap);
}

int sprintf(char *buffer, const char *f, ...)
{
    va_list ap;
    int n;
    va_start(ap, f);
    n = vsprintf(buffer, f, ap);
    va_end(ap);
    return n;
}

/* ---- A small stdio over dos.library --------------------------------------------------- */

struct __sFILE {
    BPTR handle;
    int  owned;         /* opened by fopen: closed by fclose */
    int  error;
    int  eof;
    int  standard;      /* 1 out, 2 error: the handle is looked up when used */
    char out[128];
    int  outLength;
};

static struct __sFILE stdoutFile = { 0, 0, 0, 0, 1, { 0 }, 0 };
static struct __sFILE stderrFile = { 0, 0, 0, 0, 2, { 0 }, 0 };

/* stdout and stderr are these calls in the AROS headers (which of the two names depends on the
 * order of the include folders). */
FILE *__stdio_getstdout(void) { return &stdoutFile; }
FILE *__stdio_getstderr(void) { return &stderrFile; }
FILE *__posixc_getstdout(void) { return &stdoutFile; }
FILE *__posixc_getstderr(void) { return &stderrFile; }

static BPTR handleOf(FILE *file)
{
    struct Process *me;
    if (!DOSBase)
        return 0;
    if (file->standard == 2) {
        me = (struct Process *) FindTask(NULL);
        if (me->pr_CES)
            return me->pr_CES;
    }
    if (file->standard)
        return Output();
    return file->handle;
}

int fflush(FILE *file)
{
    BPTR handle;
    if (!file)
        file = &stdoutFile;
    if (file->outLength > 0) {
        handle = handleOf(file);
        if (!handle || Write(handle, file->out, file->outLength) != file->outLength)
            file->error = 1;
        file->outLength = 0;
    }
    return file->error ? EOF : 0;
}

int fputc(int c, FILE *file)
{
    if (file->outLength == (int) sizeof file->out)
        fflush(file);
    file->out[file->outLength++] = (char) c;
    if (c == '\n' && file->standard)
        fflush(file);
    return (unsigned char) c;
}

static void put(struct Sink *sink, char c)
{
    if (sink->file)
        fputc(c, sink->file);
    else if (sink->length + 1 < sink->size)
        sink->buffer[sink->length] = c;
    sink->length++;
}

int fputs(const char *text, FILE *file)
{
    while (*text)
        fputc(*text++, file);
    return 0;
}

int puts(const char *text)
{
    fputs(text, &stdoutFile);
    return fputc('\n', &stdoutFile);
}

int putchar(int c) { return fputc(c, &stdoutFile); }

int vfprintf(FILE *file, const char *f, va_list ap)
{
    struct Sink sink;
    sink.buffer = NULL;
    sink.size = 0;
    sink.length = 0;
    sink.file = file;
    format(&sink, f, ap);
    return (int) sink.length;
}

int fprintf(FILE *file, const char *f, ...)
{
    va_list ap;
    int n;
    va_start(ap, f);
    n = vfprintf(file, f, ap);
    va_end(ap);
    return n;
}

int printf(const char *f, ...)
{
    va_list ap;
    int n;
    va_start(ap, f);
    n = vfprintf(&stdoutFile, f, ap);
    va_end(ap);
    return n;
}

FILE *fopen(const char *name, const char *mode)
{
    struct __sFILE *file;
    LONG access = MODE_OLDFILE;
    if (mode[0] == 'w')
        access = MODE_NEWFILE;
    else if (mode[0] == 'a' || (mode[0] == 'r' && mode[1] == '+'))
        access = MODE_READWRITE;
    file = AllocVec(sizeof *file, MEMF_ANY | MEMF_CLEAR);
    if (!file)
        return NULL;
    file->handle = Open((CONST_STRPTR) name, access);
    if (!file->handle) {
        FreeVec(file);
        return NULL;
    }
    if (mode[0] == 'a')
        Seek(file->handle, 0, OFFSET_END);
    file->owned = 1;
    return file;
}

int fclose(FILE *file)
{
    int result;
    if (!file)
        return EOF;
    result = fflush(file);
    if (file->owned) {
        Close(file->handle);
        FreeVec(file);
    }
    return result;
}

int fgetc(FILE *file)
{
    LONG c;
    if (file->eof || file->standard)
        return EOF;
    c = FGetC(file->handle);
    if (c < 0) {
        file->eof = 1;
        return EOF;
    }
    return (int) c;
}

char *fgets(char *buffer, int size, FILE *file)
{
    int n = 0, c;
    if (size < 1)
        return NULL;
    while (n < size - 1 && (c = fgetc(file)) != EOF) {
        buffer[n++] = (char) c;
        if (c == '\n')
            break;
    }
    if (n == 0)
        return NULL;
    buffer[n] = '\0';
    return buffer;
}

size_t fwrite(const void *data, size_t size, size_t count, FILE *file)
{
    const char *p = data;
    size_t i;
    for (i = 0; i < size * count; i++)
        fputc(p[i], file);
    return count;
}

/* ---- Mathematics --------------------------------------------------------------------------- */

double fabs(double x) { return x < 0 ? -x : x; }

double sqrt(double x)
{
    double r;
    int i;
    if (!(x > 0))
        return 0;
    r = x > 1 ? x : 1;
    for (i = 0; i < 64; i++) {
        double next = 0.5 * (r + x / r);
        if (next == r)
            break;
        r = next;
    }
    return r;
}

/* sin on [-pi/4, pi/4] and cos likewise by their series, the argument first brought there. */
static double sinSeries(double x)
{
    double x2 = x * x;
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

static double cosSeries(double x)
{
    double x2 = x * x;
    return 1 - x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56 * (1 - x2 / 90))));
}

static double sinCos(double x, int cosine)
{
    const double halfPi = 1.5707963267948966;
    double k = x / halfPi;
    long quadrant;
    double r;
    if (!(fabs(k) < 1e9))
        return 0;
    quadrant = (long) (k < 0 ? k - 0.5 : k + 0.5);
    r = x - (double) quadrant * halfPi;
    quadrant = (quadrant + (cosine ? 1 : 0)) & 3;
    switch (quadrant) {
    case 0: return sinSeries(r);
    case 1: return cosSeries(r);
    case 2: return -sinSeries(r);
    default: return -cosSeries(r);
    }
}

double sin(double x) { return sinCos(x, 0); }
double cos(double x) { return sinCos(x, 1); }
