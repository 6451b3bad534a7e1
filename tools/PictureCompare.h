// Pixel comparison of two window pictures: the preview's and the emulated Amiga's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;   // 0xRRGGBB, row by row
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Reads any PNG as RGB; false with a message when it cannot.
bool ReadPng(const std::string &path, Image &image, std::string &error);

// The four Workbench pens a pixel is nearest to (0 grey, 1 black, 2 white, 3 blue): the two
// pictures may carry the same pens in slightly different colours.
int NearestPen(uint32_t rgb);

struct Comparison {
    int width = 0, height = 0;          // the preview's window
    int referenceWidth = 0, referenceHeight = 0;
    long identical = 0, total = 0;
    double share() const { return total ? static_cast<double>(identical) / total : 0.0; }
};

// Compares the preview's picture with the reference whose window origin lies at (originX,
// originY) in it. Every pixel of the preview's window counts; one the reference lacks differs.
Comparison Compare(const Image &preview, const Image &reference, int originX = 0, int originY = 0);

} // namespace pictures
