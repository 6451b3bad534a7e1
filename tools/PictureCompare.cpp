/*
 * Loads PNG files into packed 0xRRGGBB pixels and counts how many pixels of one picture fall on
 * the same pen as their partners in another. Compare turns both pixels into pen numbers through
 * NearestPen before it compares them, so a difference in shade alone does not cost a match.
 */
#include "PictureCompare.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace pictures {

bool ReadPng(const std::string &path, Image &image, std::string &error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    // The format is set before PNG_IMAGE_SIZE because the size depends on it: three bytes a pixel
    // here.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.rgb.size(); i++)
        image.rgb[i] = (uint32_t{ bytes[i * 3] } << 16) | (uint32_t{ bytes[i * 3 + 1] } << 8) | bytes[i * 3 + 2];
    return true;
}

int NearestPen(uint32_t rgb)
{
    static const uint32_t pens[4] = { 0xAAAAAA, 0x000000, 0xFFFFFF, 0x6688BB };
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 4; i++) {
        long d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            long a = (rgb >> shift) & 0xFF, b = (pens[i] >> shift) & 0xFF;
            d += (a - b) * (a - b);
        }
        // The strict less-than leaves a tie with the lower pen number, and -1 means no pen has
        // been measured yet. 0xA0A0A0 lies 3 * 10 * 10 = 300 from pen 0, its nearest.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

Comparison Compare(const Image &preview, const Image &reference, int originX, int originY)
{
    Comparison c;
    c.width = preview.width;
    c.height = preview.height;
    c.referenceWidth = reference.width;
    c.referenceHeight = reference.height;
    c.total = static_cast<long>(preview.width) * preview.height;
    for (int y = 0; y < preview.height; y++)
        for (int x = 0; x < preview.width; x++) {
            int rx = x + originX, ry = y + originY;
            // These pixels are already in total, so skipping them lowers the share.
            if (rx < 0 || ry < 0 || rx >= reference.width || ry >= reference.height)
                continue;
            if (NearestPen(preview.at(x, y)) == NearestPen(reference.at(rx, ry)))
                c.identical++;
        }
    return c;
}

} // namespace pictures
