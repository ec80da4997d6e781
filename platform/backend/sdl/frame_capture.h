#pragma once
// Screenshots: the frame just drawn (3D and interface), read back from the window's framebuffer
// before it is shown.

#include <filesystem>
#include <string>

#include "platform/render/texture.h"

namespace ts {

class PersistentStore;

// The default framebuffer's current picture as an opaque texture, rows top first.
Texture ReadDrawnFrame(int width, int height);
// Writes it as a PNG at `path` (atomically: a failed write leaves any old file whole). "" when
// written, else why not.
std::string SaveDrawnFrame(const std::filesystem::path& path, int width, int height);
// Where F12 saves: "screenshot-<n>.png" in `folder`, n from the store key "ScreenShotNumber",
// which is then incremented. A number whose file already exists is passed over, so a reset save
// never overwrites an older picture.
std::filesystem::path NextScreenshotPath(PersistentStore& store, const std::filesystem::path& folder);

}  // namespace ts
