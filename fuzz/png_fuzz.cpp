// A livery file as a player might drop it into the Livery folder: decoded with the limits the game
// loads liveries with. Whatever decodes must survive our own encoder and decode to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/render/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ts::kMaxPngFileBytes) return -1;  // the file loader refuses these unread
    ts::PngResult png = ts::DecodePng(std::span(data, size));
    if (!png) {
        if (png.error.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    const ts::Texture& texture = *png.texture;
    if (texture.width() <= 0 || texture.height() <= 0 || texture.width() > 4096 || texture.height() > 4096)
        std::abort();
    // Encoding large pictures would make every input slow; the small ones cover the round trip.
    if (static_cast<int64_t>(texture.width()) * texture.height() > 256 * 256) return 0;
    std::vector<uint8_t> again = ts::EncodePng(texture);
    ts::PngResult back = ts::DecodePng(again);
    if (!back || !back.texture->SamePixels(texture)) std::abort();
    return 0;
}
