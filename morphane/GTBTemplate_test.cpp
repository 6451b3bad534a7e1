/*
 * Runs small templates through processTemplate and compares the whole output with the expected
 * text. The fixture puts fixed values into the global run state, and its translate helper carries
 * a string through temporary files, so a case covers reading, lookup and writing together. A few
 * tests call getDollarString, decodeDollarIdent or outputStr directly, to see where reading stops
 * or what a null does. Tests that need other values overwrite the globals in their own body.
 */
#include "CwrightRun.h"
#include "Cwright.h"
#include "GTBTemplate.h"
#include "OutputSink.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "StringFuncs.h"

namespace {

// Runs the processor on `text` with the run state set below; returns what it wrote.
class TemplateTest : public ::testing::Test {
protected:
    // There is no TearDown, so each global that a test here changes must be set again at this
    // point; otherwise its value would leak into the next test.
    void SetUp() override
    {
        StringCopy(projectName, "Demo");
        StringCopy(sourceFileName, "MyGUI.c");
        StringCopy(projectFileName, "Work:Src/MyProg");
        StringCopy(projectVersion, "2.5");
        StringCopy(projectAuthorName, "Jane Doe");
        StringCopy(screenFontName, "Times New Roman.font");
        screenFontSize = 13;
        StringCopy(catalogName, "MyProg.catalog");
    }

    static std::string translate(const std::string &text)
    {
        FILE *in = tmpfile();
        FILE *out = tmpfile();
        fwrite(text.data(), 1, text.size(), in);
        // The processor reads from the current position, which is the end of the file after the
        // write.
        rewind(in);
        // Closing the input prints a report to stderr. It is captured so that the checks below can
        // tell that the input was closed, and by which function.
        testing::internal::CaptureStderr();
        const int result = processTemplate(in, out, buildRun());     // closes in
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        // rfind with position 0 tests whether the report begins with this text.
        EXPECT_EQ(err.rfind("fclose( 0x", 0), 0u) << err;
        EXPECT_NE(err.find("); called from processTemplate\n"), std::string::npos) << err;

        std::string written;
        // Going back to the start succeeds only on an open file, and C requires such a positioning
        // call between writing a stream and reading it.
        EXPECT_EQ(fseek(out, 0, SEEK_SET), 0);      // the output is still open
        int ch;
        while ((ch = getc(out)) != EOF)
            written += static_cast<char>(ch);
        fclose(out);
        return written;
    }
};

TEST_F(TemplateTest, TextWithoutPlaceholdersIsCopiedByteForByte)
{
    // The text holds zero bytes, which must not end it, and byte 255, which must not pass for the
    // end of the file. The second round also puts 255 right before 0.
    std::string text;
    for (int round = 0; round < 2; round++)
        for (int byte = 0; byte < 256; byte++)
            if (byte != '$')
                text += static_cast<char>(byte);
    text += "\r\nlast line without newline";
    EXPECT_EQ(translate(text), text);
    EXPECT_EQ(translate(""), "");
}

TEST_F(TemplateTest, PlaceholdersAndTheirNeighbours)
{
    // An underscore belongs to the identifier, while a dot or a minus ends it. A longer name keeps
    // its tail after $ProjectName, loses it after $SourceFileName and $ProjectFileName, and is
    // left alone where the row is exact, as with $ProjectVersionX.
    const struct { const char *in, *out; } cases[] = {
        {"$ProjectName.c", "Demo.c"},
        {"$ProjectNameWnd", "DemoWnd"},
        {"$ProjectName_Wnd->x", "Demo_Wnd->x"},
        {"$projectname", "$projectname"},
        {"$Foo", "$Foo"},
        {"$VER: $ProjectName $ProjectVersion", "$VER: Demo 2.5"},
        {"x$", "x$"},
        {"$", "$"},
        {"$$X", "$$X"},
        {"$$ProjectName", "$Demo"},
        {"a $ b", "a $ b"},
        {"$ScreenFontSize", "13"},
        {"$ScreenFontName", "Times New Roman.font"},
        {"$MassagedScreenFontName", "Times_New_Romanfont"},
        {"$IncludeCorvane\n", "#include \"CPGM:GlobalObjects/Corvane.h\"\n"},
        {"$LocaleHeader", "#include \"MyProgLocale.h\""},
        {"$CatalogName", "MyProg.catalog"},
        {"$SourceFileName", "MyGUI.c"},
        {"$SourceFileNameX.h", "MyGUI.c.h"},
        {"$ProjectFileName", "Work:Src/MyProg"},
        {"$ProjectFileNameSuffix", "Work:Src/MyProg"},
        {"$ProjectVersion", "2.5"},
        {"$ProjectVersionX", "$ProjectVersionX"},
        {"$ProjectAuthorName", "Jane Doe"},
        {"$ProjectAuthorEMail", "$ProjectAuthorEMail"},
        {"$MXStringsX", "$MXStringsX"},
        {"$DateTodayX", "$DateTodayX"},
        {"$ActiveScreenSupport $IconSupport $ImageSupport $ASLSupport",
         "USE_ACTIVE_SCREEN USE_TOOLTYPES USE_BOOPSI_IMAGE USE_ASL_REQ"},
        {"$MainSettings", "   SetNotifyWindow( DemoWnd );\n\n   (void) HandleDemoIDCMP();\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translate(c.in), c.out) << c.in;
}

// A backslash that a text puts at the end of a line would splice the next line of code into a
// comment (or a #define): a "." after it keeps the lines apart. Elsewhere it stays as it is.
TEST_F(TemplateTest, TextEndingInABackslashNeverJoinsTheNextLine)
{
    StringCopy(projectVersion, "2.5\\");
    // Two backslashes in the value. The last one still stands at the line end, so the dot is
    // needed here too.
    StringCopy(projectAuthorName, "Jane\\\\");
    StringCopy(projectFileName, "Work:Src\\");
    StringCopy(screenFontName, "topaz\\");
    // No dot is due when something else follows on the line, be it an unknown name, a space or a
    // closing quote. The font name shows its backslash doubled, since it is escaped for a string
    // literal.
    const struct { const char *in, *out; } cases[] = {
        {"// $ProjectVersion\nint x;\n", "// 2.5\\.\nint x;\n"},
        {"// $ProjectAuthorName\r\nint x;", "// Jane\\\\.\r\nint x;"},
        {"#define FILE $ProjectFileName\nint x;", "#define FILE Work:Src\\.\nint x;"},
        {"// $ScreenFontName\n", "// topaz\\\\.\n"},
        {"// $ProjectVersion", "// 2.5\\."},
        {"// $ProjectVersion$Foo\n", "// 2.5\\$Foo\n"},
        {"// $ProjectVersion $ScreenFontSize\n", "// 2.5\\ 13\n"},
        {"\"$ScreenFontName\"\n", "\"topaz\\\\\"\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translate(c.in), c.out) << c.in;

    // A code block written after such a text ends the line itself: no "." may follow it.
    for (const char *block : { "$WindowFlags", "$WindowIDCMPFlags" }) {
        // The block's own text is taken first, so the expectation needs no fixed copy of it.
        const std::string alone = translate(block);
        // A block that wrote nothing would leave the backslash at the line end, and the case would
        // not test what it is for.
        ASSERT_FALSE(alone.empty()) << block;
        EXPECT_EQ(translate(std::string("// $ProjectVersion") + block + "\nint x;\n"),
                  "// 2.5\\" + alone + "\nint x;\n") << block;
    }
}

// The texts that templates place in comments, the description's own file name among them,
// cannot end the comment, put a line of code after it, or splice the next line into it.
TEST_F(TemplateTest, CommentTextsStayInTheirComment)
{
    // The carriage return could end the comment line early; it has to come out as a space.
    StringCopy(projectVersion, "1.0\rint evil;");
    StringCopy(projectAuthorName, "*/ int evil; /*");
    StringCopy(projectFileName, "x?" "?/");
    StringCopy(sourceFileName, "src\x01*x.c");
    const struct { const char *in, *out; } cases[] = {
        {"// $ProjectVersion\nint x;\n", "// 1.0 int evil;\nint x;\n"},
        {"/* $ProjectAuthorName */\n", "/* * / int evil; /* */\n"},
        {"// $ProjectFileName\nint x;\n", "// x?? /\nint x;\n"},
        {"// $SourceFileName\n", "// src *x.c\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translate(c.in), c.out) << c.in;
}

TEST_F(TemplateTest, EmptySourceFileNameWritesNothing)
{
    // The row still matches when its value is empty, so the placeholder vanishes instead of being
    // copied.
    sourceFileName[0] = '\0';
    EXPECT_EQ(translate("[$SourceFileName]"), "[]");
}

TEST_F(TemplateTest, IdentifiersEndAfter255Characters)
{
    // The first 255 letters form an unknown name, copied with its sign, and the other 45 follow as
    // plain text, so the cut does not show.
    const std::string letters(300, 'a');
    EXPECT_EQ(translate("$" + letters + "!"), "$" + letters + "!");

    // The cut is visible where a prefix row drops the rest of its name: the 45 letters past
    // the 255th are plain text again.
    const std::string name = "SourceFileName" + std::string(286, 'x');
    // The name has 14 + 286 = 300 characters. The reader takes 255 of them, the row drops the 241
    // x's among these, and 45 remain.
    EXPECT_EQ(translate("$" + name), "MyGUI.c" + std::string(45, 'x'));

    FILE *in = tmpfile();
    // No dollar sign goes in, since the reader expects it to be consumed already.
    fputs((letters + "!").c_str(), in);
    rewind(in);
    EXPECT_EQ(getDollarString(in), "$" + letters.substr(0, 255));
    // The 256th letter is still unread.
    EXPECT_EQ(getc(in), 'a');
    fclose(in);
}

TEST_F(TemplateTest, TheIdentifierEndsBeforeItsTerminator)
{
    FILE *in = tmpfile();
    fputs("Name_1-rest", in);
    rewind(in);
    EXPECT_EQ(getDollarString(in), "$Name_1");
    // The minus was read to find the end and then pushed back.
    EXPECT_EQ(getc(in), '-');
    fclose(in);
}

TEST_F(TemplateTest, DateTodayFollowsSourceDateEpoch)
{
    // The first instant is the last second of its day and the second the first of its day. Local
    // time east or west of UTC would show a neighbouring date for one of them.
    const struct { const char *epoch, *date; } cases[] = {
        {"1079481599", "Mar-16-2004"},     // 2004-03-16 23:59:59 UTC
        {"1078531200", "Mar- 6-2004"},     // 2004-03-06 00:00:00 UTC
        {"0", "Jan- 1-1970"},
    };
    for (const auto &c : cases) {
        setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
        EXPECT_EQ(translate("[$DateToday]"), std::string("[") + c.date + "]") << c.epoch;
    }
    // Now the current local time is used, so only the shape can be checked: a month of 3 letters,
    // a dash, 2 places for the day, a dash and 4 digits make 11.
    unsetenv("SOURCE_DATE_EPOCH");
    const std::string today = translate("$DateToday");
    EXPECT_EQ(today.size(), 11u);
    EXPECT_EQ(today[3], '-');
    EXPECT_EQ(today[6], '-');
}

TEST_F(TemplateTest, NullNameWritesNothing)
{
    Sink out;
    // The leading :: is needed because inside a fixture the plain name finds the Run member of
    // testing::Test.
    decodeDollarIdent(out, ::Run{}, nullptr);
    outputStr(out, nullptr);
    EXPECT_EQ(out.text(), "");
}

} // namespace
