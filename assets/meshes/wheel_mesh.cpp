/*
 * Builds the tyre and rim meshes of a wheel from turned profiles, flat extrusions and small
 * cylinders, each moved into wheel space, where X is the axle and +X faces outwards. Profiles are
 * pairs of radius and axial position, brought over by LatheToWheel; spoke outlines are drawn flat
 * in polar coordinates and brought over by FaceToWheel. MakeRim picks the spokes by design number,
 * dishes them once they are placed, and sets the hub at the depth the dish left. Tyre and rim take
 * their common radius from RimRadius, which keeps them fitting.
 */
#include "assets/meshes/wheel_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/profile_mesh.h"

namespace ts {

namespace {

constexpr int kSegments = 24;

// Lathe space (around Y) to wheel space (around X): swaps X and Y.
glm::mat4 LatheToWheel(float axial_offset = 0.f) {
    glm::mat4 m(0.f);
    // The columns are the images of the axes: lathe Y, the turning axis, becomes X, so a point at
    // height h lands at x = h + axial_offset. Swapping two axes is a reflection (determinant -1),
    // unlike the pure rotation in FaceToWheel.
    m[0] = glm::vec4(0.f, 1.f, 0.f, 0.f);
    m[1] = glm::vec4(1.f, 0.f, 0.f, 0.f);
    m[2] = glm::vec4(0.f, 0.f, 1.f, 0.f);
    m[3] = glm::vec4(axial_offset, 0.f, 0.f, 1.f);
    return m;
}

// Extrusion space (outline in XY, depth along Z) to the wheel face (outline in YZ, depth along X).
glm::mat4 FaceToWheel(float axial_center) {
    glm::mat4 m(0.f);
    m[0] = glm::vec4(0.f, 1.f, 0.f, 0.f);
    m[1] = glm::vec4(0.f, 0.f, 1.f, 0.f);
    m[2] = glm::vec4(1.f, 0.f, 0.f, 0.f);
    m[3] = glm::vec4(axial_center, 0.f, 0.f, 1.f);
    return m;
}

glm::vec2 Polar(float r, float a) {
    return {r * std::cos(a), r * std::sin(a)};
}

// A straight spoke between two radii; `twist` turns the outer end.
std::vector<glm::vec2> Spoke(float r0, float r1, float angle, float w0, float w1, float twist = 0.f) {
    // Half the width divided by the radius is the half angle, so widths are arc lengths and both
    // radii must be above zero. The five-spoke root gives 0.17 / 0.216 = 0.79 radians each way,
    // more than half the 1.26 between spokes, so neighbours overlap at the hub.
    return {Polar(r0, angle - w0 * 0.5f / r0), Polar(r1, angle + twist - w1 * 0.5f / r1),
            Polar(r1, angle + twist + w1 * 0.5f / r1), Polar(r0, angle + w0 * 0.5f / r0)};
}

// A blade bending through `sweep` radians on its way out.
std::vector<glm::vec2> Blade(float r0, float r1, float angle, float w0, float w1, float sweep) {
    std::vector<glm::vec2> left, right;
    const int steps = 6;
    for (int k = 0; k <= steps; ++k) {
        float t = static_cast<float>(k) / steps;
        float r = r0 + (r1 - r0) * t;
        // The square keeps the blade nearly radial at the root and bends it towards the rim:
        // halfway out it has turned a quarter of `sweep`.
        float a = angle + sweep * t * t;
        float w = w0 + (w1 - w0) * t;
        left.push_back(Polar(r, a - w * 0.5f / r));
        right.push_back(Polar(r, a + w * 0.5f / r));
    }
    std::vector<glm::vec2> out = left;
    out.insert(out.end(), right.rbegin(), right.rend());
    return out;
}

// Pushes the spokes' inner ends into the wheel: a dished face.
void Dish(MeshData& mesh, float r_outer, float depth) {
    for (auto& p : mesh.positions) {
        float r = std::sqrt(p.y * p.y + p.z * p.z);
        // The radius is measured in Y and Z, so the mesh must already have gone through
        // FaceToWheel. The push is full at the axle and fades to none at r_outer: with depth 0.04,
        // a point halfway out moves back 0.02.
        p.x -= depth * std::clamp(1.f - r / r_outer, 0.f, 1.f);
    }
    mesh.ComputeSmoothNormals();
}

}  // namespace

const char* RimDesignName(int design) {
    static const char* names[kRimDesignCount] = {"FiveSpoke", "MultiSpoke", "SplitSpoke", "Turbine",
                                                 "SteelDish"};
    // An unknown number gives an empty name here, while MakeRim clamps it. The order of the names
    // must match the cases there.
    return design >= 0 && design < kRimDesignCount ? names[design] : "";
}

float RimRadius(float tyre_radius) {
    return tyre_radius * 0.64f;
}

MeshData MakeTyre(float radius, float width) {
    const float r = radius, rr = RimRadius(radius), w = width;
    // From the inner bead over the tread to the outer bead, widest at 0.8 of the radius, with a
    // centre groove 0.01 deep. The 0.012 and 0.01 are fixed lengths and do not scale with the
    // tyre.
    const std::vector<glm::vec2> profile = {
        {rr, -0.42f * w},       {r * 0.80f, -0.50f * w}, {r * 0.93f, -0.49f * w}, {r - 0.012f, -0.45f * w},
        {r, -0.36f * w},        {r, -0.12f * w},         {r - 0.01f, -0.1f * w},  {r - 0.01f, 0.1f * w},
        {r, 0.12f * w},         {r, 0.36f * w},          {r - 0.012f, 0.45f * w}, {r * 0.93f, 0.49f * w},
        {r * 0.80f, 0.50f * w}, {rr, 0.42f * w}};
    MeshData tyre;
    tyre.Append(MakeLathe(profile, kSegments, 360.f, CreaseOptions{35.f}), LatheToWheel());
    // The brake disc and hub behind the rim, so the wheel is not see-through.
    const std::vector<glm::vec2> back = {{rr * 0.98f, -0.25f * w}, {0.f, -0.25f * w}};
    tyre.Append(MakeLathe(back, kSegments, 360.f), LatheToWheel());
    const std::vector<glm::vec2> disc = {
        {rr * 0.82f, -0.05f * w}, {rr * 0.82f, 0.02f * w}, {rr * 0.3f, 0.02f * w}};
    tyre.Append(MakeLathe(disc, kSegments, 360.f, CreaseOptions{30.f}), LatheToWheel());
    return tyre;
}

RimMeshes MakeRim(int design, float tyre_radius, float tyre_width) {
    design = std::clamp(design, 0, kRimDesignCount - 1);
    const float rr = RimRadius(tyre_radius), w = tyre_width;
    const float ro = rr * 0.95f;   // spokes reach the barrel here
    const float rh = rr * 0.27f;   // hub radius
    const float face = 0.36f * w;  // outer face of the rim
    RimMeshes out;
    // Barrel seen through the spokes (faces the axle) and the lip round the face.
    const std::vector<glm::vec2> barrel = {
        {rr * 0.99f, 0.40f * w}, {rr * 0.97f, 0.36f * w}, {rr * 0.97f, -0.36f * w}};
    out.metal.Append(MakeLathe(barrel, kSegments, 360.f, CreaseOptions{30.f}), LatheToWheel());
    MeshData lip = MakeTorus(rr * 0.985f, 0.016f, kSegments, 8);
    out.metal.Append(lip, LatheToWheel(face + 0.02f));

    const float tau = glm::two_pi<float>();
    MeshData spokes;
    // `dish` is used twice, to push the spokes in and to lower the hub by the same amount, so a
    // new design has to set a value that suits both.
    float dish = 0.03f;
    float hub_height = 0.05f;
    switch (design) {
        case 0:
            for (int k = 0; k < 5; ++k)
                spokes.Append(
                    MakeExtrusion(Spoke(rh * 0.8f, ro, tau * k / 5.f, rr * 0.34f, rr * 0.2f), 0.045f));
            dish = 0.035f;
            break;
        case 1:
            for (int k = 0; k < 10; ++k)
                spokes.Append(
                    MakeExtrusion(Spoke(rh * 0.85f, ro, tau * k / 10.f, rr * 0.11f, rr * 0.075f), 0.035f));
            dish = 0.02f;
            break;
        case 2:
            // The two spokes of a pair start 0.1 radians apart and twist away to 0.34 at the rim:
            // 0.05 + 0.12 = 0.17 to either side.
            for (int k = 0; k < 6; ++k)
                for (float side : {-1.f, 1.f})
                    spokes.Append(MakeExtrusion(Spoke(rh * 0.85f, ro, tau * k / 6.f + side * 0.05f,
                                                      rr * 0.09f, rr * 0.07f, side * 0.12f),
                                                0.04f));
            dish = 0.05f;
            break;
        case 3:
            for (int k = 0; k < 8; ++k)
                spokes.Append(MakeExtrusion(
                    Blade(rh * 0.85f, ro, tau * k / 8.f, rr * 0.16f, rr * 0.26f, 0.45f), 0.03f));
            dish = 0.015f;
            hub_height = 0.04f;
            break;
        case 4: {
            // A pressed steel disc with round holes.
            const std::vector<glm::vec2> disc = {{ro, face - 0.025f}, {rr * 0.7f, face - 0.012f}, {rh, face}};
            out.metal.Append(MakeLathe(disc, kSegments, 360.f, CreaseOptions{25.f}), LatheToWheel());
            for (int k = 0; k < 8; ++k) {
                float a = tau * (k + 0.5f) / 8.f;
                // The holes are thin dark cylinders, not cuts in the metal. The inner matrix turns
                // the cylinder's Y axis to Z, the depth axis FaceToWheel expects, and moves it to
                // c in the outline plane.
                MeshData hole = MakeCylinder(rr * 0.09f, 0.004f, 12);
                glm::vec2 c = Polar(rr * 0.6f, a);
                out.dark.Append(hole, glm::mat4(FaceToWheel(face - 0.012f)) *
                                          glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0),
                                                    glm::vec4(0, -1, 0, 0), glm::vec4(c.x, c.y, 0, 1)));
            }
            dish = 0.f;
            hub_height = 0.03f;
            break;
        }
        default:
            break;
    }
    if (!spokes.Empty()) {
        MeshData placed;
        placed.Append(spokes, FaceToWheel(face - 0.02f));
        Dish(placed, ro, dish);
        out.metal.Append(placed);
    }
    // Hub with its nuts and centre cap.
    const float hub_top = face - dish + 0.01f;
    const std::vector<glm::vec2> hub = {
        {rh, hub_top - hub_height}, {rh, hub_top}, {rh * 0.55f, hub_top + 0.008f}};
    out.metal.Append(MakeLathe(hub, kSegments, 360.f, CreaseOptions{30.f}), LatheToWheel());
    for (int k = 0; k < 5; ++k) {
        glm::vec2 c = Polar(rh * 0.68f, tau * k / 5.f + 0.3f);
        MeshData nut = MakeCylinder(0.011f, 0.02f, 6);
        // Nuts already stand along Y, the lathe axis, so they need no turn: c goes into lathe X
        // and Z, and the swap carries it to the wheel's Y and Z.
        out.dark.Append(nut, LatheToWheel(hub_top + 0.005f) *
                                 glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                                           glm::vec4(0, 0, 1, 0), glm::vec4(c.x, 0, c.y, 1)));
    }
    MeshData cap = MakeCylinder(rh * 0.45f, 0.012f, 16);
    out.dark.Append(cap, LatheToWheel(hub_top + 0.01f));
    return out;
}

}  // namespace ts
