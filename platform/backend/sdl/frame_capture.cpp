/*
 * Reads the window's pixels back through OpenGL, saves them as a PNG and picks numbered names for
 * such pictures. SaveDrawnFrame builds on ReadDrawnFrame, while NextScreenshotPath draws nothing
 * and works with the store and the folder.
 */
#include "platform/backend/sdl/frame_capture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/png_codec.h"
#include "platform/store/persistent_store.h"

namespace ts {

Texture ReadDrawnFrame(int width, int height) {
    Texture frame(std::max(width, 0), std::max(height, 0));
    if (frame.empty()) return frame;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottom_up(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The buffer has exactly width × 4 bytes a row, so padding or a row length left set elsewhere
    // would make OpenGL write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    std::span<uint8_t> out = frame.MutablePixels();
    // OpenGL returns the bottom row first: at height 3, output row 0 comes from read row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + row * static_cast<size_t>(y),
                    bottom_up.data() + row * static_cast<size_t>(height - 1 - y), row);
    // What the player saw was opaque, whatever alpha the blending left in the framebuffer.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return frame;
}

std::string SaveDrawnFrame(const std::filesystem::path& path, int width, int height) {
    if (width <= 0 || height <= 0) return "the window has no pixels to capture";
    Texture frame = ReadDrawnFrame(width, height);
    std::string error;
    if (!SavePngFileAtomic(path, frame, &error))
        return error.empty() ? "the PNG could not be written" : error;
    return "";
}

std::filesystem::path NextScreenshotPath(PersistentStore& store, const std::filesystem::path& folder) {
    constexpr const char* kKey = "ScreenShotNumber";
    int n = std::max(store.ReadInt(kKey, 0), 0);
    std::error_code ec;
    std::filesystem::path path;
    for (int tries = 0; tries < 100000; ++tries, ++n) {
        path = folder / ("screenshot-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(path, ec)) break;
    }
    // Counts on from the number found: with 5 stored and files 5 and 6 present, 7 is returned and
    // 8 stored.
    store.WriteInt(kKey, n + 1);
    return path;
}

}  // namespace ts
