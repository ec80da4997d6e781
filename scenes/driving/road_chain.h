#pragma once
// A closed race course laid from road pieces: a string of 'S' (straight), 'R' (right curve) and
// 'L' (left curve), each piece starting where the last one ended. The layout is pure geometry, so
// the scene, the garage's track previews and the tests share it.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace ts {

class Scene;
class Transform;

struct RoadPose {
    glm::vec3 position{0.f};
    float yaw = 0.f;  // degrees about +Y; 0 looks along +Z, 90 along +X
    glm::vec3 forward() const;
    glm::vec3 right() const;
};

struct LaidPiece {
    char kind = 'S';
    RoadPose start;   // where the piece begins, heading along the road
    RoadPose middle;  // halfway along its centre line
    RoadPose end;
};

// Lays `pieces` from `start`. Unknown letters are skipped with a log line.
std::vector<LaidPiece> LayRoad(std::string_view pieces, RoadPose start = {});
// Points along the centre line, `per_piece` to a piece, for previews and distance checks.
std::vector<glm::vec3> CentreLine(const std::vector<LaidPiece>& laid, int per_piece = 8);
// True when the last piece ends where the first starts, heading the same way.
bool IsClosed(const std::vector<LaidPiece>& laid);

// Builds the road pieces under `parent` with solid ground under them; returns the laid pieces.
std::vector<LaidPiece> BuildRoadChain(Scene& scene, Transform* parent, std::string_view pieces,
                                      RoadPose start = {});

}  // namespace ts
