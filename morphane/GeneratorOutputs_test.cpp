/*
 * Writes small descriptions to a temporary file, runs generatorOutputNames on them and compares
 * the list and the result code. No output folder is passed, so names keep the path given in the
 * description.
 */
#include "GeneratorOutputs.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string description(const char *fileName)
{
    return std::string("[ProjectDataTags]\nProjectName = Demo\nProjectFileName = ") + fileName +
           "\nProjectAuthorName = A\nProjectAuthorEMail = a@b\nProjectVersion = 1.0\n"
           "ProjectGenerateIconSupport = 0\nProjectGenerateASLSupport = 0\n"
           "ProjectGenerateActiveScreenCode = 1\nProjectGenerateUnrolledGadgetLoop = 0\n"
           "ProjectGeneratePragmas = 0\nProjectGenerateImageCode = 0\n"
           "[ScreenDataTags]\nScreenFontName = topaz\nScreenFontSize = 8\n";
}

std::vector<std::string> names(const std::string &text, int16_t make, int16_t locale, int32_t *result)
{
    const std::string path = testing::TempDir() + "/outputs.ini";
    FILE *f = fopen(path.c_str(), "w");
    fputs(text.c_str(), f);
    fclose(f);
    char iniFile[512];
    // The function takes a plain char pointer, so the path is copied into a writable buffer.
    snprintf(iniFile, sizeof iniFile, "%s", path.c_str());
    std::vector<std::string> list;
    testing::internal::CaptureStderr();
    *result = generatorOutputNames(iniFile, make, locale, &list);
    testing::internal::GetCapturedStderr();
    remove(path.c_str());
    return list;
}

TEST(GeneratorOutputs, NamesTheFilesARunWouldWrite)
{
    int32_t result = -1;
    // Only the last extension is replaced: My.Prog.ini becomes My.Prog.c and keeps its inner dot.
    // MyProg below has none and simply gains one.
    EXPECT_EQ(names(description("Work:Src/My.Prog.ini"), 1, 1, &result),
              (std::vector<std::string>{ "Work:Src/My.Prog.c", "Work:Src/My.Prog.smake", "Work:Src/My.Prog.cd" }));
    EXPECT_EQ(result, 0);
    // Only a flag of exactly 1 asks for a side output, as in a generation run.
    EXPECT_EQ(names(description("MyProg"), 2, 0, &result), std::vector<std::string>{ "MyProg.c" });
    // Without a project group the run stops before a name is added, so the list stays empty.
    EXPECT_EQ(names("[ScreenDataTags]\n", 1, 1, &result), std::vector<std::string>{});
    EXPECT_EQ(result, 4);
}

} // namespace
