/*
 * Keeps the fixed table of race tracks and derives from each layout string a map picture, a length
 * in metres and a target time. The table is built once and handed out by reference, so the map
 * drawing, which may run later on a worker, can hold on to its entry. The length feeds the target
 * time, while the map lays the same string out as road and traces its centre line.
 */
#include "scenes/driving/track_catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/common.hpp>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/paint_canvas.h"
#include "assets/meshes/world_pieces.h"
#include "core/scene_names.h"
#include "platform/engine/object_templates.h"
#include "platform/render/texture.h"
#include "scenes/driving/road_chain.h"

namespace ts {

const std::vector<TrackInfo>& TrackCatalogue() {
    // Each layout has four more R than L, one full turn to the right, so the course ends facing
    // the way it began: the first has six R and two L.
    static const std::vector<TrackInfo> tracks = {
        {"Harbour Loop",
         kTrackScenes[0],
         5000,
         "SSSSSRSSSRSLRRLRSSSR",
         {2, 5, 7, 9, 11, 13, 15, 17},
         TrackScenery::Harbour,
         11},
        {"Pine Valley",
         kTrackScenes[1],
         15000,
         "SSSRSSSRSLSRRSLSSRRSSLSR",
         {2, 4, 7, 9, 12, 14, 17, 19, 21},
         TrackScenery::Forest,
         23},
        {"Downtown Sprint",
         kTrackScenes[2],
         30000,
         "SSSSSRLRRSSLRRLSRSSR",
         {2, 5, 7, 9, 11, 13, 15, 17},
         TrackScenery::Downtown,
         37},
    };
    return tracks;
}

std::shared_ptr<Texture> TrackPreview(Resources& resources, int track) {
    const auto& tracks = TrackCatalogue();
    // A number outside the table gives the nearest track's picture: -1 the first, 3 the last.
    const int index = std::clamp(track, 0, static_cast<int>(tracks.size()) - 1);
    const TrackInfo& info = tracks[static_cast<size_t>(index)];
    constexpr int kWidth = 320, kHeight = 200;
    const std::string name = "TrackPreview/" + info.sceneName;
    // The layout decides the picture, so it is part of the cache's key.
    return DeferredPicture(resources, name, name + "/" + info.layout, kWidth, kHeight, [&info, name] {
        // Indexed by the order of TrackScenery, so a new scenery needs its colour added here at
        // the same place.
        const Color ground[] = {
            {0.16f, 0.33f, 0.42f, 1.f}, {0.15f, 0.34f, 0.18f, 1.f}, {0.24f, 0.25f, 0.3f, 1.f}};
        const Color base = ground[static_cast<int>(info.scenery)];
        PaintCanvas canvas(kWidth, kHeight, base);
        canvas.GradientRect({0, 0}, {kWidth, kHeight}, base,
                            Color(base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, 1.f), true);
        const std::vector<LaidPiece> laid = LayRoad(info.layout);
        const std::vector<glm::vec3> line = CentreLine(laid, 8);
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const glm::vec3& p : line) {
            lo = glm::min(lo, glm::vec2(p.x, p.z));
            hi = glm::max(hi, glm::vec2(p.x, p.z));
        }
        const glm::vec2 span = glm::max(hi - lo, glm::vec2(1.f));
        // One scale for both axes keeps the course's shape and leaves at least 24 pixels on each
        // side: a course 400 by 100 gets min(272/400, 152/100) = 0.68.
        const float scale = std::min((kWidth - 48.f) / span.x, (kHeight - 48.f) / span.y);
        const glm::vec2 offset = glm::vec2(kWidth, kHeight) * 0.5f - (lo + span * 0.5f) * scale;
        // North (+Z) up on the picture, whose rows run top first.
        std::vector<glm::vec2> points;
        for (const glm::vec3& p : line) {
            const glm::vec2 at = glm::vec2(p.x, p.z) * scale + offset;
            points.push_back({at.x, kHeight - at.y});
        }
        if (!points.empty()) points.push_back(points.front());
        canvas.StrokePolyline(points, 13.f, Color(0.05f, 0.05f, 0.06f, 1.f));
        canvas.StrokePolyline(points, 8.f, Color(0.86f, 0.86f, 0.88f, 1.f));
        if (!points.empty()) {
            canvas.FillCircle(points.front(), 9.f, Color(0.93f, 0.36f, 0.12f, 1.f));
            canvas.FillCircle(points.front(), 4.f, Color(1.f, 1.f, 1.f, 1.f));
        }
        return canvas.ToTexture(name);
    }, /*ahead=*/true);
}

// Any letter but S counts as a quarter circle, pi/2 times the curve radius, whichever way it
// turns.
float CourseLength(const TrackInfo& track) {
    float metres = 0.f;
    for (char piece : track.layout)
        metres += piece == 'S' ? kRoadLength : kCurveRadius * std::numbers::pi_v<float> * 0.5f;
    return metres;
}

float ParSeconds(const TrackInfo& track) {
    // About 22.2 m/s, so a 2000 m course gives 90 s.
    constexpr float kParSpeed = 80.f / 3.6f;  // m/s
    return std::round(CourseLength(track) / kParSpeed);
}

}  // namespace ts
