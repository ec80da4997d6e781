// Checks a painted livery file from an end-to-end run: a canvas-sized RGBA picture that holds
// each given decal colour as a solid patch, not just stray edge pixels.
//   livery_file_check FILE SIZE R,G,B [R,G,B ...]

#include <cstdio>
#include <cstdlib>

#include "platform/render/png_codec.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE SIZE R,G,B...\n", argv[0]);
        return 2;
    }
    ts::PngResult png = ts::LoadPngFile(argv[1]);
    if (!png) {
        std::fprintf(stderr, "%s\n", png.error.c_str());
        return 1;
    }
    const ts::Texture& t = *png.texture;
    const int size = std::atoi(argv[2]);
    if (t.width() != size || t.height() != size) {
        std::fprintf(stderr, "%s is %dx%d, not %dx%d\n", argv[1], t.width(), t.height(), size, size);
        return 1;
    }
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(argv[i], "%d,%d,%d", &r, &g, &b) != 3) return 2;
        // A pixel whose 3 x 3 neighbourhood is all that colour lies inside a stamp.
        int solid = 0;
        for (int y = 1; y + 1 < t.height(); ++y)
            for (int x = 1; x + 1 < t.width(); ++x) {
                bool all = true;
                for (int dy = -1; dy <= 1 && all; ++dy)
                    for (int dx = -1; dx <= 1 && all; ++dx) {
                        const ts::Rgba8 p = t.GetPixel32(x + dx, y + dy);
                        all = p.r == r && p.g == g && p.b == b && p.a == 255;
                    }
                solid += all;
            }
        std::printf("colour %d,%d,%d: %d solid pixels\n", r, g, b, solid);
        if (solid < 20) ++failures;
    }
    std::printf("%d passed, %d failed\n", argc - 3 - failures, failures);
    return failures == 0 ? 0 : 1;
}
