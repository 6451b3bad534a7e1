// The run state and the helpers every module of the generator shares.
#include "CwrightRun.h"

#include <cerrno>
#include <cstdint>

#include "Dos.h"
#include "Exec.h"
#include "Locale.h"
#include "OutputFile.h"
#include "Trace.h"

// ---- Run state ----------------------------------------------------------------------------
char     projectName[80]        = "";
char     projectFileName[80]    = "";
char     pFName[82]             = "";
char     projectAuthorName[80]  = "";
char     projectAuthorEMail[80] = "";
char     projectVersion[80]     = "1.0";
char     screenFontName[80]     = "helvetica";
int32_t  screenFontSize         = 13;
char     catalogName[80]        = "";
char     sourceFileName[512]    = "";
uint16_t winLeft = 0, winTop = 0, winWidth = 0, winHeight = 0;
uint32_t windowIDCMP = 0, windowFlags = 0;
IniDocument *aicopy      = nullptr;
Catalog     *scanCatalog = nullptr;

namespace {

// The stream's identity in the trace lines: the low 32 bits of its address, 0 for none.
unsigned long streamId(const FILE *stream)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(stream) & 0xFFFFFFFFu);
}

} // namespace

const char *CMsg(int id, const char *defaultText)
{
    if (scanCatalog)
        return GetCatalogStr(scanCatalog, id, defaultText);
    return defaultText;
}

// ---- Streams and memory -------------------------------------------------------------------

FILE *myFOpen(const char *path, const char *mode, const char *caller)
{
    // An output is written beside its target and replaces it when the run succeeds.
    FILE *stream = mode && mode[0] == 'w' ? output::Create(path) : DosOpen(path, mode);
    const int saved = errno;
    Trace( "fopen( \"%s\", \"%s\" ) => 0x%08lX; called from %s\n",
            path ? path : "", mode ? mode : "", streamId(stream), caller ? caller : "");
    errno = saved;
    return stream;
}

int myFClose(FILE *stream, const char *caller)
{
    Trace("fclose( 0x%08lX ); called from %s\n", streamId(stream), caller ? caller : "");
    if (!stream || stream == stdin || stream == stdout)
        return 0;
    // A write that failed on the way (a full disk) shows here at the latest.
    errno = 0;
    const bool failed = ferror(stream) != 0;
    if (fclose(stream) != 0 || failed)
        return IoErr();
    return 0;
}

void *MyAllocVec(uint32_t size, uint32_t /*flags*/, const char * /*what*/)
{
    if (size == 0)
        return nullptr;
    return AllocVecClear(size);
}

void MyFreeVec(void *block, const char * /*what*/)
{
    if (!block || block == reinterpret_cast<void *>(~static_cast<uintptr_t>(0)))
        return;
    FreeVecMem(block);
}
