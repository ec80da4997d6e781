/*
 * Finds or creates the GPU copy of a model object and brings it up to date before handing it out.
 * A texture lookup goes through TextureSlot, which picks the entry and stamps it with the current
 * frame, and then Refresh, which uploads what changed; cubemaps and meshes do both steps in one
 * method. BeginFrame should come before a frame's lookups, as the stamps decide what Sweep drops.
 * Returned pointers lead into the cache's own entries, so they must not be kept across Sweep or
 * Clear. Lookups and removals need the GL context current.
 */
#include "platform/backend/gl/gpu_resource_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/cubemap.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace ts {

namespace {

GlFilter ToGl(FilterMode f) {
    switch (f) {
        case FilterMode::Point:
            return GlFilter::Point;
        case FilterMode::Bilinear:
            return GlFilter::Bilinear;
        case FilterMode::Trilinear:
            return GlFilter::Trilinear;
    }
    // A value the switch does not handle gets bilinear.
    return GlFilter::Bilinear;
}

GlWrap ToGl(WrapMode w) {
    // Every mode other than Clamp becomes Repeat.
    return w == WrapMode::Clamp ? GlWrap::Clamp : GlWrap::Repeat;
}

template <typename Map>
void EraseExpired(Map& map) {
    // Erasing from an unordered_map invalidates only the erased iterator, and erase returns the
    // next one, so the walk can go on.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.watch.expired() ? map.erase(it) : std::next(it);
}

}  // namespace

// Keyed by the object, not by the message: a second, different problem of the same object stays
// quiet until Sweep empties the set.
void GpuResourceCache::WarnOnce(const void* key, const std::string& message) {
    if (warned_.insert(key).second) Log::Warn(message);
}

GpuResourceCache::TextureEntry& GpuResourceCache::TextureSlot(const ts::Texture& texture,
                                                              const std::weak_ptr<const void>* watch) {
    TextureEntry& entry = textures_[&texture];
    // A watched copy whose object died before the sweep belongs to a different object now.
    if (entry.watched && entry.watch.expired()) entry = TextureEntry();
    // An entry first reached by plain reference becomes watched once a shared pointer turns up.
    // From then on Sweep goes by the object's life and no longer by idle frames.
    if (watch && !entry.watched) {
        entry.watch = *watch;
        entry.watched = true;
    }
    entry.last_used = frame_;
    return entry;
}

// Uploads a changed block, the whole picture or nothing, then applies sampling changes. When a
// camera target exists, its colour texture stands in for entry.texture, so drawing and sampling
// share one image. Null means there is no GL texture to show.
const GlTexture* GpuResourceCache::Refresh(TextureEntry& entry, const ts::Texture& texture) {
    const bool has_target = entry.target && entry.target->valid();
    GlTexture& gl = has_target ? const_cast<GlTexture&>(entry.target->texture()) : entry.texture;
    // A target's colour texture is handled as having a single level.
    const bool mipmaps = texture.mipmaps && !has_target;
    TexelRect block;
    // A partial update is possible only when the GL storage already has the right size and mipmap
    // setting. ChangedOnlyIn comes last because it fills `block`, which is used only if all the
    // other tests passed.
    if (entry.version != texture.version() && !texture.gpuOnly && !texture.empty() && gl.valid() &&
        gl.width() == texture.width() && gl.height() == texture.height() &&
        entry.mipmaps == mipmaps && texture.ChangedOnlyIn(entry.version, block)) {
        // Only a block changed since the last upload (a stamp on the livery canvas): just it.
        if (!block.empty()) {
            const int w = texture.width(), h = texture.height();
            const int bw = block.x1 - block.x0, bh = block.y1 - block.y0;
            const size_t row = static_cast<size_t>(bw) * 4;
            scratch_.resize(row * bh);
            const uint8_t* src = texture.pixels().data();
            // Copies the block's rows in reverse, since the CPU side has the top row first.
            for (int y = 0; y < bh; ++y)
                std::memcpy(&scratch_[row * (bh - 1 - y)],
                            src + (static_cast<size_t>(block.y0 + y) * w + block.x0) * 4, row);
            // The block's lower edge becomes its GL origin. In a texture 256 high, CPU rows 10 to
            // 29 have y1 = 30 and land at y = 226, because CPU row 29 is GL row 226.
            gl.Update2DRect(block.x0, h - block.y1, bw, bh, scratch_.data(), mipmaps);
        }
    } else if (entry.version != texture.version() && !texture.gpuOnly && !texture.empty()) {
        // CPU rows are top first; GL wants the bottom row first so that v = 0 is the bottom.
        const int w = texture.width(), h = texture.height();
        const size_t row = static_cast<size_t>(w) * 4;
        scratch_.resize(row * h);
        const uint8_t* src = texture.pixels().data();
        for (int y = 0; y < h; ++y) std::memcpy(&scratch_[row * (h - 1 - y)], src + row * y, row);
        // Upload2D may specify new storage, whereas a target is written in place and only at a
        // matching size, which keeps its framebuffer attachment intact.
        if (!has_target)
            entry.texture.Upload2D(w, h, scratch_.data(), mipmaps, ToGl(texture.filterMode),
                                   ToGl(texture.wrapMode));
        else if (gl.width() == w && gl.height() == h)
            gl.Update2D(scratch_.data(), false);
        entry.filter = static_cast<int>(texture.filterMode);
        entry.wrap = static_cast<int>(texture.wrapMode);
        entry.mipmaps = mipmaps;
        entry.anisotropy = 1;
    }
    entry.version = texture.version();
    GlTexture& out = gl;
    if (!out.valid()) return nullptr;
    // Catches a filter or wrap change that came without new pixels. It passes entry.mipmaps, what
    // the storage was built with, so the minifying filter fits the levels that exist.
    if (entry.filter != static_cast<int>(texture.filterMode) ||
        entry.wrap != static_cast<int>(texture.wrapMode)) {
        out.SetSampling(ToGl(texture.filterMode), ToGl(texture.wrapMode), entry.mipmaps);
        entry.filter = static_cast<int>(texture.filterMode);
        entry.wrap = static_cast<int>(texture.wrapMode);
    }
    // A new quality level reaches each mipmapped texture at its next lookup, with no pass over the
    // whole cache.
    if (entry.mipmaps && entry.anisotropy != anisotropy_) {
        out.SetAnisotropy(anisotropy_);
        entry.anisotropy = anisotropy_;
    }
    return &out;
}

const GlTexture* GpuResourceCache::Texture(const std::shared_ptr<ts::Texture>& texture) {
    if (!texture) return nullptr;
    std::weak_ptr<const void> watch = texture;
    return Refresh(TextureSlot(*texture, &watch), *texture);
}

const GlTexture* GpuResourceCache::Texture(const ts::Texture& texture) {
    return Refresh(TextureSlot(texture, nullptr), texture);
}

// The entry owns the returned target. Sampling the same texture later finds this entry and reads
// the target's colour texture.
GlRenderTarget* GpuResourceCache::Target(const std::shared_ptr<RenderTexture>& texture, int samples) {
    if (!texture || texture->empty()) return nullptr;
    std::weak_ptr<const void> watch = texture;
    TextureEntry& entry = TextureSlot(*texture, &watch);
    if (!entry.target) entry.target = std::make_unique<GlRenderTarget>();
    GlRenderTargetDesc desc;
    desc.width = texture->width();
    desc.height = texture->height();
    desc.depth = texture->depth;
    desc.samples = samples;
    desc.filter = ToGl(texture->filterMode);
    const bool existed = entry.target->valid();
    // After a failure the target is dropped, so the next call tries again, while WarnOnce keeps
    // the log quiet.
    if (!entry.target->Ensure(desc)) {
        WarnOnce(texture.get(),
                 "render texture '" + texture->name + "' cannot be drawn into: " + entry.target->error());
        entry.target.reset();
        return nullptr;
    }
    if (!existed) {
        // The new colour buffer starts from the CPU picture, so "Nothing" clears keep it.
        entry.version = 0;
        entry.filter = static_cast<int>(texture->filterMode);
        entry.wrap = static_cast<int>(WrapMode::Clamp);
        // Frees the separate sampled copy, as the target's colour texture now takes its place.
        entry.texture = GlTexture();
        Refresh(entry, *texture);
    }
    return entry.target.get();
}

// Without this the next Refresh would see a new version and upload the very pixels that were just
// read back. A texture with no entry is ignored.
void GpuResourceCache::MarkCurrent(const ts::Texture& texture, uint64_t version) {
    auto it = textures_.find(&texture);
    if (it != textures_.end()) it->second.version = version;
}

const GlTexture* GpuResourceCache::Cubemap(const std::shared_ptr<ts::Cubemap>& cubemap) {
    if (!cubemap) return nullptr;
    CubeEntry& entry = cubes_[cubemap.get()];
    // A fresh entry has an empty weak pointer, which also counts as expired, so one test covers
    // both a new cubemap and a reused address.
    if (entry.watch.expired()) {
        entry = CubeEntry();
        entry.watch = cubemap;
    }
    const uint64_t version = cubemap->version();
    if (entry.version != version) {
        // Recorded before the check, so a bad cubemap is not examined again until its version
        // changes; entry.valid remembers the outcome.
        entry.version = version;
        const int size = cubemap->size();
        bool ok = size > 0;
        for (const auto& face : cubemap->faces) ok = ok && face.width() == size && face.height() == size;
        entry.valid = ok;
        if (ok) {
            // Faces already follow GL's cube layout (rows top first, the same right/up per face).
            const uint8_t* faces[6];
            for (int i = 0; i < 6; ++i) faces[i] = cubemap->faces[i].pixels().data();
            entry.texture.UploadCube(size, faces);
        } else {
            WarnOnce(cubemap.get(),
                     "cubemap '" + cubemap->name + "' needs six square faces of one size; not drawn");
        }
    }
    return entry.valid ? &entry.texture : nullptr;
}

const GpuMesh* GpuResourceCache::Mesh(const std::shared_ptr<ts::Mesh>& mesh) {
    if (!mesh) return nullptr;
    MeshEntry& entry = meshes_[mesh.get()];
    if (entry.watch.expired()) {
        entry.watch = mesh;
        // Version 0 counts as out of date below, which forces a rebuild for the new object. The GL
        // buffer object itself is reused.
        entry.mesh.version = 0;
    }
    GpuMesh& gpu = entry.mesh;
    if (gpu.version == mesh->version() && gpu.version != 0) return &gpu;
    gpu.version = mesh->version();
    std::string why;
    // A mesh that fails keeps its version with valid false, so later calls return early and the
    // caller gets a non-null mesh it must not draw.
    if (!mesh->Validate(&why)) {
        gpu.valid = false;
        WarnOnce(mesh.get(), "mesh '" + mesh->name + "' is not drawn: " + why);
        return &gpu;
    }
    const auto& positions = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& colors = mesh->colors();
    std::vector<GlVertex> vertices(positions.size());
    // Normals, uv and colours may be shorter than the positions; vertices past their end keep
    // GlVertex's initial values.
    for (size_t i = 0; i < positions.size(); ++i) {
        GlVertex& v = vertices[i];
        v.position = positions[i];
        if (i < normals.size()) v.normal = normals[i];
        if (i < uv.size()) v.uv = uv[i];
        if (i < colors.size()) v.color = colors[i];
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(mesh->triangleCount()) * 3);
    gpu.submeshes.clear();
    // All submeshes share one vertex array and one index buffer, so indices are copied unchanged
    // and only the start differs. Lists of 7 and 6 indices give (0, 6) and (6, 6): the incomplete
    // last triangle is cut off.
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->triangles(s);
        gpu.submeshes.emplace_back(static_cast<uint32_t>(indices.size()),
                                   static_cast<uint32_t>(tris.size() / 3 * 3));
        indices.insert(indices.end(), tris.begin(),
                       tris.begin() + static_cast<std::ptrdiff_t>(tris.size() / 3 * 3));
    }
    gpu.buffer.Upload(vertices, indices);
    gpu.valid = true;
    return &gpu;
}

void GpuResourceCache::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        const TextureEntry& e = it->second;
        // An unwatched copy last used in frame 10 is still kept in frame 130 and goes in frame
        // 131.
        const bool gone = e.watched ? e.watch.expired() : frame_ - e.last_used > kUnwatchedFrames;
        it = gone ? textures_.erase(it) : std::next(it);
    }
    EraseExpired(cubes_);
    EraseExpired(meshes_);
    // Addresses get reused; a warning is worth repeating for a new object.
    if (warned_.size() > 256) warned_.clear();
}

// Drops the GPU copies but keeps the record of warnings. A later lookup builds its copy again from
// the model object.
void GpuResourceCache::Clear() {
    textures_.clear();
    cubes_.clear();
    meshes_.clear();
}

// Walks every entry on each call. A texture with a camera target counts under both textures and
// targets, with the bytes of both added.
GpuCacheStats GpuResourceCache::stats() const {
    GpuCacheStats s;
    for (const auto& [key, e] : textures_) {
        ++s.textures;
        s.bytes += e.texture.bytes();
        if (e.target) {
            ++s.targets;
            s.bytes += e.target->bytes();
        }
    }
    for (const auto& [key, e] : cubes_) {
        ++s.cubemaps;
        s.bytes += e.texture.bytes();
    }
    for (const auto& [key, e] : meshes_) {
        ++s.meshes;
        s.bytes += e.mesh.buffer.bytes();
    }
    return s;
}

}  // namespace ts
