#pragma once
// The GPU copies of the render model's textures, cubemaps, meshes and camera targets.
//
// Each copy is made on first use and refreshed when its model object's version() changes. Copies
// are keyed by the model object's address and watch it through a weak pointer, so Sweep() (once
// a frame) frees the copies of objects that are gone and a long session does not grow. Textures
// reached only by reference (the UI asking for a sprite's texture) cannot be watched; their copies
// go once they have not been used for a while. Versions are unique across objects, so a new object
// at a freed one's address never reuses a stale copy.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/backend/gl/gl_mesh_buffer.h"
#include "platform/backend/gl/gl_render_target.h"
#include "platform/backend/gl/gl_texture.h"

namespace ts {

class Cubemap;
class Mesh;
class RenderTexture;
class Texture;

struct GpuMesh {
    GlMeshBuffer buffer;
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    uint64_t version = 0;
    bool valid = false;  // false: the mesh failed validation and draws nothing
};

struct GpuCacheStats {
    int textures = 0;
    int cubemaps = 0;
    int meshes = 0;
    int targets = 0;
    size_t bytes = 0;
};

class GpuResourceCache {
  public:
    // Frames an unwatched texture copy survives without use.
    static constexpr int64_t kUnwatchedFrames = 120;

    GpuResourceCache() = default;
    GpuResourceCache(const GpuResourceCache&) = delete;
    GpuResourceCache& operator=(const GpuResourceCache&) = delete;

    // Null for a null or empty texture (the caller binds its default).
    const GlTexture* Texture(const std::shared_ptr<ts::Texture>& texture);
    const GlTexture* Texture(const ts::Texture& texture);
    const GlTexture* Cubemap(const std::shared_ptr<ts::Cubemap>& cubemap);
    // Null for a null mesh; check valid before drawing.
    const GpuMesh* Mesh(const std::shared_ptr<ts::Mesh>& mesh);
    // The framebuffer a camera draws into `texture` through, sized as the texture. Null (logged
    // once) when the driver refuses it.
    GlRenderTarget* Target(const std::shared_ptr<RenderTexture>& texture, int samples);
    // The target's pixels were read back into the texture, whose version is now `version`: the GPU
    // already has them.
    void MarkCurrent(const ts::Texture& texture, uint64_t version);

    void BeginFrame(int64_t frame) { frame_ = frame; }
    // The quality level's anisotropic filtering for every mipmapped texture (0 or 1: off).
    void SetAnisotropy(int samples) { anisotropy_ = std::max(samples, 1); }
    // Frees copies of objects that are gone (and unwatched copies not used lately).
    void Sweep();
    void Clear();
    GpuCacheStats stats() const;

  private:
    struct TextureEntry {
        std::weak_ptr<const void> watch;
        bool watched = false;
        uint64_t version = 0;
        int64_t last_used = 0;
        int filter = -1;
        int wrap = -1;
        bool mipmaps = false;
        int anisotropy = 1;
        GlTexture texture;
        std::unique_ptr<GlRenderTarget> target;  // when a camera draws into the texture
        int target_samples = 0;
    };
    struct CubeEntry {
        std::weak_ptr<const void> watch;
        uint64_t version = 0;
        GlTexture texture;
        bool valid = false;
    };
    struct MeshEntry {
        std::weak_ptr<const void> watch;
        GpuMesh mesh;
    };

    TextureEntry& TextureSlot(const ts::Texture& texture, const std::weak_ptr<const void>* watch);
    const GlTexture* Refresh(TextureEntry& entry, const ts::Texture& texture);
    void WarnOnce(const void* key, const std::string& message);

    int64_t frame_ = 0;
    int anisotropy_ = 1;
    std::unordered_map<const void*, TextureEntry> textures_;
    std::unordered_map<const void*, CubeEntry> cubes_;
    std::unordered_map<const void*, MeshEntry> meshes_;
    std::unordered_set<const void*> warned_;
    std::vector<uint8_t> scratch_;
};

}  // namespace ts
