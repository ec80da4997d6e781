#pragma once
// The frame's point and spot lights sorted into a grid of square cells over the ground, so that
// a lit pixel loops over the few lights whose reach covers its cell and not over every lamp of
// the scene (a tiled forward pass in world space: the scenes are wide and flat, and one grid
// serves every camera, shadowless spot and transparent surface alike).
//
// A light goes into every cell its range touches. A cell keeps at most `perCell` of the lights
// forced or allowed per pixel, brightest at the cell's centre first; lights forced per pixel are
// kept before any others. Lights forced per vertex, and every Auto light when the quality level
// allows none per pixel, are left to the per-object vertex lights (`vertexLights`).

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backend/gl/light_selection.h"

namespace ts {

struct LightGrid {
    static constexpr int kMaxCellsPerSide = 64;
    static constexpr float kMinCellSize = 6.f;  // metres
    static constexpr int kMaxLights = 1024;

    glm::vec2 origin{0.f};  // world x, z of cell (0, 0)'s corner
    float cellSize = kMinCellSize;
    int width = 0, height = 0;  // cells; 0: no lights per pixel
    // Per cell (row-major, z rows): first entry in `indices` and how many.
    std::vector<glm::ivec2> cells;
    std::vector<int32_t> indices;  // into `lights`
    std::vector<LightSlot> lights;
    std::vector<uint32_t> masks;  // each light's culling mask
    std::vector<FrameLight> vertexLights;
    int perCell = 0;

    // Keeps its storage between frames.
    void Build(std::span<const FrameLight> frame_lights, int per_cell);

    // The cell holding world (x, z), or -1 outside the grid.
    int CellAt(float x, float z) const;
    std::span<const int32_t> LightsAt(float x, float z) const;

  private:
    std::vector<std::vector<std::pair<float, int32_t>>> scratch_;
    std::vector<int> kept_;
};

}  // namespace ts
