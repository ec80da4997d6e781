#pragma once
// Draws one camera's view of the frame into the bound framebuffer and viewport: the clear, opaque
// meshes (culled, sorted by shader and material), the sky, projectors, transparent meshes back
// to front, sprites and 3D text in sorting order, then particles.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/backend/gl/draw_stats.h"
#include "platform/backend/gl/gl_mesh_buffer.h"
#include "platform/backend/gl/glyph_atlas.h"
#include "platform/backend/gl/light_selection.h"
#include "platform/backend/gl/text_layout.h"

namespace ts {

class Camera;
class Cubemap;
class GlProgram;
class GlShaderLibrary;
class GlTexture;
class GpuResourceCache;
class Material;
class ParticleSystem;
class Renderer;
class ShadowMap;
class TextMesh;
struct FrameScene;
struct GpuMesh;

class CameraPass {
  public:
    CameraPass(GlShaderLibrary& library, GpuResourceCache& cache);
    ~CameraPass();
    CameraPass(const CameraPass&) = delete;
    CameraPass& operator=(const CameraPass&) = delete;

    // Culls and sorts what `camera` sees. Call before Draw, and before drawing the shadow map.
    void Prepare(const Camera& camera, const FrameScene& frame);
    // Something lit that receives shadows is in view.
    bool receivesShadows() const { return receives_shadows_; }
    // Draws what Prepare chose. `shadow` is the sun's map already drawn for this camera, or null.
    void Draw(const ShadowMap* shadow, DrawStats& stats);

    // The generated environment glossy surfaces reflect (null: the sky's gradient, or the
    // scene's own cubemap where its settings ask for it); `max_lod` is its roughest mip level.
    void SetEnvironment(const GlTexture* environment, float max_lod) {
        environment_ = environment;
        environment_max_lod_ = max_lod;
    }

    // The glyph atlas used for a font name and size (loaded on first use).
    GlyphAtlas* Atlas(const std::string& font, int font_size);

  private:
    struct Item {
        Renderer* renderer = nullptr;
        const GpuMesh* mesh = nullptr;
        Material* material = nullptr;
        GlProgram* program = nullptr;
        uint32_t first = 0;
        uint32_t count = 0;
        float distance = 0.f;
        int queue = 0;
        int lightsIndex = -1;  // into lights_ (its per-vertex lights), computed once per renderer
        unsigned lit = kNotLit;  // the standard program's features for this draw (lit_feature bits)
    };
    static constexpr unsigned kNotLit = ~0u;
    struct AtlasEntry {
        std::unique_ptr<GlyphAtlas> atlas;
        std::unique_ptr<GlTexture> texture;
        uint64_t uploaded = 0;
    };
    struct BatchRun {
        const GlTexture* texture = nullptr;
        Material* material = nullptr;
        int blend = 0;  // BlendMode
        uint32_t first = 0;
        uint32_t count = 0;
    };

    AtlasEntry* AtlasFor(const std::string& font, int font_size);
    void Collect(const Camera& camera, const FrameScene& frame);
    GlProgram* ProgramFor(const Material& material);
    // What a lit material reflects: its own cubemap, else the scene's; null where the sky gradient
    // stands in. `max_lod` is the picture's last mip level.
    const GlTexture* EnvironmentFor(const Material& material, float& max_lod);
    // The standard program's features a draw of `material` by `renderer` uses this frame.
    unsigned LitFeatures(const Material& material, const Renderer& renderer);
    void PrepareProgram(GlProgram& program);
    void ApplyMaterial(GlProgram& program, const Material& material);
    void ApplyObject(GlProgram& program, const Item& item);
    void DrawItems(std::vector<Item>& items, bool transparent);
    void DrawSky();
    void DrawProjectors();
    void DrawGroundQuads();
    void DrawOverlay();
    void DrawParticles();
    void DrawRuns(std::vector<BatchRun>& runs, GlMeshBuffer& buffer);
    void AppendText(const TextMesh& text, std::vector<BatchRun>& runs);
    const GlTexture* AtlasTexture(AtlasEntry& entry);
    void SetBlend(int blend_mode, bool depth_write);
    void Count(int triangles);

    GlShaderLibrary& library_;
    GpuResourceCache& cache_;

    // Per camera.
    const Camera* camera_ = nullptr;
    const FrameScene* frame_ = nullptr;
    const ShadowMap* shadow_ = nullptr;
    DrawStats* stats_ = nullptr;
    glm::mat4 view_projection_{1.f};
    glm::vec3 camera_position_{0.f};
    glm::vec3 camera_forward_{0.f, 0.f, 1.f};
    std::vector<Item> opaque_, transparent_;
    std::vector<Renderer*> overlay_;
    std::vector<ObjectLights> lights_;
    bool receives_shadows_ = false;
    const GlTexture* environment_ = nullptr;
    float environment_max_lod_ = 0.f;
    std::vector<std::pair<float, int>> light_scratch_;
    std::vector<GlProgram*> prepared_;
    const Material* bound_material_ = nullptr;
    GlProgram* bound_program_ = nullptr;

    std::map<std::string, AtlasEntry> atlases_;
    std::map<std::string, std::string> font_paths_;  // font name -> file, "" when not found
    std::vector<GlyphQuad> glyphs_;
    std::vector<GlVertex> stream_vertices_;
    std::vector<uint32_t> stream_indices_;
    GlMeshBuffer overlay_buffer_;
    GlMeshBuffer particle_buffer_;
    GlMeshBuffer ground_quad_buffer_;
    std::vector<std::pair<float, int>> particle_order_;
    std::vector<std::pair<float, const ParticleSystem*>> particle_systems_;
    std::vector<BatchRun> runs_;
    std::shared_ptr<Material> default_material_;
    std::shared_ptr<Material> default_sprite_material_;
    std::shared_ptr<Material> default_particle_material_;
};

}  // namespace ts
