/*
 * Builds the boats, road vehicles and plane of the world out of primitive shapes, in metres, with
 * +Z forward and +X to the right. Each builder hands Piece a mesh key, a lambda that makes the
 * geometry and a list of materials; the lambda returns one mesh for each material, in the same
 * order, so the two lists must change together. Hull and AddWheel supply the shapes several
 * vehicles share. Parts meant to move or to be found by position become child objects with their
 * own origin, while the rest is baked into the vehicle's mesh.
 */
#include "assets/meshes/world_vehicles.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/profile_mesh.h"
#include "assets/meshes/wheel_mesh.h"
#include "assets/meshes/world_piece_helpers.h"
#include "platform/engine/engine.h"

namespace ts {

using world::AddBox;
using world::Piece;

namespace {

using Parts = std::vector<MeshData>;

// A hull from stern (z0) to bow (z1): a V under a flared side, narrowing and rising to the bow.
MeshData Hull(float z0, float z1, float beam, float depth, float freeboard) {
    std::vector<LoftSection> sections;
    const int steps = 14;
    for (int k = 0; k <= steps; ++k) {
        float t = static_cast<float>(k) / steps;
        float z = z0 + (z1 - z0) * t;
        // The last 40% of the length tapers: bow is 0 up to t = 0.6, then climbs to 1 at the tip,
        // reaching 0.5 at t = 0.8.
        float bow = t > 0.6f ? (t - 0.6f) / 0.4f : 0.f;
        // Squaring bow makes the sides curve in gently at first. With a beam of 10 the half width
        // is 5 amidships, 3.8 at t = 0.8 and 0.2 at the tip; the 4% floor keeps the last ring from
        // closing to zero width.
        float w = beam * 0.5f * std::max(0.04f, 1.f - bow * bow * 0.96f);
        // The keel rises to 15% of its depth at the tip and the deck edge climbs by a quarter of
        // the depth. The ferry's keel goes from -2.2 to -0.33 and its edge from 1.2 to 1.75. Since
        // y = 0 lies between keel and deck, a hull reaches below its object's origin.
        float keel = -depth * (1.f - bow * 0.85f);
        float top = freeboard + bow * depth * 0.25f;
        // Counter-clockwise seen from +Z: up the right side, across the deck, down the left.
        std::vector<glm::vec2> ring = {
            {0.f, keel}, {w * 0.8f, keel * 0.55f}, {w, 0.f}, {w * 1.02f, top}, {-w * 1.02f, top},
            {-w, 0.f},   {-w * 0.8f, keel * 0.55f}};
        sections.push_back({z, ring});
    }
    return MakeLoft(sections, true);
}

// Appends one wheel, centred on `at`, to the caller's two meshes, so that a vehicle's wheels share
// two materials however many it has. To stand on the ground, at.y must equal the radius.
void AddWheel(MeshData& rubber, MeshData& metal, glm::vec3 at, float radius, float width) {
    const bool left = at.x < 0.f;
    MeshData tyre = MakeTyre(radius, width);
    RimMeshes rim = MakeRim(4, radius, width);
    // A wheel left of the centre line is mirrored in X, so that the rim faces outwards on both
    // sides. An x of exactly 0 counts as right.
    glm::mat4 m = TranslateRotateScale(at, {0.f, 0.f, 0.f}, {left ? -1.f : 1.f, 1.f, 1.f});
    rubber.Append(tyre, m);
    metal.Append(rim.metal, m);
    // The rim's dark parts go in with the tyre and take its material, which saves a third mesh.
    rubber.Append(rim.dark, m);
}

}  // namespace

GameObject& BuildFerry(Scene& scene, Transform* parent) {
    Resources& res = scene.engine().resources();
    GameObject& root = scene.CreateObject("Ferry", parent);
    Transform* r = &root.transform();
    Piece(scene, r, "Hull", "FerryHull", [] { return Parts{Hull(-16.f, 16.f, 10.f, 2.2f, 1.2f)}; },
          {WorldPaint::Blue});
    Piece(scene, r, "Deck", "FerryDeck",
          [] {
              MeshData deck, rails;
              // The slab spans z = -15 to 11 and its top lies at y = 1.2, the hull's freeboard.
              // The rails, cabin and ramp are all placed from these figures.
              AddBox(deck, {9.6f, 0.2f, 26.f}, {0.f, 1.1f, -2.f}, {}, 0.25f);
              for (float s : {-1.f, 1.f}) {
                  rails.Append(MakeTube(
                      std::vector<glm::vec3>{{s * 4.8f, 2.1f, -15.f}, {s * 4.8f, 2.1f, 11.f}}, 0.05f, 6));
                  // Nine posts 3.2 m apart run from z = -15 to 10.6, each from the deck at 1.2 up
                  // to the rail at 2.1.
                  for (int k = 0; k < 9; ++k)
                      AddBox(rails, {0.06f, 0.9f, 0.06f}, {s * 4.8f, 1.65f, -15.f + 3.2f * k});
              }
              return Parts{deck, rails};
          },
          {WorldPaint::Concrete, WorldPaint::White});
    Piece(
        scene, r, "Cabin", "FerryCabin",
        [] {
            // The walls are a mesh of their own because they take the facade material. They stand
            // on the deck, from y = 1.2 to 4.2, where the roof slab begins.
            MeshData walls = MakeBox({8.f, 3.f, 6.f}, 1.f / 12.8f);
            walls.Transform(TranslateRotateScale({0.f, 2.7f, -11.f}));
            MeshData top;
            AddBox(top, {8.4f, 0.2f, 6.4f}, {0.f, 4.3f, -11.f});
            AddBox(top, {4.f, 1.6f, 3.f}, {0.f, 5.2f, -11.5f});
            top.Append(MakeCylinder(0.5f, 2.f, 12), TranslateRotateScale({1.2f, 6.f, -13.f}));
            return Parts{walls, top};
        },
        std::vector<std::shared_ptr<Material>>{FacadeMaterial(res, 3),
                                               WorldMaterial(res, WorldPaint::White)});
    GameObject& ramp = Piece(scene, r, "Ramp", "FerryRamp",
                             [] {
                                 MeshData m;
                                 // The plate starts at z = 0 instead of being centred, which puts
                                 // the object's origin on its hinged edge.
                                 AddBox(m, {7.f, 0.15f, 3.f}, {0.f, 0.f, 1.5f}, {}, 0.25f);
                                 return Parts{m};
                             },
                             {WorldPaint::DarkMetal});
    // The hinge sits on the deck's front top edge. A pitch of -70 degrees lifts the free end to
    // about y = 4.0, z = 12.0; a pitch of 0 lays the ramp level with the deck.
    ramp.transform().SetLocalPosition({0.f, 1.2f, 11.f});
    ramp.transform().SetLocalEulerAngles({-70.f, 0.f, 0.f});
    return root;
}

GameObject& BuildBoat(Scene& scene, int style, Transform* parent) {
    // Even styles give the open boat and odd ones the cabin boat, so any integer is accepted,
    // negative ones included.
    if (style % 2 == 0)
        return Piece(scene, parent, "Boat", "Speedboat",
                     [] {
                         MeshData hull = Hull(-3.f, 3.f, 2.2f, 0.5f, 0.5f);
                         MeshData deck, glass;
                         AddBox(deck, {1.9f, 0.1f, 3.6f}, {0.f, 0.5f, -1.1f});
                         AddBox(deck, {1.6f, 0.5f, 0.6f}, {0.f, 0.75f, -1.6f});
                         // The negative pitch leans the top of the windscreen back towards the
                         // stern.
                         AddBox(glass, {1.7f, 0.45f, 0.05f}, {0.f, 0.8f, 0.7f}, {-30.f, 0.f, 0.f});
                         return Parts{hull, deck, glass};
                     },
                     {WorldPaint::Hull, WorldPaint::Red, WorldPaint::Glass});
    return Piece(scene, parent, "Boat", "CabinBoat",
                 [] {
                     MeshData hull = Hull(-4.f, 4.f, 2.8f, 0.7f, 0.7f);
                     MeshData cabin, glass;
                     AddBox(cabin, {2.f, 1.5f, 2.6f}, {0.f, 1.45f, -0.6f});
                     AddBox(cabin, {2.2f, 0.1f, 2.9f}, {0.f, 2.25f, -0.6f});
                     // The panes are centred 2 cm outside the cabin's 1 m half width, so their
                     // inner faces just meet the wall and the glass stays visible. The front pane
                     // does the same at z = 0.7.
                     for (float s : {-1.f, 1.f}) AddBox(glass, {0.04f, 0.6f, 1.8f}, {s * 1.02f, 1.7f, -0.6f});
                     AddBox(glass, {1.6f, 0.6f, 0.04f}, {0.f, 1.7f, 0.72f});
                     return Parts{hull, cabin, glass};
                 },
                 {WorldPaint::Hull, WorldPaint::White, WorldPaint::Glass});
}

GameObject& BuildBus(Scene& scene, Transform* parent) {
    GameObject& bus =
        Piece(scene, parent, "Bus", "Bus",
              [] {
                  MeshData body = MakeRoundedBox({2.55f, 2.8f, 12.f}, 0.18f, 2);
                  // The body spans y = 0.45 to 3.25, leaving the wheels to show below it.
                  body.Transform(TranslateRotateScale({0.f, 1.85f, 0.f}));
                  MeshData glass, dark, lamps;
                  for (float s : {-1.f, 1.f})
                      for (int k = 0; k < 6; ++k)
                          AddBox(glass, {0.04f, 0.9f, 1.5f}, {s * 1.28f, 2.35f, -4.4f + 1.75f * k});
                  AddBox(glass, {2.2f, 1.2f, 0.04f}, {0.f, 2.25f, 6.01f});
                  AddBox(glass, {2.f, 0.8f, 0.04f}, {0.f, 2.4f, -6.01f});
                  AddBox(dark, {0.04f, 2.f, 1.1f}, {1.28f, 1.5f, 4.8f});
                  AddBox(dark, {2.6f, 0.35f, 0.3f}, {0.f, 0.6f, 6.05f});
                  AddBox(dark, {2.6f, 0.35f, 0.3f}, {0.f, 0.6f, -6.05f});
                  for (float s : {-1.f, 1.f}) {
                      AddBox(lamps, {0.3f, 0.15f, 0.04f}, {s * 0.95f, 1.0f, 6.02f});
                      AddBox(lamps, {0.2f, 0.3f, 0.04f}, {s * 1.05f, 1.0f, -6.02f});
                  }
                  return Parts{body, glass, dark, lamps};
              },
              {WorldPaint::Yellow, WorldPaint::Glass, WorldPaint::DarkMetal, WorldPaint::Lamp});
    bus.SetTag("Bus");
    // Names and positions run in parallel, left before right on each axle; the loop takes even
    // indices as left, so the order must hold in both arrays.
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const glm::vec3 at[4] = {
        {-1.05f, 0.5f, 3.9f}, {1.05f, 0.5f, 3.9f}, {-1.05f, 0.5f, -3.4f}, {1.05f, 0.5f, -3.4f}};
    for (int w = 0; w < 4; ++w) {
        const bool left = w % 2 == 0;
        // The wheels are separate children with the axle at their origin, so each can spin or
        // steer without touching the body's mesh. The key changes with the side because the
        // geometry does.
        GameObject& wheel =
            Piece(scene, &bus.transform(), names[w], left ? "BusWheelL" : "BusWheelR",
                  [left] {
                      MeshData rubber, metal;
                      // The mesh has to stay centred on its own origin, yet AddWheel reads the
                      // side from the sign of x, so a 1 mm offset carries the sign.
                      AddWheel(rubber, metal, {left ? -0.001f : 0.001f, 0.f, 0.f}, 0.5f, 0.3f);
                      return Parts{rubber, metal};
                  },
                  {WorldPaint::Rubber, WorldPaint::Metal});
        wheel.transform().SetLocalPosition(at[w]);
    }
    return bus;
}

GameObject& BuildTruck(Scene& scene, Transform* parent) {
    GameObject& truck = Piece(
        scene, parent, "Truck", "Truck",
        [] {
            MeshData cab = MakeRoundedBox({2.5f, 2.6f, 2.3f}, 0.15f, 2);
            cab.Transform(TranslateRotateScale({0.f, 2.3f, 2.3f}));
            cab.Append(MakeRoundedBox({2.4f, 0.9f, 0.9f}, 0.1f, 2), TranslateRotateScale({0.f, 1.4f, 3.75f}));
            MeshData dark, glass, lamps, rubber, metal;
            AddBox(dark, {1.0f, 0.3f, 6.4f}, {0.f, 0.95f, 0.2f});
            AddBox(dark, {2.2f, 0.12f, 1.2f}, {0.f, 1.15f, -1.6f});
            for (float s : {-1.f, 1.f})
                dark.Append(MakeCylinder(0.3f, 1.f, 12),
                            TranslateRotateScale({s * 0.9f, 0.9f, 0.6f}, {90.f, 0.f, 0.f}));
            AddBox(glass, {2.2f, 1.f, 0.04f}, {0.f, 2.8f, 3.46f}, {-8.f, 0.f, 0.f});
            for (float s : {-1.f, 1.f}) {
                AddBox(glass, {0.04f, 0.8f, 1.f}, {s * 1.26f, 2.8f, 2.7f});
                AddBox(lamps, {0.3f, 0.2f, 0.04f}, {s * 0.9f, 1.3f, 4.21f});
            }
            // One front axle and two rear ones. The rear pair stand 1.3 m apart, which leaves 0.26
            // m between tyres of radius 0.52. These wheels are part of the truck's mesh and cannot
            // turn by themselves.
            for (float z : {3.1f, -1.2f, -2.5f})
                for (float s : {-1.f, 1.f}) AddWheel(rubber, metal, {s * 1.0f, 0.52f, z}, 0.52f, 0.32f);
            return Parts{cab, dark, glass, lamps, rubber, metal};
        },
        {WorldPaint::Red, WorldPaint::DarkMetal, WorldPaint::Glass, WorldPaint::Lamp, WorldPaint::Rubber,
         WorldPaint::Metal});
    // An empty object marking the coupling point above the rear axles. It has the same height as
    // the trailer's, so with the truck at the origin and both facing +Z, the hitches meet when the
    // trailer's root is at z = -1.7.
    GameObject& hitch = scene.CreateObject("Hitch", &truck.transform());
    hitch.transform().SetLocalPosition({0.f, 1.25f, -1.7f});
    return truck;
}

GameObject& BuildTrailer(Scene& scene, Transform* parent) {
    GameObject& trailer = Piece(
        scene, parent, "Trailer", "Trailer",
        [] {
            MeshData box;
            // The box reaches from z = -11 to 1, so the root lies near its front, under the
            // coupling, and turning the root swings the trailer about the hitch. The front corners
            // sweep about 1.6 m from that point, while the truck's cab begins 2.85 m ahead of its
            // hitch.
            AddBox(box, {2.5f, 2.7f, 12.f}, {0.f, 2.75f, -5.f});
            MeshData stripe, dark, rubber, metal;
            for (float s : {-1.f, 1.f}) AddBox(stripe, {0.02f, 0.4f, 11.6f}, {s * 1.26f, 2.f, -5.f});
            AddBox(dark, {2.3f, 0.3f, 12.f}, {0.f, 1.25f, -5.f});
            for (float s : {-1.f, 1.f}) AddBox(dark, {0.12f, 1.0f, 0.12f}, {s * 0.9f, 0.6f, -0.5f});
            for (float z : {-9.2f, -10.5f})
                for (float s : {-1.f, 1.f}) AddWheel(rubber, metal, {s * 1.0f, 0.52f, z}, 0.52f, 0.32f);
            return Parts{box, stripe, dark, rubber, metal};
        },
        {WorldPaint::White, WorldPaint::Blue, WorldPaint::DarkMetal, WorldPaint::Rubber, WorldPaint::Metal});
    GameObject& hitch = scene.CreateObject("Hitch", &trailer.transform());
    hitch.transform().SetLocalPosition({0.f, 1.25f, 0.f});
    return trailer;
}

GameObject& BuildPlane(Scene& scene, Transform* parent) {
    GameObject& plane = Piece(
        scene, parent, "Plane", "Plane",
        [] {
            // Fuselage: a lathe along Y turned to lie along Z (nose forward).
            std::vector<glm::vec2> profile = {{0.f, -4.2f}, {0.12f, -4.1f}, {0.45f, -2.f}, {0.62f, 0.f},
                                              {0.6f, 1.6f}, {0.45f, 2.2f},  {0.f, 2.35f}};
            MeshData body;
            body.Append(MakeLathe(profile, 16, 360.f, CreaseOptions{60.f}),
                        TranslateRotateScale({0.f, 1.6f, 0.f}, {90.f, 0.f, 0.f}));
            std::vector<glm::vec2> foil = {{0.8f, 0.f},  {0.3f, 0.1f},    {-0.4f, 0.07f},
                                           {-0.8f, 0.f}, {-0.3f, -0.05f}, {0.4f, -0.05f}};
            MeshData wing = MakeExtrusion(foil, 9.f);
            // Each column says where an axis of the extrusion goes: the foil's x along Z, its y
            // stays up, and the extruded length runs along X. The last column is the position.
            glm::mat4 span(0.f);
            span[0] = glm::vec4(0, 0, 1, 0);
            span[1] = glm::vec4(0, 1, 0, 0);
            span[2] = glm::vec4(1, 0, 0, 0);
            span[3] = glm::vec4(0, 2.0f, 0.4f, 1);
            body.Append(wing, span);
            MeshData tail = MakeExtrusion(foil, 3.f);
            // The tail reuses the same axes, so only the position is replaced.
            span[3] = glm::vec4(0, 1.75f, -3.6f, 1);
            // The scale stands on the right and so acts first, in the foil's own axes: the chord
            // shrinks from 1.6 to 0.96 m while the 3 m span is kept.
            body.Append(tail,
                        span * TranslateRotateScale({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.6f, 0.6f, 1.f}));
            MeshData fin = MakeExtrusion(
                std::vector<glm::vec2>{{0.3f, 0.f}, {-0.5f, 1.3f}, {-0.9f, 1.3f}, {-0.8f, 0.f}}, 0.08f);
            body.Append(fin, TranslateRotateScale({0.f, 1.9f, -3.4f}, {0.f, 90.f, 0.f}));
            MeshData glass = MakeSphere(0.5f, 12, 8);
            // The sphere becomes an ellipsoid 1.6 m long, sunk into the fuselage so that only its
            // upper part shows, up to y = 2.45.
            glass.Transform(TranslateRotateScale({0.f, 2.15f, 0.9f}, {0.f, 0.f, 0.f}, {0.8f, 0.6f, 1.6f}));
            MeshData rubber, metal;
            for (float s : {-1.f, 1.f}) {
                AddWheel(rubber, metal, {s * 1.1f, 0.3f, 0.9f}, 0.3f, 0.14f);
                // The 20 degree roll, mirrored by side, splays the legs: each foot ends near x =
                // 0.99, y = 0.33, beside the wheel at 1.1.
                AddBox(metal, {0.06f, 1.1f, 0.1f}, {s * 0.8f, 0.85f, 0.9f}, {0.f, 0.f, s * 20.f});
            }
            AddWheel(rubber, metal, {0.f, 0.2f, -3.6f}, 0.2f, 0.1f);
            return Parts{body, glass, rubber, metal};
        },
        {WorldPaint::White, WorldPaint::Glass, WorldPaint::Rubber, WorldPaint::Metal});
    // The propeller is a child with its origin on the shaft, so turning it about Z spins it. It
    // sits 0.1 m ahead of the nose, and its 1 m blades clear the ground by 0.6 m.
    GameObject& prop = Piece(scene, &plane.transform(), "Propeller", "PlanePropeller",
                             [] {
                                 MeshData blades;
                                 AddBox(blades, {0.14f, 2.0f, 0.04f}, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
                                 MeshData hub = MakeCone(0.2f, 0.02f, 0.4f, 12);
                                 hub.Transform(TranslateRotateScale({0.f, 0.f, 0.2f}, {90.f, 0.f, 0.f}));
                                 return Parts{blades, hub};
                             },
                             {WorldPaint::DarkMetal, WorldPaint::Red});
    prop.transform().SetLocalPosition({0.f, 1.6f, 2.45f});
    return plane;
}

}  // namespace ts
