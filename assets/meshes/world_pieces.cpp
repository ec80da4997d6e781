/*
 * Builds the garage, roads, ground, scenery, buildings and checkpoints as scene objects with
 * generated meshes. The builders hand Piece a key, a function giving one MeshData per submesh, and
 * materials in the same order; a cached key reuses its mesh, so inputs that shape the mesh have to
 * show in the key. Tags, shadow flags, lights and child objects are set after that on each call,
 * since they belong to the object and not to the mesh. Roads are sampled from a path by distance,
 * and terrain from TerrainHeight, which can also be called on its own.
 */
#include "assets/meshes/world_pieces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/profile_mesh.h"
#include "assets/meshes/world_piece_helpers.h"
#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

using world::AddBox;
using world::Piece;

namespace {

using Parts = std::vector<MeshData>;

// A centre line with its right-hand side direction, by distance along it.
struct RoadPath {
    // `at` and `side` take a distance from 0 to this length, and equal steps in it are equal steps
    // along the road.
    float length = 0.f;
    std::function<glm::vec3(float)> at;
    std::function<glm::vec3(float)> side;
};

RoadPath StraightPath(float length) {
    return {length, [](float s) { return glm::vec3(0.f, 0.f, s); },
            [](float) { return glm::vec3(1.f, 0.f, 0.f); }};
}
// A quarter circle to the right round (radius, 0, 0): it starts at the origin heading +Z and ends
// at (radius, 0, radius) heading +X. Dividing the distance by the radius gives the angle, so s is
// a true arc length. `side` points at the centre of the bend, so positive offsets lie on the
// inside and must stay below the radius.
RoadPath CurvePath(float radius) {
    return {radius * glm::half_pi<float>(),
            [radius](float s) {
                float a = s / radius;
                return glm::vec3(radius - radius * std::cos(a), 0.f, radius * std::sin(a));
            },
            [radius](float s) {
                float a = s / radius;
                return glm::vec3(std::cos(a), 0.f, -std::sin(a));
            }};
}

// A flat ribbon between lateral offsets a < b over the distance s0..s1, facing up.
MeshData Ribbon(const RoadPath& path, float a, float b, float s0, float s1, float y, float uv_per_meter) {
    MeshData m;
    // Rows are at most one metre apart, so bends stay smooth: 2.5 m gives 3 steps of 0.83 m. The
    // minimum of one step avoids dividing by zero for an empty range.
    const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / 1.f)));
    for (int k = 0; k <= steps; ++k) {
        float s = s0 + (s1 - s0) * static_cast<float>(k) / steps;
        glm::vec3 p = path.at(s), side = path.side(s);
        p.y = y;
        // The picture is laid out by offset and distance, not by position, so it follows the bend.
        m.AddVertex(p + side * a, {0, 1, 0}, glm::vec2(a, s) * uv_per_meter);
        m.AddVertex(p + side * b, {0, 1, 0}, glm::vec2(b, s) * uv_per_meter);
    }
    for (uint32_t k = 0; k < static_cast<uint32_t>(steps); ++k) {
        // There are two vertices a row, left then right: k = 1 joins vertices 2 and 3 to 4 and 5
        // of the next row.
        uint32_t l0 = 2 * k, r0 = 2 * k + 1, l1 = 2 * k + 2, r1 = 2 * k + 3;
        // Against the path's own turn the ribbon keeps facing up.
        glm::vec3 n = glm::cross(m.positions[l1] - m.positions[l0], m.positions[r1] - m.positions[l0]);
        // On a straight road the y of the cross product is the ribbon's width times the step,
        // which is above zero and selects the first order.
        if (n.y >= 0.f)
            m.AddQuad(l0, l1, r1, r0);
        else
            m.AddQuad(l0, r0, r1, l1);
    }
    return m;
}

// The parts come in the order in which BuildRoad lists its materials. Paint lies at 0.03, a
// centimetre over the asphalt at 0.02, so the two do not flicker through each other.
Parts RoadParts(const RoadPath& path) {
    const float h = kRoadWidth * 0.5f;
    MeshData asphalt = Ribbon(path, -h, h, 0.f, path.length, 0.02f, 0.25f);
    MeshData white, yellow, kerb;
    white.Append(Ribbon(path, -h + 0.25f, -h + 0.4f, 0.f, path.length, 0.03f, 1.f));
    white.Append(Ribbon(path, h - 0.4f, h - 0.25f, 0.f, path.length, 0.03f, 1.f));
    // Dashes of 3 m with 3 m gaps, laid only where a whole one fits: a 20 m path has them at 1, 7
    // and 13, while one at 19 would end at 22.
    for (float s = 1.f; s + 3.f <= path.length; s += 6.f)
        yellow.Append(Ribbon(path, -0.08f, 0.08f, s, s + 3.f, 0.03f, 1.f));
    // Kerbs: a low block along each edge, its stripes running along the road.
    for (float side : {-1.f, 1.f}) {
        std::vector<glm::vec3> line;
        const int steps = std::max(2, static_cast<int>(std::ceil(path.length)));
        for (int k = 0; k <= steps; ++k) {
            float s = path.length * k / steps;
            line.push_back(path.at(s) + path.side(s) * side * (h + 0.2f));
        }
        // The profile is lopsided, 0.1 high at one top corner and 0.14 at the other. Sweeping the
        // left line backwards swaps its sides, so the two kerbs mirror each other.
        if (side < 0.f) std::reverse(line.begin(), line.end());
        MeshData block =
            MakeSweep(std::vector<glm::vec2>{{-0.22f, 0.f}, {0.2f, 0.f}, {0.22f, 0.1f}, {-0.2f, 0.14f}}, line,
                      {0.f, 1.f, 0.f});
        // Swaps the picture's axes and halves the one that becomes u: (0.3, 4) turns into (2,
        // 0.3).
        for (auto& uv : block.uvs) uv = {uv.y * 0.5f, uv.x};
        kerb.Append(block);
    }
    return {asphalt, white, yellow, kerb};
}

Parts JunctionParts() {
    const float h = kRoadWidth * 0.5f;
    MeshData asphalt = MakeGrid({kRoadWidth, kRoadWidth}, 4, 4, 0.25f);
    asphalt.Transform(TranslateRotateScale({0.f, 0.02f, 0.f}));
    MeshData white, kerb;
    // Zebra crossings on the four arms.
    for (int arm = 0; arm < 4; ++arm) {
        // The +Z arm is built on each pass and turned by 0, 90, 180 or 270 degrees, so its single
        // corner block ends up on all four corners.
        const glm::mat4 turn = TranslateRotateScale({0.f, 0.f, 0.f}, {0.f, 90.f * arm, 0.f});
        MeshData stripes;
        // Stripes stand 1.1 apart and the middle one, k = 3, lies at -h + 4, so the row is centred
        // for a road 8 wide. Another kRoadWidth needs a new count or spacing.
        for (int k = 0; k < 7; ++k)
            AddBox(stripes, {0.45f, 0.01f, 1.6f}, {-h + 0.7f + k * 1.1f, 0.03f, h - 1.0f});
        white.Append(stripes, turn);
        MeshData corner = MakeCylinder(0.3f, 0.14f, 10);
        kerb.Append(corner, turn * TranslateRotateScale({h + 0.2f, 0.07f, h + 0.2f}));
    }
    MeshData yellow;
    AddBox(yellow, {0.16f, 0.01f, 0.16f}, {0.f, 0.03f, 0.f});
    // The same four parts in the same order as RoadParts, because BuildRoad gives both kinds one
    // material list.
    return {asphalt, white, yellow, kerb};
}

}  // namespace

GameObject& BuildGarageRoom(Scene& scene, Transform* parent) {
    // An empty parent for the pieces, so placing the root places the whole room.
    GameObject& root = scene.CreateObject("GarageRoom", parent);
    Transform* r = &root.transform();
    const float size = 16.f, height = 5.f;
    Piece(scene, r, "Floor", "GarageFloor",
          [&] {
              return Parts{MakeGrid({size, size}, 8, 8, 0.25f)};
          },
          {WorldPaint::GarageFloor});
    Piece(scene, r, "Walls", "GarageWalls",
          [&] {
              MeshData walls, trim;
              const float h = size * 0.5f;
              // Walls are centred half their thickness outside the floor, so their inner faces
              // stand exactly at its edge: 8 + 0.15 - 0.15 = 8. The ceiling slab is 0.6 larger
              // than the floor to cover the wall tops as well.
              AddBox(walls, {size, height, 0.3f}, {0.f, height * 0.5f, h + 0.15f}, {}, 0.25f);
              AddBox(walls, {size, height, 0.3f}, {0.f, height * 0.5f, -h - 0.15f}, {}, 0.25f);
              AddBox(walls, {0.3f, height, size}, {h + 0.15f, height * 0.5f, 0.f}, {}, 0.25f);
              AddBox(walls, {0.3f, height, size}, {-h - 0.15f, height * 0.5f, 0.f}, {}, 0.25f);
              AddBox(walls, {size + 0.6f, 0.3f, size + 0.6f}, {0.f, height + 0.15f, 0.f}, {}, 0.25f);
              for (float s : {-1.f, 1.f}) {
                  // Spans 7.955 to 8.005, so it stands 0.045 into the room and its back sinks
                  // 0.005 into the wall instead of sharing a plane with it.
                  AddBox(trim, {size, 0.25f, 0.05f}, {0.f, 0.125f, s * (h - 0.02f)});
                  AddBox(trim, {0.05f, 0.25f, size}, {s * (h - 0.02f), 0.125f, 0.f});
              }
              return Parts{walls, trim};
          },
          {WorldPaint::GarageWall, WorldPaint::DarkMetal});
    Piece(scene, r, "Turntable", "GarageTurntable",
          [] {
              MeshData top = MakeLathe(
                  std::vector<glm::vec2>{{3.f, 0.f}, {3.f, 0.08f}, {2.92f, 0.12f}, {0.f, 0.12f}}, 48);
              // A flat band one millimetre over the deck at 0.12; at the same height the two
              // surfaces would flicker.
              MeshData ring = MakeLathe(std::vector<glm::vec2>{{2.8f, 0.121f}, {2.6f, 0.121f}}, 48);
              return Parts{top, ring};
          },
          {WorldPaint::DarkMetal, WorldPaint::LaneYellow});
    GameObject& lights = Piece(scene, r, "CeilingLights", "GarageLights",
                               [&] {
                                   MeshData panels;
                                   for (float x : {-4.f, 4.f})
                                       for (float z : {-4.f, 4.f})
                                           AddBox(panels, {2.4f, 0.06f, 0.5f}, {x, height - 0.03f, z});
                                   return Parts{panels};
                               },
                               {WorldPaint::Lamp});
    // Two lights serve the four panels, each midway between the pair at its z. They hang 0.4 under
    // the ceiling, clear of the panels, and are children of the panel object, so they move with
    // it.
    for (float z : {-4.f, 4.f}) {
        GameObject& lamp = scene.CreateObject("CeilingLamp", &lights.transform());
        lamp.transform().SetLocalPosition({0.f, height - 0.4f, z});
        auto& light = lamp.AddComponent<Light>();
        light.type = LightType::Point;
        light.range = 14.f;
        light.intensity = 1.1f;
        light.color = {1.f, 0.96f, 0.9f, 1.f};
    }
    return root;
}

GameObject& BuildRoad(Scene& scene, RoadPiece piece, Transform* parent) {
    // Indexed by the enum's value, so RoadPiece has to keep Straight, Curve and Junction as 0, 1
    // and 2. The name doubles as the mesh key.
    const char* names[] = {"RoadStraight", "RoadCurve", "RoadJunction"};
    const int i = static_cast<int>(piece);
    GameObject& go =
        Piece(scene, parent, names[i], names[i],
              [piece] {
                  if (piece == RoadPiece::Junction) return JunctionParts();
                  return RoadParts(piece == RoadPiece::Straight ? StraightPath(kRoadLength)
                                                                : CurvePath(kCurveRadius));
              },
              {WorldPaint::Asphalt, WorldPaint::LaneWhite, WorldPaint::LaneYellow, WorldPaint::Kerb});
    go.SetTag("Road");
    // Flat on the ground: its shadow would fall on nothing but itself.
    go.GetComponent<MeshRenderer>()->castShadows = false;
    return go;
}

namespace {
float SmoothStep(float t) {
    // The curve is level at both ends, so blends start and stop without a crease: 0.25 gives 0.156
    // and 0.5 gives 0.5. Inputs outside 0 to 1 take the value of the nearer end.
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}
}  // namespace

float TerrainHeight(uint32_t seed, float size, float x, float z, const SeaBed& sea) {
    // The seed just shifts the phase of the waves and repeats after 97: seeds 5 and 102 give the
    // same ground.
    const float s = static_cast<float>(seed % 97u) * 0.37f;
    // This is 1 at the middle of an edge and about 1.41 in the corners.
    const float r = std::sqrt(x * x + z * z) / (size * 0.5f);
    const float h = 2.2f * std::sin(x * 0.08f + s) * std::cos(z * 0.06f - s) +
                    0.8f * std::sin(x * 0.21f + z * 0.17f + 2.f * s);
    // Up to halfway out the blend is 0, leaving level ground at -0.05, under the road surface at
    // 0.02. Further out the waves fade in; h stays within 3 either way, so the land lies between
    // -1.55 and 4.45 before any sea is cut.
    float ground = SmoothStep((r - 0.5f) / 0.5f) * (h + 1.5f) - 0.05f;
    if (sea.depth > 0.f) {
        // The rim is square (the fence's), so the bed climbs back by the larger of |x| and |z|.
        const float edge = std::max(std::abs(x), std::abs(z)) / (size * 0.5f);
        // The depth is scaled twice: by the slope from the shore across the shelf, which gives
        // half depth at half the shelf, and by a fade that starts at 0.86 of the half size and has
        // brought the bed back to ground level at 0.96. The shelf is a divisor, so it must be
        // above zero.
        ground -= sea.depth * SmoothStep((x - sea.shoreX) / sea.shelf) * (1.f - SmoothStep((edge - 0.86f) / 0.1f));
    }
    return ground;
}

GameObject& BuildTerrain(Scene& scene, Transform* parent, uint32_t seed, float size, const SeaBed& sea) {
    std::string key = "Terrain" + std::to_string(seed) + "_" + std::to_string(static_cast<int>(size));
    // The same test as in TerrainHeight: without a sea, shoreX and shelf change nothing and stay
    // out of the key. With one, the key reads like Terrain7_400_sea120_6.000000_40.000000.
    if (sea.depth > 0.f)
        key += "_sea" + std::to_string(static_cast<int>(sea.shoreX)) + "_" + std::to_string(sea.depth) + "_" +
               std::to_string(sea.shelf);
    GameObject& go = Piece(scene, parent, "Terrain", key,
                 [seed, size, sea] {
                     auto height = [=](float x, float z) { return TerrainHeight(seed, size, x, z, sea); };
                     // The mesh takes its heights at the grid points and is flat between them, so
                     // the drawn ground can differ a little from TerrainHeight in between.
                     return Parts{MakeGrid({size, size}, 40, 40, 0.1f, height)};
                 },
                 {WorldPaint::Grass});
    // The lowest surface of all: the sun's map only costs a draw for it (its far hills face the sun).
    go.GetComponent<MeshRenderer>()->castShadows = false;
    return go;
}

GameObject& BuildForestLine(Scene& scene, Transform* parent, const std::string& key,
                            const std::vector<glm::vec4>& trees) {
    // The tree positions are not in the mesh name, so the caller's `key` must stand for the list:
    // a second call with the same key reuses the first mesh whatever `trees` holds.
    GameObject& go = Piece(scene, parent, "ForestLine", "ForestLine/" + key,
                           [&trees] {
                               // Two stacked cones a tree, as the pines by the road but coarser: seen
                               // from far off, and hundreds of them in one mesh.
                               const MeshData lower = MakeCone(2.2f, 0.4f, 5.f, 7, false);
                               const MeshData upper = MakeCone(1.5f, 0.f, 5.5f, 7, false);
                               MeshData needles;
                               // Makes room for two cones a tree up front, so hundreds of appends
                               // do not keep reallocating.
                               needles.Reserve(trees.size() * 2 * (lower.VertexCount() + 1),
                                               trees.size() * 2 * lower.indices.size());
                               for (const glm::vec4& t : trees) {
                                   const glm::vec3 at{t.x, t.y, t.z};
                                   // Turns each tree by its place, which looks random yet comes
                                   // out the same on each build: x = 10, z = 20 gives 73 + 62 =
                                   // 135 degrees.
                                   const float yaw = std::fmod(t.x * 7.3f + t.z * 3.1f, 360.f);
                                   // Cones are centred on their height, so at scale 1 the lower
                                   // one spans 0.5 to 5.5 above the tree's foot and the upper one
                                   // 3.85 to 9.35. The offsets are multiplied by the tree's scale,
                                   // t.w, to keep that overlap at other sizes.
                                   needles.Append(lower, TranslateRotateScale(at + glm::vec3(0.f, 3.f * t.w, 0.f),
                                                                              {0.f, yaw, 0.f}, glm::vec3(t.w)));
                                   needles.Append(upper, TranslateRotateScale(at + glm::vec3(0.f, 6.6f * t.w, 0.f),
                                                                              {0.f, yaw, 0.f}, glm::vec3(t.w)));
                               }
                               return Parts{needles};
                           },
                           {WorldPaint::Pine});
    // Far from any road, and a wall of them would only darken the sun's map.
    go.GetComponent<MeshRenderer>()->castShadows = false;
    return go;
}

GameObject& BuildDistantHills(Scene& scene, Transform* parent, uint32_t seed, float inner_half, float depth) {
    const std::string key = "DistantHills" + std::to_string(seed) + "_" + std::to_string(static_cast<int>(inner_half)) +
                            "_" + std::to_string(static_cast<int>(depth));
    GameObject& go = Piece(scene, parent, "DistantHills", key,
                           [seed, inner_half, depth] {
                               constexpr int kAround = 128, kOut = 8;
                               const float s = static_cast<float>(seed % 97u) * 0.61f;
                               MeshData hills;
                               // The last column lies on the first again, which closes the ring
                               // without wrapping the indices.
                               for (int i = 0; i <= kAround; ++i) {
                                   const float a = static_cast<float>(i) / kAround * glm::two_pi<float>();
                                   const glm::vec2 way{std::sin(a), std::cos(a)};
                                   // The square's edge along this heading: the hills hug the fence on
                                   // every side and in the corners.
                                   const float edge = inner_half / std::max(std::abs(way.x), std::abs(way.y));
                                   // Whole multiples of the angle bring the waves back to their
                                   // start after a full turn, so the crest meets itself at the
                                   // seam. It stays between 25 and 63, which is 44 less or plus 10
                                   // + 6 + 3.
                                   const float crest = 44.f + 10.f * std::sin(3.f * a + s) +
                                                       6.f * std::sin(7.f * a + 2.f * s) + 3.f * std::sin(17.f * a - s);
                                   for (int j = 0; j <= kOut; ++j) {
                                       const float f = static_cast<float>(j) / kOut;
                                       // Starts under the ground's rim and climbs to its crest, so the
                                       // terrain never shows an edge.
                                       const float up = std::sin(std::min(f * 1.35f, 1.f) * glm::half_pi<float>());
                                       // The climb is over at f = 1 / 1.35, about 0.74, so the
                                       // rows from j = 6 outwards stand at crest height. At j = 4
                                       // with a crest of 44, `up` is 0.87 and y about 38.
                                       const float y = -4.f + (crest + 4.f) * up;
                                       const glm::vec2 p = way * (edge + depth * f);
                                       hills.AddVertex({p.x, y, p.y}, {0.f, 1.f, 0.f}, p * 0.05f);
                                   }
                               }
                               for (int i = 0; i < kAround; ++i)
                                   for (int j = 0; j < kOut; ++j) {
                                       // A column holds kOut + 1 = 9 vertices: i = 2, j = 3 gives
                                       // a = 21 and b = 30, its neighbour in the next column.
                                       const uint32_t a = static_cast<uint32_t>(i * (kOut + 1) + j);
                                       const uint32_t b = a + kOut + 1;
                                       hills.AddQuad(a, a + 1, b + 1, b);
                                   }
                               // Replaces the upright normals given to the vertices; it works from
                               // the triangles, so it has to come after the quads.
                               hills.ComputeSmoothNormals();
                               return Parts{hills};
                           },
                           {WorldPaint::Grass});
    go.GetComponent<MeshRenderer>()->castShadows = false;
    return go;
}

GameObject& BuildWater(Scene& scene, float size, Transform* parent) {
    // The sheet has no height of its own, so the caller sets the water level by placing the
    // object.
    GameObject& go = Piece(scene, parent, "Water", "Water" + std::to_string(static_cast<int>(size)),
                           [size] {
                               return Parts{MakeGrid({size, size}, 8, 8, 0.05f)};
                           },
                           {WorldPaint::Water});
    go.SetTag("Water");
    return go;
}

BuildingStyle BuildingPreset(int index) {
    static const BuildingStyle presets[kBuildingPresetCount] = {
        {3, 12.f, 10.f, 0, false}, {6, 14.f, 12.f, 1, true},  {10, 16.f, 14.f, 2, true},
        {2, 20.f, 12.f, 3, false}, {16, 18.f, 18.f, 4, true}, {5, 10.f, 10.f, 5, true}};
    // Wraps in both directions, so a running counter can be passed: -1 gives the last preset.
    return presets[((index % kBuildingPresetCount) + kBuildingPresetCount) % kBuildingPresetCount];
}

GameObject& BuildBuilding(Scene& scene, const BuildingStyle& style, Transform* parent) {
    Resources& res = scene.engine().resources();
    // Less than one floor counts as one: 6 floors give 19.2, and 0 gives 3.2.
    const float height = static_cast<float>(std::max(style.floors, 1)) * 3.2f;
    // The colour is left out because it changes the material and not the mesh, so buildings of one
    // shape share their geometry in different colours.
    const std::string key = "Building" + std::to_string(style.floors) + "_" +
                            std::to_string(static_cast<int>(style.width)) + "_" +
                            std::to_string(static_cast<int>(style.depth)) + (style.roof_box ? "r" : "");
    return Piece(
        scene, parent, "Building", key,
        [=] {
            // One picture tile holds four floors of four windows.
            MeshData body = MakeBox({style.width, height, style.depth}, 1.f / 12.8f);
            body.Transform(TranslateRotateScale({0.f, height * 0.5f, 0.f}));
            MeshData walls, roof, dark;
            walls.positions = body.positions;
            walls.normals = body.normals;
            walls.uvs = body.uvs;
            // Keeps the side triangles alone, so the window picture does not cover the top and
            // bottom. A box has flat faces, so the first corner's normal speaks for the whole
            // triangle.
            for (size_t t = 0; t + 2 < body.indices.size(); t += 3) {
                bool flat = std::abs(body.normals[body.indices[t]].y) > 0.5f;
                if (!flat)
                    walls.indices.insert(walls.indices.end(), body.indices.begin() + t,
                                         body.indices.begin() + t + 3);
            }
            // The vertices of the top and bottom were copied too and no longer belong to a
            // triangle.
            walls.DropUnusedVertices();
            AddBox(roof, {style.width, 0.2f, style.depth}, {0.f, height + 0.1f, 0.f}, {}, 0.25f);
            const float hw = style.width * 0.5f, hd = style.depth * 0.5f;
            // Parapets are centred on the wall line, 0.15 out and 0.15 in, and rise 0.6 from the
            // top of the walls.
            for (float s : {-1.f, 1.f}) {
                AddBox(roof, {style.width + 0.3f, 0.6f, 0.3f}, {0.f, height + 0.3f, s * (hd + 0.0f)}, {},
                       0.25f);
                AddBox(roof, {0.3f, 0.6f, style.depth + 0.3f}, {s * (hw + 0.0f), height + 0.3f, 0.f}, {},
                       0.25f);
            }
            if (style.roof_box)
                AddBox(roof, {style.width * 0.3f, 2.4f, style.depth * 0.3f},
                       {hw * 0.3f, height + 1.2f, -hd * 0.2f}, {}, 0.25f);
            // The door reaches 0.1 out from the +Z wall, further than the 0.05 of the plinth that
            // runs round the building, so the plinth does not cover its foot.
            AddBox(dark, {2.2f, 2.6f, 0.1f}, {0.f, 1.3f, hd + 0.05f});
            AddBox(dark, {style.width + 0.1f, 0.5f, style.depth + 0.1f}, {0.f, 0.25f, 0.f});
            // In this order the facade material lands on the walls, concrete on the roof, and dark
            // metal on the door and plinth.
            return Parts{walls, roof, dark};
        },
        std::vector<std::shared_ptr<Material>>{FacadeMaterial(res, style.colour),
                                               WorldMaterial(res, WorldPaint::Concrete),
                                               WorldMaterial(res, WorldPaint::DarkMetal)});
}

GameObject& BuildStreetLight(Scene& scene, Transform* parent) {
    GameObject& go = Piece(
        scene, parent, "StreetLight", "StreetLight",
        [] {
            MeshData metal = MakeCone(0.11f, 0.07f, 7.f, 10);
            metal.Transform(TranslateRotateScale({0.f, 3.5f, 0.f}));
            metal.Append(MakeTube(
                std::vector<glm::vec3>{{0.f, 6.8f, 0.f}, {0.8f, 7.05f, 0.f}, {1.6f, 7.1f, 0.f}}, 0.05f, 8));
            MeshData head, lamp;
            AddBox(head, {0.7f, 0.14f, 0.34f}, {1.7f, 7.12f, 0.f});
            AddBox(lamp, {0.56f, 0.02f, 0.24f}, {1.7f, 7.04f, 0.f});
            // The foot of the pole goes into `head` because both use the dark metal material.
            AddBox(head, {0.4f, 0.3f, 0.4f}, {0.f, 0.15f, 0.f});
            return Parts{metal, head, lamp};
        },
        {WorldPaint::Metal, WorldPaint::DarkMetal, WorldPaint::Lamp});
    GameObject& lamp = scene.CreateObject("Lamp", &go.transform());
    // Just below the lamp panel, whose underside is at 7.03, so the light starts outside the
    // housing. The mesh is shared, but each street light gets a light of its own.
    lamp.transform().SetLocalPosition({1.7f, 6.9f, 0.f});
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.range = 14.f;
    light.intensity = 1.2f;
    light.color = {1.f, 0.88f, 0.65f, 1.f};
    return go;
}

GameObject& BuildTree(Scene& scene, TreeKind kind, Transform* parent) {
    // The two kinds need different keys, or the second would get the first one's mesh. Anything
    // but Pine becomes the round tree.
    if (kind == TreeKind::Pine)
        return Piece(
            scene, parent, "Tree", "TreePine",
            [] {
                MeshData trunk = MakeCone(0.2f, 0.1f, 2.f, 8);
                trunk.Transform(TranslateRotateScale({0.f, 1.f, 0.f}));
                MeshData needles;
                for (int k = 0; k < 3; ++k) {
                    // Each tier is 0.5 narrower and starts 1.5 higher than the last. Being 2.6
                    // tall, they overlap by 1.1: 1.6 to 4.2, 3.1 to 5.7 and 4.6 to 7.2.
                    float r = 2.f - 0.5f * k, y = 1.6f + 1.5f * k;
                    needles.Append(MakeCone(r, 0.f, 2.6f, 10), TranslateRotateScale({0.f, y + 1.3f, 0.f}));
                }
                return Parts{trunk, needles};
            },
            {WorldPaint::Bark, WorldPaint::Pine});
    return Piece(scene, parent, "Tree", "TreeRound",
                 [] {
                     MeshData trunk = MakeCone(0.22f, 0.13f, 2.6f, 8);
                     trunk.Transform(TranslateRotateScale({0.f, 1.3f, 0.f}));
                     MeshData leaves;
                     // The centre is in xyz and the radius in w. The largest blob reaches down to
                     // 1.9, so the trunk's top at 2.6 is hidden inside it.
                     const glm::vec4 blobs[4] = {{0.f, 3.6f, 0.f, 1.7f},
                                                 {0.9f, 3.1f, 0.4f, 1.2f},
                                                 {-0.8f, 3.2f, -0.5f, 1.2f},
                                                 {0.1f, 4.5f, -0.2f, 1.1f}};
                     for (const auto& b : blobs)
                         leaves.Append(MakeSphere(b.w, 10, 6), TranslateRotateScale({b.x, b.y, b.z}));
                     return Parts{trunk, leaves};
                 },
                 {WorldPaint::Bark, WorldPaint::Leaves});
}

GameObject& BuildCheckpoint(Scene& scene, CheckpointKind kind, Transform* parent) {
    if (kind == CheckpointKind::Ring)
        return Piece(scene, parent, "Checkpoint", "CheckpointRing",
                     [] {
                         MeshData ring = MakeTorus(4.5f, 0.22f, 40, 8);
                         // Turns the flat ring upright, so that it is passed along Z. Its outer
                         // radius is 4.5 + 0.22 = 4.72, which leaves it 0.08 above the ground.
                         ring.Transform(TranslateRotateScale({0.f, 4.8f, 0.f}, {90.f, 0.f, 0.f}));
                         MeshData posts;
                         for (float s : {-1.f, 1.f})
                             AddBox(posts, {0.3f, 0.5f, 0.3f}, {s * 1.5f, 0.25f, 0.f});
                         posts.Append(MakeCylinder(0.08f, 0.35f, 8), TranslateRotateScale({0.f, 0.15f, 0.f}));
                         // The glowing part comes first here but second in the arch, and the
                         // material lists differ in the same way.
                         return Parts{ring, posts};
                     },
                     {WorldPaint::CheckpointGlow, WorldPaint::White});
    return Piece(scene, parent, "Checkpoint", "CheckpointArch",
                 [] {
                     MeshData frame, glow;
                     for (float s : {-1.f, 1.f}) {
                         // The pillars leave an opening 10 wide: 5.3 - 0.3 = 5 to each side. The
                         // glow strips stand 0.05 out of the inner faces and sink 0.01 into them.
                         AddBox(frame, {0.6f, 5.f, 0.6f}, {s * 5.3f, 2.5f, 0.f});
                         AddBox(glow, {0.06f, 4.6f, 0.3f}, {s * 4.98f, 2.5f, 0.f});
                     }
                     AddBox(frame, {11.2f, 0.9f, 0.6f}, {0.f, 5.45f, 0.f});
                     AddBox(glow, {10.f, 0.06f, 0.3f}, {0.f, 4.98f, 0.f});
                     // One panel on each face of the beam, so the arch glows from both directions.
                     AddBox(glow, {6.f, 0.5f, 0.04f}, {0.f, 5.45f, 0.32f});
                     AddBox(glow, {6.f, 0.5f, 0.04f}, {0.f, 5.45f, -0.32f});
                     return Parts{frame, glow};
                 },
                 {WorldPaint::White, WorldPaint::CheckpointGlow});
}

GameObject& BuildCheckpointBeacon(Scene& scene, Transform* parent) {
    return Piece(scene, parent, "CheckpointBeacon", "CheckpointBeacon",
                 [] {
                     MeshData glow;
                     for (float s : {-1.f, 1.f}) AddBox(glow, {0.35f, 1.f, 0.35f}, {s * 5.f, 0.5f, 0.f});
                     AddBox(glow, {10.35f, 0.08f, 0.35f}, {0.f, 0.96f, 0.f});
                     // The top of this strip is at 0.045, above the road paint at 0.03, so it
                     // stays visible where it crosses a road.
                     AddBox(glow, {10.f, 0.02f, 0.5f}, {0.f, 0.035f, 0.f});
                     return Parts{glow};
                 },
                 {WorldPaint::CheckpointGlow});
}

GameObject& BuildGuideArrow(Scene& scene, Transform* parent) {
    return Piece(scene, parent, "GuideArrow", "GuideArrow",
                 [] {
                     MeshData arrow;
                     AddBox(arrow, {0.22f, 0.06f, 0.6f}, {0.f, 0.f, -0.25f});
                     // The head: a flat wedge made of two boxes turned inwards.
                     AddBox(arrow, {0.16f, 0.06f, 0.55f}, {-0.16f, 0.f, 0.2f}, {0.f, 40.f, 0.f});
                     // Half of 0.55 turned by 40 degrees covers 0.18 sideways, a little more than
                     // the offset of 0.16, so the two boxes cross at the tip. The arrow points to
                     // +Z.
                     AddBox(arrow, {0.16f, 0.06f, 0.55f}, {0.16f, 0.f, 0.2f}, {0.f, -40.f, 0.f});
                     return Parts{arrow};
                 },
                 {WorldPaint::CheckpointGlow});
}

GameObject& BuildDoor(Scene& scene, Transform* parent) {
    GameObject& frame = Piece(scene, parent, "Door", "DoorFrame",
                              [] {
                                  MeshData m;
                                  for (float s : {-1.f, 1.f})
                                      AddBox(m, {0.12f, 2.3f, 0.2f}, {s * 0.56f, 1.15f, 0.f});
                                  AddBox(m, {1.24f, 0.12f, 0.2f}, {0.f, 2.24f, 0.f});
                                  return Parts{m};
                              },
                              {WorldPaint::White});
    // The panel is modelled from x = 0 to 1, with its hinge edge on its own origin, and then moved
    // to the frame's post at -0.5. Turning its transform about Y therefore swings it like a door,
    // while the frame stays still.
    GameObject& panel = Piece(scene, &frame.transform(), "DoorPanel", "DoorPanel",
                              [] {
                                  MeshData wood, metal;
                                  AddBox(wood, {1.0f, 2.14f, 0.05f}, {0.5f, 1.07f, 0.f});
                                  // Deeper than the panel's 0.05, so the handle shows on both
                                  // sides.
                                  AddBox(metal, {0.14f, 0.03f, 0.1f}, {0.86f, 1.05f, 0.f});
                                  return Parts{wood, metal};
                              },
                              {WorldPaint::Wood, WorldPaint::Metal});
    panel.transform().SetLocalPosition({-0.5f, 0.f, 0.f});
    return frame;
}

GameObject& BuildGate(Scene& scene, Transform* parent) {
    GameObject& gate = Piece(scene, parent, "Gate", "GatePosts",
                             [] {
                                 MeshData posts, dark;
                                 AddBox(posts, {0.4f, 1.1f, 0.4f}, {0.f, 0.55f, 0.f});
                                 AddBox(posts, {0.15f, 0.9f, 0.15f}, {4.2f, 0.45f, 0.f});
                                 AddBox(dark, {0.5f, 0.1f, 0.5f}, {0.f, 1.15f, 0.f});
                                 return Parts{posts, dark};
                             },
                             {WorldPaint::Yellow, WorldPaint::DarkMetal});
    // The bar is a separate object whose origin is the pivot at the post, so turning its transform
    // about Z raises the arm. The counterweight lies on the other side of the pivot, at negative
    // x.
    GameObject& bar =
        Piece(scene, &gate.transform(), "GateBar", "GateBar",
              [] {
                  MeshData red, white, weight;
                  // Eight pieces of 0.5 fill 0 to 4, the even ones red and the odd ones white. The
                  // far post starts at 4.2 - 0.075 = 4.125, so the bar's end stays clear of it.
                  for (int k = 0; k < 8; ++k)
                      AddBox(k % 2 ? white : red, {0.5f, 0.1f, 0.08f}, {0.25f + 0.5f * k, 0.f, 0.f});
                  AddBox(weight, {0.4f, 0.25f, 0.2f}, {-0.35f, 0.f, 0.f});
                  return Parts{red, white, weight};
              },
              {WorldPaint::Red, WorldPaint::White, WorldPaint::DarkMetal});
    bar.transform().SetLocalPosition({0.f, 1.0f, 0.f});
    return gate;
}

GameObject& BuildCrate(Scene& scene, Transform* parent) {
    return Piece(scene, parent, "Crate", "Crate",
                 [] {
                     MeshData wood, bands;
                     AddBox(wood, {1.2f, 0.8f, 1.f}, {0.f, 0.4f, 0.f});
                     // The bands are 0.02 larger than the wood, so 0.01 of them stands out on each
                     // side.
                     for (float y : {0.12f, 0.68f}) AddBox(bands, {1.22f, 0.08f, 1.02f}, {0.f, y, 0.f});
                     return Parts{wood, bands};
                 },
                 {WorldPaint::Wood, WorldPaint::DarkMetal});
}

GameObject& BuildCone(Scene& scene, Transform* parent) {
    return Piece(scene, parent, "Cone", "TrafficCone",
                 [] {
                     // Two points at one height make a ledge: the radius steps from 0.13 to 0.11
                     // at height 0.3, and from 0.08 to 0.06 at 0.5. The cone starts at 0.04, the
                     // top of its base.
                     MeshData orange = MakeLathe(std::vector<glm::vec2>{{0.17f, 0.04f},
                                                                        {0.13f, 0.3f},
                                                                        {0.11f, 0.3f},
                                                                        {0.08f, 0.5f},
                                                                        {0.06f, 0.5f},
                                                                        {0.03f, 0.7f},
                                                                        {0.f, 0.7f}},
                                                 16, 360.f, CreaseOptions{50.f});
                     // Covers the middle section from one ledge to the other, a millimetre outside
                     // the orange at both ends: 0.131 against 0.13 and 0.081 against 0.08.
                     MeshData white = MakeLathe(std::vector<glm::vec2>{{0.131f, 0.3f}, {0.081f, 0.5f}}, 16);
                     MeshData base;
                     AddBox(base, {0.42f, 0.04f, 0.42f}, {0.f, 0.02f, 0.f});
                     return Parts{orange, white, base};
                 },
                 {WorldPaint::ConeOrange, WorldPaint::White, WorldPaint::Rubber});
}

GameObject& BuildBarrier(Scene& scene, BarrierKind kind, Transform* parent) {
    if (kind == BarrierKind::Concrete)
        return Piece(scene, parent, "Barrier", "BarrierConcrete",
                     [] {
                         // A jersey barrier's profile, across the barrier (x) and up.
                         std::vector<glm::vec2> profile = {{0.3f, 0.f},    {0.3f, 0.08f},  {0.15f, 0.3f},
                                                           {0.1f, 0.81f},  {-0.1f, 0.81f}, {-0.15f, 0.3f},
                                                           {-0.3f, 0.08f}, {-0.3f, 0.f}};
                         // The extrusion runs along Z for 2 m, while the striped barrier spans X,
                         // so the two kinds need different turns to stand in one line.
                         MeshData m = MakeExtrusion(profile, 2.f, true, CreaseOptions{20.f});
                         for (auto& uv : m.uvs) uv *= 2.f;
                         return Parts{m};
                     },
                     {WorldPaint::Concrete});
    return Piece(scene, parent, "Barrier", "BarrierStriped",
                 [] {
                     MeshData red, white, legs;
                     // Six boards of 0.3 run from -0.9 to 0.9, red for even k and white for odd.
                     for (int k = 0; k < 6; ++k)
                         AddBox(k % 2 ? white : red, {0.3f, 0.25f, 0.04f}, {-0.75f + 0.3f * k, 0.85f, 0.f},
                                {0.f, 0.f, 0.f});
                     for (float s : {-1.f, 1.f}) {
                         // The legs are 0.05 deep against the boards' 0.04, so they stand out by
                         // 0.005 in front and behind.
                         AddBox(legs, {0.05f, 1.f, 0.05f}, {s * 0.8f, 0.5f, 0.f});
                         AddBox(legs, {0.06f, 0.05f, 0.6f}, {s * 0.8f, 0.025f, 0.f});
                     }
                     return Parts{red, white, legs};
                 },
                 {WorldPaint::Red, WorldPaint::White, WorldPaint::DarkMetal});
}

}  // namespace ts
