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

glm::vec3 HarbourOrigin() { return {0.f, 0.f, GridHalfExtent() + 24.f}; }
glm::vec3 AirfieldOrigin() { return {-GridHalfExtent() - 70.f, 0.f, 0.f}; }
glm::vec3 TrailerJobOrigin() { return {0.f, 0.f, -GridHalfExtent() - 45.f}; }
glm::vec3 JobDepotOrigin() { return BlockCentre(2, 0); }
glm::vec3 CityDoorsOrigin() { return BlockCentre(1, 1) + glm::vec3(-12.f, 0.f, -BlockHalfSize() + 3.f); }
glm::vec3 MoneyPickupAt() { return JunctionAt(0, 1) + glm::vec3(2.f, 0.f, -14.f); }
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
