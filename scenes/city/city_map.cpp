/*
 * Draws a small map of the city and keeps its markers up to date. BuildCityMap sets the scale
 * first, then lays out the streets, the water and the fixed places once, and registers what moves:
 * followers, destinations and the player's arrow. LateUpdate goes through those each frame,
 * placing them through Mark and Guide, which both rely on Clamped to bring a world position inside
 * the map. It finds the ferry, the jobs and the delivery point by name while building, so they
 * must already be in the scene.
 */
#include "scenes/city/city_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "assets/meshes/asset_textures.h"
#include "assets/meshes/world_pieces.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/city/city_layout.h"
#include "scenes/common/ui_builder.h"
#include "activities/delivery_job.h"
#include "vehicles/city/trailer_hitch.h"

namespace ts {

using namespace ui_builder;

namespace {

constexpr glm::vec2 kMiddle{0.5f, 0.5f};
constexpr float kMarker = 14.f;
constexpr float kGuideRadius = 16.f;

// Yaw about +Y in degrees, clockwise seen from above; a picture turns the other way round its z.
float Heading(glm::vec3 forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// A heading of 90 (east) becomes a z angle of -90, a quarter turn clockwise on the screen.
void Turn(GameObject& picture, float heading) {
    picture.transform().SetLocalEulerAngles({0.f, 0.f, -heading});
}

}  // namespace

// Half a marker is taken off each side, so a marker for a place beyond the map stops at the edge
// and still shows whole.
glm::vec2 CityMap::Clamped(glm::vec3 world) const {
    const glm::vec2 half = size * 0.5f - glm::vec2(kMarker * 0.5f);
    return glm::clamp(projection.ToMap(world), -half, half);
}

void CityMap::Mark(GameObject& marker, glm::vec3 world) const {
    UiRect* rect = marker.GetComponent<UiRect>();
    if (!rect) rect = &marker.AddComponent<UiRect>();
    // The size is read back from the offsets before the rect is placed again, so a marker keeps
    // the size it was built with. This holds because both anchors are the same point; with
    // stretched anchors the offsets would not give the size.
    const glm::vec2 box = glm::vec2(rect->offsetMax - rect->offsetMin);
    rect->SetAnchoredRect(kMiddle, kMiddle, Clamped(world), box);
}

void CityMap::LateUpdate() {
    for (const Follower& f : followers)
        if (f.marker && f.target) Mark(*f.marker, f.target->transform().position());
    // The player is looked up afresh each frame, since the car can be put away and come back while
    // the map lives on.
    GameObject* player = scene().FindWithTag("Player");
    // Aboard the ferry or a boat the car is put away: no arrow is left where it was parked.
    if (playerArrow && playerArrow->activeSelf() != (player != nullptr)) playerArrow->SetActive(player != nullptr);
    if (player && playerArrow) {
        Mark(*playerArrow, player->transform().position());
        Turn(*playerArrow, Heading(player->transform().forward()));
    }
    for (const Destination& d : destinations) {
        // A destination with no function counts as having no goal; calling an empty std::function
        // would throw. Having no goal hides both the marker and the guide.
        const std::optional<glm::vec3> goal = d.where ? d.where() : std::nullopt;
        if (d.marker) {
            if (d.marker->activeSelf() != goal.has_value()) d.marker->SetActive(goal.has_value());
            if (goal) Mark(*d.marker, *goal);
        }
        if (d.guide) {
            // The guide needs a player to point from, while the marker needs just the goal and so
            // stays up when the car is put away.
            const bool guiding = goal && player;
            if (d.guide->activeSelf() != guiding) d.guide->SetActive(guiding);
            if (guiding) Guide(*d.guide, player->transform().position(), *goal);
        }
    }
}

void CityMap::Guide(GameObject& arrow, glm::vec3 from, glm::vec3 goal) const {
    glm::vec3 to = goal - from;
    to.y = 0.f;
    // Almost on top of the goal there is no useful direction, so the arrow keeps its last place
    // and angle and does not jump to north.
    if (glm::length(to) <= 0.1f) return;
    const float heading = Heading(to);
    const float t = glm::radians(heading);
    // The guide circles the player's own clamped position at 16 units: with the goal due east, t
    // is 90 degrees and the arrow sits 16 units to the right.
    const glm::vec2 at = Clamped(from) + kGuideRadius * glm::vec2(std::sin(t), std::cos(t));
    if (UiRect* rect = arrow.GetComponent<UiRect>())
        rect->SetAnchoredRect(kMiddle, kMiddle, at, rect->offsetMax - rect->offsetMin);
    Turn(arrow, heading);
}

CityMap& BuildCityMap(Scene& scene, GameObject& canvas) {
    // The pictures the map's arrows use.
    AssetTexture(scene.engine().resources(), "Icon/Arrow");
    // Top right, under the way back to the garage and above the gear buttons.
    GameObject& frame = scene.CreateObject("CityMap", &canvas.transform());
    Place(frame, {1.f, 1.f}, {1.f, 1.f}, {-40.f, -108.f}, {150.f, 150.f});
    frame.AddComponent<Image>().color = {0.02f, 0.03f, 0.04f, 0.7f};
    GameObject& map_object = scene.CreateObject("CityMapArea", &frame.transform());
    CityMap& map = map_object.AddComponent<CityMap>();
    // The component is added before this call because its `size` sets the size of the area.
    Place(map_object, kMiddle, kMiddle, {0.f, 0.f}, map.size);
    // Everything the city has, with a little room round the outermost places.
    const float reach = std::max({city::GridHalfExtent(), -city::AirfieldOrigin().x, city::HarbourOrigin().z,
                                  -city::TrailerJobOrigin().z}) +
                        25.f;
    // `reach` metres from the centre land exactly on the map's edge. The airfield, 70 m past the
    // grid, is the farthest place, so it ends up 25 m inside. This must be set before the first
    // ToMap or Mark, which would otherwise use another scale.
    map.projection.metresPerPixel = reach / (map.size.x * 0.5f);

    // The streets: one strip along each row and each column of junctions, as wide as the road.
    const int n = city::kJunctionsPerSide;
    // The road width is added so that the strips run across the outer junctions and do not stop at
    // their centres.
    const float length = (city::JunctionAt(n - 1, 0).x - city::JunctionAt(0, 0).x + kRoadWidth) /
                         map.projection.metresPerPixel;
    // At a small scale a road could shrink to a hairline, so a strip is at least 2 units wide.
    const float width = std::max(kRoadWidth / map.projection.metresPerPixel, 2.f);
    const glm::vec4 road{0.55f, 0.57f, 0.6f, 1.f};
    for (int k = 0; k < n; ++k) {
        const glm::vec2 column = map.projection.ToMap(city::JunctionAt(k, 0));
        const glm::vec2 row = map.projection.ToMap(city::JunctionAt(0, k));
        MakeImage(scene, map_object, "MapStreetNS" + std::to_string(k), "", kMiddle, {column.x, 0.f},
                  {width, length}, road);
        MakeImage(scene, map_object, "MapStreetEW" + std::to_string(k), "", kMiddle, {0.f, row.y},
                  {length, width}, road);
    }
    // The harbour's water: the strip north of its quay.
    const glm::vec2 water = map.projection.ToMap(city::HarbourOrigin());
    // The strip runs from 8 units above the harbour's origin to the top of the map. If the origin
    // were at y = 50 and the top at 70, the centre would be 64 and the height 12, covering 58 to
    // 70.
    MakeImage(scene, map_object, "MapWater", "", kMiddle, {0.f, (water.y + map.size.y * 0.5f) * 0.5f + 4.f},
              {map.size.x, map.size.y * 0.5f - water.y - 8.f}, {0.15f, 0.35f, 0.6f, 0.8f});

    auto marker = [&](const std::string& name, const char* letter, glm::vec3 colour) -> GameObject& {
        Image& dot = MakeImage(scene, map_object, name, "", kMiddle, {0.f, 0.f}, {kMarker, kMarker},
                               {colour, 1.f});
        Text& label = MakeLabel(scene, dot.gameObject(), name + "Letter", letter, 11.f, kMiddle, {0.f, 0.f},
                                {kMarker, kMarker});
        label.bold = true;
        label.color = {0.05f, 0.05f, 0.06f, 1.f};
        return dot.gameObject();
    };
    for (const city::MapPlace& place : city::MapPlaces())
        map.Mark(marker(std::string("MapMarker") + place.object, place.letter, place.colour), place.at);

    // The ferry sails: its marker goes with it.
    if (GameObject* ferry = scene.Find("Ferry")) {
        GameObject& dot = marker("MapMarkerFerry", "F", {0.55f, 0.85f, 1.f});
        map.Mark(dot, ferry->transform().position());
        map.followers.push_back({&dot, ferry});
    }

    // Each job's destination, shown while that job is under way.
    auto destination = [&](const std::string& name, glm::vec3 colour,
                           std::function<std::optional<glm::vec3>()> where) {
        GameObject& goal = marker("MapDestination" + name, "!", colour);
        // Both pictures start hidden, and LateUpdate shows them once `where` gives a position.
        goal.SetActive(false);
        Image& guide = MakeImage(scene, map_object, "MapGuideArrow" + name, "Icon/Arrow", kMiddle, {0.f, 0.f},
                                 {13.f, 13.f}, {colour, 1.f});
        guide.raycastTarget = false;
        guide.gameObject().SetActive(false);
        map.destinations.push_back({&goal, &guide.gameObject(), std::move(where)});
    };
    // The depot's load, in the colour of the depot's own on-screen arrow.
    Ref<DeliveryJob> delivery;
    if (GameObject* bay = scene.Find("JobCloseTrigger")) delivery = bay->GetComponent<DeliveryJob>();
    // The function is stored in the map and runs long after this builder returns, so it holds its
    // Ref by value. If the depot was not found the Ref is empty and the destination stays hidden.
    destination("Job", {1.f, 0.78f, 0.2f}, [delivery]() -> std::optional<glm::vec3> {
        if (delivery && delivery->loaded() && delivery->destination)
            return delivery->destination->transform().position();
        return std::nullopt;
    });
    // A hitched trailer's delivery point.
    Ref<TrailerHitch> hitch;
    if (GameObject* job = scene.Find("TrailerJob")) hitch = job->GetComponent<TrailerHitch>();
    Ref<GameObject> drop = scene.Find("TrailerDeliveryPoint");
    // All three conditions are needed: a missing job or delivery point hides the destination just
    // as an unhitched trailer does.
    destination("Trailer", {1.f, 0.25f, 0.3f}, [hitch, drop]() -> std::optional<glm::vec3> {
        if (hitch && drop && hitch->hitched()) return drop->transform().position();
        return std::nullopt;
    });

    // The start position serves until the first LateUpdate moves the arrow to the player or hides
    // it.
    Image& arrow = MakeImage(scene, map_object, "MapPlayerArrow", "Icon/Arrow", kMiddle,
                             map.projection.ToMap(city::PlayerStart()), {16.f, 16.f}, {1.f, 1.f, 1.f, 1.f});
    map.playerArrow = &arrow.gameObject();
    return map;
}

}  // namespace ts
