#pragma once
// Finds where a straight line along one axis first meets a mesh: generators use it to lay lamps,
// plates and body-kit parts onto a body they have just built. Triangles are bucketed on a grid
// across the cast axis, so a cast tests a few dozen triangles instead of thousands.

#include <array>
#include <optional>
#include <vector>

#include "assets/meshes/mesh_data.h"

namespace ts {

struct ProbeHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // interpolated vertex normal, unit length
};

class MeshProbe {
  public:
    // Keeps a reference: `mesh` must outlive the probe and stay unchanged.
    explicit MeshProbe(const MeshData& mesh);

    // Casts from far away along `axis` (0 = X, 1 = Y, 2 = Z) in direction `sign` (+1 / -1),
    // through the point whose other two coordinates are `a`, `b` (for X: z, y; for Y: x, z;
    // for Z: x, y). Returns the first surface met.
    std::optional<ProbeHit> Cast(int axis, float sign, float a, float b) const;

  private:
    struct Grid {
        bool built = false;
        glm::vec2 min{0.f}, cell{1.f};
        int nx = 0, ny = 0;
        std::vector<std::vector<uint32_t>> cells;  // triangle indices
    };
    void Build(int axis) const;
    static glm::vec2 Across(int axis, const glm::vec3& p);

    const MeshData& mesh_;
    mutable std::array<Grid, 3> grids_;
};

// A patch laid on the surface a probe sees: a grid over the rectangle [lo, hi] in the cast's two
// other coordinates, each point moved onto the surface and `lift` along its normal. UVs span 0..1
// as a viewer looking along the cast sees the patch (unmirrored). Points that miss are dropped
// with their cells, and so are points where the surface turns away from the cast by more than
// `min_facing` (the cosine between its normal and the way back to the viewer), so nothing is
// smeared along a flank.
MeshData ProjectPatch(const MeshProbe& probe, int axis, float sign, glm::vec2 lo, glm::vec2 hi, int nx,
                      int ny, float lift, float min_facing = 0.3f);
// The same over a star-shaped outline (lamps): rings from its centre out to the outline.
MeshData ProjectOutline(const MeshProbe& probe, int axis, float sign, const std::vector<glm::vec2>& outline,
                        int rings, float lift, float min_facing = 0.3f);

}  // namespace ts
