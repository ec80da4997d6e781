#pragma once
// The race tracks: their names, scenes, prices, road layouts and scenery. The garage's race
// selection lists them in this order; a track's position is the number its saved keys start with.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace ts {

class Resources;
class Texture;

enum class TrackScenery { Harbour, Forest, Downtown };

struct TrackInfo {
    std::string name;       // shown on the race selection
    std::string sceneName;  // "Track1" ..
    int price = 0;
    // Road pieces in driving order (S straight, R right, L left); the course closes on itself.
    std::string layout;
    // Pieces whose middle carries a checkpoint, in race order; the finish line at the start is
    // added after them.
    std::vector<int> checkpointPieces;
    TrackScenery scenery = TrackScenery::Harbour;
    unsigned seed = 1;
};

const std::vector<TrackInfo>& TrackCatalogue();
// The course's length along the road's centre line, in metres.
float CourseLength(const TrackInfo& track);
// A good lap: the course at an average of 80 km/h, in whole seconds. The finish scores against it.
float ParSeconds(const TrackInfo& track);
// What a finish pays: a fifth of what the track cost, and a tenth more for a new best time.
inline int FinishPrize(int track_price) {
    return track_price / 5;
}
inline int NewBestBonus(int track_price) {
    return track_price / 10;
}
// A map of the course seen from above, kept in `resources`; drawn on a background worker (or when
// first read) and kept in the picture cache.
std::shared_ptr<Texture> TrackPreview(Resources& resources, int track);

}  // namespace ts
