/*
 * Builds the meshes of one body-kit option for one slot, fitted to a given car body. BuildKitPart
 * limits the option and hands over to KitBuilder, whose slot methods measure the body through
 * BodyLoft and add shapes to the part's paint, trim, chrome and glow meshes. Most long pieces are
 * a cross-section swept along a path that follows the body; smaller details are boxes and
 * cylinders placed against the same measurements. Painted faces get their atlas coordinates last,
 * once the whole part exists. In these methods u is the distance from the nose, which ZAt turns
 * into the car's z, with the nose towards +z.
 */
#include "assets/meshes/body_kit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/profile_mesh.h"

namespace ts {

namespace {

constexpr glm::vec3 kUp(0.f, 1.f, 0.f);

// Spreads points evenly along the length of the path, with `spacing` as the widest gap. A path
// 0.12 long at spacing 0.05 gets ceil(2.4) + 1 = 4 points, 0.04 apart. The ends are kept, but
// corners between them may be cut. A path of fewer than two points comes back unchanged.
std::vector<glm::vec3> Resample(const std::vector<glm::vec3>& path, float spacing) {
    std::vector<glm::vec3> out;
    if (path.size() < 2) return path;
    std::vector<float> dist(path.size(), 0.f);
    for (size_t i = 1; i < path.size(); ++i) dist[i] = dist[i - 1] + glm::distance(path[i], path[i - 1]);
    const float total = dist.back();
    const int n = std::max(2, static_cast<int>(std::ceil(total / spacing)) + 1);
    // Never goes back, because d grows with k; one pass over the segments serves all the points.
    size_t seg = 0;
    for (int k = 0; k < n; ++k) {
        float d = total * static_cast<float>(k) / static_cast<float>(n - 1);
        while (seg + 2 < path.size() && dist[seg + 1] < d) ++seg;
        // The floor keeps repeated points, which make a segment of zero length, from dividing by
        // zero.
        float span = std::max(dist[seg + 1] - dist[seg], 1e-6f);
        out.push_back(glm::mix(path[seg], path[seg + 1], std::clamp((d - dist[seg]) / span, 0.f, 1.f)));
    }
    return out;
}

// `euler` is in degrees. A `round` of 0 gives a sharp-edged box.
void AddBox(MeshData& mesh, const glm::vec3& size, const glm::vec3& center,
            const glm::vec3& euler = glm::vec3(0.f), float round = 0.f) {
    MeshData box = round > 0.f ? MakeRoundedBox(size, round, 1) : MakeBox(size);
    mesh.Append(box, TranslateRotateScale(center, euler));
}

// A cylinder lying along Z (exhausts, lamps).
void AddCylinderZ(MeshData& mesh, float radius, float length, const glm::vec3& center, int sides = 14) {
    mesh.Append(MakeCylinder(radius, length, sides), TranslateRotateScale(center, {90.f, 0.f, 0.f}));
}

// A flat-faced bar section: from inside the body (s < 0) out to `depth`, between heights t0..t1.
std::vector<glm::vec2> BarSection(float depth, float t0, float t1, float round) {
    // In these sections x points out of the body and y up from the path. Starting at -0.03 buries
    // the inner edge, so small changes in the body's width leave no gap. The top corner is cut
    // further back than the bottom one, 1.5 times `round` against 1.
    return {{-0.03f, t0},        {depth - round, t0},        {depth, t0 + round},
            {depth, t1 - round}, {depth - round * 1.5f, t1}, {-0.03f, t1}};
}
// A flat plate with its upper face at height t, reaching out to s1; the thickness hangs below t.
std::vector<glm::vec2> PlateSection(float s1, float t, float thickness) {
    return {{-0.03f, t - thickness}, {s1, t - thickness}, {s1, t}, {-0.03f, t}};
}

class KitBuilder {
  public:
    // Keeps references to its arguments, so both must outlive the builder.
    KitBuilder(const BodyLoft& loft, const CarBodyMeshes& body)
        : loft_(loft), car_(loft.car()), shape_(car_.shape), body_(body), bottom_(car_.ride_height) {}

    // Each slot method fills the part, then the painted mesh is mapped to the livery. Trim, chrome
    // and glow get no atlas coordinates.
    KitPart Build(KitSlot slot, int option) {
        KitPart part;
        switch (slot) {
            case KitSlot::FrontBumper:
                Bumper(part, option, true);
                break;
            case KitSlot::RearBumper:
                Bumper(part, option, false);
                break;
            case KitSlot::SideSkirt:
                Skirt(part, option);
                break;
            case KitSlot::Hood:
                Hood(part, option);
                break;
            case KitSlot::Roof:
                Roof(part, option);
                break;
            case KitSlot::Spoiler:
                Spoiler(part, option);
                break;
            // Nothing is built here for wheels; the part stays empty.
            case KitSlot::Wheels:
                break;
        }
        const BodyAtlasFrame& frame = body_.atlas;
        // The region for faces that do not look sideways. Side skirts also fall through to Rear
        // here, but the function below never returns that value for them.
        const BodyRegion lid = slot == KitSlot::Hood   ? BodyRegion::Hood
                               : slot == KitSlot::Roof ? BodyRegion::Roof
                               : slot == KitSlot::Spoiler
                                   ? (shape_.roof_spoiler ? BodyRegion::Roof : BodyRegion::Trunk)
                               : slot == KitSlot::FrontBumper ? BodyRegion::Front
                                                              : BodyRegion::Rear;
        ApplyAtlasUvs(part.paint, frame, [&](const glm::vec3& c, const glm::vec3& n) {
            // A face counts as flank when its normal points more sideways than lengthwise. A
            // bumper corner with normal (0.7, 0, 0.71) passes the first test but not the second,
            // so it keeps the paint of the car's end.
            const bool flank = std::abs(n.x) > 0.6f && std::abs(n.x) >= std::abs(n.z);
            // Skirts take the flank's paint on all their faces, even those looking up or down, so
            // the livery runs on from the door. The sign of x picks the side.
            if (slot == KitSlot::SideSkirt || flank)
                return c.x < 0.f ? BodyRegion::LeftSide : BodyRegion::RightSide;
            return lid;
        });
        return part;
    }

  private:
    // The widest reach of the body over the bumper band, so a bar never sinks into a bulge.
    float BandHalfWidth(float u) const {
        float w = 0.f;
        for (float dy : {0.015f, 0.07f, 0.15f}) w = std::max(w, loft_.OuterHalfWidth(u, bottom_ + dy));
        return w;
    }

    // Round the nose (front) or the tail at height y, from one wheel arch to the other, running so
    // that the sweep's sideways axis points out of the body.
    std::vector<glm::vec3> EndPath(bool front, float y) const {
        // How far the bumper may run back from the end of the car: up to 2 cm short of the wheel
        // arch.
        const float len = car_.length;
        const float reach = front ? loft_.FrontAxleU() - loft_.ArchRadius() - 0.02f
                                  : len - (loft_.RearAxleU() + loft_.ArchRadius() + 0.02f);
        std::vector<float> us;
        for (float u : loft_.stations()) {
            float from_end = front ? u : len - u;
            if (from_end <= reach) us.push_back(from_end);
        }
        // Towards the tail the distance from the end shrinks as u grows, so the rear list comes
        // out reversed; after sorting, both ends start at the bumper face.
        std::sort(us.begin(), us.end());
        std::vector<glm::vec3> side;  // from the end backwards along the right (front) or left (rear)
        for (float d : us) {
            float u = front ? d : len - d;
            side.emplace_back(BandHalfWidth(u), y, car_.ZAt(u));
        }
        std::vector<glm::vec3> path;
        const float sx = front ? 1.f : -1.f;
        // The first loop goes from the arch to the end of the car, the second returns on the other
        // side with x negated. `sx` swaps the starting side for the rear, because reversing the
        // direction of travel there is what keeps the sweep's outward axis pointing away from the
        // car.
        for (auto it = side.rbegin(); it != side.rend(); ++it) path.emplace_back(sx * it->x, y, it->z);
        for (auto it = side.begin(); it != side.end(); ++it) path.emplace_back(-sx * it->x, y, it->z);
        // Even spacing evens out the stations, including the long straight run across the end.
        return Resample(path, 0.05f);
    }

    // Front face point of the bumper at lateral x (the flat middle of the end).
    float EndZ(bool front, float depth) const { return front ? car_.NoseZ() + depth : car_.TailZ() - depth; }

    // Both ends share the bar and the plain option 0, then branch. The bar is paint; the additions
    // go to trim, chrome or glow. Option 3 is the final `else` in both branches, so a new option
    // needs its own test before it.
    void Bumper(KitPart& part, int option, bool front) {
        const float y = bottom_ + 0.07f;
        const std::vector<glm::vec3> path = EndPath(front, y);
        // Heights relative to the path, which runs 0.07 above the body's bottom: the bar covers
        // bottom - 0.015 to bottom + 0.16.
        const float t0 = -0.085f, t1 = 0.09f;
        const float depth = option == 0 ? 0.035f : option == 1 ? 0.04f : option == 2 ? 0.055f : 0.065f;
        part.paint.Append(MakeSweep(BarSection(depth, t0, t1, 0.022f), path, kUp));
        const float end_w = BandHalfWidth(front ? 0.f : car_.length);
        const float dir = front ? 1.f : -1.f;
        // `extra` is measured outwards from the bar's face at either end, so a negative value
        // moves a detail into the car.
        auto face_z = [&](float extra) { return EndZ(front, depth + extra); };
        if (option == 0) {
            AddBox(part.trim, {end_w * 1.2f, 0.025f, 0.01f}, {0.f, y - 0.05f, face_z(0.003f)});
            return;
        }
        if (front) {
            if (option == 1) {
                // Hangs 4 mm below the bar's lower edge and reaches 5 cm past its face, forming a
                // lip along the whole path.
                part.trim.Append(MakeSweep(PlateSection(depth + 0.05f, t0 - 0.004f, 0.016f), path, kUp));
                AddBox(part.trim, {end_w * 0.9f, 0.05f, 0.012f}, {0.f, y - 0.03f, face_z(0.004f)}, {},
                       0.004f);
            } else if (option == 2) {
                part.trim.Append(MakeSweep(PlateSection(depth + 0.13f, t0 - 0.004f, 0.02f), path, kUp));
                AddBox(part.trim, {end_w * 1.1f, 0.075f, 0.014f}, {0.f, y - 0.01f, face_z(0.005f)}, {},
                       0.006f);
                // The tilt takes the sign of s, so the two sides are mirror images.
                for (float s : {-1.f, 1.f}) {
                    AddBox(part.trim, {0.14f, 0.012f, 0.12f}, {s * (end_w - 0.02f), y + 0.03f, face_z(0.02f)},
                           {0.f, 0.f, s * 18.f});
                    AddBox(part.trim, {0.012f, 0.1f, 0.14f}, {s * (end_w + 0.08f), y - 0.07f, face_z(0.05f)});
                }
            } else {
                part.trim.Append(MakeSweep(PlateSection(depth + 0.04f, t0 - 0.004f, 0.014f), path, kUp));
                AddBox(part.trim, {end_w * 0.95f, 0.11f, 0.016f}, {0.f, y, face_z(0.006f)}, {}, 0.01f);
                // The lamps are the bumper's only glowing pieces; they sit below the trim openings
                // at the same x.
                for (float s : {-1.f, 1.f}) {
                    const float x = s * (end_w - 0.17f);
                    AddBox(part.trim, {0.2f, 0.06f, 0.016f}, {x, y + 0.035f, face_z(0.006f)}, {}, 0.01f);
                    AddCylinderZ(part.glow, 0.034f, 0.02f, {x, y - 0.045f, face_z(0.006f)});
                }
            }
            return;
        }
        // Rear: diffusers and exhausts.
        auto exhaust = [&](float x, float r) {
            // The pipe is 0.16 long and centred 0.04 inside the face, so it ends 0.04 beyond it.
            // The dark disc below spans 0.040 to 0.044 and so covers that end, looking like the
            // open bore.
            AddCylinderZ(part.chrome, r, 0.16f, {x, bottom_ - 0.005f, face_z(-0.04f)});
            AddCylinderZ(part.trim, r * 0.78f, 0.004f, {x, bottom_ - 0.005f, face_z(0.042f)});
        };
        if (option == 1) {
            part.trim.Append(MakeSweep(PlateSection(depth + 0.02f, t0 - 0.004f, 0.02f), path, kUp));
            for (int k = -2; k <= 2; ++k)
                AddBox(part.trim, {0.012f, 0.08f, 0.2f}, {k * 0.18f, bottom_ - 0.02f, face_z(-0.08f)});
            exhaust(0.5f, 0.038f);
            exhaust(-0.5f, 0.038f);
        } else if (option == 2) {
            part.trim.Append(MakeSweep(PlateSection(depth + 0.015f, t0 + 0.02f, 0.05f), path, kUp));
            for (float x : {-0.56f, -0.44f, 0.44f, 0.56f}) exhaust(x, 0.033f);
        } else {
            part.trim.Append(MakeSweep(PlateSection(depth + 0.06f, t0 - 0.004f, 0.025f), path, kUp));
            for (int k = -3; k <= 3; ++k)
                AddBox(part.trim, {0.012f, 0.11f, 0.26f}, {k * 0.13f, bottom_ - 0.03f, face_z(-0.08f)});
            exhaust(0.f, 0.055f);
            // Only the rear bumper gets this far, so `dir` is -1 and the box sits off centre at x
            // = -0.3.
            AddBox(part.chrome, {0.05f, 0.035f, 0.06f}, {0.3f * dir, y + 0.02f, face_z(0.02f)});
        }
    }

    // Builds the +x side along a path between the wheel arches and mirrors it at the end. The path
    // starts at the rear, so `path.front()` is the rearmost point.
    void Skirt(KitPart& part, int option) {
        const float u0 = loft_.FrontAxleU() + loft_.ArchRadius() + 0.03f;
        const float u1 = loft_.RearAxleU() - loft_.ArchRadius() - 0.03f;
        const float y = bottom_ + 0.06f;
        std::vector<glm::vec3> path;
        for (int k = 0; k <= 12; ++k) {
            float u = u1 + (u0 - u1) * static_cast<float>(k) / 12.f;  // rear to front: outward is +X
            float w = 0.f;
            // The widest of three heights is used, so the skirt does not sink into a bulge of the
            // sill.
            for (float dy : {0.02f, 0.06f, 0.12f}) w = std::max(w, loft_.OuterHalfWidth(u, bottom_ + dy));
            path.emplace_back(w, y, car_.ZAt(u));
        }
        KitPart right;
        switch (option) {
            case 0:
                right.paint.Append(MakeSweep(std::vector<glm::vec2>{{-0.03f, -0.04f},
                                                                    {0.012f, -0.04f},
                                                                    {0.02f, -0.028f},
                                                                    {0.018f, 0.05f},
                                                                    {-0.03f, 0.06f}},
                                             path, kUp));
                break;
            case 1:
            case 2:
                right.paint.Append(MakeSweep(
                    std::vector<glm::vec2>{
                        {-0.03f, -0.09f}, {0.05f, -0.09f}, {0.058f, -0.07f}, {0.04f, 0.06f}, {-0.03f, 0.08f}},
                    path, kUp));
                // The plate's top at -0.088 overlaps the section's bottom at -0.09 by 2 mm,
                // leaving no slit between them.
                right.trim.Append(MakeSweep(PlateSection(0.064f, -0.088f, 0.016f), path, kUp));
                if (option == 2) {
                    const glm::vec3 rear = path.front();
                    // The fins stand 0.16, 0.29 and 0.42 ahead of the rear end of the path.
                    for (int k = 0; k < 3; ++k)
                        AddBox(right.trim, {0.012f, 0.05f, 0.09f},
                               {rear.x + 0.052f, y - 0.02f, rear.z + 0.16f + 0.13f * k}, {0.f, 0.f, -8.f});
                    AddBox(right.trim, {0.02f, 0.07f, 0.28f}, {rear.x + 0.045f, y + 0.1f, rear.z + 0.1f}, {},
                           0.01f);
                }
                break;
            default: {
                std::vector<glm::vec3> tube;
                // Carries the tube 0.13 outside the body, following its width.
                for (const auto& p : path) tube.emplace_back(p.x + 0.13f, bottom_ - 0.01f, p.z);
                right.chrome.Append(MakeTube(tube, 0.03f, 10));
                for (float t : {0.12f, 0.5f, 0.88f}) {
                    // The path has 13 points, so the fractions pick indices 1, 6 and 10 after
                    // truncation.
                    const glm::vec3 p = tube[static_cast<size_t>(t * (tube.size() - 1))];
                    // Centred 0.07 inside the tube and 0.14 wide, the bracket runs from the tube's
                    // axis to 1 cm inside the body.
                    AddBox(right.trim, {0.14f, 0.03f, 0.05f}, {p.x - 0.07f, p.y, p.z});
                }
                right.trim.Append(MakeSweep(PlateSection(0.11f, 0.f, 0.012f), tube, kUp));
                break;
            }
        }
        // Glow is not in the list because no skirt uses it; an option that adds lamps has to
        // extend it, or they would appear on one side only.
        for (MeshData* m : {&right.paint, &right.trim, &right.chrome}) *m = WithMirrorX(*m);
        part = std::move(right);
    }

    // A panel over the whole hood, lifted off it; options raise bulges, cut vents or mount a blower.
    void Hood(KitPart& part, int option) {
        // The panel starts behind the rounding of the nose, at least 5 cm back, and stops 3 cm
        // short of the cowl.
        const float u0 = std::max(shape_.nose_round * 0.75f, 0.05f);
        const float u1 = shape_.cowl - 0.03f;
        const float len = u1 - u0;
        const int nx = 16;
        std::vector<float> rows;
        for (int k = 0; k <= 12; ++k) rows.push_back(u0 + len * static_cast<float>(k) / 12.f);
        const float scoop_u = u0 + 0.42f * len;
        if (option == 2) {
            // Two extra rows, 3 cm apart, give the scoop a steep front. On the even rows alone the
            // step would be smeared over a twelfth of the hood.
            rows.push_back(scoop_u);
            rows.push_back(scoop_u + 0.03f);
        }
        const float vent_u0 = u0 + 0.55f * len, vent_u1 = u0 + 0.8f * len;
        // Pairs of rows 1 cm apart at the front and back of the vents make their end walls steep.
        if (option == 3)
            for (float v : {vent_u0, vent_u0 + 0.01f, vent_u1 - 0.01f, vent_u1}) rows.push_back(v);
        // Needed because the extra rows were added at the end, while the quads below join
        // neighbouring rows.
        std::sort(rows.begin(), rows.end());

        // Half the panel's width at u, a little inside the hood's own edge, so the panel narrows
        // with the body.
        auto edge = [&](float u) { return loft_.SectionAt(u)[9].x * 0.86f; };
        // Smoothstep: 0 up to e0, 1 from e1 on, with no kink at either end.
        auto smooth = [](float e0, float e1, float v) {
            float t = std::clamp((v - e0) / (e1 - e0), 0.f, 1.f);
            return t * t * (3.f - 2.f * t);
        };
        // Height above the hood, and whether a point sits in a dark opening.
        auto bump = [&](float u, float fx, bool* dark) -> float {
            *dark = false;
            // fx runs from -1 to 1 across the panel, so these limits are shares of its half width.
            const float ax = std::abs(fx);
            switch (option) {
                case 1: {
                    // Falls smoothly from 1 at the centre to 0 at the rim: halfway, at ax = 0.21,
                    // it is (1 - 0.25) squared = 0.5625, a bulge of about 0.025 at full length.
                    float across = ax < 0.42f ? std::pow(1.f - (ax / 0.42f) * (ax / 0.42f), 2.f) : 0.f;
                    return 0.045f * across * smooth(u0 + 0.1f * len, u0 + 0.55f * len, u);
                }
                case 2: {
                    float across = ax < 0.3f ? std::pow(1.f - (ax / 0.3f) * (ax / 0.3f), 1.5f) : 0.f;
                    // The full height is reached within 3 cm. The points at the foot of that rise
                    // are marked dark, which turns the steep face into the scoop's mouth.
                    float along = u < scoop_u ? 0.f : std::min(1.f, (u - scoop_u) / 0.03f);
                    *dark = u > scoop_u - 1e-4f && u < scoop_u + 0.03f - 1e-4f && across > 0.f;
                    return 0.075f * across * along;
                }
                case 3: {
                    // Grid columns lie 0.125 apart, so of these limits 0.375 and 0.5 fall inside;
                    // each vent is dark between those two columns and its sides slope over the
                    // columns next to them.
                    bool in_x = ax > 0.28f && ax < 0.62f;
                    bool in_u = u > vent_u0 + 1e-4f && u < vent_u1 - 1e-4f;
                    *dark = in_x && in_u;
                    // The 5 mm margins lie between the paired rows, so the outer row stays at hood
                    // level and the inner one drops by 12 mm.
                    return (in_x && u > vent_u0 + 0.005f && u < vent_u1 - 0.005f) ? -0.012f : 0.f;
                }
                // Option 0 is the plain panel; option 4 also starts from it and adds the blower
                // afterwards.
                default:
                    return 0.f;
            }
        };
        std::vector<std::vector<uint32_t>> ids(rows.size(), std::vector<uint32_t>(nx + 1));
        std::vector<std::vector<bool>> dark_at(rows.size(), std::vector<bool>(nx + 1));
        MeshData grid;
        for (size_t r = 0; r < rows.size(); ++r) {
            const float u = rows[r], e = edge(u);
            for (int i = 0; i <= nx; ++i) {
                const float fx = -1.f + 2.f * static_cast<float>(i) / nx;
                // The outer ring of points is sunk 4 mm into the body, while the rest floats 5 mm
                // above it. The panel thus closes against the body at its rim and does not flicker
                // through it elsewhere.
                const bool border = i == 0 || i == nx || r == 0 || r + 1 == rows.size();
                bool dark = false;
                float h = bump(u, fx, &dark);
                float y = loft_.TopSurfaceAt(u, fx * e) + (border ? -0.004f : 0.005f) + h;
                dark_at[r][static_cast<size_t>(i)] = dark;
                ids[r][static_cast<size_t>(i)] = grid.AddVertex({fx * e, y, car_.ZAt(u)}, kUp, {0.f, 0.f});
            }
        }
        MeshData dark_quads;
        for (size_t r = 0; r + 1 < rows.size(); ++r)
            for (int i = 0; i < nx; ++i) {
                const uint32_t a = ids[r][static_cast<size_t>(i)], b = ids[r][static_cast<size_t>(i + 1)];
                const uint32_t c = ids[r + 1][static_cast<size_t>(i + 1)],
                               d = ids[r + 1][static_cast<size_t>(i)];
                // Judged by the two front corners of the quad: a vent's front wall stays painted,
                // while its floor and rear wall are dark.
                const bool dark =
                    dark_at[r][static_cast<size_t>(i)] && dark_at[r][static_cast<size_t>(i + 1)];
                (dark ? dark_quads : grid).AddQuad(a, b, c, d);
            }
        // The dark openings share the grid's vertices: split them off into their own mesh.
        dark_quads.positions = grid.positions;
        // The dark quads' indices refer to the grid's vertex list, so they need the full copy;
        // unused vertices may be dropped only after it.
        dark_quads.normals = grid.normals;
        dark_quads.uvs = grid.uvs;
        // Each mesh gets normals from its own quads, replacing the upward placeholders, so paint
        // and opening do not shade into each other.
        grid.ComputeSmoothNormals();
        dark_quads.ComputeSmoothNormals();
        grid.DropUnusedVertices();
        dark_quads.DropUnusedVertices();
        part.paint.Append(grid);
        part.trim.Append(dark_quads);
        if (option == 3) {
            // Four slats per vent, at 0.2 to 0.8 of its length. The centre 0.45 and width 0.34
            // match the vent's limits, 0.28 to 0.62.
            for (float s : {-1.f, 1.f})
                for (int k = 0; k < 4; ++k) {
                    float u = vent_u0 + (vent_u1 - vent_u0) * (0.2f + 0.2f * k);
                    float x = s * 0.45f * edge(u);
                    AddBox(part.trim, {0.34f * edge(u), 0.008f, 0.012f},
                           {x, loft_.TopSurfaceAt(u, x) + 0.002f, car_.ZAt(u)}, {-25.f, 0.f, 0.f});
                }
        }
        if (option == 4) {
            const float u = u0 + 0.58f * len;
            const float base = loft_.TopSurfaceAt(u, 0.f);
            const float z = car_.ZAt(u);
            // The blower is stacked upwards from the hood: this block ends at base + 0.14, the
            // plate spans 0.135 to 0.165, and the scoop stands on 0.165.
            AddBox(part.chrome, {0.3f, 0.16f, 0.4f}, {0.f, base + 0.06f, z}, {}, 0.02f);
            AddBox(part.chrome, {0.36f, 0.03f, 0.46f}, {0.f, base + 0.15f, z}, {}, 0.01f);
            MeshData scoop = MakeExtrusion(
                std::vector<glm::vec2>{
                    {0.18f, 0.f}, {-0.18f, 0.f}, {-0.2f, 0.05f}, {0.12f, 0.12f}, {0.2f, 0.12f}},
                0.34f);
            // The quarter turn lays the outline's x axis along the car with +x forward, so the
            // extrusion's depth becomes the scoop's width. The dark box that follows sits at the
            // outline's front, z + 0.2.
            part.paint.Append(scoop, TranslateRotateScale({0.f, base + 0.165f, z}, {0.f, -90.f, 0.f}));
            AddBox(part.trim, {0.28f, 0.09f, 0.01f}, {0.f, base + 0.225f, z + 0.2f});
            for (float x : {-0.07f, 0.07f})
                AddBox(part.trim, {0.11f, 0.005f, 0.11f}, {x, base + 0.17f, z - 0.05f});
        }
    }

    void Roof(KitPart& part, int option) {
        const float rf = shape_.roof_front, rr = shape_.roof_rear;
        const float roof_len = rr - rf;
        const float wr = shape_.roof_width * car_.width * 0.5f;
        switch (option) {
            case 0: {  // a small fin aerial at the back of the roof
                // Stays 15 cm ahead of the roof's rear edge, or a fifth of the roof on short ones:
                // a roof of 0.5 gives 0.1.
                const float u = rr - std::min(0.15f, roof_len * 0.2f);
                MeshData fin = MakeExtrusion(
                    std::vector<glm::vec2>{{0.07f, 0.f}, {0.02f, 0.055f}, {-0.01f, 0.062f}, {-0.09f, 0.f}},
                    0.045f);
                part.paint.Append(
                    fin, TranslateRotateScale({0.f, loft_.TopSurfaceAt(u, 0.f) - 0.005f, car_.ZAt(u)},
                                              {0.f, -90.f, 0.f}));
                break;
            }
            case 1: {  // rally roof scoop
                const float u = rf + 0.12f;
                MeshData scoop = MakeExtrusion(
                    std::vector<glm::vec2>{
                        {0.f, -0.01f}, {0.f, 0.075f}, {-0.05f, 0.08f}, {-0.42f, 0.035f}, {-0.5f, -0.01f}},
                    0.36f);
                const float y = loft_.TopSurfaceAt(u, 0.f);
                part.paint.Append(scoop, TranslateRotateScale({0.f, y, car_.ZAt(u)}, {0.f, -90.f, 0.f}));
                // A dark plate 2 mm ahead of the scoop's front face, which reads as its intake.
                AddBox(part.trim, {0.3f, 0.055f, 0.01f}, {0.f, y + 0.04f, car_.ZAt(u) + 0.002f});
                break;
            }
            case 2: {  // roof rack: rails, feet and cross bars
                const float u0 = rf + 0.08f, u1 = rr - 0.08f;
                for (float s : {-1.f, 1.f}) {
                    const float x = s * wr * 0.82f;
                    std::vector<glm::vec3> rail;
                    for (int k = 0; k <= 6; ++k) {
                        float u = u0 + (u1 - u0) * k / 6.f;
                        // Follows the roof's curve at a constant 0.07, the height the feet below
                        // are made to bridge.
                        rail.emplace_back(x, loft_.TopSurfaceAt(u, x) + 0.07f, car_.ZAt(u));
                    }
                    part.trim.Append(MakeTube(rail, 0.016f, 8));
                    for (float u : {u0 + 0.02f, u1 - 0.02f})
                        AddBox(part.trim, {0.04f, 0.07f, 0.06f},
                               {x, loft_.TopSurfaceAt(u, x) + 0.035f, car_.ZAt(u)});
                }
                for (int k = 0; k < 3; ++k) {
                    const float u = u0 + (u1 - u0) * (0.15f + 0.35f * k);
                    // Measured where the rails run, not in the middle, because the roof may be
                    // domed. At 0.085 against the rails' 0.07 the bars rest in the tops of the
                    // rails.
                    const float y = loft_.TopSurfaceAt(u, wr * 0.82f) + 0.085f;
                    part.chrome.Append(MakeTube(
                        std::vector<glm::vec3>{{-wr * 0.9f, y, car_.ZAt(u)}, {wr * 0.9f, y, car_.ZAt(u)}},
                        0.014f, 8));
                }
                break;
            }
            case 3: {  // light bar
                const float u = rf + 0.1f;
                const float y = loft_.TopSurfaceAt(u, 0.f) + 0.09f;
                const float z = car_.ZAt(u);
                // Follows the roof's width but stops at 1.15 on wide cars.
                const float span = std::min(1.15f, wr * 1.8f);
                AddBox(part.trim, {span, 0.075f, 0.08f}, {0.f, y, z}, {}, 0.015f);
                for (float s : {-1.f, 1.f})
                    AddBox(part.trim, {0.04f, 0.1f, 0.05f}, {s * span * 0.42f, y - 0.06f, z - 0.01f});
                for (int k = 0; k < 4; ++k) {
                    const float x = span * (-0.375f + 0.25f * k);
                    // The bar's front face is at z + 0.04. The lamp ends at z + 0.047 and the
                    // wider chrome disc at z + 0.042, so the disc shows as a ring around it.
                    AddCylinderZ(part.glow, 0.03f, 0.01f, {x, y, z + 0.042f}, 16);
                    AddCylinderZ(part.chrome, 0.036f, 0.006f, {x, y, z + 0.039f}, 16);
                }
                break;
            }
            default: {  // visor over the top of the windscreen
                std::vector<glm::vec3> edge_path;
                for (int k = 0; k <= 10; ++k) {
                    float x =
                        wr * (0.95f - 1.9f * k / 10.f);  // right to left: the sweep's outward is forward
                    edge_path.emplace_back(x, loft_.TopSurfaceAt(rf + 0.03f, x) - 0.005f,
                                           car_.ZAt(rf + 0.03f));
                }
                part.paint.Append(MakeSweep(
                    std::vector<glm::vec2>{
                        {-0.05f, -0.005f}, {0.16f, -0.045f}, {0.16f, -0.03f}, {-0.05f, 0.014f}},
                    edge_path, kUp));
                break;
            }
        }
    }

    // A wing profile (chord along Z, span along X) centred on `center`.
    static MeshData Wing(float chord, float thickness, float span, float attack_degrees) {
        // The outline goes along the upper side from the leading edge, at +x, to the trailing edge
        // and back underneath.
        std::vector<glm::vec2> outline;
        const int n = 8;
        auto half = [&](float x) {
            // The NACA four-digit thickness formula for a symmetric profile, with x from 0 at the
            // leading edge to 1. Its coefficients add up to 0 at x = 1, so the trailing edge
            // closes to a point.
            return 5.f * thickness *
                   (0.2969f * std::sqrt(x) - 0.126f * x - 0.3516f * x * x + 0.2843f * x * x * x -
                    0.1036f * x * x * x * x);
        };
        for (int k = 0; k <= n; ++k) {
            float x = static_cast<float>(k) / n;
            // Squaring packs points near the strongly curved leading edge: the first step is 1/64
            // of the chord, the last almost a quarter.
            x = x * x;
            outline.emplace_back(chord * (0.5f - x), half(x) * chord);
        }
        // Leaves out both ends, which the upper side already holds, so the outline has 16 points
        // and no duplicates.
        for (int k = n - 1; k >= 1; --k) {
            float x = static_cast<float>(k) / n;
            x = x * x;
            outline.emplace_back(chord * (0.5f - x), -half(x) * chord);
        }
        // The negative angle lowers the leading edge and raises the trailing edge, as on a wing
        // that presses the car down.
        const float a = glm::radians(-attack_degrees);
        for (auto& p : outline)
            p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
        MeshData wing = MakeExtrusion(outline, span, true, CreaseOptions{50.f});
        glm::mat4 m(0.f);
        // Swaps x and z: the chord comes to lie along the car with the leading edge forward, and
        // the extruded length becomes the span.
        m[0] = glm::vec4(0.f, 0.f, 1.f, 0.f);
        m[1] = glm::vec4(0.f, 1.f, 0.f, 0.f);
        m[2] = glm::vec4(1.f, 0.f, 0.f, 0.f);
        m[3] = glm::vec4(0.f, 0.f, 0.f, 1.f);
        MeshData out;
        out.Append(wing, m);
        return out;
    }

    void Spoiler(KitPart& part, int option) {
        const bool on_roof = shape_.roof_spoiler;
        // Station of the mount: at the rear edge of the roof, or just ahead of the tail, closer to
        // it on a car with a bed.
        const float u = on_roof ? shape_.roof_rear + 0.005f : car_.length - (shape_.bed ? 0.035f : 0.1f);
        const float y = loft_.TopSurfaceAt(u, 0.f);
        const float z = car_.ZAt(u);
        const float reach = loft_.SectionAt(u)[on_roof ? 11 : 9].x * 0.92f;
        // Lips follow the curve of the edge and need no mounts, so options 0 and 1 end here. The
        // others are wings.
        if (option <= 1) {  // a lip across the rear edge
            std::vector<glm::vec3> edge_path;
            for (int k = 0; k <= 12; ++k) {
                float x = -reach + 2.f * reach * k / 12.f;  // left to right: the sweep's outward is backward
                edge_path.emplace_back(x, loft_.TopSurfaceAt(u, x) - 0.006f, z);
            }
            const std::vector<glm::vec2> lip =
                option == 0
                    ? std::vector<glm::vec2>{{-0.05f, 0.f}, {0.025f, 0.f}, {0.035f, 0.03f}, {-0.05f, 0.014f}}
                    : std::vector<glm::vec2>{
                          {-0.14f, 0.f}, {0.035f, 0.f}, {0.06f, 0.08f}, {0.02f, 0.08f}, {-0.14f, 0.02f}};
            part.paint.Append(MakeSweep(lip, edge_path, kUp));
            return;
        }
        const float height = option == 2 ? 0.15f : option == 3 ? 0.28f : 0.2f;
        const float span = option == 3 ? car_.width * 0.96f : reach * 1.9f;
        const float chord = option == 3 ? 0.32f : 0.24f;
        // Sets the wing's middle a quarter of the chord behind the mounting station: 0.06 for a
        // chord of 0.24.
        const float wing_z = z - chord * 0.25f;
        part.paint.Append(Wing(chord, 0.12f, span, 9.f), TranslateRotateScale({0.f, y + height, wing_z}));
        // A second, shorter and steeper wing above and behind the main one.
        if (option == 4)
            part.paint.Append(Wing(chord * 0.62f, 0.12f, span, 16.f),
                              TranslateRotateScale({0.f, y + height + 0.075f, wing_z - chord * 0.32f}));
        for (float s : {-1.f, 1.f}) {
            const float ux = s * span * (option == 3 ? 0.34f : 0.3f);
            // Taken at the mount's own x, since the surface there can be lower than in the middle.
            const float base = loft_.TopSurfaceAt(u, ux);
            if (option == 3) {
                // Swan-neck mounts: they hold the wing from above.
                AddBox(part.trim, {0.02f, height + 0.04f, 0.09f},
                       {ux, base + (height + 0.04f) * 0.5f, wing_z + 0.06f}, {-14.f, 0.f, 0.f});
            } else {
                AddBox(part.trim, {0.02f, height, 0.12f}, {ux, base + height * 0.5f, wing_z});
            }
            const float plate_h = option == 4 ? 0.2f : 0.16f;
            // End plates at the wing tips, for options 3 and 4; option 4's are taller to cover
            // both wings.
            if (option >= 3)
                AddBox(part.trim, {0.012f, plate_h, chord * 1.2f},
                       {s * span * 0.5f, y + height + 0.03f, wing_z - 0.02f}, {}, 0.004f);
        }
    }

    // The order of these members matters: `car_` is initialised from `loft_`, and `shape_` and
    // `bottom_` from `car_`.
    const BodyLoft& loft_;
    const CarModel& car_;
    const BodyShape& shape_;
    const CarBodyMeshes& body_;
    float bottom_;
};

}  // namespace

const char* KitSlotName(KitSlot slot) {
    switch (slot) {
        case KitSlot::FrontBumper:
            return "FrontBumper";
        case KitSlot::RearBumper:
            return "RearBumper";
        case KitSlot::SideSkirt:
            return "SideSkirt";
        case KitSlot::Hood:
            return "Hood";
        case KitSlot::Roof:
            return "Roof";
        case KitSlot::Spoiler:
            return "Spoiler";
        case KitSlot::Wheels:
            return "Wheels";
    }
    return "";
}

// Must agree with the branches in KitBuilder, where the highest option is usually the `else` or
// `default`. Raising a count without adding a branch repeats that last shape.
int KitOptionCount(KitSlot slot) {
    switch (slot) {
        case KitSlot::FrontBumper:
        case KitSlot::RearBumper:
        case KitSlot::SideSkirt:
            return 4;
        case KitSlot::Wheels:
            return 5;
        default:
            return 5;
    }
}

KitPart BuildKitPart(const BodyLoft& loft, const CarBodyMeshes& body, KitSlot slot, int option) {
    // Out-of-range options are pulled to the nearest valid one: for a bumper, 7 becomes 3 and -1
    // becomes 0.
    return KitBuilder(loft, body).Build(slot, std::clamp(option, 0, KitOptionCount(slot) - 1));
}

}  // namespace ts
