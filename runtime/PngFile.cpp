/*
 * Streams a header, a palette and the pixel rows through libpng into a sibling file named path
 * plus ".part", then renames that file to path. Failures after the open delete the sibling and set
 * error, which stays untouched on success. libpng reports its own errors by a jump to the setjmp,
 * not by return values.
 */
#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rt {

bool WritePalettePng(const char *path, int width, int height, const uint8_t *pixels, const uint8_t *palette,
                     int colours, std::string &error)
{
    // A pen is one byte and the colour array below has 256 entries, hence the upper limit.
    if (width < 1 || height < 1 || colours < 1 || colours > 256) {
        error = std::string("cannot write the picture ") + path + ": no pixels or colours";
        return false;
    }
    std::string temporary = std::string(path) + ".part";
    FILE *out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in a later libpng call lands here again with a nonzero setjmp result, so this
    // branch also cleans up after half-written output.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        std::remove(temporary.c_str());
        error = std::string("cannot write the picture ") + path;
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colour[256];
    for (int i = 0; i < colours; i++)
        colour[i] = png_color{ palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2] };
    png_set_PLTE(png, info, colour, colours);
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, const_cast<uint8_t *>(pixels + static_cast<size_t>(y) * width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail only now; fclose stands left of the && so that it runs even after a
    // failed flush.
    bool ok = std::fflush(out) == 0;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        error = std::string("cannot write the picture ") + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace rt
