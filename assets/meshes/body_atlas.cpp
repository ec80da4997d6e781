/*
 * Maps points on a car body into the regions of its square paint texture and finds the region a
 * texture coordinate lies in. RegionRect holds the layout that the other functions build on.
 * ProjectToAtlas turns a car-space point into fractions of a region, RegionPoint places those
 * fractions inside the rectangle, and the result is flipped from picture space to texture
 * coordinates. There is no shared state, so calls may come in any order.
 */
#include "assets/meshes/body_atlas.h"

#include <algorithm>

#include <glm/common.hpp>

namespace ts {

namespace {

// Keeps projected points a couple of texels inside their region so filtering never reads a
// neighbour's paint.
constexpr float kInset = 2.f / static_cast<float>(kBodyAtlasSize);

// `from` may be larger than `to`, which reverses the axis: for heights from 1.5 down to 0, y =
// 0.375 gives (0.375 - 1.5) / -1.5 = 0.75. A zero extent yields 0 instead of a division by zero.
float Fraction(float value, float from, float to) {
    float span = to - from;
    if (span == 0.f) return 0.f;
    return std::clamp((value - from) / span, 0.f, 1.f);
}

}  // namespace

AtlasRect RegionRect(BodyRegion region) {
    switch (region) {
        case BodyRegion::LeftSide:
            return {0.f, 0.f, 1.f, 0.28f};
        case BodyRegion::RightSide:
            return {0.f, 0.28f, 1.f, 0.56f};
        case BodyRegion::Hood:
            return {0.f, 0.56f, 0.30f, 1.f};
        case BodyRegion::Roof:
            return {0.30f, 0.56f, 0.60f, 1.f};
        case BodyRegion::Trunk:
            return {0.60f, 0.56f, 0.80f, 1.f};
        case BodyRegion::Front:
            return {0.80f, 0.56f, 1.f, 0.78f};
        case BodyRegion::Rear:
            return {0.80f, 0.78f, 1.f, 1.f};
    }
    return {0.f, 0.f, 0.f, 0.f};
}

const char* RegionName(BodyRegion region) {
    switch (region) {
        case BodyRegion::LeftSide:
            return "LeftSide";
        case BodyRegion::RightSide:
            return "RightSide";
        case BodyRegion::Hood:
            return "Hood";
        case BodyRegion::Roof:
            return "Roof";
        case BodyRegion::Trunk:
            return "Trunk";
        case BodyRegion::Front:
            return "Front";
        case BodyRegion::Rear:
            return "Rear";
    }
    return "";
}

bool RegionAtUv(glm::vec2 uv, BodyRegion* region) {
    glm::vec2 picture = UvToPicture(uv);
    for (int r = 0; r < kBodyRegionCount; ++r) {
        auto candidate = static_cast<BodyRegion>(r);
        // Rectangles include their edges, so neighbours share a border; the first in enum order
        // wins. Picture y = 0.28 is reported as LeftSide, not RightSide.
        if (RegionRect(candidate).Contains(picture)) {
            if (region) *region = candidate;
            return true;
        }
    }
    return false;
}

glm::vec2 RegionPoint(BodyRegion region, glm::vec2 fraction) {
    AtlasRect r = RegionRect(region);
    // With the inset of 2/1024, fractions 0 and 1 down the RightSide band land at about 0.282 and
    // 0.558 rather than on 0.28 and 0.56.
    glm::vec2 f = glm::clamp(fraction, glm::vec2(0.f), glm::vec2(1.f));
    return {r.x0 + kInset + (r.x1 - r.x0 - 2.f * kInset) * f.x,
            r.y0 + kInset + (r.y1 - r.y0 - 2.f * kInset) * f.y};
}

glm::vec2 ProjectToAtlas(const BodyAtlasFrame& frame, BodyRegion region, const glm::vec3& p) {
    glm::vec2 f(0.f);
    const float across = Fraction(p.x, -frame.half_width, frame.half_width);
    switch (region) {
        case BodyRegion::LeftSide:
            f = {Fraction(p.z, frame.z_nose, frame.z_tail), Fraction(p.y, frame.height, 0.f)};
            break;
        case BodyRegion::RightSide:
            // The z range runs the other way from the left flank because this side is seen from
            // the opposite direction, with the rear at x = 0.
            f = {Fraction(p.z, frame.z_tail, frame.z_nose), Fraction(p.y, frame.height, 0.f)};
            break;
        case BodyRegion::Hood:
            f = {across, Fraction(p.z, frame.z_nose, frame.z_cowl)};
            break;
        case BodyRegion::Roof:
            f = {across, Fraction(p.z, frame.z_roof_front, frame.z_roof_rear)};
            break;
        case BodyRegion::Trunk:
            f = {across, Fraction(p.z, frame.z_deck, frame.z_tail)};
            break;
        case BodyRegion::Front:
            // Mirrored, since somebody facing the car sees its +x side on their left: p.x =
            // half_width gives 0.
            f = {1.f - across, Fraction(p.y, frame.front_height, 0.f)};
            break;
        case BodyRegion::Rear:
            f = {across, Fraction(p.y, frame.rear_height, 0.f)};
            break;
    }
    return PictureToUv(RegionPoint(region, f));
}

}  // namespace ts
