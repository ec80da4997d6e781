/*
 * Turns a car's shape parameters into half cross-sections along its length, where u runs from 0 at
 * the nose to the car length at the tail. SectionAt combines the scalar profiles (deck, belt,
 * arch, flare, roof and their blend weights) into an outline that starts at the bottom centre,
 * climbs through the wheel well and flank, and ends at the top centre. The surface queries
 * evaluate that section again instead of caching it. The constructor stores the car first, then
 * picks the stations, placed densely where the profiles bend or jump.
 */
#include "assets/meshes/body_loft.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace ts {

namespace {

constexpr float kBottomRound = 0.05f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float t) {
    return a + (b - a) * t;
}
// Quarter-circle easing: 0 at t = 0 with a vertical tangent, 1 at t = 1.
float Circular(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return std::sqrt(std::max(0.f, 1.f - (1.f - t) * (1.f - t)));
}

}  // namespace

BodyLoft::BodyLoft(const CarModel& car) : car_(car) {
    BuildStations();
}

// The hood curve flattens out as it reaches the cowl: halfway along, 1 - 0.5^1.4 gives about 62%
// of the rise. Cowl to deck is a straight line that the cabin normally hides.
float BodyLoft::DeckLine(float u) const {
    const BodyShape& s = car_.shape;
    if (u <= s.cowl) {
        float t = u / s.cowl;
        return s.nose_height + (s.hood_height - s.nose_height) * (1.f - std::pow(1.f - t, 1.4f));
    }
    if (u <= s.deck) return Lerp(s.hood_height, s.deck_height, (u - s.cowl) / (s.deck - s.cowl));
    return Lerp(s.deck_height, s.tail_height, (u - s.deck) / std::max(car_.length - s.deck, 1e-3f));
}

// Blends lid (0) into cabin (1). Both ramps are steep at the base and level where they meet the
// roof; halfway up either one the weight is about 0.58.
float BodyLoft::CabinWeight(float u) const {
    const BodyShape& s = car_.shape;
    if (u <= s.cowl || u >= s.deck) return 0.f;
    if (u < s.roof_front) {
        float t = (u - s.cowl) / (s.roof_front - s.cowl);
        return 1.f - std::pow(1.f - t, 1.25f);
    }
    if (u <= s.roof_rear) return 1.f;
    float t = (u - s.roof_rear) / (s.deck - s.roof_rear);
    return 1.f - std::pow(t, 1.25f);
}

// A hard 0 or 1 step, so the bed walls are only as steep as the stations around its two ends are
// close.
float BodyLoft::BedWeight(float u) const {
    const BodyShape& s = car_.shape;
    if (!s.bed) return 0.f;
    return (u >= s.bed_start && u <= car_.length - 0.07f) ? 1.f : 0.f;
}

// Highest mid-roof and 0.035 lower at both ends. The clamp holds the end height over the
// windscreen and rear window, where SectionAt still blends towards it.
float BodyLoft::RoofHeight(float u) const {
    const BodyShape& s = car_.shape;
    float t = std::clamp((u - s.roof_front) / (s.roof_rear - s.roof_front), 0.f, 1.f);
    float e = 2.f * t - 1.f;
    return car_.height - 0.035f * e * e;
}

float BodyLoft::ArchHeight(float u) const {
    const float r = ArchRadius();
    float a = car_.ride_height;
    for (float uc : {FrontAxleU(), RearAxleU()}) {
        // The opening is a circle about the wheel centre; beyond its radius the lower edge stays
        // at ride height.
        float d = std::abs(u - uc);
        if (d < r) a = std::max(a, car_.wheel_radius + std::sqrt(r * r - d * d));
    }
    return a;
}

float BodyLoft::FlareAt(float u) const {
    const float reach = ArchRadius() * 1.35f;
    float f = 0.f;
    for (float uc : {FrontAxleU(), RearAxleU()}) {
        float d = std::abs(u - uc);
        // A cosine bump: 1 over the axle, 0.5 at half reach, 0 at 1.35 arch radii. Taking the
        // maximum keeps overlapping bumps from exceeding 1.
        if (d < reach) f = std::max(f, 0.5f + 0.5f * std::cos(glm::pi<float>() * d / reach));
    }
    return f;
}

float BodyLoft::BeltAt(float u) const {
    const BodyShape& s = car_.shape;
    float belt = Lerp(s.belt_front, s.belt_rear, std::clamp(u / car_.length, 0.f, 1.f));
    // Outside the cabin the belt stays 0.012 below the deck line, so the lid always rises from the
    // shoulder; under full cabin weight the limit vanishes.
    float deck_limit = std::min(belt, DeckLine(u) - 0.012f);
    return Lerp(deck_limit, belt, CabinWeight(u));
}

float BodyLoft::BPillarU() const {
    const BodyShape& s = car_.shape;
    if (s.b_pillar < 0.f) return -1.f;
    return s.roof_front + s.b_pillar * (s.roof_rear - s.roof_front);
}

BodySection BodyLoft::SectionAt(float u) const {
    const BodyShape& s = car_.shape;
    const float hw = car_.width * 0.5f;
    // At full flare, w plus the side bulge equals exactly half the car width; away from the wheels
    // it is narrower by arch_flare.
    const float w = hw - s.side_bulge - s.arch_flare + s.arch_flare * FlareAt(u);
    const float belt = BeltAt(u);
    const float bottom = car_.ride_height;
    // Over a wheel the flank may be only a thin lip: the roundings shrink to fit it.
    const float arch = std::min(ArchHeight(u), belt - 0.035f);
    const float band = belt - arch;
    // Both roundings together may use 90% of the flank. With a shoulder_round of 0.05 and the
    // minimum band of 0.035, fit is 0.315 and each shrinks to about 0.016, so p[5] stays below
    // p[7].
    const float fit = std::min(1.f, band * 0.9f / (kBottomRound + s.shoulder_round));
    const float rb = kBottomRound * fit;
    const float rs = s.shoulder_round * fit;
    // Inner wall of the wheel well, 0.05 inside the tyre, capped so that p[2] stays inboard of
    // p[3].
    const float xi = std::min(car_.track * 0.5f - car_.wheel_width * 0.5f - 0.05f, w - rb - 0.03f);

    BodySection p;
    p[0] = {0.f, bottom};
    p[1] = {xi, bottom};
    // Where there is no arch this normally coincides with p[1]; the point is kept so that every
    // section has the same layout.
    p[2] = {xi, arch};
    p[3] = {w - rb, arch};
    p[4] = {w - rb * 0.3f, arch + rb * 0.3f};
    p[5] = {w, arch + rb};
    p[6] = {w + s.side_bulge, Lerp(arch + rb, belt - rs, 0.55f)};
    p[7] = {w, belt - rs};
    p[8] = {w - rs * 0.3f, belt - rs * 0.3f};

    // Upper part: a lid (hood, trunk), the cabin, or the load bed, blended along the car.
    const float top = DeckLine(u) + s.hood_crown;
    std::array<glm::vec2, 5> deck;
    // Fractions of the way from shoulder to centreline. The lid rises fastest near the edge: at
    // 0.3 it has already gained about 54% of its height.
    const float ts[5] = {0.f, 0.1f, 0.3f, 0.62f, 1.f};
    const float sx = w - rs;
    for (int k = 0; k < 5; ++k) {
        float g = 1.f - std::pow(1.f - ts[k], 2.2f);
        deck[k] = {sx * (1.f - ts[k]), belt + (top - belt) * g};
    }
    const float roof = RoofHeight(u);
    const float rr = s.roof_round;
    const float tr = std::clamp((u - s.roof_front) / (s.roof_rear - s.roof_front), 0.f, 1.f);
    const float wr = s.roof_width * hw * (1.f - 0.04f * (2.f * tr - 1.f) * (2.f * tr - 1.f));
    const std::array<glm::vec2, 5> cabin = {glm::vec2(sx - 0.012f, belt + 0.01f),
                                            glm::vec2(wr + rr * 0.3f, roof - rr),
                                            glm::vec2(wr - rr * 0.3f, roof - rr * 0.1f),
                                            glm::vec2(wr * 0.5f, roof - 0.012f), glm::vec2(0.f, roof)};
    const float inner = sx - 0.06f;
    const std::array<glm::vec2, 5> bed = {glm::vec2(w - rs * 0.6f, belt + 0.02f),
                                          glm::vec2(inner, belt + 0.02f), glm::vec2(inner, s.bed_floor),
                                          glm::vec2(inner * 0.5f, s.bed_floor), glm::vec2(0.f, s.bed_floor)};
    const float cw = CabinWeight(u), bw = BedWeight(u);
    // The bed is blended last, so at weight 1 it replaces both lid and cabin.
    for (int k = 0; k < 5; ++k) p[9 + k] = Lerp(Lerp(deck[k], cabin[k], cw), bed[k], bw);

    // Rounded ends: the section shrinks towards the nose and the tail.
    auto round_end = [&](float along, float reach, float pinch, float drop) {
        // A zero reach turns the rounding off and also avoids dividing by zero.
        if (reach <= 0.f || along >= reach) return;
        const float shrink = 1.f - Circular(along / reach);
        float ymax = bottom;
        for (const auto& q : p) ymax = std::max(ymax, q.y);
        // Heights contract towards a level 45% up the section: at the very end the top falls by
        // the full drop and the bottom rises by 0.4 of it, with points between moving in
        // proportion.
        const float yc = bottom + 0.45f * (ymax - bottom);
        const float sxs = 1.f - shrink * pinch / hw;
        for (auto& q : p) {
            q.x *= sxs;
            if (q.y > yc)
                q.y -= shrink * drop * (q.y - yc) / std::max(ymax - yc, 1e-3f);
            else
                q.y += shrink * drop * 0.4f * (yc - q.y) / std::max(yc - bottom, 1e-3f);
        }
    };
    round_end(u, s.nose_round, s.nose_pinch, s.nose_drop);
    round_end(car_.length - u, s.tail_round, s.tail_pinch, s.tail_drop);
    return p;
}

// Each boundary belongs to the zone behind it, so u equal to the cowl is already Windscreen.
BodyZone BodyLoft::ZoneAt(float u) const {
    const BodyShape& s = car_.shape;
    if (u < s.cowl) return BodyZone::Hood;
    if (u < s.roof_front) return BodyZone::Windscreen;
    if (u < s.roof_rear) return BodyZone::Roof;
    if (u < s.deck) return BodyZone::RearWindow;
    return BodyZone::Trunk;
}

float BodyLoft::OuterHalfWidth(float u, float y) const {
    BodySection p = SectionAt(u);
    float best = 0.f;
    // Starting at p[2] leaves out the underside and the inner wheel-well wall. Level segments are
    // skipped to avoid dividing by zero, and the widest crossing wins, so a bed's inner wall never
    // hides the flank. A height that no segment crosses yields 0.
    for (int j = 2; j + 1 < kSectionPoints; ++j) {
        glm::vec2 a = p[j], b = p[j + 1];
        if ((y < std::min(a.y, b.y)) || (y > std::max(a.y, b.y)) || a.y == b.y) continue;
        float t = (y - a.y) / (b.y - a.y);
        best = std::max(best, a.x + (b.x - a.x) * t);
    }
    return best;
}

float BodyLoft::TopSurfaceAt(float u, float x) const {
    const BodySection s = SectionAt(u);
    x = std::abs(x);
    // Only the part above the shoulder counts, searched from outside inwards. Vertical bed walls
    // fail a.x > b.x, which also protects the division.
    for (int j = 8; j + 1 < kSectionPoints; ++j) {
        const glm::vec2 a = s[j], b = s[j + 1];
        if (x <= a.x && x >= b.x && a.x > b.x) return a.y + (b.y - a.y) * (a.x - x) / (a.x - b.x);
    }
    // Beyond the shoulder point its own height is returned instead of extrapolating down the
    // flank.
    return x > s[8].x ? s[8].y : s[kSectionPoints - 1].y;
}

BodyAtlasFrame BodyLoft::AtlasFrame() const {
    const BodyShape& s = car_.shape;
    BodyAtlasFrame f;
    f.z_nose = car_.ZAt(0.f);
    f.z_tail = car_.ZAt(car_.length);
    f.half_width = car_.width * 0.5f;
    f.height = car_.height + 0.02f;
    f.front_height = TopAt(0.f) + 0.02f;
    f.rear_height = TopAt(car_.length) + 0.02f;
    f.z_cowl = car_.ZAt(s.cowl);
    f.z_roof_front = car_.ZAt(s.roof_front);
    f.z_roof_rear = car_.ZAt(s.roof_rear);
    f.z_deck = car_.ZAt(s.deck);
    return f;
}

void BodyLoft::BuildStations() {
    const BodyShape& s = car_.shape;
    const float len = car_.length;
    std::vector<float> u = {0.f, len, s.cowl, s.roof_front, s.roof_rear, s.deck};
    for (int k = 1; k <= 6; ++k) {
        // Equal 15 degree steps on the quarter circle that Circular describes, which crowds
        // stations at the very end, where the section changes fastest.
        float c = 1.f - std::cos(static_cast<float>(k) / 6.f * glm::half_pi<float>());
        u.push_back(s.nose_round * c);
        u.push_back(len - s.tail_round * c);
    }
    const float r = ArchRadius();
    for (float uc : {FrontAxleU(), RearAxleU()}) {
        // Equal 22.5 degree steps around the arch give offsets of 0, 0.38, 0.71 and 0.92 radii.
        for (int k = -3; k <= 3; ++k)
            u.push_back(uc + r * std::sin(static_cast<float>(k) / 4.f * glm::half_pi<float>()));
        // ArchHeight breaks off abruptly at r, so a close pair on either side keeps the edge of
        // the opening crisp instead of smearing it across a long span.
        for (float d : {r - 0.004f, r + 0.004f}) {
            u.push_back(uc - d);
            u.push_back(uc + d);
        }
        // Must match the reach used in FlareAt, so that the flare starts on a station.
        u.push_back(uc - r * 1.35f);
        u.push_back(uc + r * 1.35f);
    }
    // The cabin ramps are curved; without stations in between, windscreen and rear window would
    // become straight.
    for (float t : {0.25f, 0.5f, 0.75f}) u.push_back(Lerp(s.cowl, s.roof_front, t));
    for (float t : {0.2f, 0.4f, 0.6f, 0.8f}) u.push_back(Lerp(s.roof_rear, s.deck, t));
    if (float b = BPillarU(); b >= 0.f) {
        u.push_back(b - s.pillar_width * 0.5f);
        u.push_back(b + s.pillar_width * 0.5f);
    }
    if (s.bed) {
        for (float e : {s.bed_start, len - 0.07f}) {
            u.push_back(e - 0.004f);
            u.push_back(e + 0.004f);
        }
    }
    // Rounding or flare stations may land beyond the car; clamped ones pile up at the ends and are
    // merged below.
    for (auto& v : u) v = std::clamp(v, 0.f, len);
    std::sort(u.begin(), u.end());
    std::vector<float> filled;
    for (size_t i = 0; i < u.size(); ++i) {
        // The merge distance has to stay below the 0.008 spacing of the edge pairs, or those would
        // collapse.
        if (!filled.empty() && u[i] - filled.back() < 0.002f) continue;
        if (!filled.empty()) {
            float gap = u[i] - filled.back();
            // Splits long gaps into equal steps shorter than 0.22: a gap of 0.5 gets two extra
            // stations, about 0.167 apart.
            int extra = static_cast<int>(gap / 0.22f);
            // Copied because filled.back() changes with each station added in the loop.
            float from = filled.back();
            for (int k = 1; k <= extra; ++k)
                filled.push_back(from + gap * static_cast<float>(k) / (extra + 1));
        }
        filled.push_back(u[i]);
    }
    stations_ = std::move(filled);
}

}  // namespace ts
