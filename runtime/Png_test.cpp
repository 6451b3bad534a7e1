// The window picture: its font, and what stays clear of frames and borders.
#include "RuntimeState.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace rt {

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const
    {
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return (uint32_t{ rgb[i] } << 16) | (uint32_t{ rgb[i + 1] } << 8) | rgb[i + 2];
    }
    // An 8 x 8 cell as 64 bits, set where the pixel is black.
    uint64_t cell(int x, int y) const
    {
        uint64_t bits = 0;
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                bits = (bits << 1) | (at(x + c, y + r) == 0 ? 1u : 0u);
        return bits;
    }
};

struct PictureTest : ::testing::Test {
    WindowState ws;
    std::string path = (std::filesystem::temp_directory_path() / ("png_test_" + std::to_string(getpid()) + ".png")).string();

    PictureTest()
    {
        ws.w.Width = 200;
        ws.w.Height = 60;
        ws.w.BorderLeft = 4;
        ws.w.BorderRight = 4;
        ws.w.BorderTop = 11;
        ws.w.BorderBottom = 2;
        ws.title = "Test";
    }
    ~PictureTest() override
    {
        std::remove(path.c_str());
        unsetenv("FORMLOOM_PICTURE_FONT");
        unsetenv("FORMLOOM_PICTURE_ROM");
    }

    Pixels draw()
    {
        std::string error;
        EXPECT_TRUE(WritePng(ws, path.c_str(), error)) << error;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        Pixels p;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return p;
        image.format = PNG_FORMAT_RGB;
        p.rgb.resize(PNG_IMAGE_SIZE(image));
        EXPECT_TRUE(png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr));
        p.w = static_cast<int>(image.width);
        p.h = static_cast<int>(image.height);
        return p;
    }
    void text(int x, int y, const std::string &s, int back = -1)
    {
        Drawn d{ Drawn::TEXT, x, y, 0, 0, false, 1, s };
        d.back = back;
        ws.drawn.push_back(d);
    }
};

} // namespace

TEST_F(PictureTest, SmallLettersCapitalsAndDigitsAreTheirOwnShapes)
{
    if (!std::filesystem::exists("/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf"))
        GTEST_SKIP() << "fonts-amiga is not installed";
    text(20, 20, "Ss5O0");
    Pixels p = draw();
    ASSERT_EQ(p.w, 200);
    std::array<uint64_t, 5> cells{};
    for (int i = 0; i < 5; i++) {
        cells[static_cast<size_t>(i)] = p.cell(20 + i * 8, 20);
        EXPECT_NE(cells[static_cast<size_t>(i)], 0u) << "character " << i << " drawn";
    }
    for (size_t i = 0; i < cells.size(); i++)
        for (size_t j = i + 1; j < cells.size(); j++)
            EXPECT_NE(cells[i], cells[j]) << "characters " << i << " and " << j;
}

TEST_F(PictureTest, WithoutTheFontTheBuiltInCapitalsAreUsed)
{
    setenv("FORMLOOM_PICTURE_ROM", "/nonexistent/fs-uae.dat", 1);
    setenv("FORMLOOM_PICTURE_FONT", "/nonexistent/font.ttf", 1);
    text(20, 20, "Ss");
    Pixels p = draw();
    ASSERT_EQ(p.w, 200);
    EXPECT_NE(p.cell(20, 20), 0u);
    EXPECT_EQ(p.cell(20, 20), p.cell(28, 20)) << "small letters take the capitals' shapes";
}

TEST_F(PictureTest, TitlesOverFramesAndLabelsOverBordersStayClear)
{
    // A frame whose top line runs through a title drawn with its background (as box titles
    // are), and a button whose label, left of it, would reach past the window's left edge.
    ws.drawn.push_back(Drawn{ Drawn::BOX, 10, 24, 150, 30, false, 0, "" });
    text(20, 21, "Title", 0);
    GadgetState button;
    button.kind = BUTTON_KIND;
    button.g.LeftEdge = 30;
    button.g.TopEdge = 40;
    button.g.Width = 40;
    button.g.Height = 12;
    button.label = "Far too long";
    button.placement = PLACETEXT_LEFT;
    ws.gadgets.push_back(&button);
    ws.w.Flags = WFLG_ACTIVATE;
    Pixels p = draw();
    ASSERT_EQ(p.w, 200);
    // The frame's top line shows left and right of the title, not under it.
    EXPECT_EQ(p.at(12, 24), 0xFFFFFFu);
    EXPECT_EQ(p.at(100, 24), 0xFFFFFFu);
    int whiteUnderTitle = 0;
    for (int x = 20; x < 60; x++)
        whiteUnderTitle += p.at(x, 24) == 0xFFFFFF;
    EXPECT_EQ(whiteUnderTitle, 0);
    // The window's left border: the light outer line and the active window's fill between,
    // then the dark inner line, on every row of the label.
    for (int y = 40; y < 52; y++) {
        EXPECT_EQ(p.at(0, y), 0xFFFFFFu) << y;
        EXPECT_EQ(p.at(1, y), 0x6688BBu) << y;
        EXPECT_EQ(p.at(3, y), 0x000000u) << y;
    }
}

} // namespace rt
