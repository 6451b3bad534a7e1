#include "PictureCompare.h"

#include <gtest/gtest.h>

using pictures::Compare;
using pictures::Image;

namespace {

Image filled(int w, int h, uint32_t colour)
{
    Image i;
    i.width = w;
    i.height = h;
    i.rgb.assign(static_cast<size_t>(w) * h, colour);
    return i;
}

void put(Image &i, int x, int y, uint32_t colour) { i.rgb[static_cast<size_t>(y) * i.width + x] = colour; }

} // namespace

TEST(PictureCompare, CountsPixelsOfTheSamePen)
{
    Image a = filled(10, 4, 0xAAAAAA), b = a;
    EXPECT_EQ(Compare(a, b).identical, 40);
    put(b, 3, 2, 0x000000);
    put(b, 9, 3, 0xFFFFFF);
    auto c = Compare(a, b);
    EXPECT_EQ(c.identical, 38);
    EXPECT_EQ(c.total, 40);
    EXPECT_DOUBLE_EQ(c.share(), 0.95);
}

TEST(PictureCompare, PensInOtherShadesMatch)
{
    // The emulator's palette: the same four pens in its own shades.
    Image a = filled(2, 2, 0xAAAAAA), b = filled(2, 2, 0xA0A0A0);
    put(a, 0, 0, 0x6688BB);
    put(b, 0, 0, 0x5577AA);
    put(a, 1, 1, 0x000000);
    put(b, 1, 1, 0x111111);
    EXPECT_EQ(Compare(a, b).identical, 4);
    EXPECT_EQ(pictures::NearestPen(0xEEEEEE), 2);
}

TEST(PictureCompare, ReferenceOriginAndSize)
{
    // The reference holds the window at (4, 3) on a blue screen; every window pixel counts,
    // the ones the reference lacks as different.
    Image window = filled(4, 3, 0xFFFFFF), screen = filled(9, 7, 0x6688BB);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            put(screen, 4 + x, 3 + y, 0xFFFFFF);
    EXPECT_EQ(Compare(window, screen, 4, 3).identical, 12);
    EXPECT_EQ(Compare(window, screen).identical, 0);
    auto cut = Compare(window, screen, 7, 5);    // only 2 x 2 of the window on the screen
    EXPECT_EQ(cut.total, 12);
    EXPECT_EQ(cut.identical, 1);                 // of those, only (7, 5) is the window's
}
