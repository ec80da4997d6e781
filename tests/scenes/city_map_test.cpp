// The city map on the real city scene: each marker, read back from where it is drawn, stands over its
// object in the world; the player's arrow follows the car and turns with it; a hitched trailer shows
// its delivery point and the depot's load its drop-off, each with a guide arrow towards it.

#include "scenes/city/city_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "core/scene_names.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/city/city_layout.h"
#include "scenes/game_scenes.h"
#include "activities/delivery_job.h"
#include "vehicles/city/trailer_hitch.h"

namespace ts {
namespace {

struct CityMapScene : ::testing::Test {
    Engine engine{EngineConfig{5}};
    CityMap* map = nullptr;

    void SetUp() override {
        RegisterGameScenes(engine);
        ASSERT_TRUE(engine.Boot(kCityScene));
        Frames(3);
        GameObject* area = engine.activeScene().Find("CityMapArea");
        ASSERT_NE(area, nullptr);
        map = area->GetComponent<CityMap>();
        ASSERT_NE(map, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    // The world point (x, z) a drawn marker stands for: its screen centre against the map's, turned
    // back into metres.
    glm::vec2 WorldUnder(const GameObject& marker) const {
        const PixelRect area = UiRect::ScreenRectOf(map->gameObject());
        const PixelRect dot = UiRect::ScreenRectOf(marker);
        const float pixels_per_reference = area.width / map->size.x;
        const glm::vec2 offset{dot.center().x - area.center().x, area.center().y - dot.center().y};  // y up
        return map->projection.centre + offset / pixels_per_reference * map->projection.metresPerPixel;
    }
    GameObject& Get(const std::string& name) {
        GameObject* o = engine.activeScene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(CityMapScene, EachMarkerStandsOverItsPlace) {
    // Half a marker's width of the map in metres: what one can tell apart on it.
    const float tolerance = 7.f * map->projection.metresPerPixel;
    for (const city::MapPlace& place : city::MapPlaces()) {
        SCOPED_TRACE(place.object);
        GameObject& object = Get(place.object);
        const glm::vec3 at = object.transform().position();
        EXPECT_LT(glm::distance(WorldUnder(Get(std::string("MapMarker") + place.object)), glm::vec2(at.x, at.z)),
                  tolerance);
    }
    // The places all fit on the map: none is held at its edge.
    for (const city::MapPlace& place : city::MapPlaces())
        EXPECT_EQ(map->Clamped(place.at), map->projection.ToMap(place.at)) << place.object;
    GameObject& ferry = Get("Ferry");
    EXPECT_LT(glm::distance(WorldUnder(Get("MapMarkerFerry")),
                            glm::vec2(ferry.transform().position().x, ferry.transform().position().z)),
              tolerance);
}

TEST_F(CityMapScene, ThePlayersArrowFollowsTheCarAndTurnsWithIt) {
    GameObject* car = engine.activeScene().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    GameObject& arrow = Get("MapPlayerArrow");
    const glm::vec3 start = car->transform().position();
    EXPECT_LT(glm::distance(WorldUnder(arrow), glm::vec2(start.x, start.z)), 3.f * map->projection.metresPerPixel);

    const glm::vec3 east = city::JunctionAt(2, 1) + glm::vec3(0.f, 0.5f, 0.f);
    car->transform().SetPosition(east);
    car->transform().SetEulerAngles({0.f, 90.f, 0.f});
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->SetVelocity({0.f, 0.f, 0.f});
    Frames(1);
    const glm::vec3 now = car->transform().position();
    EXPECT_LT(glm::distance(WorldUnder(arrow), glm::vec2(now.x, now.z)), 3.f * map->projection.metresPerPixel);
    // Heading east is a quarter turn clockwise on a north-up map (a picture's z turns anticlockwise).
    EXPECT_NEAR(std::remainder(arrow.transform().localEulerAngles().z + 90.f, 360.f), 0.f, 3.f);
}

// Aboard the ferry the car is put away: the map shows the ferry's own marker and no arrow left on
// the quay, and the speedometer shows no stale speed; leaving the ferry brings both back.
TEST_F(CityMapScene, AboardTheFerryTheCarsArrowAndSpeedStandAside) {
    GameObject* car = engine.activeScene().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    GameObject& arrow = Get("MapPlayerArrow");
    Text* speed = Get("SpeedText").GetComponent<Text>();
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(arrow.activeSelf());
    car->transform().SetPosition(Get("FerryBoardTrigger").transform().position());
    if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->SetVelocity({0.f, 0.f, 8.f});
    Frames(10);
    ASSERT_FALSE(car->activeSelf()) << "the boarding trigger should have taken the car";
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_EQ(speed->text, "");
    ASSERT_TRUE(Get("FerryLeaveButton").GetComponent<Button>()->Press());
    Frames(3);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_NE(speed->text.find(" Km/h"), std::string::npos) << speed->text;
}

// A job the city hands out, started on the map's scene.
struct JobCase {
    const char* name;   // the map's marker is "MapDestination" + name, its guide "MapGuideArrow" + name
    const char* goal;   // the object the job leads to
    const char* other;  // the other job, not under way
    void (*start)(CityMapScene&);
};

struct CityMapJobs : CityMapScene, ::testing::WithParamInterface<JobCase> {};

// A job under way shows its destination and a guide arrow; the other job's stay hidden.
TEST_P(CityMapJobs, AJobUnderWayShowsItsDestinationAndAGuideArrow) {
    const JobCase& job = GetParam();
    GameObject& goal = Get(std::string("MapDestination") + job.name);
    GameObject& guide = Get(std::string("MapGuideArrow") + job.name);
    EXPECT_FALSE(goal.activeSelf()) << "no job under way";
    EXPECT_FALSE(guide.activeSelf());
    job.start(*this);
    ASSERT_TRUE(goal.activeSelf());
    ASSERT_TRUE(guide.activeSelf());
    EXPECT_FALSE(Get(std::string("MapDestination") + job.other).activeSelf());
    EXPECT_FALSE(Get(std::string("MapGuideArrow") + job.other).activeSelf());
    const glm::vec3 drop = Get(job.goal).transform().position();
    EXPECT_LT(glm::distance(WorldUnder(goal), glm::vec2(drop.x, drop.z)), 7.f * map->projection.metresPerPixel);
    // The guide sits beside the player's arrow on the side of the destination.
    const glm::vec2 player = WorldUnder(Get("MapPlayerArrow"));
    const glm::vec2 toward = WorldUnder(guide) - player;
    const glm::vec2 wanted = glm::vec2(drop.x, drop.z) - player;
    EXPECT_GT(glm::dot(glm::normalize(toward), glm::normalize(wanted)), 0.95f);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CityMapJobs,
    ::testing::Values(
        JobCase{"Job", "JobDropOff", "Trailer",
                [](CityMapScene& t) {
                    // The car in the depot's bay takes the load on its roof.
                    GameObject* car = t.engine.activeScene().FindWithTag("Player");
                    ASSERT_NE(car, nullptr);
                    car->transform().SetPosition(t.Get("JobCloseTrigger").transform().position() +
                                                 glm::vec3(0.f, 0.5f, 0.f));
                    if (Rigidbody* body = car->GetComponent<Rigidbody>()) body->SetVelocity({0.f, 0.f, 0.f});
                    t.Frames(5);
                    ASSERT_TRUE(t.Get("JobCloseTrigger").GetComponent<DeliveryJob>()->loaded());
                }},
        JobCase{"Trailer", "TrailerDeliveryPoint", "Job",
                [](CityMapScene& t) {
                    TrailerHitch* hitch = t.Get("TrailerJob").GetComponent<TrailerHitch>();
                    ASSERT_NE(hitch, nullptr);
                    ASSERT_NE(hitch->trailer.get(), nullptr);
                    hitch->trailer->isActive = true;  // hitched
                    t.Frames(1);
                }}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ts
