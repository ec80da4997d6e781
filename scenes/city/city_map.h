#pragma once
// The city map: a small north-up map in a corner of the city's HUD, drawn from the city's layout
// (its streets, its places) rather than from a picture, so it stays true when the city changes.
// The player's arrow turns with the car; the ferry's marker sails with the ferry; each job under way
// (the depot's load, a hitched trailer) has its destination marked and a guide arrow beside the
// player's, pointing at it.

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
    // Markers that stay on a moving object (the ferry).
    struct Follower {
        Ref<GameObject> marker;
        Ref<GameObject> target;
    };
    std::vector<Follower> followers;
    // A job's destination: shown with its guide arrow while `where` answers, hidden otherwise.
    struct Destination {
        Ref<GameObject> marker;
        Ref<GameObject> guide;  // beside the player's arrow, turned towards the destination
        std::function<std::optional<glm::vec3>()> where;
    };
    std::vector<Destination> destinations;

    // Puts a marker (a child of the map, anchored at its middle) over a world point; a point beyond
    // the map's edge is held at the edge.
    void Mark(GameObject& marker, glm::vec3 world) const;
    // The map position a point is drawn at, held inside the frame.
    glm::vec2 Clamped(glm::vec3 world) const;

    void LateUpdate() override;

  private:
    // Puts a guide arrow beside the player's arrow, on the side of the goal, pointing at it.
    void Guide(GameObject& arrow, glm::vec3 from, glm::vec3 goal) const;
};

// Builds the map on the city's HUD canvas.
CityMap& BuildCityMap(Scene& scene, GameObject& canvas);

}  // namespace ts
