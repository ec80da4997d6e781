// screenshot_check FILE WIDTH HEIGHT: exit 0 when FILE is a PNG of WIDTH x HEIGHT pixels showing
// more than a flat colour; otherwise says what is wrong and exits 1.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/render/png_codec.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: screenshot_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    ts::PngResult png = ts::LoadPngFile(argv[1]);
    if (!png) {
        std::fprintf(stderr, "screenshot_check: %s\n", png.error.c_str());
        return 1;
    }
    const ts::Texture& t = *png.texture;
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
    if (t.width() != w || t.height() != h) {
        std::fprintf(stderr, "screenshot_check: %s is %dx%d, expected %dx%d\n", argv[1], t.width(),
                     t.height(), w, h);
        return 1;
    }
    std::set<uint32_t> colours;
    for (int y = 0; y < t.height(); y += 2)
        for (int x = 0; x < t.width(); x += 2) {
            ts::Rgba8 p = t.GetPixel32(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    // A menu has a background, panels, buttons and anti-aliased text: far more than a few colours.
    if (colours.size() < 16) {
        std::fprintf(stderr, "screenshot_check: %s shows only %zu colours\n", argv[1], colours.size());
        return 1;
    }
    std::printf("screenshot_check: %s is %dx%d with %zu colours\n", argv[1], w, h, colours.size());
    return 0;
}
