// fuzz-libs: morphane_core inifuncs corvane stringfuncs platform windows
// Arbitrary bytes as the body of a GUI description (everything after a fixed project and screen
// group, which keep every output inside the fuzzer's own directory) through a whole generation
// run with make file and catalog description, and a template that holds every placeholder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Cwright.h"

namespace {

const char *const kHeader =
    "[ProjectDataTags]\n"
    "ProjectName = Fuzz\n"
    "ProjectFileName = %s/Fuzz.ini\n"
    "ProjectAuthorName = Fuzzer\n"
    "ProjectAuthorEMail = fuzz@example.org\n"
    "ProjectVersion = 1.0\n"
    "ProjectGenerateIconSupport = 1\n"
    "ProjectGenerateASLSupport = 1\n"
    "ProjectGenerateActiveScreenCode = 1\n"
    "ProjectGenerateUnrolledGadgetLoop = %d\n"
    "ProjectGeneratePragmas = 1\n"
    "ProjectGenerateImageCode = %d\n"
    "[ScreenDataTags]\n"
    "SA_ScreenTitle  = Fuzz Screen\n"
    "ScreenFontName  = topaz\n"
    "ScreenFontSize  = 8\n";

const char *const kTemplate =
    "$DateToday $ProjectName $SourceFileName $ProjectFileName $ProjectVersion\n"
    "$ProjectAuthorName $ScreenFontName $MassagedScreenFontName $LocaleHeader $CatalogName\n"
    "$IncludeCorvane $ActiveScreenSupport $IconSupport $ImageSupport $ASLSupport\n"
    "$ScreenFontSize $ProgramOptionDefines $IncludePragmas $GUIVariables $GadgetIDs\n"
    "$IntuiTextArray $MenuFunctionNames $MenuArray $GadgetTypesArray $GadgetFunctionNames\n"
    "$GadgetsArray $GadgetTagsArray $MXStrings $CycleStrings $ListViewStrings $LocaleStrings\n"
    "$GadgetFunctions $MenuFunctions $BevelBoxRenderFunction $IntuiTextRenderFunction\n"
    "$SetupScreenCode $CloseScreenCode $CloseWindowCode $OpenWindowDefn $WindowIDCMPFlags\n"
    "$WindowFlags $IDCMPHandlers $IDCMPCode $CloseGUI $OpenGUI $MainSettings\n";

std::string workDir;

void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char pattern[] = "/tmp/formloom-generator-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    workDir = pattern;
    setenv("FORMLOOM_RAM", (workDir + "/ram").c_str(), 1);
    writeFile(workDir + "/all.template", kTemplate);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the two options that change the window code's shape.
    const int options = size > 0 ? data[0] : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    char header[1024];
    std::snprintf(header, sizeof header, kHeader, workDir.c_str(), options & 1, (options >> 1) & 1);
    writeFile(workDir + "/Fuzz.ini",
              std::string(header) + std::string(reinterpret_cast<const char *>(data), size));

    char iniFile[512];
    std::snprintf(iniFile, sizeof iniFile, "%s/Fuzz.ini", workDir.c_str());
    cwright(iniFile, (workDir + "/all.template").c_str(), 1, 1);
    return 0;
}
