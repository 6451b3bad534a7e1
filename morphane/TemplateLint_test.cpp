#include "TemplateLint.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

std::vector<LintFinding> lint(const std::string &text)
{
    FILE *in = tmpfile();
    fwrite(text.data(), 1, text.size(), in);
    rewind(in);
    std::vector<LintFinding> findings = lintTemplate(in);
    fclose(in);
    return findings;
}

std::string capture(FILE *stream)
{
    std::string text;
    rewind(stream);
    for (int ch; (ch = getc(stream)) != EOF;)
        text += static_cast<char>(ch);
    return text;
}

TEST(TemplateLint, FindsNamesWhereTheProcessorWouldAndOnlyUnknownOnes)
{
    // Known names (prefix rows with a tail included), a lone "$", "$$", and names that end at
    // the first character that is no identifier character are not findings.
    const std::string text = "/* $VER: x */\n"
                             "$ProjectNameWnd $SourceFileName.c $ProjectFileNameX $ $$Foo\n"
                             "\tint a = $MXStringsX; $projectname.x\n";
    const std::vector<LintFinding> findings = lint(text);
    ASSERT_EQ(findings.size(), 4u);
    EXPECT_EQ(findings[0].name, "$VER");
    EXPECT_EQ(findings[0].line, 1);
    EXPECT_EQ(findings[0].column, 4);
    EXPECT_EQ(findings[0].suggestion, "");
    // "$$Foo": the first "$" has the empty name, the second starts "$Foo".
    EXPECT_EQ(findings[1].name, "$Foo");
    EXPECT_EQ(findings[1].line, 2);
    EXPECT_EQ(findings[1].column, 56);
    EXPECT_EQ(findings[2].name, "$MXStringsX");      // an exact row takes no tail
    EXPECT_EQ(findings[2].line, 3);
    EXPECT_EQ(findings[2].column, 10);               // a tab is one column, like any byte
    EXPECT_EQ(findings[2].suggestion, "$MXStrings");
    EXPECT_EQ(findings[3].name, "$projectname");
    EXPECT_EQ(findings[3].column, 23);
    EXPECT_EQ(findings[3].suggestion, "$ProjectName");
}

TEST(TemplateLint, ANameLongerThanTheProcessorReadsIsCutWhereItCutsIt)
{
    // The processor takes 255 identifier characters; the rest is plain text, not a new name.
    const std::string text = "x$" + std::string(300, 'a') + "\n$Bad";
    const std::vector<LintFinding> findings = lint(text);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].name, "$" + std::string(255, 'a'));
    EXPECT_EQ(findings[0].column, 2);
    EXPECT_EQ(findings[1].line, 2);
    EXPECT_EQ(findings[1].column, 1);
}

TEST(TemplateLint, SuggestsANameOneOrTwoEditsAway)
{
    struct Case {
        const char *name, *suggestion;
    } cases[] = {
        { "$ProjetName", "$ProjectName" },               // one deletion
        { "$ProjectNmae", "$ProjectName" },              // one swap
        { "$ProjetNameWnd", "$ProjectNameWnd" },         // a prefix row keeps the tail
        { "$GadgetTagArray", "$GadgetTagsArray" },
        { "$GadgetsArays", "$GadgetsArray" },
        { "$OpenGui", "$OpenGUI" },                      // two substitutions
        { "$ScrenFontSise", "$ScreenFontSize" },
        { "$DateTodya", "$DateToday" },
        { "$OpnGi", "" },                                // three edits: no guess
        { "$VER", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(suggestPlaceholder(c.name), c.suggestion) << c.name;
}

TEST(TemplateLint, FileMessagesAndExitStatus)
{
    const std::string dir = testing::TempDir();
    const std::string typos = dir + "/typos.template";
    FILE *f = fopen(typos.c_str(), "w");
    fputs("#include <stdio.h>\n  $ProjetName\n$OK $ProjectName\n", f);
    fclose(f);

    FILE *out = tmpfile(), *err = tmpfile();
    EXPECT_EQ(lintTemplateFile(typos.c_str(), out, err), 1);
    EXPECT_EQ(capture(out), typos + ":2:3: unknown placeholder $ProjetName; did you mean $ProjectName?\n"
                                  + typos + ":3:1: unknown placeholder $OK\n");
    EXPECT_EQ(capture(err), "");
    fclose(out);
    fclose(err);

    out = tmpfile();
    err = tmpfile();
    const std::string shipped = std::string(FORMLOOM_SOURCE_DIR) + "/templates/GenC.template";
    EXPECT_EQ(lintTemplateFile(shipped.c_str(), out, err), 0);
    EXPECT_EQ(capture(out), "");

    const std::string missing = dir + "/no-such.template";
    EXPECT_EQ(lintTemplateFile(missing.c_str(), out, err), 2);
    EXPECT_NE(capture(err).find("Could NOT open " + missing), std::string::npos);
    EXPECT_EQ(lintTemplateFile(dir.c_str(), out, err), 21);     // a directory: EISDIR
    fclose(out);
    fclose(err);
    remove(typos.c_str());
}

} // namespace
