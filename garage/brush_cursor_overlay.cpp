/*
 * Projects the brush cursor onto the car by cutting the painted triangles in texture space and
 * rebuilding small meshes from the pieces. Show finds the meshes drawn with the paint, keeps one
 * piece per mesh, and for each one files its triangles in a grid, cuts them with CutCursorPatch
 * and stores the result in the piece's mesh. The grid is remade only when the source mesh or its
 * painted submeshes change, and the cut also when the cursor or view moves. Position, material and
 * colour are brought up to date separately, so a turning car or a new tint needs no new cut. Hide
 * only deactivates the pieces.
 */
#include "garage/brush_cursor_overlay.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "garage/livery_canvas.h"
#include "platform/engine/scene.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

namespace {

// A corner of a triangle while it is being cut. The three fields are interpolated together, so a
// corner made on the cursor's edge still lies on the triangle and has a matching normal.
struct PatchVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;  // cursor picture coordinates
};

// Blends a towards b, with t = 0 giving a. The blended normal is not of unit length;
// CutCursorPatch normalizes it once all the cuts are done.
PatchVertex Lerp(const PatchVertex& a, const PatchVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.normal + (b.normal - a.normal) * t,
            a.uv + (b.uv - a.uv) * t};
}

// Keeps the part of `in` where uv[axis] * sign <= limit (one side of the cursor's rectangle).
void ClipSide(const std::vector<PatchVertex>& in, std::vector<PatchVertex>& out, int axis, float sign,
              float limit) {
    // The output is emptied first, so `in` and `out` must be different vectors. An empty input
    // skips the loop, and the modulo by its size is never reached.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const PatchVertex& a = in[i];
        const PatchVertex& b = in[(i + 1) % in.size()];
        // Signed distance past the limit: negative is inside, positive outside. For u >= 0 the
        // call passes sign -1 and limit 0, so u = -0.25 gives 0.25, which is outside.
        const float da = a.uv[axis] * sign - limit, db = b.uv[axis] * sign - limit;
        if (da <= 0.f) out.push_back(a);
        // A new corner is added only where the edge truly crosses. A corner exactly on the limit
        // was already kept above, and the strict comparisons stop it from being added twice. With
        // da = -0.2 and db = 0.6 the crossing is at t = -0.2 / -0.8 = 0.25.
        if ((da < 0.f && db > 0.f) || (da > 0.f && db < 0.f)) out.push_back(Lerp(a, b, da / (da - db)));
    }
}

}  // namespace

// Collects the valid triangles first, then files each by its texture box. Without one texture
// coordinate per vertex the grid stays empty and Visit returns at once.
PaintedTriangles::PaintedTriangles(const Mesh& mesh, std::span<const int> submeshes) {
    const auto& uvs = mesh.uv();
    const size_t n = mesh.vertices().size();
    if (uvs.size() != n) return;
    for (int sub : submeshes) {
        if (sub < 0 || sub >= mesh.subMeshCount()) continue;
        const std::vector<uint32_t>& tris = mesh.triangles(sub);
        // An incomplete last triple and triangles with an index past the vertices are dropped
        // here, so later code can index by the stored numbers without checking.
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            if (tris[t] < n && tris[t + 1] < n && tris[t + 2] < n)
                triangles_.insert(triangles_.end(), {tris[t], tris[t + 1], tris[t + 2]});
    }
    cells_.resize(static_cast<size_t>(kCells) * kCells);
    for (uint32_t t = 0; t < size(); ++t) {
        const glm::vec2 a = uvs[triangles_[t * 3]], b = uvs[triangles_[t * 3 + 1]], c = uvs[triangles_[t * 3 + 2]];
        const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        // Converting NaN or infinity to a cell number would be undefined, so such a triangle is
        // left out of the grid and is not visited.
        if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) continue;
        // A triangle goes into every cell its box touches: u from 0.10 to 0.15 covers columns 3
        // (3.2) and 4 (4.8). Coordinates outside 0..1 are clamped to the border cells, both here
        // and in Visit, so the two still meet.
        for (int cy = Cell(lo.y); cy <= Cell(hi.y); ++cy)
            for (int cx = Cell(lo.x); cx <= Cell(hi.x); ++cx) cells_[static_cast<size_t>(cy * kCells + cx)].push_back(t);
    }
    // Zero means not met yet: Visit raises its counter before using it, so a query never has
    // number 0.
    seen_.assign(size(), 0u);
}

CursorPatch CutCursorPatch(const Mesh& mesh, const PaintedTriangles& painted, const CanvasSprite& cursor,
                           const CanvasView& view, float aspect, float lift) {
    CursorPatch patch;
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    // The extents keep their sign, so a negative scale mirrors the cursor. Only zero is refused,
    // since `local` divides by them.
    const double ex = static_cast<double>(cursor.size.x) * cursor.scale.x;
    const double ey = static_cast<double>(cursor.size.y) * cursor.scale.y;
    // The negated comparisons also refuse NaN, which `<= 0` would let through.
    if (uvs.size() != positions.size() || ex == 0.0 || ey == 0.0 || !std::isfinite(ex) || !std::isfinite(ey) ||
        !(view.orthographicSize > 0.f) || !(aspect > 0.f))
        return patch;
    // Mesh texture coordinates to canvas space, then into the cursor's own 0..1 square: the same
    // placement the compositor gives the stamp this cursor stands for. It is affine, so it is
    // worked out once and applied to each vertex as a 2 × 3 matrix.
    const double world_h = 2.0 * view.orthographicSize, world_w = world_h * aspect;
    const double r = glm::radians(static_cast<double>(cursor.rotation));
    const double s = std::sin(r), c = std::cos(r);
    // Undoes the sprite's placement: offset from its position, turn back by its rotation, divide
    // by its size, then add the pivot. Unrotated, with ex = 2 and pivot 0.5, a point 1 to the
    // right gives 1 / 2 + 0.5 = 1, the cursor's right edge.
    auto local = [&](double uvx, double uvy) {
        const double dx = view.center.x + (uvx - 0.5) * world_w - cursor.position.x;
        const double dy = view.center.y + (uvy - 0.5) * world_h - cursor.position.y;
        double u = (c * dx + s * dy) / ex + cursor.pivot.x;
        double v = (-s * dx + c * dy) / ey + cursor.pivot.y;
        if (cursor.flipX) u = 1.0 - u;
        if (cursor.flipY) v = 1.0 - v;
        return glm::dvec2(u, v);
    };
    // An affine map is fixed by the image of the origin and the steps along the two axes, so three
    // calls are enough. The sums run in double and are narrowed to float only at the end.
    const glm::dvec2 origin_d = local(0.0, 0.0);
    const glm::vec2 origin(origin_d), along_u(local(1.0, 0.0) - origin_d), along_v(local(0.0, 1.0) - origin_d);
    auto map = [&](glm::vec2 uv) { return origin + along_u * uv.x + along_v * uv.y; };
    // The cursor's box in texture coordinates, from its corners in canvas space.
    glm::vec2 lo(1e30f), hi(-1e30f);
    // This runs the placement forwards, the reverse of `local`. The flips are left out because
    // they map the square onto itself and leave the box unchanged.
    for (double cu : {0.0, 1.0})
        for (double cv : {0.0, 1.0}) {
            const double lx = (cu - cursor.pivot.x) * ex, ly = (cv - cursor.pivot.y) * ey;
            const glm::vec2 uv(static_cast<float>((cursor.position.x + c * lx - s * ly - view.center.x) / world_w + 0.5),
                               static_cast<float>((cursor.position.y + s * lx + c * ly - view.center.y) / world_h + 0.5));
            lo = glm::min(lo, uv);
            hi = glm::max(hi, uv);
        }

    std::vector<PatchVertex> poly, scratch;
    poly.reserve(8);
    scratch.reserve(8);
    // The box encloses a possibly rotated cursor and the grid is coarse, so triangles that miss
    // the cursor arrive here too and have to be sorted out below.
    painted.Visit(lo, hi, [&](uint32_t i0, uint32_t i1, uint32_t i2) {
        const glm::vec2 a = map(uvs[i0]), b = map(uvs[i1]), d = map(uvs[i2]);
        // Wholly off one side of the cursor's square: nothing of it is under the cursor.
        if ((a.x < 0.f && b.x < 0.f && d.x < 0.f) || (a.x > 1.f && b.x > 1.f && d.x > 1.f) ||
            (a.y < 0.f && b.y < 0.f && d.y < 0.f) || (a.y > 1.f && b.y > 1.f && d.y > 1.f))
            return;
        // A triangle without area has no direction to fall back on for its normal, and is skipped.
        const glm::vec3 face = glm::cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
        const float face_len = glm::length(face);
        if (!(face_len > 0.f)) return;
        // The flat face normal stands in where the mesh has no normals or a vertex has a zero one.
        auto normal = [&](uint32_t i) {
            if (normals.size() == positions.size() && glm::dot(normals[i], normals[i]) > 0.f) return normals[i];
            return face / face_len;
        };
        poly.assign({{positions[i0], normal(i0), a}, {positions[i1], normal(i1), b}, {positions[i2], normal(i2), d}});
        auto inside = [](glm::vec2 p) { return p.x >= 0.f && p.x <= 1.f && p.y >= 0.f && p.y <= 1.f; };
        // The square is convex, so a triangle with all three corners inside lies wholly inside and
        // needs no cutting.
        if (!inside(a) || !inside(b) || !inside(d)) {
            // The two buffers swap roles on each cut, and after four cuts the result is back in
            // `poly`. Each cut adds at most one corner to a convex shape, so 3 + 4 = 7 fit in the
            // 8 reserved.
            ClipSide(poly, scratch, 0, -1.f, 0.f);  // u >= 0
            ClipSide(scratch, poly, 0, 1.f, 1.f);   // u <= 1
            ClipSide(poly, scratch, 1, -1.f, 0.f);  // v >= 0
            ClipSide(scratch, poly, 1, 1.f, 1.f);   // v <= 1
            if (poly.size() < 3) return;
        }
        const uint32_t first = static_cast<uint32_t>(patch.positions.size());
        for (const PatchVertex& v : poly) {
            // Opposed vertex normals can cancel out when blended, so the face normal is used for a
            // zero length.
            const float n_len = glm::length(v.normal);
            const glm::vec3 n = n_len > 0.f ? v.normal / n_len : face / face_len;
            patch.positions.push_back(v.position + n * lift);
            patch.normals.push_back(n);
            patch.uv.push_back(v.uv);
        }
        // The cut keeps the triangle's turn, so a fan keeps its front.
        for (uint32_t k = 1; k + 1 < poly.size(); ++k) {
            patch.indices.push_back(first);
            patch.indices.push_back(first + k);
            patch.indices.push_back(first + k + 1);
        }
    });
    return patch;
}

// Clearing `shown_` makes the next Show cut every piece again, even if the cursor has not moved
// meanwhile.
void BrushCursorOverlay::Hide() {
    for (Piece& piece : pieces_)
        if (piece.object && piece.object->activeSelf()) piece.object->SetActive(false);
    shown_ = false;
}

// The pointers belong to the pieces, so they should not be kept across a later Show, which may
// drop some. A piece whose cut came out empty is still listed.
std::vector<const Mesh*> BrushCursorOverlay::shownMeshes() const {
    std::vector<const Mesh*> out;
    for (const Piece& piece : pieces_)
        if (piece.object && piece.object->activeSelf() && piece.mesh) out.push_back(piece.mesh.get());
    return out;
}

void BrushCursorOverlay::Show(Scene& scene, const GameObject* body, const Material* paint,
                              const CanvasSprite* cursor, const CanvasView& view, float aspect) {
    if (!cursor || !cursor->texture || !body || !paint || !body->activeInHierarchy()) {
        Hide();
        return;
    }
    // The paint's own material, see-through, showing the cursor's picture: lit as the paint is
    // and coloured by it, so the cursor looks as the stamp will (a stamp on black paint is dark).
    if (!material_ || paint != paint_source_ || paint->version() != paint_version_) {
        material_ = paint->Clone();
        material_->name = "BrushCursor";
        material_->blendMode = BlendMode::Alpha;
        material_->renderQueue = render_queue::kTransparent;
        // The patch's coordinates already span the cursor picture, so any tiling copied from the
        // paint would distort it.
        material_->SetTextureScale(props::kMainTex, glm::vec2(1.f));
        material_->SetTextureOffset(props::kMainTex, glm::vec2(0.f));
        paint_source_ = paint;
        paint_version_ = paint->version();
        for (Piece& piece : pieces_)
            if (piece.object)
                if (auto* renderer = piece.object->GetComponent<MeshRenderer>()) renderer->materials = {material_};
    }
    // The texture's own pixels are shared with the stamps; the cast only lets the material hold it.
    if (material_->mainTexture().get() != cursor->texture.get())
        material_->SetMainTexture(std::const_pointer_cast<Texture>(cursor->texture));
    const Color under = paint->color(), tint = cursor->tint;
    const Color colour{under.r * tint.r, under.g * tint.g, under.b * tint.b, under.a * tint.a};
    const Color shown_colour = material_->color();
    if (shown_colour.r != colour.r || shown_colour.g != colour.g || shown_colour.b != colour.b ||
        shown_colour.a != colour.a)
        material_->SetColor(colour);

    // Only the placement matters to the shape; the tint and picture are the material's.
    CanvasSprite shape = *cursor;
    // These fields are set to fixed values both here and in the stored `last_`, so a change of
    // tint, picture or order does not count as a move.
    shape.tint = colors::kWhite;
    shape.texture = nullptr;
    shape.sortingOrder = 0;
    const bool moved = !shown_ || !SameSprite(shape, last_) || view.center != last_view_.center ||
                       view.orthographicSize != last_view_.orthographicSize || aspect != last_aspect_;

    std::vector<Piece> kept;
    for (MeshFilter* filter : body->GetComponentsInChildren<MeshFilter>()) {
        const MeshRenderer* renderer = filter->gameObject().GetComponent<MeshRenderer>();
        if (!filter->mesh || !renderer || !renderer->enabled() || renderer->materials.empty()) continue;
        std::vector<int> painted;
        // Submeshes beyond the material list use its last entry: with three submeshes and two
        // materials, submesh 2 takes material 1.
        for (int sub = 0; sub < filter->mesh->subMeshCount(); ++sub)
            if (renderer->materials[std::min<size_t>(static_cast<size_t>(sub), renderer->materials.size() - 1)]
                    .get() == paint)
                painted.push_back(sub);
        if (painted.empty()) continue;

        // A reused piece is taken out of `pieces_`, so what remains there after the loop is stale
        // and can be destroyed.
        auto it = std::find_if(pieces_.begin(), pieces_.end(), [&](const Piece& p) { return p.source == filter; });
        Piece piece;
        if (it != pieces_.end() && it->object) {
            piece = std::move(*it);
            pieces_.erase(it);
        } else {
            GameObject& object = scene.CreateObject("BrushCursorPatch");
            object.layer = filter->gameObject().layer;
            MeshRenderer& patch_renderer = object.AddComponent<MeshRenderer>();
            patch_renderer.castShadows = false;
            patch_renderer.receiveShadows = false;
            patch_renderer.materials = {material_};
            piece.mesh = std::make_shared<Mesh>("BrushCursorPatch");
            object.AddComponent<MeshFilter>().mesh = piece.mesh;
            piece.object = &object;
            piece.source = filter;
        }
        GameObject& object = *piece.object;
        // Follows the body where it is now (the garage turns and lifts the car).
        const Transform& from = filter->transform();
        // Done on each Show, even without a new cut, because the patch is stored in the source
        // mesh's own space.
        object.transform().SetPositionAndRotation(from.position(), from.rotation());
        object.transform().SetLocalScale(from.lossyScale());
        const Mesh& source = *filter->mesh;
        // A new piece has an empty submesh list while `painted` is not empty here, so its first
        // cut always happens.
        const bool remade = piece.source_version != source.version() || piece.submeshes != painted;
        if (remade) {
            piece.painted = PaintedTriangles(source, painted);
            piece.submeshes = painted;
        }
        if (moved || remade) {
            // A hair off the paint, in proportion to the part, so the patch never sinks into it.
            const float lift = 0.002f * std::max(glm::length(source.bounds().size()), 1e-3f);
            // The lift scales with the bounds' diagonal: a diagonal of 2 gives 0.004. The small
            // minimum keeps it above zero for a mesh with empty bounds.
            CursorPatch cut = CutCursorPatch(source, piece.painted, *cursor, view, aspect, lift);
            piece.mesh->Clear();
            piece.mesh->SetVertices(std::move(cut.positions));
            piece.mesh->SetNormals(std::move(cut.normals));
            piece.mesh->SetUv(std::move(cut.uv));
            piece.mesh->SetTriangles(std::move(cut.indices));
            piece.source_version = source.version();
        }
        if (!object.activeSelf()) object.SetActive(true);
        kept.push_back(std::move(piece));
    }
    // Meshes no longer painted (another car, a part taken off) lose their pieces.
    for (Piece& stale : pieces_)
        if (stale.object) scene.Destroy(*stale.object);
    pieces_ = std::move(kept);
    shown_ = true;
    last_ = shape;
    last_view_ = view;
    last_aspect_ = aspect;
}

}  // namespace ts
