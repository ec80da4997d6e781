#pragma once
// The 3D renderer of a windowed run, when the build has one (kept apart from the interface
// drawing's sources: the renderer's and the UI's headers each name their own text types).

#include <cstdint>
#include <functional>
#include <memory>

namespace ts {

class Engine;
class RenderBackend;
class Texture;

struct InstalledRenderer {
    std::unique_ptr<RenderBackend> backend;  // null: this build draws no 3D
    // The GL texture name that shows a render-model texture (0: none), for the interface's images.
    std::function<uint32_t(const Texture&)> textureId;
};

// Makes the renderer in the current GL context and installs it as the engine's render backend.
InstalledRenderer InstallRenderer(Engine& engine);

}  // namespace ts
