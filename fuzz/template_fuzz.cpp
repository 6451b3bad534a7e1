// fuzz-libs: morphane_core inifuncs corvane stringfuncs platform windows
// Arbitrary bytes as a template through the template processor, with a small GUI description
// loaded once, so that every placeholder reaches its emitter and the emitters read a real model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "OutputFile.h"
#include "Cwright.h"
#include "CwrightRun.h"
#include "GTBTemplate.h"

namespace {

// Used as a printf format with the directory as its one argument, so a literal percent sign added
// here would have to be doubled. Each GA_NumberOfChoices matches the number of GA_ChoiceString
// lines after it: two for the cycle entry, one for the file list.
const char *const kDescription =
    "[ProjectDataTags]\n"
    "ProjectName = Fuzz\n"
    "ProjectFileName = %s/Fuzz.ini\n"
    "ProjectAuthorName = Fuzzer\n"
    "ProjectAuthorEMail = fuzz@example.org\n"
    "ProjectVersion = 1.0\n"
    "ProjectGenerateIconSupport = 1\n"
    "ProjectGenerateASLSupport = 1\n"
    "ProjectGenerateActiveScreenCode = 1\n"
    "ProjectGenerateUnrolledGadgetLoop = 0\n"
    "ProjectGeneratePragmas = 1\n"
    "ProjectGenerateImageCode = 1\n"
    "[ScreenDataTags]\n"
    "SA_ScreenTitle  = Fuzz Screen\n"
    "SA_Width        = 640\n"
    "SA_Height       = 256\n"
    "SA_DisplayID    = 0x00029000\n"
    "ScreenFontName  = topaz\n"
    "ScreenFontSize  = 8\n"
    "[WindowDataTags]\n"
    "WA_CustomScreen = FuzzScr\n"
    "WA_Title        = Fuzz \"Window\"\n"
    "WA_ScreenTitle  = Fuzz Screen\n"
    "WA_IDCMP        = 0x0060027C\n"
    "WA_Flags        = 0x0000100F\n"
    "WA_Left         = 10\n"
    "WA_Top          = 20\n"
    "WA_Width        = 300\n"
    "WA_Height       = 120\n"
    "WA_MinWidth     = 100\n"
    "WA_MinHeight    = 50\n"
    "WA_MaxWidth     = 640\n"
    "WA_MaxHeight    = 256\n"
    "WA_NewLookMenus = 1\n"
    "[BevelBoxDataTags]\n"
    "BBOX_LeftEdge = 4\n"
    "BBOX_TopEdge  = 4\n"
    "BBOX_Width    = 292\n"
    "BBOX_Height   = 60\n"
    "BBOX_Type     = 1\n"
    "[IntuiTextDataTags]\n"
    "IT_FrontPen = 1\n"
    "IT_BackPen  = 0\n"
    "IT_LeftEdge = 12\n"
    "IT_TopEdge  = 8\n"
    "IT_DrawMode = 1\n"
    "IT_Text     = Pick one:\n"
    "[GadgetDataTags]\n"
    "GA_Left     = 20\n"
    "GA_Top      = 30\n"
    "GA_Width    = 100\n"
    "GA_Height   = 14\n"
    "GA_ID       = 0\n"
    "GA_Flags    = 0x00000010\n"
    "GA_Label    = _Mode\n"
    "GA_SrcLabel = ModeCycle\n"
    "GA_Type     = 7\n"
    "0x8008000E  = 0x00000000\n"
    "0x80080040  = 0x0000005F\n"
    "GA_NumberOfChoices = 2\n"
    "GA_ChoiceString = One\n"
    "GA_ChoiceString = Two\n"
    "[GadgetDataTags]\n"
    "GA_Left     = 20\n"
    "GA_Top      = 50\n"
    "GA_Width    = 100\n"
    "GA_Height   = 40\n"
    "GA_ID       = 1\n"
    "GA_Flags    = 0x00000004\n"
    "GA_Label    = Files\n"
    "GA_SrcLabel = FileList\n"
    "GA_Type     = 4\n"
    "GA_NumberOfChoices = 1\n"
    "GA_ChoiceString = a.txt\n"
    "[GadgetDataTags]\n"
    "GA_Left     = 20\n"
    "GA_Top      = 95\n"
    "GA_Width    = 80\n"
    "GA_Height   = 14\n"
    "GA_ID       = 2\n"
    "GA_Flags    = 0x00000010\n"
    "GA_Label    = _Quit\n"
    "GA_SrcLabel = QuitBt\n"
    "GA_Type     = 1\n"
    "[MenuDataTags]\n"
    "NM_Title    = Project\n"
    "NM_Flags    = 0x0000\n"
    "[MenuItemDataTags]\n"
    "NM_Label    = About...\n"
    "NM_Flags    = 0x0000\n"
    "NM_CommKey  = ?\n"
    "NM_SrcLabel = AboutMI\n"
    "[MenuItemDataTags]\n"
    "NM_Label    = NM_BARLABEL\n"
    "NM_Flags    = 0\n"
    "NM_CommKey  = 0\n"
    "NM_SrcLabel = 0\n";

FILE *sink = nullptr;
Run   run;          // worked out once from the model loaded below

} // namespace

// Does the costly work once: writes the description, loads it, derives the run from it and removes
// the files again. Each step aborts on failure, since without a model no input could be tried in
// earnest.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The generator traces every open and close; the sanitizers still report on descriptor 2.
    if (FILE *quiet = fopen("/dev/null", "w"))
        stderr = quiet;

    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    static char dir[] = "/tmp/template-fuzz-XXXXXX";
    if (!mkdtemp(dir))
        abort();
    static char iniFile[512];
    snprintf(iniFile, sizeof iniFile, "%s/Fuzz.ini", dir);
    FILE *description = fopen(iniFile, "w");
    if (!description)
        abort();
    fprintf(description, kDescription, dir);
    // The text must reach the disk before SetupProgram opens the same path by name.
    fclose(description);

    FILE *generated = nullptr;
    ProgramOptions options;
    if (SetupProgram(iniFile, &generated, &options) != 0)
        abort();
    // The model stays loaded for every input; the real output file is not needed.
    myFClose(generated, "fuzz");
    // The run is built from the options that SetupProgram filled in, so it cannot be moved above
    // that call.
    run = buildRun(options);
    output::DiscardAll();
    // Both files have to go before rmdir, which refuses a directory that is not empty. From here
    // on the inputs depend on the model in memory, not on the description file.
    unlink(pFName);
    unlink(iniFile);
    rmdir(dir);

    // Opened once and kept for the life of the process, so that generated text is thrown away
    // without a file being created for each input.
    sink = fopen("/dev/null", "w");
    if (!sink)
        abort();
    return 0;
}

// Inputs share the loaded model, run and sink, so template processing must leave them usable for
// the next one; only the input stream is new each time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fmemopen may refuse a size of zero, so an empty input ends here.
    if (size == 0)
        return 0;
    // The cast drops const only to suit the signature; a stream opened with "r" does not write to
    // the buffer.
    FILE *input = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!input)
        return 0;
    // The stream is handed over here, so closing it again afterwards would be a double close.
    processTemplate(input, sink, run);    // closes input
    return 0;
}
