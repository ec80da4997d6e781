#pragma once
// The city map: a small north-up map in a corner of the city's HUD, drawn from the city's layout
// (its streets, its places) rather than from a picture, so it stays true when the city changes.
// The player's arrow turns with the car; the ferry's marker sails with the ferry; the active job's
// destination gets a marker and a guide arrow beside the player's, pointing at it.

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

// World metres onto the map: +x east (world +X), +y north (world +Z), in reference pixels from the
// map's middle.
struct MapProjection {
    glm::vec2 centre{0.f, 0.f};  // world x, z shown in the map's middle
    float metresPerPixel = 1.f;
    glm::vec2 ToMap(glm::vec3 world) const {
        return {(world.x - centre.x) / metresPerPixel, (world.z - centre.y) / metresPerPixel};
    }
};

class CityMap : public Component {
  public:
    MapProjection projection;
    glm::vec2 size{142.f, 142.f};  // reference pixels
    Ref<GameObject> playerArrow;
    Ref<GameObject> destinationMarker;
    Ref<GameObject> guideArrow;  // beside the player's arrow, turned towards the destination
    // Markers that stay on a moving object (the ferry).
    struct Follower {
        Ref<GameObject> marker;
        Ref<GameObject> target;
    };
    std::vector<Follower> followers;
    // Where the active job leads, or nothing while no job is under way.
    std::function<std::optional<glm::vec3>()> destination;

    // Puts a marker (a child of the map, anchored at its middle) over a world point; a point beyond
    // the map's edge is held at the edge.
    void Mark(GameObject& marker, glm::vec3 world) const;
    // The map position a point is drawn at, held inside the frame.
    glm::vec2 Clamped(glm::vec3 world) const;

    void LateUpdate() override;
};

// Builds the map on the city's HUD canvas.
CityMap& BuildCityMap(Scene& scene, GameObject& canvas);

}  // namespace ts
