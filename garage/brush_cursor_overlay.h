#pragma once
// The livery painter's brush cursor, shown over the car without touching the canvas: the body's
// painted triangles under the cursor, cut to the cursor's rectangle in texture space and lifted a
// hair off the paint, drawn see-through with the cursor's picture and tint in the paint's own
// material (so it is lit and coloured as the stamp will be). Moving the cursor
// changes no canvas pixel (nothing of the livery is drawn or uploaded again); only this small
// mesh is made anew.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/ref.h"
#include "platform/engine/game_object.h"
#include "platform/render/canvas_compositor.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace ts {

class MeshFilter;
class Scene;

struct CursorPatch {
    std::vector<glm::vec3> positions;  // in the mesh's own space
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;  // the cursor picture's coordinates (v up), 0..1 inside it
    std::vector<uint32_t> indices;
    bool empty() const { return indices.empty(); }
};

// The triangles of some submeshes of a mesh, filed by where they lie in texture space so that a
// cursor's cut looks only at those near it. Made once per mesh version.
class PaintedTriangles {
  public:
    PaintedTriangles() = default;
    PaintedTriangles(const Mesh& mesh, std::span<const int> submeshes);
    // Calls visit(i0, i1, i2) once for each triangle whose texture box meets [lo, hi].
    template <typename F>
    void Visit(glm::vec2 lo, glm::vec2 hi, F&& visit) const;
    size_t size() const { return triangles_.size() / 3; }

  private:
    static constexpr int kCells = 32;  // a grid of kCells × kCells over texture coordinates 0..1
    static int Cell(float t) { return std::clamp(static_cast<int>(t * kCells), 0, kCells - 1); }
    std::vector<uint32_t> triangles_;           // three vertex indices each
    std::vector<std::vector<uint32_t>> cells_;  // triangle numbers by cell, row by row
    mutable std::vector<uint32_t> seen_;        // the query that last met each triangle
    mutable uint32_t query_ = 0;
};

// The triangles of `painted` (of `mesh`) that lie under `cursor`, a sprite on a canvas of
// `aspect` (width / height) seen through `view`, whose picture spans the mesh's texture
// coordinates 0..1. Each is cut to the cursor's rectangle and moved `lift` along its normals
// (towards the front). A mesh without texture coordinates, or a cursor of no size, gives none.
CursorPatch CutCursorPatch(const Mesh& mesh, const PaintedTriangles& painted, const CanvasSprite& cursor,
                           const CanvasView& view, float aspect, float lift);

template <typename F>
void PaintedTriangles::Visit(glm::vec2 lo, glm::vec2 hi, F&& visit) const {
    if (cells_.empty() || !(lo.x <= hi.x) || !(lo.y <= hi.y)) return;
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        query_ = 1;
    }
    for (int cy = Cell(lo.y); cy <= Cell(hi.y); ++cy)
        for (int cx = Cell(lo.x); cx <= Cell(hi.x); ++cx)
            for (uint32_t t : cells_[static_cast<size_t>(cy * kCells + cx)]) {
                if (seen_[t] == query_) continue;
                seen_[t] = query_;
                visit(triangles_[t * 3], triangles_[t * 3 + 1], triangles_[t * 3 + 2]);
            }
}

class BrushCursorOverlay {
  public:
    // Shows `cursor` (null: hides it) over every mesh under `body` drawn with `paint`. Pieces are
    // objects at the scene root that follow their meshes' transforms; they are made again only
    // when the cursor or a mesh changed.
    void Show(Scene& scene, const GameObject* body, const Material* paint, const CanvasSprite* cursor,
              const CanvasView& view, float aspect);
    // Hides the pieces (kept for the next Show).
    void Hide();
    // The pieces shown now (for tests and the painter's description).
    std::vector<const Mesh*> shownMeshes() const;
    // What the pieces are drawn with: the paint's material, see-through, with the cursor's
    // picture and its tint times the paint's colour. Null before the first Show.
    const Material* material() const { return material_.get(); }

  private:
    struct Piece {
        Ref<GameObject> object;
        const MeshFilter* source = nullptr;
        uint64_t source_version = 0;
        std::vector<int> submeshes;  // the painted ones, as filed in `painted`
        PaintedTriangles painted;
        std::shared_ptr<Mesh> mesh;
    };
    std::vector<Piece> pieces_;
    std::shared_ptr<Material> material_;
    const Material* paint_source_ = nullptr;
    uint64_t paint_version_ = 0;
    bool shown_ = false;
    CanvasSprite last_;
    CanvasView last_view_;
    float last_aspect_ = 0.f;
};

}  // namespace ts
