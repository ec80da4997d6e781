/*
 * Turns a string of road letters into poses, and those poses into road objects. LayRoad carries
 * one pose through the string, each piece's end becoming the next one's start; CentreLine and
 * IsClosed only read its result, and BuildRoadChain places a mesh and collider for each piece of
 * it. Everything stays at the start's height, because both direction vectors have no vertical
 * part.
 */
#include "scenes/driving/road_chain.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "assets/meshes/world_pieces.h"
#include "platform/core/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_filter.h"

namespace ts {

namespace {

// A local offset of the piece's own frame (x right, z forward) turned into the world by `pose`.
glm::vec3 Along(const RoadPose& pose, float right, float forward) {
    return pose.position + pose.right() * right + pose.forward() * forward;
}

// Yaw is added up without wrapping, so four right curves end at 360 and not at 0. IsClosed allows
// for that.
RoadPose Turned(const RoadPose& from, float right, float forward, float turn) {
    return {Along(from, right, forward), from.yaw + turn};
}

}  // namespace

// Yaw counts from +Z towards +X, so sine goes to x and cosine to z: 90 degrees gives (1, 0, 0).
glm::vec3 RoadPose::forward() const {
    const float t = glm::radians(yaw);
    return {std::sin(t), 0.f, std::cos(t)};
}

// Forward turned a further 90 degrees: at yaw 90 it is (0, 0, -1).
glm::vec3 RoadPose::right() const {
    const float t = glm::radians(yaw);
    return {std::cos(t), 0.f, -std::sin(t)};
}

std::vector<LaidPiece> LayRoad(std::string_view pieces, RoadPose start) {
    std::vector<LaidPiece> laid;
    RoadPose at = start;
    const float r = kCurveRadius;
    // Halfway round the quarter circle the road has moved about 0.29 r sideways and 0.71 r ahead.
    const float mid = r * (1.f - std::cos(glm::radians(45.f)));
    const float mid_forward = r * std::sin(glm::radians(45.f));
    for (char kind : pieces) {
        LaidPiece piece{kind, at, at, at};
        switch (kind) {
            case 'S':
                piece.middle = Turned(at, 0.f, kRoadLength * 0.5f, 0.f);
                piece.end = Turned(at, 0.f, kRoadLength, 0.f);
                break;
            case 'R':
                piece.middle = Turned(at, mid, mid_forward, 45.f);
                piece.end = Turned(at, r, r, 90.f);
                break;
            case 'L':
                piece.middle = Turned(at, -mid, mid_forward, -45.f);
                piece.end = Turned(at, -r, r, -90.f);
                break;
            default:
                Log::Warn("Road layout: '" + std::string(1, kind) + "' is not a road piece (S, R or L)");
                // Skips the advance below as well, so the next valid piece joins on without a gap.
                continue;
        }
        at = piece.end;
        laid.push_back(piece);
    }
    return laid;
}

std::vector<glm::vec3> CentreLine(const std::vector<LaidPiece>& laid, int per_piece) {
    std::vector<glm::vec3> points;
    for (const LaidPiece& piece : laid)
        for (int k = 0; k < per_piece; ++k) {
            // Runs from 0 to just short of 1: with four points, 0, 0.25, 0.5 and 0.75. The end is
            // left out because the next piece starts there, so joints are not doubled.
            const float s = static_cast<float>(k) / static_cast<float>(per_piece);
            if (piece.kind == 'S') {
                points.push_back(Along(piece.start, 0.f, kRoadLength * s));
                continue;
            }
            const float side = piece.kind == 'R' ? 1.f : -1.f;
            const float a = glm::radians(90.f * s);
            points.push_back(
                Along(piece.start, side * kCurveRadius * (1.f - std::cos(a)), kCurveRadius * std::sin(a)));
        }
    return points;
}

bool IsClosed(const std::vector<LaidPiece>& laid) {
    if (laid.empty()) return false;
    const RoadPose& a = laid.front().start;
    const RoadPose& b = laid.back().end;
    // A full lap may come out a hair under 360, so remainders close to either end count as the
    // same heading.
    const float turn = std::fmod(std::abs(b.yaw - a.yaw), 360.f);
    return glm::length(a.position - b.position) < 0.01f && (turn < 0.01f || turn > 359.99f);
}

std::vector<LaidPiece> BuildRoadChain(Scene& scene, Transform* parent, std::string_view pieces,
                                      RoadPose start) {
    std::vector<LaidPiece> laid = LayRoad(pieces, start);
    for (const LaidPiece& piece : laid) {
        GameObject& road = BuildRoad(scene, piece.kind == 'S' ? RoadPiece::Straight : RoadPiece::Curve, parent);
        if (piece.kind == 'L') {
            // A right curve driven backwards turns left: place it so that its far end meets the
            // road and its start becomes this piece's end.
            road.transform().SetPosition(piece.end.position);
            // From the origin at yaw 0 a left curve ends at (-r, 0, r) with yaw -90. Set there at
            // yaw 90, the right curve runs back to the origin.
            road.transform().SetEulerAngles({0.f, piece.end.yaw + 180.f, 0.f});
        } else {
            road.transform().SetPosition(piece.start.position);
            road.transform().SetEulerAngles({0.f, piece.start.yaw, 0.f});
        }
        // Tyres roll on the road's own triangles, kerbs included.
        if (MeshFilter* filter = road.GetComponent<MeshFilter>())
            road.AddComponent<MeshCollider>().sharedMesh = filter->mesh;
    }
    return laid;
}

}  // namespace ts
