/*
 * Boots "Track2" with the real game scenes and reads "_SnowIntensity" from the renderers'
 * materials, expecting snow on the field's pieces and none elsewhere. The frames are part of the
 * check: the trigger must be disabled after the first, the player is looked up only after the
 * second, and one more at the end shows that running on changes no intensity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/game_scenes.h"
#include "world/snow_trigger.h"

namespace ts {
namespace {

// Takes the highest value over the renderer's materials and skips null slots. A renderer with no
// material gives 0, so it passes a "no snow" check but fails a "has snow" one.
float Snow(const Renderer& renderer) {
    float most = 0.f;
    for (const auto& material : renderer.materials)
        if (material) most = std::max(most, material->GetFloat("_SnowIntensity"));
    return most;
}

// The largest snow on any renderer at or below `object`.
float SnowBelow(const GameObject& object) {
    float most = 0.f;
    for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>(true))
        most = std::max(most, Snow(*renderer));
    return most;
}

TEST(TrackSnow, PineValleyHasItsSnowInTheFieldOnlyAndTheRunningGameLeavesItAlone) {
    Engine engine{EngineConfig{5}};
    RegisterGameScenes(engine);
    ASSERT_TRUE(engine.Boot("Track2"));
    Scene& scene = engine.activeScene();

    GameObject* field = scene.Find("SnowField");
    GameObject* marker = scene.Find("SnowTrigger");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(marker, nullptr);
    const SnowTrigger* trigger = marker->GetComponent<SnowTrigger>();
    ASSERT_NE(trigger, nullptr);
    engine.Frame(1.f / 60);
    EXPECT_FALSE(trigger->enabled()) << "the trigger switches itself off once the game runs";
    engine.Frame(1.f / 60);  // the player's car arrives

    // Every piece of the field is snowy: the shoulder, the verges, its pines, rocks and drifts.
    std::map<std::string, int> snowy;
    for (const MeshRenderer* renderer : field->GetComponentsInChildren<MeshRenderer>(true)) {
        EXPECT_GT(Snow(*renderer), 0.f) << renderer->gameObject().name();
        // Names repeat across the field, so pieces are counted by name.
        ++snowy[renderer->gameObject().name()];
    }
    // Indexing a name that was never counted inserts 0, so a piece missing from the field fails
    // here.
    for (const char* piece : {"SnowShoulder", "SnowVerges", "SnowPine", "SnowRock", "Snowbank"})
        EXPECT_GT(snowy[piece], 0) << piece;

    // Everything that shares a world material with the field's pieces stays clean: every road
    // piece (the field's stretch too), the forest's other pines, the ground, the start, the cars.
    for (GameObject* road : scene.FindGameObjectsWithTag("Road")) EXPECT_EQ(SnowBelow(*road), 0.f);
    int clean_pines = 0;
    for (const Renderer* renderer : scene.Tracked<Renderer>()) {
        const GameObject& object = renderer->gameObject();
        // The field's own pines are named "SnowPine", so "Tree" picks out the others. Objects
        // already being destroyed are left out.
        if (object.name() != "Tree" || object.IsDestroying()) continue;
        const float distance = glm::distance(object.transform().position(), marker->transform().position());
        // Only trees strictly beyond the trigger's radius must be clean; nearer ones are not
        // judged either way.
        if (distance > trigger->radius()) {
            EXPECT_EQ(Snow(*renderer), 0.f) << "a pine " << distance << " m from the field";
            ++clean_pines;
        }
    }
    // Keeps the loop from passing because it found few or no trees: 50 fails, 51 passes.
    EXPECT_GT(clean_pines, 50);
    for (const char* name : {"Terrain", "StartArch", "ParkedCars", "Checkpoints"}) {
        GameObject* object = scene.Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(SnowBelow(*object), 0.f) << name;
    }
    GameObject* player = scene.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SnowBelow(*player), 0.f);

    std::map<const Renderer*, float> before;
    for (const Renderer* renderer : scene.Tracked<Renderer>()) before[renderer] = Snow(*renderer);
    engine.Frame(1.f / 60);
    for (const Renderer* renderer : scene.Tracked<Renderer>()) {
        // A renderer that first appears during this frame has no earlier value, and indexing the
        // map for it would insert a 0 to compare with.
        if (before.contains(renderer)) {
            EXPECT_EQ(Snow(*renderer), before[renderer]) << renderer->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace ts
