#include "scenes/city/city_layout.h"

#include "assets/meshes/world_pieces.h"

namespace ts::city {

float Pitch() { return kRoadWidth + kStraightsPerStreet * kRoadLength; }

glm::vec3 JunctionAt(int i, int j) {
    const float middle = (kJunctionsPerSide - 1) * 0.5f;
    return {(static_cast<float>(i) - middle) * Pitch(), 0.f, (static_cast<float>(j) - middle) * Pitch()};
}

glm::vec3 BlockCentre(int i, int j) { return (JunctionAt(i, j) + JunctionAt(i + 1, j + 1)) * 0.5f; }

float BlockHalfSize() { return (Pitch() - kRoadWidth) * 0.5f - 1.f; }

std::vector<glm::vec3> LoopRoundBlock(int i, int j, float lane) {
    const glm::vec3 c = BlockCentre(i, j);
    const float h = Pitch() * 0.5f - lane;
    // North-west, north-east, south-east, south-west: clockwise seen from above with +Z north.
    return {c + glm::vec3(-h, 0.f, h), c + glm::vec3(h, 0.f, h), c + glm::vec3(h, 0.f, -h),
            c + glm::vec3(-h, 0.f, -h)};
}

float GridHalfExtent() { return (kJunctionsPerSide - 1) * 0.5f * Pitch() + kRoadWidth * 0.5f + 1.f; }

}  // namespace ts::city
