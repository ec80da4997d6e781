/*
 * Sorts the frame's lights into square cells on the x-z plane, so that a position leads straight
 * to a short list of lights. Build first splits off the lights left to vertices, then sizes the
 * grid round the rest, scores each light in the cells it reaches and flattens the best of each
 * cell into `indices`. CellAt and LightsAt read that result, so they answer for the latest Build.
 * An entry in `indices` points into `lights` and `masks`, which run in parallel.
 */
#include "platform/backend/gl/light_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts {

namespace {

// Lights forced per pixel always get in, however many share a cell, up to this many.
constexpr int kMaxForcedPerCell = 32;
// Doubles as a sort key above real scores and as the mark by which the final pass recognises a
// forced light.
constexpr float kForced = std::numeric_limits<float>::max();

}  // namespace

void LightGrid::Build(std::span<const FrameLight> frame_lights, int per_cell) {
    cells.clear();
    indices.clear();
    lights.clear();
    masks.clear();
    vertexLights.clear();
    width = height = 0;
    kept_.clear();
    for (int i = 0; i < static_cast<int>(frame_lights.size()); ++i) {
        const FrameLight& l = frame_lights[static_cast<size_t>(i)];
        // Directional lights have no place on the ground, so they go to vertexLights whatever
        // their mode. Auto lights join them when per_cell is 0.
        const bool pixel = l.type != LightType::Directional &&
                           (l.mode == LightRenderMode::ForcePixel || (l.mode == LightRenderMode::Auto && per_cell > 0));
        if (pixel)
            kept_.push_back(i);
        else
            vertexLights.push_back(l);
    }
    if (kept_.size() > static_cast<size_t>(kMaxLights)) {
        // Too many for the light table: the dimmest go.
        std::stable_sort(kept_.begin(), kept_.end(), [&](int a, int b) {
            return frame_lights[static_cast<size_t>(a)].brightness > frame_lights[static_cast<size_t>(b)].brightness;
        });
        kept_.resize(kMaxLights);
    }
    // Width and height stay 0 here, which is how CellAt knows there is no grid; origin and
    // cellSize still hold earlier values.
    if (kept_.empty()) return;

    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i : kept_) {
        const FrameLight& l = frame_lights[static_cast<size_t>(i)];
        const glm::vec2 p(l.position.x, l.position.z);
        lo = glm::min(lo, p - l.range);
        hi = glm::max(hi, p + l.range);
    }
    const glm::vec2 extent = hi - lo;
    // Cells grow once 64 of them at the minimum size no longer span the lights. An extent of 100
    // by 50 keeps 6 m cells, 17 by 9 of them; an extent of 960 gives 15 m cells, 64 along that
    // side.
    cellSize = std::max(kMinCellSize, std::max(extent.x, extent.y) / static_cast<float>(kMaxCellsPerSide));
    width = std::clamp(static_cast<int>(std::ceil(extent.x / cellSize)), 1, kMaxCellsPerSide);
    height = std::clamp(static_cast<int>(std::ceil(extent.y / cellSize)), 1, kMaxCellsPerSide);
    origin = lo;
    const size_t cell_count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The scratch lists grow but do not shrink, so their storage is reused. Just the first
    // cell_count entries belong to this frame.
    if (scratch_.size() < cell_count) scratch_.resize(cell_count);
    for (size_t c = 0; c < cell_count; ++c) scratch_[c].clear();

    // `k` numbers the kept lights and is what the cells store, since lights and masks are filled
    // in this same order.
    for (int k = 0; k < static_cast<int>(kept_.size()); ++k) {
        const FrameLight& l = frame_lights[static_cast<size_t>(kept_[static_cast<size_t>(k)])];
        lights.push_back(l.slot);
        masks.push_back(l.cullingMask);
        const bool forced = l.mode == LightRenderMode::ForcePixel;
        const glm::vec2 p(l.position.x, l.position.z);
        // Clamping matters at the far edge, where a light's reach can end exactly on the border
        // and floor to one cell past the last.
        const int x0 = std::max(0, static_cast<int>(std::floor((p.x - l.range - origin.x) / cellSize)));
        const int x1 = std::min(width - 1, static_cast<int>(std::floor((p.x + l.range - origin.x) / cellSize)));
        const int z0 = std::max(0, static_cast<int>(std::floor((p.y - l.range - origin.y) / cellSize)));
        const int z1 = std::min(height - 1, static_cast<int>(std::floor((p.y + l.range - origin.y) / cellSize)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 cell_lo = origin + glm::vec2(x, z) * cellSize;
                // When the light stands over the cell, the nearest point is the light itself and d
                // is 0.
                const glm::vec2 nearest = glm::clamp(p, cell_lo, cell_lo + cellSize);
                const float d = glm::length(nearest - p) / l.range;
                if (d >= 1.f) continue;  // the circle misses this corner cell
                // The same falloff the shaders use, at the cell's nearest point.
                const float fade = 1.f - d * d * d * d;
                // With brightness 2 and d = 0.5, fade is 0.9375 and the score 2 × 0.879 / 3.5,
                // about 0.50.
                const float score = forced ? kForced : l.brightness * fade * fade / (1.f + 10.f * d * d);
                scratch_[static_cast<size_t>(z) * width + x].emplace_back(score, k);
            }
    }
    cells.resize(cell_count);
    for (size_t c = 0; c < cell_count; ++c) {
        auto& list = scratch_[c];
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        int forced = 0, others = 0;
        const int first = static_cast<int>(indices.size());
        for (const auto& [score, k] : list) {
            // The two limits count separately, so forced lights do not use up per_cell. With
            // per_cell at 4, a cell reached by 3 forced and 6 Auto lights lists 7.
            if (score == kForced ? forced++ >= kMaxForcedPerCell : others++ >= per_cell) continue;
            indices.push_back(k);
        }
        cells[c] = {first, static_cast<int>(indices.size()) - first};
    }
}

// Uses floor because a cast alone rounds towards zero, which would put a point just outside the
// low edge into cell 0.
int LightGrid::CellAt(float x, float z) const {
    if (width == 0) return -1;
    const int cx = static_cast<int>(std::floor((x - origin.x) / cellSize));
    const int cz = static_cast<int>(std::floor((z - origin.y) / cellSize));
    if (cx < 0 || cz < 0 || cx >= width || cz >= height) return -1;
    return cz * width + cx;
}

// The span looks into `indices`, so it must not be kept across another Build. Outside the grid it
// is empty.
std::span<const int32_t> LightGrid::LightsAt(float x, float z) const {
    const int c = CellAt(x, z);
    if (c < 0) return {};
    const glm::ivec2 range = cells[static_cast<size_t>(c)];
    return std::span<const int32_t>(indices).subspan(static_cast<size_t>(range.x), static_cast<size_t>(range.y));
}

}  // namespace ts
