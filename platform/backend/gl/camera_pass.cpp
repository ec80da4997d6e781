/*
 * Draws one camera's view of a frame scene with OpenGL. Prepare stores the camera and frame,
 * computes the view-projection and has Collect cull the renderers into sorted opaque, transparent
 * and overlay lists. Draw then issues opaque items, sky, projectors, transparent items, overlay
 * and particles, in that order. It reads the pointers Prepare stored, so Prepare comes first and
 * the camera and frame must live until Draw returns. The draw steps share bound_program_,
 * bound_material_ and prepared_ to avoid repeated state changes, and the batching steps refill the
 * same stream vectors one after another.
 */
#include "platform/backend/gl/camera_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/trigonometric.hpp>

#include "platform/backend/gl/frame_scene.h"
#include "platform/backend/gl/frustum.h"
#include "platform/backend/gl/gl_shader_library.h"
#include "platform/backend/gl/gpu_resource_cache.h"
#include "platform/backend/gl/scene_shaders.h"
#include "platform/backend/gl/shadow_map.h"
#include "platform/backend/gl/sky_look.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/cubemap.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/projector.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace ts {

namespace {

constexpr glm::vec3 kHorizon{0.72f, 0.82f, 0.92f};  // clears where no sky is drawn

// Shifting by a negative count or by 32 and more is undefined, so such layers get no bit. An
// object on one matches no culling mask and is not drawn, while layer 5 gives 32.
uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// Materials that pass get a lights entry in Collect and an environment cube in ApplyMaterial.
bool IsLit(std::string_view shader) {
    return shader == shaders::kStandard || shader == shaders::kGlass;
}

// The font file for a TextMesh font name, searched once under the system's font folders.
std::string FindFontFile(const std::string& name) {
    namespace fs = std::filesystem;
    // An absolute path skips the search. If the file is missing, the empty result is what AtlasFor
    // takes as not found.
    if (fs::path(name).is_absolute()) return fs::is_regular_file(name) ? name : std::string();
    const char* roots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
    for (const char* root : roots) {
        std::error_code ec;
        // The error_code forms end the walk of this root on a missing or unreadable folder instead
        // of throwing, and the next root is tried.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            // The name may be given with or without its extension, and the first match in
            // directory order wins.
            if (file == name || file == name + ".ttf" || file == name + ".otf") return it->path().string();
        }
    }
    return {};
}

}  // namespace

// The default materials stand in where a renderer, sprite or particle system brings none, so the
// code that collects and batches those has a material to read.
CameraPass::CameraPass(GlShaderLibrary& library, GpuResourceCache& cache)
    : library_(library),
      cache_(cache),
      default_material_(std::make_shared<Material>(shaders::kStandard, "Default")),
      default_sprite_material_(std::make_shared<Material>(shaders::kSprite, "Default-Sprite")),
      default_particle_material_(std::make_shared<Material>(shaders::kParticle, "Default-Particle")) {}

CameraPass::~CameraPass() = default;

// Font sizes share three raster sizes to keep the number of atlases small: sizes 20 and 36 both
// use 32 pixels, 48 uses 64 and 100 uses 128. Returns null when the atlas could not be loaded.
CameraPass::AtlasEntry* CameraPass::AtlasFor(const std::string& font, int font_size) {
    const int pixels = font_size <= 40 ? 32 : font_size <= 80 ? 64 : 128;
    std::string path;
    if (!font.empty()) {
        auto it = font_paths_.find(font);
        if (it == font_paths_.end()) {
            // An empty result is stored as well, so a missing font costs one walk of the folders
            // and one warning, not one per draw.
            it = font_paths_.emplace(font, FindFontFile(font)).first;
            if (it->second.empty())
                Log::Warn(Str("font '", font, "' not found; 3D text uses the default font"));
        }
        path = it->second;
    }
    // The key uses the resolved path, so two names for the same file share an atlas. A font that
    // was not found has an empty path and shares the default font's entry.
    const std::string key = path + "@" + std::to_string(pixels);
    auto [it, inserted] = atlases_.try_emplace(key);
    AtlasEntry& entry = it->second;
    // Loading is tried only when the entry is new. A failed atlas stays in the map, so the error
    // is logged once and later calls just return null.
    if (inserted) {
        entry.atlas = std::make_unique<GlyphAtlas>();
        std::vector<std::string> candidates = GlyphAtlas::DefaultFontPaths();
        // The requested font goes ahead of the defaults, which remain in the list as further
        // candidates.
        if (!path.empty()) candidates.insert(candidates.begin(), path);
        if (!entry.atlas->Load(candidates, pixels, pixels >= 128 ? 2048 : 1024))
            Log::Error(entry.atlas->error());
        entry.texture = std::make_unique<GlTexture>();
    }
    return entry.atlas->loaded() ? &entry : nullptr;
}

GlyphAtlas* CameraPass::Atlas(const std::string& font, int font_size) {
    AtlasEntry* entry = AtlasFor(font, font_size);
    return entry ? entry->atlas.get() : nullptr;
}

const GlTexture* CameraPass::AtlasTexture(AtlasEntry& entry) {
    if (!entry.atlas->loaded()) return nullptr;
    // Layout can add glyphs, so the picture is uploaded again only when the atlas version has
    // moved on from the uploaded one. Fetch the texture after the layout, or the newest glyphs are
    // missing from it.
    if (entry.uploaded != entry.atlas->version()) {
        // Atlas rows are stored top first and glyph v runs from the top, so no flip is needed.
        entry.texture->Upload2D(entry.atlas->width(), entry.atlas->height(), entry.atlas->pixels().data(),
                                true, GlFilter::Trilinear, GlWrap::Clamp);
        entry.uploaded = entry.atlas->version();
    }
    return entry.texture.get();
}

// The material's own cubemap comes first and ignores the quality setting; the scene's reflection
// is considered only with reflections on. LitFeatures and ApplyMaterial both decide through this
// method, so the chosen program variant and the bound cube agree.
const GlTexture* CameraPass::EnvironmentFor(const Material& material, float& max_lod) {
    const GlTexture* env = cache_.Cubemap(material.GetCubemap(props::kCube));
    // The last mip level of a cube 256 texels wide is log2(256) = 8. Taking at least 1 keeps a
    // width of 0 from giving minus infinity.
    max_lod = env ? std::log2(static_cast<float>(std::max(env->width(), 1))) : 0.f;
    if (!env && frame_->quality.reflections) {
        if (frame_->settings->environment == EnvironmentSource::Cubemap) {
            env = cache_.Cubemap(frame_->settings->reflection);
            max_lod = env ? std::log2(static_cast<float>(std::max(env->width(), 1))) : 0.f;
        } else if (environment_) {
            env = environment_;
            max_lod = environment_max_lod_;
        }
    }
    return env;
}

// Builds the bit set that selects a variant of the standard program. It depends on the renderer
// and the frame as well as on the material, so two objects with the same material can end up with
// different programs.
unsigned CameraPass::LitFeatures(const Material& material, const Renderer& renderer) {
    unsigned features = 0;
    // Shadow mode 1 asks for hard shadows, 2 for soft ones and other values for none. Draw takes
    // these bits out again when it gets no shadow map.
    if (renderer.receiveShadows)
        features |= frame_->sun.shadowMode == 1   ? lit_feature::kShadowsHard
                    : frame_->sun.shadowMode == 2 ? lit_feature::kShadowsSoft
                                                  : 0u;
    float max_lod = 0.f;
    if (EnvironmentFor(material, max_lod)) features |= lit_feature::kEnvironmentCube;
    if (frame_->lightGrid.width > 0 && frame_->lightGrid.height > 0) features |= lit_feature::kGridLights;
    if (material.GetFloat(props::kClearCoat) > 0.f) features |= lit_feature::kClearCoat;
    if (material.GetFloat(props::kSnowIntensity) > 0.f) features |= lit_feature::kSnow;
    return features;
}

// Returns the base program. Collect compares the result with library_.standard to know when to
// swap in a feature variant; a shader name not matched here is drawn unlit.
GlProgram* CameraPass::ProgramFor(const Material& material) {
    const std::string& shader = material.shader();
    if (shader == shaders::kStandard) return &library_.standard;
    if (shader == shaders::kGlass) return &library_.glass;
    return &library_.unlit;
}

void CameraPass::Count(int triangles) {
    stats_->Count(triangles);
}

// Sets blending and depth writes together, since GL keeps both until they are changed.
void CameraPass::SetBlend(int blend_mode, bool depth_write) {
    const auto mode = static_cast<BlendMode>(blend_mode);
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors. Additive drawing leaves the target's alpha as it was, while
        // alpha blending accumulates coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        if (mode == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(depth_write ? GL_TRUE : GL_FALSE);
}

// Fills the lists for this camera. It reads view_projection_ and camera_position_, so Prepare sets
// them beforehand. Mesh renderers become one item per non-empty submesh; other kinds go whole into
// overlay_.
void CameraPass::Collect(const Camera& camera, const FrameScene& frame) {
    opaque_.clear();
    transparent_.clear();
    overlay_.clear();
    lights_.clear();
    const Frustum frustum(view_projection_);
    const float draw_distance = frame.quality.drawDistance;
    for (Renderer* renderer : frame.renderers) {
        if (!(camera.cullingMask & LayerBit(renderer->gameObject().layer))) continue;
        const Bounds bounds = renderer->WorldBounds();
        if (!frustum.Intersects(bounds.min(), bounds.max())) continue;
        // Measures to the nearest point of the box, not to its centre. With a draw distance of 100
        // and the camera at x = 0, a box from 90 to 130 stays although its centre is at 110, and a
        // box around the camera has distance 0. A draw distance of 0 turns the test off.
        if (draw_distance > 0.f &&
            glm::length(glm::clamp(camera_position_, bounds.min(), bounds.max()) - camera_position_) > draw_distance)
            continue;
        if (renderer->kind() != RendererKind::Mesh) {
            overlay_.push_back(renderer);
            continue;
        }
        const MeshFilter* filter = static_cast<MeshRenderer*>(renderer)->filter();
        const GpuMesh* mesh = filter ? cache_.Mesh(filter->mesh) : nullptr;
        if (!mesh || !mesh->valid) continue;
        const float distance = glm::length(bounds.center - camera_position_);
        // Filled in at the first lit submesh and reused by the renderer's later ones, so lights
        // are selected once per object. It stays -1 while no lit submesh has come up.
        int lights_index = -1;
        for (size_t s = 0; s < mesh->submeshes.size(); ++s) {
            const auto [first, count] = mesh->submeshes[s];
            if (count == 0) continue;
            Material* material = default_material_.get();
            if (!renderer->materials.empty()) {
                // With fewer materials than submeshes the last one repeats: 2 materials on 4
                // submeshes are used as 0, 1, 1, 1. A null slot falls back to the default
                // material.
                Material* m = renderer->materials[std::min(s, renderer->materials.size() - 1)].get();
                if (m) material = m;
            }
            if (IsLit(material->shader()) && lights_index < 0) {
                // Per-pixel lights come from the frame's grid; only per-vertex ones are chosen here.
                if (frame.lightGrid.vertexLights.empty()) {
                    // Without vertex lights in the frame, the lit objects share one empty entry at
                    // index 0.
                    if (lights_.empty()) lights_.emplace_back();
                    lights_index = 0;
                } else {
                    // An index is kept rather than a pointer, because lights_ may move its
                    // elements as it grows.
                    lights_index = static_cast<int>(lights_.size());
                    lights_.emplace_back();
                    SelectLights(frame.lightGrid.vertexLights, bounds, renderer->gameObject().layer, 0,
                                 lights_.back(), light_scratch_);
                }
            }
            Item item{renderer,    mesh,  material, ProgramFor(*material),
                      first,       count, distance, material->renderQueue,
                      lights_index};
            // Only the standard program has feature variants. The pointer identifies the base
            // program, so this test has to come before the variant replaces it.
            if (item.program == &library_.standard) {
                item.lit = LitFeatures(*material, *renderer);
                item.program = &library_.Standard(item.lit);
            }
            (material->transparent() ? transparent_ : opaque_).push_back(item);
        }
    }
    // Nearest first, so the depth test turns away hidden pixels before they are shaded: the
    // fragments are what a frame costs on a software GPU, far more than the state changes between
    // draws. Submeshes of one renderer stay together (they share its distance).
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance < b.distance;
        // The pointer comparisons just break ties: they keep a renderer's submeshes adjacent,
        // which DrawItems and DrawProjectors use to skip repeated work, and group equal programs
        // and materials.
        if (a.renderer != b.renderer) return a.renderer < b.renderer;
        if (a.program != b.program) return a.program < b.program;
        return a.material < b.material;
    });
    // Blending needs the surfaces behind to be there first, so the farthest is drawn first within
    // a queue and sorting order. The stable sort keeps submeshes of one renderer, which have equal
    // distance, in their mesh order.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    const glm::vec3 eye = camera_position_;
    // Sorting order outranks distance here. The distance runs to the object's position, not to the
    // centre of its bounds as for meshes.
    std::stable_sort(overlay_.begin(), overlay_.end(), [eye](const Renderer* a, const Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return glm::length(a->transform().position() - eye) > glm::length(b->transform().position() - eye);
    });
}

// Sends the uniforms that hold for the whole pass. A GL program keeps its uniform values while
// others are in use, so once per program and Draw is enough; Draw clears prepared_ because the
// camera and shadow map may differ next time. Callers make the program current first.
void CameraPass::PrepareProgram(GlProgram& program) {
    if (std::find(prepared_.begin(), prepared_.end(), &program) != prepared_.end()) return;
    prepared_.push_back(&program);
    const RenderSettings& s = *frame_->settings;
    program.Set("u_viewProj", view_projection_);
    program.Set("u_cameraPos", camera_position_);
    program.Set("u_ambient", glm::vec3(s.ambientLight) * s.ambientIntensity);
    const int fog_mode = !s.fog                              ? 0
                         : s.fogMode == FogMode::Linear      ? 1
                         : s.fogMode == FogMode::Exponential ? 2
                                                             : 3;
    program.Set("u_fogMode", fog_mode);
    program.Set("u_fogParams", glm::vec3(s.fogStartDistance, s.fogEndDistance, s.fogDensity));
    program.Set("u_fogColor", glm::vec3(s.fogColor));
    program.Set("u_sunDir", frame_->sun.towards);
    program.Set("u_sunColor", frame_->sun.color);
    // The value for the whole frame; ApplyObject replaces it for lit objects, depending on the
    // sun's culling mask.
    program.Set("u_sunOn", frame_->sun.light ? 1 : 0);
    const LightGrid& grid = frame_->lightGrid;
    // The third component carries the inverse of the cell size, so cellSize must not be 0.
    program.Set("u_gridOrigin", glm::vec3(grid.origin, 1.f / grid.cellSize));
    program.Set("u_gridSize", glm::vec2(static_cast<float>(grid.width), static_cast<float>(grid.height)));
    program.Set("u_skyZenith", frame_->sky.zenith);
    program.Set("u_skyHorizon", frame_->sky.horizon);
    program.Set("u_skyGround", frame_->sky.ground);
    // With reflections off the intensity is cut to 60 percent: a setting of 1 becomes 0.6.
    program.Set("u_envIntensity",
                frame_->quality.reflections ? s.reflectionIntensity : 0.6f * s.reflectionIntensity);
    // Without a map the shadow uniforms still get neutral values, so none is left over from an
    // earlier pass. The cascade count of 1 also keeps the loop below from touching the null
    // pointer.
    const bool shadows = shadow_ != nullptr;
    program.Set("u_shadowMode", shadows ? frame_->sun.shadowMode : 0);
    program.Set("u_shadowMatrix", shadows ? shadow_->matrix(0) : glm::mat4(1.f));
    program.Set("u_shadowTexel", shadows ? shadow_->texel() : 0.f);
    const int cascades = shadows ? shadow_->cascades() : 1;
    program.Set("u_shadowCascades", cascades);
    program.Set("u_shadowSplits", shadows ? shadow_->splits() : glm::vec3(0.f));
    // Cascade 0 went into u_shadowMatrix above. The two names here cover cascades 1 and 2, so the
    // scheme holds for at most three.
    for (int i = 1; i < cascades; ++i)
        program.Set(i == 1 ? "u_shadowMatrix1" : "u_shadowMatrix2", shadow_->matrix(i));
    program.Set("u_shadowStrength", frame_->sun.shadowStrength);
}

// Loads one material into the current program. The defaults come first because uniforms keep the
// last material's values: without them, a material that does not set _Metallic would inherit it
// from whatever was drawn before. The material's own values then overwrite them.
void CameraPass::ApplyMaterial(GlProgram& program, const Material& material) {
    program.Set("_Color", glm::vec4(1.f));
    program.Set("_Glossiness", 0.5f);
    program.Set("_Metallic", 0.f);
    program.Set("_EmissionColor", glm::vec4(0.f));
    program.Set("_SnowIntensity", 0.f);
    program.Set("_ClearCoat", 0.f);
    program.Set("_ClearCoatGloss", 0.9f);
    program.Set("_Opacity", -1.f);
    for (const auto& [name, value] : material.colors()) program.Set(name.c_str(), value);
    for (const auto& [name, value] : material.floats()) program.Set(name.c_str(), value);
    for (const auto& [name, value] : material.vectors()) program.Set(name.c_str(), value);
    program.Set("u_additive", material.blendMode == BlendMode::Additive ? 1 : 0);

    // Each texture unit gets a texture even if the material has none, white for the main picture
    // and clear for decals, so the previous material's texture does not show through.
    const GlTexture* main = nullptr;
    // Scale in xy and offset in zw; this start value leaves the texture coordinates unchanged.
    glm::vec4 st(1.f, 1.f, 0.f, 0.f);
    if (auto it = material.textures().find(props::kMainTex); it != material.textures().end()) {
        main = cache_.Texture(it->second.texture);
        st = glm::vec4(it->second.scale, it->second.offset);
    }
    (main ? *main : library_.white).Bind(texture_unit::kMain);
    program.Set("u_mainTexST", st);
    const GlTexture* decals = nullptr;
    if (auto it = material.textures().find(props::kDecalsLayer); it != material.textures().end())
        decals = cache_.Texture(it->second.texture);
    (decals ? *decals : library_.clear).Bind(texture_unit::kDecals);

    if (IsLit(material.shader())) {
        // A material's own picture first, then what the scene reflects: the generated sky or
        // studio, or its fixed cubemap; none at the lowest quality (the gradient stands in).
        float max_lod = 0.f;
        const GlTexture* env = EnvironmentFor(material, max_lod);
        (env ? *env : library_.blackCube).Bind(texture_unit::kEnvironment);
        program.Set("u_envOn", env ? 1 : 0);
        program.Set("u_envMaxLod", max_lod);
    }
    // Both cases set the state, because culling stays as the previous material left it.
    if (material.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void CameraPass::ApplyObject(GlProgram& program, const Item& item) {
    const Renderer& r = *item.renderer;
    const glm::mat4 model = r.transform().localToWorldMatrix();
    program.Set("u_model", model);
    // Normals need the inverse transpose to stay perpendicular under uneven scale. Scaled by (2,
    // 1, 1), the tangent (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1,
    // 0); their dot product is still 0.
    program.Set("u_normalMatrix", glm::inverseTranspose(glm::mat3(model)));
    // Items without a lights entry need only the matrices, and the index must not be used below.
    if (item.lightsIndex < 0) return;
    const uint32_t layer = LayerBit(r.gameObject().layer);
    // Overrides the value from PrepareProgram: the sun reaches this object only if its culling
    // mask includes the object's layer.
    program.Set("u_sunOn", frame_->sun.light && (frame_->sun.cullingMask & layer) ? 1 : 0);
    program.Set("u_receiveShadows", r.receiveShadows ? 1 : 0);
    program.Set("u_layerBit", static_cast<int>(layer));
    const ObjectLights& lights = lights_[item.lightsIndex];
    // The lights are split into one array per attribute to suit the uniform arrays. Only the first
    // vertexCount elements are filled and sent, so that count must not exceed kMaxVertexLights.
    glm::vec4 pos[kMaxVertexLights], col[kMaxVertexLights], spot[kMaxVertexLights];
    for (int i = 0; i < lights.vertexCount; ++i) {
        pos[i] = lights.vertex[i].position;
        col[i] = lights.vertex[i].color;
        spot[i] = lights.vertex[i].spot;
    }
    program.Set("u_vertexLightCount", lights.vertexCount);
    program.SetArray("u_vlPos", pos, lights.vertexCount);
    program.SetArray("u_vlColor", col, lights.vertexCount);
    program.SetArray("u_vlSpot", spot, lights.vertexCount);
}

// Walks a sorted list and changes only the state that differs from the previous item. A new
// program resets the material and the renderer, because their uniforms belong to the program; a
// new material leaves the object's matrices and lights valid.
void CameraPass::DrawItems(std::vector<Item>& items, bool transparent) {
    const Renderer* last_renderer = nullptr;
    for (const Item& item : items) {
        if (!item.program->valid()) continue;
        if (item.program != bound_program_) {
            item.program->Use();
            // Has to follow Use, so the uniforms go to this program.
            PrepareProgram(*item.program);
            bound_program_ = item.program;
            bound_material_ = nullptr;
            last_renderer = nullptr;
        }
        if (item.material != bound_material_) {
            ApplyMaterial(*item.program, *item.material);
            BlendMode mode = item.material->blendMode;
            // An item can be in the transparent list with a material whose blend mode is opaque;
            // it is then alpha blended. Opaque items are drawn without blending whatever their
            // mode says. Transparent ones write no depth, so they cannot hide surfaces drawn after
            // them.
            if (transparent && mode == BlendMode::Opaque) mode = BlendMode::Alpha;
            SetBlend(static_cast<int>(transparent ? mode : BlendMode::Opaque), !transparent);
            bound_material_ = item.material;
        }
        if (item.renderer != last_renderer) {
            ApplyObject(*item.program, item);
            last_renderer = item.renderer;
        }
        item.mesh->buffer.DrawTriangles(item.first, item.count);
        Count(static_cast<int>(item.count / 3));
    }
}

// Runs after the opaque items, so the depth test can reject sky pixels that are already covered.
void CameraPass::DrawSky() {
    GlProgram& sky = library_.sky;
    if (!sky.valid()) return;
    sky.Use();
    // Recording the program and clearing the material makes the next DrawItems set up its own
    // state again.
    bound_program_ = &sky;
    bound_material_ = nullptr;
    SetSkyUniforms(sky, frame_->sky, static_cast<float>(camera_->engine().time().time), cache_, library_);
    sky.Set("u_invViewProj", glm::inverse(view_projection_));
    SetBlend(static_cast<int>(BlendMode::Opaque), false);
    glDisable(GL_CULL_FACE);
    // A sky fragment at depth 1 passes against the cleared depth of 1 with GL_LEQUAL, but would
    // fail with GL_LESS.
    glDepthFunc(GL_LEQUAL);
    library_.DrawFullScreen();
    Count(1);
}

// Handles projectors with a positive groundDistance, each as a single quad instead of a second
// draw of the meshes it falls on. Refills the shared stream vectors, which DrawRuns uploads before
// another step clears them.
void CameraPass::DrawGroundQuads() {
    stream_vertices_.clear();
    stream_indices_.clear();
    runs_.clear();
    const Frustum frustum(view_projection_);
    for (const Projector* projector : frame_->projectors) {
        // A projector that gets past this test must have a material, which is read further down
        // without a check.
        if (projector->groundDistance <= 0.f || projector->addsNothing()) continue;
        if (!(camera_->cullingMask & LayerBit(projector->gameObject().layer))) continue;
        const std::array<glm::vec3, 4> corners = projector->GroundQuad();
        // The frustum test takes a box, so the corners are enclosed in one; for a slanted quad the
        // box is larger, which can only keep too much.
        glm::vec3 lo = corners[0], hi = corners[0];
        for (const glm::vec3& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        if (!frustum.Intersects(lo, hi)) continue;
        Material* material = projector->material.get();
        const GlTexture* texture = cache_.Texture(material->mainTexture());
        if (!texture) texture = &library_.white;
        const uint32_t base = static_cast<uint32_t>(stream_vertices_.size());
        const uint32_t first = static_cast<uint32_t>(stream_indices_.size());
        const glm::vec2 uvs[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
        for (int i = 0; i < 4; ++i) {
            GlVertex v;
            v.position = corners[i];
            v.uv = uvs[i];
            v.color = colors::kWhite;
            stream_vertices_.push_back(v);
        }
        // Two triangles share the diagonal 0-2. Indices count from the start of the whole stream:
        // a second quad has base 4 and adds 4, 5, 6, 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) stream_indices_.push_back(base + i);
        // The light is added whatever blend mode the material names.
        runs_.push_back({texture, material, static_cast<int>(BlendMode::Additive), first, 6});
    }
    if (runs_.empty()) return;
    // Just above the ground it lies on, against z-fighting.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the quad towards the camera in depth. The offset is switched off
    // afterwards so that later draws are not shifted.
    glPolygonOffset(-1.f, -4.f);
    DrawRuns(runs_, ground_quad_buffer_);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the ground quads, then lights the opaque meshes that the remaining projectors reach by
// drawing them again with the projector program. The opaque items must be in the depth buffer
// already, so that only their visible surfaces gain light.
void CameraPass::DrawProjectors() {
    DrawGroundQuads();
    GlProgram& program = library_.projector;
    // Skips the program change and its uniforms when no projector needs the second draw.
    const bool any_cast = std::any_of(frame_->projectors.begin(), frame_->projectors.end(), [](const Projector* p) {
        return p->groundDistance <= 0.f && !p->addsNothing();
    });
    if (!any_cast || !program.valid()) return;
    program.Use();
    bound_program_ = &program;
    bound_material_ = nullptr;
    PrepareProgram(program);
    // Added light over the surfaces already drawn, nudged towards the camera against z-fighting.
    glEnable(GL_BLEND);
    // Sets the blend function directly, past SetBlend. That is fine for the next DrawItems because
    // bound_material_ was cleared, so it sets blending again with its first material.
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    glEnable(GL_CULL_FACE);
    for (const Projector* projector : frame_->projectors) {
        if (projector->groundDistance > 0.f || projector->addsNothing()) continue;
        // The projector acts like a second camera: this matrix both maps the picture onto surfaces
        // and gives the frustum that limits which meshes are redrawn.
        const glm::mat4 vp = projector->ProjectionMatrix() * projector->ViewMatrix();
        const Frustum frustum(vp);
        program.Set("u_projector", vp);
        program.Set("u_projectorForward", projector->transform().forward());
        const Material& m = *projector->material;
        program.Set("_Color", m.GetColor(props::kColor, colors::kWhite));
        const GlTexture* tex = cache_.Texture(m.mainTexture());
        (tex ? *tex : library_.white).Bind(texture_unit::kMain);
        const Renderer* last = nullptr;
        bool inside = false;
        // Only opaque items receive the light. The test result and the matrices are kept across a
        // renderer's submeshes, which works because the sort in Collect keeps them adjacent.
        for (const Item& item : opaque_) {
            if (item.renderer != last) {
                last = item.renderer;
                const Bounds b = item.renderer->WorldBounds();
                // ignoreLayers is a mask of exclusions: a set bit keeps the light off that layer.
                inside = !(projector->ignoreLayers & LayerBit(item.renderer->gameObject().layer)) &&
                         frustum.Intersects(b.min(), b.max());
                if (inside) {
                    const glm::mat4 model = item.renderer->transform().localToWorldMatrix();
                    program.Set("u_model", model);
                    program.Set("u_normalMatrix", glm::inverseTranspose(glm::mat3(model)));
                }
            }
            if (!inside) continue;
            item.mesh->buffer.DrawTriangles(item.first, item.count);
            Count(static_cast<int>(item.count / 3));
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Adds one text's glyph quads to the shared streams and records them as a run. It returns with the
// streams untouched when the text is empty, its atlas is not loaded or the layout gives no quads.
void CameraPass::AppendText(const TextMesh& text, std::vector<BatchRun>& runs) {
    if (text.text.empty()) return;
    AtlasEntry* entry = AtlasFor(text.font, text.fontSize);
    if (!entry) return;
    glyphs_.clear();
    TextLayoutParams params{text.characterSize, text.lineSpacing, text.anchor, text.alignment};
    LayoutText(GlyphAtlas::DecodeUtf8(text.text), *entry->atlas, params, glyphs_);
    // After the layout: it may have added glyphs to the atlas.
    const GlTexture* texture = AtlasTexture(*entry);
    if (!texture) return;
    if (glyphs_.empty()) return;
    const glm::mat4 model = text.transform().localToWorldMatrix();
    Color color = text.color;
    Material* material = text.material().get();
    // The material adds nothing but its colour, which is multiplied into the vertices, so texts
    // with different materials can still share a run.
    if (material) color *= material->GetColor(props::kColor, colors::kWhite);
    const uint32_t first = static_cast<uint32_t>(stream_indices_.size());
    for (const GlyphQuad& q : glyphs_) {
        const uint32_t base = static_cast<uint32_t>(stream_vertices_.size());
        const glm::vec2 corners[4] = {
            {q.min.x, q.min.y}, {q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}};
        // Corners run from bottom left through top left. v grows downwards in the atlas, so the
        // corners with the smaller y take uv.w and the upper ones uv.y.
        const glm::vec2 uvs[4] = {{q.uv.x, q.uv.w}, {q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}};
        for (int i = 0; i < 4; ++i) {
            GlVertex v;
            // Vertices are stored in world space, so quads from different objects fit into one
            // draw call.
            v.position = glm::vec3(model * glm::vec4(corners[i], 0.f, 1.f));
            v.uv = uvs[i];
            v.color = color;
            stream_vertices_.push_back(v);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) stream_indices_.push_back(base + i);
    }
    BatchRun run{texture, default_sprite_material_.get(), static_cast<int>(BlendMode::Alpha), first,
                 static_cast<uint32_t>(stream_indices_.size()) - first};
    // Joins only with the run just before it, and only if its indices follow on directly. Joining
    // an earlier run would break the order that blending depends on.
    if (!runs.empty() && runs.back().texture == run.texture && runs.back().material == run.material &&
        runs.back().blend == run.blend && runs.back().first + runs.back().count == run.first)
        runs.back().count += run.count;
    else
        runs.push_back(run);
}

// Uploads the streams once and then draws each run as a range of the indices. The runs must refer
// to the current stream contents and are drawn in the given order.
void CameraPass::DrawRuns(std::vector<BatchRun>& runs, GlMeshBuffer& buffer) {
    if (runs.empty() || !library_.sprite.valid()) return;
    buffer.Upload(stream_vertices_, stream_indices_, true);
    GlProgram& program = library_.sprite;
    program.Use();
    bound_program_ = &program;
    bound_material_ = nullptr;
    PrepareProgram(program);
    // The vertices are already in world space.
    program.Set("u_model", glm::mat4(1.f));
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    for (const BatchRun& run : runs) {
        if (run.material != bound_material_) {
            ApplyMaterial(program, *run.material);
            // ApplyMaterial may have turned culling on, but these quads are to be seen from both
            // sides.
            glDisable(GL_CULL_FACE);
            bound_material_ = run.material;
        }
        // These lines come after ApplyMaterial because it sets the same uniforms and texture unit
        // from the material. The run's values win: its own texture and blend mode, and no tiling,
        // as the vertices carry final coordinates.
        program.Set("u_additive", run.blend == static_cast<int>(BlendMode::Additive) ? 1 : 0);
        program.Set("u_mainTexST", glm::vec4(1.f, 1.f, 0.f, 0.f));
        run.texture->Bind(texture_unit::kMain);
        SetBlend(run.blend, false);
        buffer.DrawTriangles(run.first, run.count);
        Count(static_cast<int>(run.count / 3));
    }
}

// Batches sprites and texts together in the order Collect sorted them, so a text can lie between
// two sprites.
void CameraPass::DrawOverlay() {
    if (overlay_.empty()) return;
    stream_vertices_.clear();
    stream_indices_.clear();
    std::vector<BatchRun>& runs = runs_;
    runs.clear();
    for (Renderer* renderer : overlay_) {
        if (renderer->kind() == RendererKind::Text) {
            AppendText(static_cast<const TextMesh&>(*renderer), runs);
            continue;
        }
        const auto& sprite = static_cast<const SpriteRenderer&>(*renderer);
        Material* material = sprite.material() ? sprite.material().get() : default_sprite_material_.get();
        // The sprite's own texture comes first, then the one of its material, then plain white,
        // which leaves a rectangle in the sprite's colour.
        const GlTexture* texture = sprite.texture ? cache_.Texture(sprite.texture) : nullptr;
        if (!texture && sprite.material()) texture = cache_.Texture(material->mainTexture());
        if (!texture) texture = &library_.white;
        glm::vec3 corners[4];
        glm::vec2 uvs[4];
        sprite.LocalCorners(corners);
        sprite.CornerUvs(uvs);
        const glm::mat4 model = sprite.transform().localToWorldMatrix();
        const uint32_t base = static_cast<uint32_t>(stream_vertices_.size());
        const uint32_t first = static_cast<uint32_t>(stream_indices_.size());
        for (int i = 0; i < 4; ++i) {
            GlVertex v;
            v.position = glm::vec3(model * glm::vec4(corners[i], 1.f));
            v.uv = uvs[i];
            v.color = sprite.color;
            stream_vertices_.push_back(v);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) stream_indices_.push_back(base + i);
        // An opaque material is drawn with alpha blending here, so see-through parts of the
        // picture stay see-through.
        int blend = static_cast<int>(material->blendMode == BlendMode::Opaque ? BlendMode::Alpha
                                                                              : material->blendMode);
        // Ten neighbouring sprites with the same texture, material and blend become one run of 60
        // indices. A different one in between starts a new run, which keeps the drawing order.
        if (!runs.empty() && runs.back().texture == texture && runs.back().material == material &&
            runs.back().blend == blend && runs.back().first + runs.back().count == first)
            runs.back().count += 6;
        else
            runs.push_back({texture, material, blend, first, 6});
    }
    DrawRuns(runs, overlay_buffer_);
}

// Sorts whole systems from far to near and then the particles inside each. Systems are not
// interleaved, so where two overlap, the one whose origin is nearer is drawn over the other.
void CameraPass::DrawParticles() {
    if (frame_->particles.empty()) return;
    stream_vertices_.clear();
    stream_indices_.clear();
    std::vector<BatchRun>& runs = runs_;
    runs.clear();
    auto& systems = particle_systems_;
    systems.clear();
    for (const ParticleSystem* ps : frame_->particles) {
        if (!(camera_->cullingMask & LayerBit(ps->gameObject().layer))) continue;
        systems.emplace_back(glm::length(ps->transform().position() - camera_position_), ps);
    }
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const glm::vec3 right = camera_->transform().right();
    const glm::vec3 up = camera_->transform().up();
    for (const auto& [distance, ps] : systems) {
        Material* material = ps->material ? ps->material.get() : default_particle_material_.get();
        // The material's texture comes before the system's own, the reverse of the order for
        // sprites.
        const GlTexture* texture = cache_.Texture(material->mainTexture());
        if (!texture && ps->texture) texture = cache_.Texture(ps->texture);
        if (!texture) texture = &library_.particle;
        // Every mode other than additive is treated as alpha blending.
        const int blend = static_cast<int>(material->blendMode == BlendMode::Additive ? BlendMode::Additive
                                                                                      : BlendMode::Alpha);
        const glm::mat4 to_world = ps->SimulationToWorld();
        const auto particles = ps->particles();
        particle_order_.clear();
        for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
            const glm::vec3 p = glm::vec3(to_world * glm::vec4(particles[i].position, 1.f));
            // Depth is measured along the view direction, not as a straight distance; the sort and
            // the camera fade both use it, and it is negative behind the camera.
            particle_order_.emplace_back(glm::dot(p - camera_position_, camera_forward_), i);
        }
        // Adding light gives the same sum in any order, so additive particles skip the sort.
        if (blend == static_cast<int>(BlendMode::Alpha))
            std::sort(particle_order_.begin(), particle_order_.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
        const uint32_t first = static_cast<uint32_t>(stream_indices_.size());
        for (const auto& [depth, index] : particle_order_) {
            const Particle& p = particles[index];
            if (p.size <= 0.f || p.color.a <= 0.f) continue;
            Color color = p.color;
            if (ps->cameraFadeDistance > 0.f) {
                // With a fade distance of 2 a particle is invisible up to depth 2, half faded at 3
                // and at full strength from 4 on. Particles behind the camera come out at 0 and
                // are skipped.
                color.a *= std::clamp(depth / ps->cameraFadeDistance - 1.f, 0.f, 1.f);
                if (color.a <= 0.f) continue;
            }
            const uint32_t base = static_cast<uint32_t>(stream_vertices_.size());
            const auto corners = ParticleCorners(*ps, p, to_world, camera_position_, right, up);
            const glm::vec2 uvs[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
            for (int i = 0; i < 4; ++i) {
                GlVertex v;
                v.position = corners[i];
                v.uv = uvs[i];
                v.color = color;
                stream_vertices_.push_back(v);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) stream_indices_.push_back(base + i);
        }
        const uint32_t count = static_cast<uint32_t>(stream_indices_.size()) - first;
        // A system whose particles were all skipped leaves no run behind.
        if (count) runs.push_back({texture, material, blend, first, count});
    }
    DrawRuns(runs, particle_buffer_);
}

// Builds everything Draw needs without drawing. The matrices and vectors are set before Collect,
// which culls and sorts with them.
void CameraPass::Prepare(const Camera& camera, const FrameScene& frame) {
    camera_ = &camera;
    frame_ = &frame;
    view_projection_ = camera.ProjectionMatrix() * camera.ViewMatrix();
    camera_position_ = camera.transform().position();
    camera_forward_ = camera.transform().forward();
    Collect(camera, frame);
    // Set when at least one lit opaque item receives shadows; transparent items are not
    // considered.
    receives_shadows_ = false;
    for (const Item& item : opaque_)
        if (item.lightsIndex >= 0 && item.renderer->receiveShadows) receives_shadows_ = true;
}

void CameraPass::Draw(const ShadowMap* shadow, DrawStats& stats) {
    const Camera& camera = *camera_;
    const FrameScene& frame = *frame_;
    shadow_ = shadow;
    stats_ = &stats;
    if (!shadow) {
        // No map drawn this frame (nothing casts, or no one receives): no draw looks one up.
        constexpr unsigned kShadowBits = lit_feature::kShadowsHard | lit_feature::kShadowsSoft;
        // Both lists are switched to variants without shadow lookups. The kNotLit test comes first
        // because that marker stands for no variant, so its bits must not be read as features.
        for (std::vector<Item>* items : {&opaque_, &transparent_})
            for (Item& item : *items)
                if (item.lit != kNotLit && (item.lit & kShadowBits)) {
                    item.lit &= ~kShadowBits;
                    item.program = &library_.Standard(item.lit);
                }
    }
    // Forgets what earlier passes prepared or bound, so each program gets this camera's uniforms
    // and the first item binds its state in full.
    prepared_.clear();
    bound_material_ = nullptr;
    bound_program_ = nullptr;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so depth writes must be on before the clears below.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // Clearing to the fog colour lets fogged geometry run into the background if the sky
            // program is not valid and nothing is drawn over it.
            const Color c = frame.settings->fog ? frame.settings->fogColor : Color(kHorizon, 1.f);
            glClearColor(c.r, c.g, c.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours already in the target, so this camera draws on top of an earlier
        // picture.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    const GlTexture& shadow_texture = shadow ? shadow->depth() : library_.noShadow;
    shadow_texture.Bind(texture_unit::kShadow);

    // Opaque items fill the depth buffer first, which the later steps test against. Projected
    // light is added before the transparent items, so it falls on the surfaces behind them and not
    // on them.
    DrawItems(opaque_, false);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky();
    // Set here as well because DrawSky, which also sets it, runs only for the skybox mode.
    glDepthFunc(GL_LEQUAL);
    DrawProjectors();
    DrawItems(transparent_, true);
    DrawOverlay();
    DrawParticles();

    // Hands back plain state: with depth writes left off, a later depth clear would do nothing.
    // Unbinding the vertex array keeps later buffer calls from changing the last mesh's setup.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace ts
