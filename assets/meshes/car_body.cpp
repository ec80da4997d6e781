/*
 * Turns the loft's cross-sections into the meshes of a car body. Stations and section points form
 * a grid for the x >= 0 half; the other half is the same grid with x negated, so both use one set
 * of samples and face vectors. The skin and end caps fill paint, trim and glass first; lamps,
 * grille, plates and the windscreen strip are then placed by casting probes at those finished
 * surfaces. The atlas frame has to be set before a painted vertex is made. A builder serves one
 * car, since its result is moved out at the end.
 */
#include "assets/meshes/car_body.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_probe.h"
#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/profile_mesh.h"

namespace ts {

namespace {

// What a quad of the loft becomes.
enum Kind : int {
    // The values index the welders in EmitLoft and go into the vertex keys, so they must stay
    // consecutive from zero.
    kPaintSide = 0,
    kPaintHood,
    kPaintRoof,
    kPaintTrunk,
    kTrim,
    kWindscreen,
    kGlass,
    // Doubles as the kind in the keys of the cabin lining, which has a welder of its own.
    kKindCount
};

// The half matters just for side paint. Hood, roof and trunk keep one region across the centre
// line, which lets both halves share the vertices there.
BodyRegion PaintRegion(int kind, int half) {
    switch (kind) {
        case kPaintHood:
            return BodyRegion::Hood;
        case kPaintRoof:
            return BodyRegion::Roof;
        case kPaintTrunk:
            return BodyRegion::Trunk;
        default:
            return half == 0 ? BodyRegion::RightSide : BodyRegion::LeftSide;
    }
}

int LidKind(BodyZone zone) {
    switch (zone) {
        case BodyZone::Hood:
            return kPaintHood;
        case BodyZone::Roof:
            return kPaintRoof;
        default:
            return kPaintTrunk;
    }
}

// Welds vertices that share a grid point, a kind and a normal.
class Welder {
  public:
    // The mesh is held by reference and must outlive the welder. Several welders can add to one
    // mesh, as the paint kinds do, and none reuses another's vertices, so a border between kinds
    // keeps separate UVs.
    explicit Welder(MeshData& mesh) : mesh_(mesh) {}
    uint32_t Vertex(uint64_t key, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        // One grid point can hold several vertices with different normals, which keeps creases
        // sharp. The limit of 0.9995 is an angle of about 1.8 degrees; within it the first vertex
        // stays and the new normal and UV are dropped.
        auto& list = seen_[key];
        for (uint32_t id : list)
            if (glm::dot(mesh_.normals[id], n) > 0.9995f) return id;
        uint32_t id = mesh_.AddVertex(p, n, uv);
        list.push_back(id);
        return id;
    }
    MeshData& mesh() { return mesh_; }

  private:
    MeshData& mesh_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> seen_;
};

// A quad with two coinciding corners is really one triangle, and its empty half is dropped here.
// The cross product is twice the area long, so the squared limit of 1e-14 removes triangles below
// about 5e-8 square units.
void AddTriangleIfArea(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 n =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(n, n) > 1e-14f) mesh.AddTriangle(a, b, c);
}

class BodyBuilder {
  public:
    // car_ refers into the loft and shape_ into that car, so the loft must outlive the builder.
    // car_ must stay declared before shape_, which is bound through it.
    explicit BodyBuilder(const BodyLoft& loft) : loft_(loft), car_(loft.car()), shape_(car_.shape) {}

    // The paint probe is made once skin and caps are complete. The detail steps add to other
    // meshes, so the paint does not change while it is being probed; the same goes for the glass
    // and the windscreen strip.
    CarBodyMeshes Build() {
        out_.atlas = loft_.AtlasFrame();
        SampleGrid();
        EmitLoft();
        EmitCaps();
        EmitCabinWalls();
        EmitSeats();
        MeshProbe paint_probe(out_.paint);
        EmitFrontDetails(paint_probe);
        EmitRearDetails(paint_probe);
        MeshProbe glass_probe(out_.glass);
        EmitWindshieldDecal(glass_probe);
        return std::move(out_);
    }

  private:
    glm::vec3 Point(int i, int j, int half) const {
        glm::vec3 p = grid_[static_cast<size_t>(i * kSectionPoints + j)];
        if (half == 1) p.x = -p.x;
        return p;
    }
    // Negating x gives the mirrored face's outward direction directly, so the faces of the other
    // half need no storage.
    glm::vec3 Face(int i, int j, int half) const {
        glm::vec3 f = faces_[static_cast<size_t>(i * (kSectionPoints - 1) + j)];
        if (half == 1) f.x = -f.x;
        return f;
    }

    void SampleGrid() {
        const auto& st = loft_.stations();
        stations_ = static_cast<int>(st.size());
        grid_.resize(st.size() * kSectionPoints);
        for (size_t i = 0; i < st.size(); ++i) {
            BodySection s = loft_.SectionAt(st[i]);
            for (int j = 0; j < kSectionPoints; ++j)
                grid_[i * kSectionPoints + j] = glm::vec3(s[j].x, s[j].y, car_.ZAt(st[i]));
        }
        // There is one row per station but one quad fewer along the car, so the last row stays
        // zero and readers stop before it.
        faces_.assign(st.size() * (kSectionPoints - 1), glm::vec3(0.f));
        for (int i = 0; i + 1 < stations_; ++i)
            for (int j = 0; j + 1 < kSectionPoints; ++j) {
                glm::vec3 a = Point(i, j, 0), b = Point(i + 1, j, 0), c = Point(i + 1, j + 1, 0),
                          d = Point(i, j + 1, 0);
                // For a flat quad the two cross products add up to a vector twice its area long.
                // It is left unnormalised so that large faces weigh more in CornerNormal.
                faces_[static_cast<size_t>(i * (kSectionPoints - 1) + j)] =
                    glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
            }
    }

    // Band j lies between section points j and j + 1, so bands run from 0 to 12. The zone is read
    // midway between two stations, which avoids asking exactly on a station where two zones may
    // meet.
    int Classify(int i, int band) const {
        const float um = 0.5f * (loft_.stations()[i] + loft_.stations()[i + 1]);
        const BodyZone zone = loft_.ZoneAt(um);
        if (band <= 2) return kTrim;
        if (band <= 7) return kPaintSide;
        if (zone == BodyZone::Hood || zone == BodyZone::Trunk) return LidKind(zone);
        if (band == 8) return kPaintSide;
        // Band 9 lies between the window sill and the roof rail: side glass, with the B pillar,
        // and the rear quarter if it has no window, filled in as paint.
        if (band == 9) {
            if (zone == BodyZone::Windscreen) return kGlass;
            if (zone == BodyZone::Roof) {
                float b = loft_.BPillarU();
                // A negative b means there is no pillar. With b at 2.3 and a width of 0.1, a quad
                // centred on 2.27 is painted and one centred on 2.36 is glass.
                return (b >= 0.f && std::abs(um - b) < shape_.pillar_width * 0.5f) ? kPaintSide : kGlass;
            }
            return shape_.quarter_glass ? kGlass : kPaintSide;
        }
        // Band 10 follows the roof rail. Beside the windscreen and the rear window it is side
        // paint and frames the panes.
        if (band == 10) return zone == BodyZone::Roof ? kPaintRoof : kPaintSide;
        if (zone == BodyZone::Roof) return kPaintRoof;
        return zone == BodyZone::Windscreen ? kWindscreen : kGlass;
    }

    // Averages the faces that meet at a grid point, at most four, by area, leaving out those
    // turned 55 degrees or more from this quad's own. Faces 20 degrees apart blend into a smooth
    // surface; at an 80 degree edge the quads on either side get different normals, and the welder
    // keeps two vertices.
    glm::vec3 CornerNormal(int ci, int cj, int half, const glm::vec3& own) const {
        const float cos_limit = std::cos(glm::radians(55.f));
        glm::vec3 sum(0.f);
        auto add = [&](const glm::vec3& f) {
            float len = glm::length(f);
            if (len > 1e-9f && glm::dot(f / len, own) > cos_limit) sum += f;
        };
        for (int di = -1; di <= 0; ++di)
            for (int dj = -1; dj <= 0; ++dj) {
                int qi = ci + di, qj = cj + dj;
                // Beyond the nose and the tail there are no loft faces, and the caps are not
                // consulted, so the ends do not bend the normals.
                if (qi < 0 || qi + 1 >= stations_) continue;
                if (qj >= 0 && qj + 1 < kSectionPoints)
                    add(Face(qi, qj, half));
                else if (qj < 0)
                    add(Face(qi, 0, 1 - half));  // across the bottom centre line
                else
                    add(Face(qi, kSectionPoints - 2, 1 - half));  // across the top centre line
            }
        float len = glm::length(sum);
        return len > 1e-9f ? sum / len : own;
    }

    glm::vec2 Uv(int kind, int half, int i, const glm::vec3& p) const {
        switch (kind) {
            case kTrim:
                return glm::vec2(0.f);
            case kGlass:
                return glm::vec2(0.002f, 0.002f);
            case kWindscreen: {
                // Point 11 counts as the pane's edge at this station. With ext at 0.6, x = 0.6
                // maps to 0, the centre line to 0.5 and x = -0.6 to 1. The minimum of 1e-3
                // prevents a division by zero where the section narrows to nothing.
                float ext = std::max(grid_[static_cast<size_t>(i * kSectionPoints + 11)].x, 1e-3f);
                float v = (loft_.stations()[i] - shape_.cowl) / (shape_.roof_front - shape_.cowl);
                return {std::clamp(0.5f - 0.5f * p.x / ext, 0.f, 1.f), std::clamp(v, 0.f, 1.f)};
            }
            default:
                return ProjectToAtlas(out_.atlas, PaintRegion(kind, half), p);
        }
    }

    MeshData& Target(int kind) {
        if (kind == kTrim) return out_.trim;
        if (kind == kWindscreen || kind == kGlass) return out_.glass;
        return out_.paint;
    }

    void EmitLoft() {
        std::vector<Welder> welders;
        welders.reserve(kKindCount);
        for (int k = 0; k < kKindCount; ++k) welders.emplace_back(Target(k));
        Welder interior(out_.interior);
        // Points on the two centre lines drop the half, so both halves weld there. This works
        // because the kinds that reach those lines have UVs independent of the half. With 40
        // stations, kind 1, half 1, i 3 and j 5 give ((1 * 2 + 1) * 40 + 3) * 14 + 5 = 1727.
        const auto key = [&](int kind, int half, int i, int j) {
            int h = (j == 0 || j == kSectionPoints - 1) ? 0 : half;
            return ((static_cast<uint64_t>(kind) * 2 + h) * stations_ + i) * kSectionPoints + j;
        };
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i + 1 < stations_; ++i)
                for (int j = 0; j + 1 < kSectionPoints; ++j) {
                    glm::vec3 f = Face(i, j, half);
                    float len = glm::length(f);
                    // Where section points coincide, a quad can have no area and therefore no
                    // normal to divide out.
                    if (len < 1e-9f) continue;
                    glm::vec3 own = f / len;
                    const int kind = Classify(i, j);
                    const int ci[4] = {i, i + 1, i + 1, i};
                    const int cj[4] = {j, j, j + 1, j + 1};
                    uint32_t id[4];
                    glm::vec3 normals[4];
                    for (int k = 0; k < 4; ++k) {
                        glm::vec3 p = Point(ci[k], cj[k], half);
                        normals[k] = CornerNormal(ci[k], cj[k], half, own);
                        id[k] = welders[kind].Vertex(key(kind, half, ci[k], cj[k]), p, normals[k],
                                                     Uv(kind, half, ci[k], p));
                    }
                    MeshData& mesh = Target(kind);
                    // Mirroring reverses the corner order, so half 1 lists its triangles the other
                    // way round to keep them facing outwards.
                    if (half == 0) {
                        AddTriangleIfArea(mesh, id[0], id[1], id[2]);
                        AddTriangleIfArea(mesh, id[0], id[2], id[3]);
                    } else {
                        AddTriangleIfArea(mesh, id[0], id[3], id[2]);
                        AddTriangleIfArea(mesh, id[0], id[2], id[1]);
                    }
                    // The cabin's inside: the greenhouse and upper doors seen from within, dark.
                    const float um = 0.5f * (loft_.stations()[i] + loft_.stations()[i + 1]);
                    const BodyZone zone = loft_.ZoneAt(um);
                    const bool cabin = zone == BodyZone::Windscreen || zone == BodyZone::Roof ||
                                       zone == BodyZone::RearWindow;
                    // The lining is the same quad moved 0.03 inwards, with normals and corner
                    // order reversed. Its key uses one kind for all panels, so paint and glass
                    // neighbours share vertices where their normals agree.
                    if (cabin && j >= 5) {
                        uint32_t in[4];
                        for (int k = 0; k < 4; ++k) {
                            glm::vec3 p = Point(ci[k], cj[k], half) - normals[k] * 0.03f;
                            in[k] = interior.Vertex(key(kKindCount, half, ci[k], cj[k]), p, -normals[k],
                                                    {0.f, 0.f});
                        }
                        if (half == 0) {
                            AddTriangleIfArea(out_.interior, in[0], in[2], in[1]);
                            AddTriangleIfArea(out_.interior, in[0], in[3], in[2]);
                        } else {
                            AddTriangleIfArea(out_.interior, in[0], in[2], in[3]);
                            AddTriangleIfArea(out_.interior, in[0], in[1], in[2]);
                        }
                    }
                }
    }

    // Fills the section at station i with a flat polygon. It adds its own vertices with a straight
    // normal instead of using the loft's, so the end face meets the body at a hard edge.
    void EmitCap(int i, BodyRegion region, bool front) {
        std::vector<glm::vec2> outline;
        for (int j = 0; j < kSectionPoints; ++j) {
            glm::vec3 p = Point(i, j, 0);
            outline.emplace_back(p.x, p.y);
        }
        // Points 13 and 0 lie on the centre line and are already in the outline, so the mirrored
        // way down runs from 12 to 1, making 26 points before repeats are removed.
        for (int j = kSectionPoints - 2; j >= 1; --j) {
            glm::vec3 p = Point(i, j, 0);
            outline.emplace_back(-p.x, p.y);
        }
        // Repeated neighbours, including a last point that meets the first, would hand the
        // triangulation edges of no length.
        std::vector<glm::vec2> clean;
        for (const auto& p : outline)
            if (clean.empty() || glm::distance(clean.back(), p) > 1e-5f) clean.push_back(p);
        while (clean.size() > 1 && glm::distance(clean.front(), clean.back()) <= 1e-5f) clean.pop_back();
        // Right side bottom to top, then the left side back down: counter-clockwise from the front.
        std::vector<uint32_t> tris = TriangulatePolygon(clean);
        const float z = Point(i, 0, 0).z;
        const glm::vec3 n(0.f, 0.f, front ? 1.f : -1.f);
        // Read before the vertices go in: the triangle indices count from 0 within the cleaned
        // outline, and base shifts them to their place in the paint mesh.
        const auto base = static_cast<uint32_t>(out_.paint.positions.size());
        for (const auto& q : clean) {
            glm::vec3 p(q.x, q.y, z);
            out_.paint.AddVertex(p, n, ProjectToAtlas(out_.atlas, region, p));
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (front)
                out_.paint.AddTriangle(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
            else
                out_.paint.AddTriangle(base + tris[t], base + tris[t + 2], base + tris[t + 1]);
        }
    }

    void EmitCaps() {
        EmitCap(0, BodyRegion::Front, true);
        EmitCap(stations_ - 1, BodyRegion::Rear, false);
    }

    // The cabin floor hangs 0.22 below the belt line at the middle of the roof, so a belt at 0.95
    // gives 0.73. Seats and walls use the same value and so stand on one level.
    float FloorHeight() const {
        const float mid = 0.5f * (shape_.roof_front + shape_.roof_rear);
        return loft_.BeltAt(mid) - 0.22f;
    }

    // Closes the cabin at the dashboard and behind the rear seats, so nothing shows through.
    void EmitCabinWalls() {
        const float floor = FloorHeight();
        const float u0 = shape_.cowl + 0.03f;
        const float u1 = shape_.deck - 0.03f;
        // One half width, taken just above the floor midway along the cabin and drawn in by 0.06
        // from the skin, serves the floor and both walls.
        const float hw = loft_.OuterHalfWidth(0.5f * (u0 + u1), floor + 0.05f) - 0.06f;
        MeshData& m = out_.interior;
        const float z0 = car_.ZAt(u0), z1 = car_.ZAt(u1);
        {  // floor, facing up
            uint32_t a = m.AddVertex({-hw, floor, z1}, {0, 1, 0}, {0, 0});
            uint32_t b = m.AddVertex({-hw, floor, z0}, {0, 1, 0}, {0, 0});
            uint32_t c = m.AddVertex({hw, floor, z0}, {0, 1, 0}, {0, 0});
            uint32_t d = m.AddVertex({hw, floor, z1}, {0, 1, 0}, {0, 0});
            m.AddQuad(a, b, c, d);
        }
        auto wall = [&](float u, bool faces_back) {
            BodySection s = loft_.SectionAt(u);
            const float top = s[kSectionPoints - 1].y - 0.02f;
            const float z = car_.ZAt(u);
            const glm::vec3 n(0.f, 0.f, faces_back ? -1.f : 1.f);
            MeshData quad = MakeQuad({2.f * hw, top - floor});
            // The turn has to come before the move: at the origin it spins the quad in place,
            // while after the move it would swing the wall to the opposite z.
            if (faces_back) quad.Transform(TranslateRotateScale({0.f, 0.f, 0.f}, {0.f, 180.f, 0.f}));
            quad.Transform(TranslateRotateScale({0.f, 0.5f * (top + floor), z}));
            for (auto& nn : quad.normals) nn = n;
            m.Append(quad);
        };
        wall(u0, true);
        wall(u1, false);
    }

    void EmitSeats() {
        const float floor = FloorHeight();
        const float rf = shape_.roof_front, rr = shape_.roof_rear;
        // In a short cabin the second term wins. A roof from 1.6 to 2.6 gives min(2.22, 2.2), so
        // the seat goes to 2.2; a roof to 3.0 leaves it at 2.22.
        const float u_front = std::min(rf + 0.62f, 0.5f * (rf + rr) + 0.1f);
        const float roof = car_.height;
        const float avail = roof - 0.07f - floor;
        // Backrest and headrest share the height under the roof. With 0.6 available they take
        // 0.432 and 0.132, and the 0.02 gap brings the total to 0.584. The limits of 0.5 and 0.17
        // stop them growing further in a tall cabin.
        const float back_h = std::min(0.5f, avail * 0.72f);
        const float rest_h = std::min(0.17f, avail * 0.22f);
        const float hw = loft_.OuterHalfWidth(u_front, floor + 0.1f);
        auto seat = [&](float x, float u, float width) {
            MeshData back = MakeRoundedBox({width, back_h, 0.12f}, 0.04f, 1);
            out_.interior.Append(
                back, TranslateRotateScale({x, floor + back_h * 0.5f, car_.ZAt(u)}, {-12.f, 0.f, 0.f}));
            MeshData cushion = MakeRoundedBox({width, 0.12f, 0.45f}, 0.04f, 1);
            out_.interior.Append(cushion, TranslateRotateScale({x, floor + 0.06f, car_.ZAt(u) + 0.25f}));
            // The rear bench is at least 0.8 wide, so headrests go to the two front seats alone.
            if (width < 0.6f) {
                MeshData rest = MakeRoundedBox({0.24f, rest_h, 0.09f}, 0.035f, 1);
                out_.interior.Append(rest, TranslateRotateScale({x, floor + back_h + rest_h * 0.5f + 0.02f,
                                                                 car_.ZAt(u) - 0.04f},
                                                                {-12.f, 0.f, 0.f}));
            }
        };
        const float sx = std::min(0.38f, hw * 0.45f);
        seat(sx, u_front, 0.46f);
        seat(-sx, u_front, 0.46f);
        // A rear bench needs a B pillar, no load bed and more than 0.25 between its position and
        // the deck; otherwise the car stays a two-seater.
        const float u_rear = u_front + 0.85f;
        if (loft_.BPillarU() >= 0.f && u_rear < shape_.deck - 0.25f && !shape_.bed)
            seat(0.f, u_rear, std::max(0.8f, 2.f * hw - 0.35f));
    }

    // Outline of one lamp, centred on the origin with +x towards the car's side.
    static std::vector<glm::vec2> LampOutline(LampStyle style, bool rear, glm::vec2* size) {
        switch (style) {
            case LampStyle::Round:
                *size = {0.15f, 0.15f};
                return CircleOutline(0.075f, 16);
            case LampStyle::Slim: {
                *size = rear ? glm::vec2(0.42f, 0.085f) : glm::vec2(0.34f, 0.08f);
                // On a front Slim lamp the outer end sits 0.035 higher than the inner one; at the
                // rear both ends are level.
                const float w = size->x * 0.5f, h = size->y * 0.5f, rise = rear ? 0.0f : 0.035f;
                return {{-w, -h}, {w, -h + rise}, {w, h + rise}, {w - 0.04f, h + rise + 0.01f}, {-w, h}};
            }
            case LampStyle::Square:
                *size = rear ? glm::vec2(0.17f, 0.26f) : glm::vec2(0.24f, 0.17f);
                return RoundedRectOutline(*size, 0.03f, 2);
            case LampStyle::Rectangle:
            default:
                *size = rear ? glm::vec2(0.38f, 0.12f) : glm::vec2(0.31f, 0.12f);
                return RoundedRectOutline(*size, 0.03f, 2);
        }
    }

    // Lamps on one end, placed across the car by its width and as high as that end allows: on a
    // low nose they climb onto the slope of the hood.
    MeshData Lamps(const MeshProbe& probe, LampStyle style, bool rear, float min_y, float* lamp_x,
                   float* lamp_y, glm::vec2* lamp_size) {
        glm::vec2 size;
        std::vector<glm::vec2> outline = LampOutline(style, rear, &size);
        const float hw = car_.width * 0.5f;
        const float round = rear ? shape_.tail_round : shape_.nose_round;
        // The second term keeps the inner edges of wide lamps 0.14 from the centre line. On a car
        // 1.8 wide a front Rectangle gets max(0.558, 0.295), so x is 0.558.
        float x = std::max(hw * (rear ? 0.66f : 0.62f), size.x * 0.5f + 0.14f);
        if (style == LampStyle::Round && !rear) x = hw * 0.72f;
        // On the end face when it is tall enough; otherwise up onto the rounding and the lid.
        float y = loft_.TopSurfaceAt(rear ? car_.length : 0.f, x) - size.y * 0.5f - 0.025f;
        // For a lamp 0.12 high, an end height of 0.62 puts the centre at 0.535 and the lower edge
        // at 0.475. If min_y is 0.58 the lamp moves up to 0.64, unless the surface behind the
        // rounding is too low, in which case it stops just under that.
        if (y - size.y * 0.5f < min_y)
            y = std::min(min_y + size.y * 0.5f,
                         loft_.TopSurfaceAt(rear ? car_.length - round : round, x) - size.y * 0.5f - 0.01f);
        *lamp_x = x;
        *lamp_y = y;
        *lamp_size = size;
        const float sign = rear ? 1.f : -1.f;
        MeshData lamps;
        auto one = [&](float cx, float mirror) {
            std::vector<glm::vec2> placed;
            for (const auto& q : outline) placed.emplace_back(cx + q.x * mirror, y + q.y);
            // Mirroring x also reverses the direction of the outline; turning the list round
            // restores the order the unmirrored lamp has.
            if (mirror < 0.f) std::reverse(placed.begin(), placed.end());
            lamps.Append(ProjectOutline(probe, 2, sign, placed, 2, 0.006f, 0.25f));
        };
        one(x, 1.f);
        one(-x, -1.f);
        if (style == LampStyle::Round && !rear) {  // twin round lamps
            // An offset of 0.19 leaves 0.04 between two lamps 0.15 across. EmitFrontDetails
            // subtracts the same 0.19 to find the grille's edge, so the two must change together.
            one(x - 0.19f, 1.f);
            one(-x + 0.19f, -1.f);
        }
        return lamps;
    }

    // Heights build up from the underside. With the bottom at 0.15 the plate is centred on 0.38,
    // and the lamps get 0.46 as the lowest height they should reach.
    void EmitFrontDetails(const MeshProbe& probe) {
        const BodySection s0 = loft_.SectionAt(0.f);
        const float bottom = s0[0].y;
        const float plate_y = bottom + 0.17f + kPlateHeight * 0.5f;
        float lx, ly;
        glm::vec2 lsize;
        out_.head_lamps =
            Lamps(probe, shape_.head, false, plate_y + kPlateHeight * 0.5f + 0.02f, &lx, &ly, &lsize);
        // Grille between the lamps.
        const float inner = (shape_.head == LampStyle::Round ? lx - 0.19f : lx) - lsize.x * 0.5f - 0.05f;
        // Rectangle lamps at 0.558 give an inner edge of 0.353 and a grille 0.102 high. At 0.12 or
        // less the gap is too narrow and the grille is left out.
        if (inner > 0.12f) {
            const float gh = std::min(0.16f, std::max(0.07f, lsize.y * 0.85f));
            MeshData grille =
                ProjectPatch(probe, 2, -1.f, {-inner, ly - gh * 0.5f}, {inner, ly + gh * 0.5f}, 8, 2, 0.004f);
            out_.trim.Append(grille);
        }
        // The plate stands 0.012 off the paint that the ray meets at its centre. If the ray meets
        // nothing, the nose position is used, so a placement exists either way.
        if (auto hit = probe.Cast(2, -1.f, 0.f, plate_y))
            out_.plate_front = {{0.f, plate_y, hit->point.z + 0.012f}, {0.f, 0.f, 0.f}};
        else
            out_.plate_front = {{0.f, plate_y, car_.NoseZ() + 0.012f}, {0.f, 0.f, 0.f}};
    }

    void EmitRearDetails(const MeshProbe& probe) {
        const BodySection s1 = loft_.SectionAt(car_.length);
        const float bottom = s1[0].y;
        const float plate_y = bottom + 0.22f + kPlateHeight * 0.5f;
        float lx, ly;
        glm::vec2 lsize;
        // This limit lies below the plate's centre, unlike at the front, so the tail lamps may sit
        // beside the plate instead of above it.
        out_.tail_lamps = Lamps(probe, shape_.tail, true, plate_y - 0.05f, &lx, &ly, &lsize);
        if (auto hit = probe.Cast(2, 1.f, 0.f, plate_y))
            out_.plate_rear = {{0.f, plate_y, hit->point.z - 0.012f}, {0.f, 180.f, 0.f}};
        else
            out_.plate_rear = {{0.f, plate_y, car_.TailZ() - 0.012f}, {0.f, 180.f, 0.f}};
    }

    void EmitWindshieldDecal(const MeshProbe& probe) {
        const BodySection top_section = loft_.SectionAt(shape_.roof_front);
        const BodySection base_section = loft_.SectionAt(shape_.cowl);
        const float top = top_section[kSectionPoints - 1].y;
        const float bottom = base_section[kSectionPoints - 1].y;
        const float band_top = top - 0.04f;
        // The strip covers the top fifth of the pane's height but at least 0.08. A pane from 0.85
        // to 1.35 gives 0.1, so the strip runs from 1.21 to 1.31.
        const float band_bottom = band_top - std::max(0.08f, 0.2f * (top - bottom));
        // The windscreen's width changes with height, so the strip is measured near its own level,
        // 85 percent of the way from cowl to roof, and kept to 90 percent of that.
        const float half =
            loft_.SectionAt(shape_.cowl + 0.85f * (shape_.roof_front - shape_.cowl))[11].x * 0.9f;
        out_.windshield_decal =
            ProjectPatch(probe, 2, -1.f, {-half, band_bottom}, {half, band_top}, 10, 2, 0.004f);
    }

    const BodyLoft& loft_;
    const CarModel& car_;
    const BodyShape& shape_;
    int stations_ = 0;
    // Points of the x >= 0 half, kSectionPoints to a station; faces_ holds one fewer to a station.
    // SampleGrid fills both, and the steps that emit geometry depend on them.
    std::vector<glm::vec3> grid_;
    std::vector<glm::vec3> faces_;
    CarBodyMeshes out_;
};

}  // namespace

CarBodyMeshes BuildCarBody(const BodyLoft& loft) {
    return BodyBuilder(loft).Build();
}

}  // namespace ts
