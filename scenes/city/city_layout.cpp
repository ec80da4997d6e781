/*
 * Works out the city's positions from a few constants: junctions from the pitch, blocks from
 * junctions, and the places from blocks or from the edge of the grid. A change to the road size or
 * the junction count therefore moves everything that follows from it. The functions keep no state
 * and do not check their indices.
 */
#include "scenes/city/city_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

#include "assets/meshes/world_pieces.h"

namespace ts::city {

float Pitch() { return kRoadWidth + kStraightsPerStreet * kRoadLength; }

// With four junctions a side the middle is 1.5, so they stand at -1.5, -0.5, 0.5 and 1.5 pitches
// and the world origin falls in the centre of block (1, 1).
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

glm::vec3 NearestStreet(glm::vec3 from, float& yaw, float lane) {
    const glm::vec3 lo = JunctionAt(0, 0), hi = JunctionAt(kJunctionsPerSide - 1, kJunctionsPerSide - 1);
    float best = std::numeric_limits<float>::max();
    glm::vec3 point{0.f};
    bool along_z = true;
    for (int k = 0; k < kJunctionsPerSide; ++k) {
        // The diagonal junction (k, k) gives the x of one street and the z of another, so four
        // passes cover all eight.
        const glm::vec3 j = JunctionAt(k, k);
        // The street running along z at x = j.x, and the one along x at z = j.z.
        const glm::vec3 on_z{j.x, 0.f, std::clamp(from.z, lo.z, hi.z)};
        const glm::vec3 on_x{std::clamp(from.x, lo.x, hi.x), 0.f, j.z};
        for (auto [p, z] : {std::pair{on_z, true}, std::pair{on_x, false}}) {
            const float d = std::hypot(p.x - from.x, p.z - from.z);
            if (d < best) best = d, point = p, along_z = z;
        }
    }
    // Of the street's two ways, the one nearer the car's heading.
    const float ways[2] = {along_z ? 0.f : 90.f, along_z ? 180.f : -90.f};
    // The remainder wraps the difference into -180 to 180: a yaw of 350 is 10 degrees off 0 and
    // 170 off 180, so 0 wins.
    auto off = [yaw](float w) { return std::abs(std::remainder(yaw - w, 360.f)); };
    yaw = off(ways[0]) <= off(ways[1]) ? ways[0] : ways[1];
    const float r = glm::radians(yaw);
    const glm::vec3 right{std::cos(r), 0.f, -std::sin(r)};
    return point + right * lane;
}

glm::vec3 HarbourOrigin() { return {0.f, 0.f, GridHalfExtent() + 24.f}; }
glm::vec3 AirfieldOrigin() { return {-GridHalfExtent() - 70.f, 0.f, 0.f}; }
glm::vec3 TrailerJobOrigin() { return {0.f, 0.f, -GridHalfExtent() - 45.f}; }
glm::vec3 JobDepotOrigin() { return BlockCentre(2, 0); }
glm::vec3 CityDoorsOrigin() { return BlockCentre(1, 1) + glm::vec3(-12.f, 0.f, -BlockHalfSize() + 3.f); }
// The 2 m in x matches the default lane, to the right of the centre line when heading north.
glm::vec3 PlayerStart() { return JunctionAt(0, 0) + glm::vec3(2.f, 0.05f, kRoadWidth * 0.5f + 8.f); }

std::vector<MapPlace> MapPlaces() {
    return {
        {"CityDoors", "G", CityDoorsOrigin(), {0.95f, 0.75f, 0.2f}},
        {"Harbour", "H", HarbourOrigin(), {0.3f, 0.6f, 1.f}},
        {"Airfield", "A", AirfieldOrigin(), {0.85f, 0.85f, 0.9f}},
        {"JobDepot", "D", JobDepotOrigin(), {0.95f, 0.5f, 0.2f}},
        {"TrailerJob", "T", TrailerJobOrigin(), {0.6f, 0.9f, 0.35f}},
    };
}

}  // namespace ts::city
