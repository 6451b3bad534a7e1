// picture_compare PREVIEW.png REFERENCE.png [X Y]: the share of the preview window's pixels
// that show the same pen as the reference picture, whose window origin lies at (X, Y).
#include "PictureCompare.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: picture_compare PREVIEW.png REFERENCE.png [X Y]\n");
        return 2;
    }
    pictures::Image preview, reference;
    std::string error;
    if (!pictures::ReadPng(argv[1], preview, error) || !pictures::ReadPng(argv[2], reference, error)) {
        std::fprintf(stderr, "picture_compare: %s\n", error.c_str());
        return 1;
    }
    int x = argc == 5 ? std::atoi(argv[3]) : 0, y = argc == 5 ? std::atoi(argv[4]) : 0;
    pictures::Comparison c = pictures::Compare(preview, reference, x, y);
    std::printf("%d x %d (reference %d x %d): %ld of %ld pixels identical, %.1f%%\n", c.width, c.height,
                c.referenceWidth, c.referenceHeight, c.identical, c.total, 100.0 * c.share());
    return 0;
}
