#pragma once
// Where each panel of a car body lands in its paint texture (livery). The picture is square
// (kBodyAtlasSize pixels); regions are given in picture space, x right and y down from the top
// left, as fractions of the side:
//
//   y 0.00 - 0.28   LeftSide   the car's left flank seen from the left: front at x = 0, roof at
//                              the top of the band, ground at its bottom
//   y 0.28 - 0.56   RightSide  the right flank seen from the right: rear at x = 0
//   y 0.56 - 1.00   Hood (x 0.00 - 0.30), Roof (x 0.30 - 0.60), Trunk (x 0.60 - 0.80): seen from
//                              above with the car's front at the top of the region and its left
//                              side at x = 0 (as a person behind the car sees them)
//                   Front (x 0.80 - 1.00, y 0.56 - 0.78) and Rear (x 0.80 - 1.00, y 0.78 - 1.00):
//                              seen from in front of and from behind the car
//
// Each region is a planar projection of its panels (the flanks onto the car's side plane, the
// lids onto the ground plane, the ends onto the front plane), so texture coordinates run on
// without a seam across a region and a stamp lands exactly where the ray hits. Body-kit parts use
// the same projections, so a livery runs on over a hood scoop or a side skirt. Mesh UVs follow the
// texture convention (v up from the bottom row).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

inline constexpr int kBodyAtlasSize = 1024;

enum class BodyRegion { LeftSide, RightSide, Hood, Roof, Trunk, Front, Rear };
inline constexpr int kBodyRegionCount = 7;

struct AtlasRect {
    float x0, y0, x1, y1;  // picture space, fractions
    bool Contains(glm::vec2 picture) const {
        return picture.x >= x0 && picture.x <= x1 && picture.y >= y0 && picture.y <= y1;
    }
    glm::vec2 Center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

AtlasRect RegionRect(BodyRegion region);
const char* RegionName(BodyRegion region);
// Texture coordinate (v up) <-> picture fraction (y down).
inline glm::vec2 PictureToUv(glm::vec2 picture) {
    return {picture.x, 1.f - picture.y};
}
inline glm::vec2 UvToPicture(glm::vec2 uv) {
    return {uv.x, 1.f - uv.y};
}
// The region a texture coordinate falls in; false outside every region.
bool RegionAtUv(glm::vec2 uv, BodyRegion* region);

// The extents a car's projections are normalised by (car space, metres).
struct BodyAtlasFrame {
    float z_nose = 2.f, z_tail = -2.f;
    float half_width = 0.9f;
    float height = 1.5f;        // side bands span the ground to this height
    float front_height = 0.8f;  // front and rear regions span the ground to these heights
    float rear_height = 1.f;
    float z_cowl = 1.f, z_roof_front = 0.3f, z_roof_rear = -1.f, z_deck = -1.5f;
};

// Texture coordinate of a point of a panel of `region`; points outside the region's extents are
// clamped to its edge, so the result always lies inside the region.
glm::vec2 ProjectToAtlas(const BodyAtlasFrame& frame, BodyRegion region, const glm::vec3& p);
// The picture-space position inside `region` of a point given as fractions of the region
// (0..1 each way): lets liveries place things per region.
glm::vec2 RegionPoint(BodyRegion region, glm::vec2 fraction);

}  // namespace ts
