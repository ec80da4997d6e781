/*
 * Tests the scene's surroundings: rain and its mood, environment variants, snow, lights, the clock
 * label and shadow settings. A shared fixture boots a scene around a main camera, and the tests
 * then step it with chosen frame lengths, so timed behaviour can be worked out in advance.
 * Pointers to components are filled in while the scene is built and are used only after that.
 * Several tests also read or change the render system's settings, which the components under test
 * share.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/text.h"
#include "world/change_environment.h"
#include "world/date_hour.h"
#include "world/light_manager.h"
#include "world/light_optimization.h"
#include "world/rain_mood.h"
#include "world/shadow_manager.h"
#include "world/snow_trigger.h"
#include "world/weather.h"

namespace ts {
namespace {

// A headless engine with a main camera at the origin; `build` adds the rest of the scene.
struct World {
    Engine engine{EngineConfig{7}};
    Camera* camera = nullptr;

    // The camera is created before build runs, so build can look it up by name. The scene callback
    // holds references to this constructor's argument, so it relies on Boot running it before the
    // constructor returns.
    explicit World(const std::function<void(Scene&)>& build) {
        engine.scenes().Register({"Test", [&](Scene& s) {
                                      GameObject& cam = s.CreateObject("Main Camera");
                                      cam.SetTag("MainCamera");
                                      camera = &cam.AddComponent<Camera>();
                                      build(s);
                                  }});
        engine.Boot("Test");
    }
    void Run(float seconds, float dt = 1.f / 60) {
        // The small margin absorbs rounding in the summed float time, which could otherwise add a
        // frame. Run(2.5f, 0.25f) gives ten frames.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
    }
};

struct Rain {
    // Filled in by Build during the World constructor, so a Rain has to be declared before its
    // World and its pointers used only while that World lives.
    Weather* weather = nullptr;
    ParticleSystem* particles = nullptr;
    AudioSource* sound = nullptr;
    void Build(Scene& s, float fade_time) {
        GameObject& o = s.CreateObject("Weather");
        particles = &o.AddComponent<ParticleSystem>();
        particles->playOnAwake = false;
        particles->maxParticles = 300;
        particles->startLifetime = 0.5f;
        sound = &o.AddComponent<AudioSource>();
        sound->playOnAwake = false;
        // 4800 mono samples at 48000 per second last 0.1 s, so the sound can keep playing between
        // draws only if it loops.
        sound->clip = AudioClip::Create("Rain", 48000, 1, std::vector<float>(4800, 0.1f));
        weather = &o.AddComponent<Weather>();
        weather->particles = particles;
        weather->source = sound;
        weather->FadeTime = fade_time;
        weather->offset = {0.f, 10.f, 5.f};
    }
};

TEST(Weather, EachDrawIsAFairCoinAndRainyDrawsSetARateInRange) {
    Rain rain;
    World world([&](Scene& s) { rain.Build(s, 0.1f); });
    int rainy = 0, draws = 0, rain_after_rain = 0;
    bool was_raining = false;
    // 600 frames of 0.1 s with a fade time of 0.1 s give at most about one draw per frame. Frames
    // without a new draw are skipped so that no result is counted twice.
    for (int i = 0; i < 600; ++i) {
        world.engine.Frame(0.1f);
        if (rain.weather->draws() == draws) continue;
        draws = rain.weather->draws();
        if (rain.weather->IsRaining) {
            ++rainy;
            if (was_raining) ++rain_after_rain;
            EXPECT_GE(rain.particles->rateOverTime, 150.f);
            EXPECT_LE(rain.particles->rateOverTime, 299.f);
            EXPECT_TRUE(rain.particles->isPlaying());
            EXPECT_TRUE(rain.particles->looping);
            EXPECT_TRUE(rain.sound->isPlaying());
            EXPECT_TRUE(rain.sound->loop);
        } else {
            // A dry draw stops emission but may leave drops in the air, so the test asks about
            // emitting and not about playing.
            EXPECT_EQ(rain.particles->rateOverTime, 0.f);
            EXPECT_FALSE(rain.particles->isEmitting());
            EXPECT_FALSE(rain.sound->isPlaying());
        }
        EXPECT_LE(rain.particles->particleCount(), 300) << "the rain stays within its particle budget";
        was_raining = rain.weather->IsRaining;
    }
    // The floor leaves room for frames in which rounding delays a draw. With 400 draws the
    // standard deviation of a fair coin's share is 0.5 / 20 = 0.025, so the 0.08 tolerance below
    // is a little over three deviations.
    ASSERT_GT(draws, 400);
    EXPECT_NEAR(static_cast<double>(rainy) / draws, 0.5, 0.08);
    EXPECT_GT(rain_after_rain, 0) << "rain may follow rain";
}

TEST(Weather, DrawsOnStartThenEveryFadeTime) {
    Rain rain;
    World world([&](Scene& s) { rain.Build(s, 3.f); });
    world.engine.Frame(0.25f);
    EXPECT_EQ(rain.weather->draws(), 1) << "the first draw comes as the weather starts";
    // This brings the total to 2.75 s, just short of the 3 s fade time, so the count must not have
    // moved.
    world.Run(2.5f, 0.25f);
    EXPECT_EQ(rain.weather->draws(), 1);
    world.Run(30.f, 0.25f);
    // The total is now 32.75 s. Ten full periods of 3 s fit after the first draw, and the next
    // would need 33 s, hence 1 + 10 = 11.
    EXPECT_EQ(rain.weather->draws(), 11);
}

TEST(Weather, KeepsItsOffsetFromTheMovingCameraWithoutTurning) {
    Rain rain;
    World world([&](Scene& s) { rain.Build(s, 3.f); });
    world.camera->transform().SetPosition({100.f, 2.f, -40.f});
    world.camera->transform().SetEulerAngles({10.f, 75.f, 0.f});
    world.engine.Frame(1.f / 60);
    // The offset is added along world axes, ignoring the camera's 75 degree turn: 100 + 0, 2 + 10
    // and -40 + 5. The forward check confirms that the rotation is not copied either.
    const glm::vec3 at = rain.weather->transform().position();
    EXPECT_NEAR(at.x, 100.f, 1e-4);
    EXPECT_NEAR(at.y, 12.f, 1e-4);
    EXPECT_NEAR(at.z, -35.f, 1e-4);
    EXPECT_NEAR(glm::length(rain.weather->transform().forward() - glm::vec3(0.f, 0.f, 1.f)), 0.f, 1e-5);
}

// A variant's cubemap is made only for a scene that reflects a fixed picture; the sky and the
// studio are the renderer's, and a stray index changes nothing.
TEST(ChangeEnvironment, ShowsOnlyTheChosenVariantAndMakesItsCubemapOnlyWhenReflected) {
    ChangeEnvironment* change = nullptr;
    std::vector<GameObject*> variants;
    std::vector<std::shared_ptr<Cubemap>> cubes;
    int made = 0;
    World world([&](Scene& s) {
        change = &s.CreateObject("Environments").AddComponent<ChangeEnvironment>();
        for (int i = 0; i < 3; ++i) {
            variants.push_back(&s.CreateObject("Variant" + std::to_string(i)));
            change->environment.push_back(variants.back());
            cubes.push_back(std::make_shared<Cubemap>(4));
            // Reflection holds functions and not finished cubemaps, so counting the calls shows
            // when a cubemap is really asked for. The cube is captured by value because the loop
            // moves on.
            change->Reflection.push_back([&made, cube = cubes.back()] {
                ++made;
                return cube;
            });
        }
    });
    auto& look = world.engine.System<RenderSystem>().settings();
    for (EnvironmentSource source : {EnvironmentSource::Sky, EnvironmentSource::Studio}) {
        // The source has to be set before the call, since ChangeEnvironmentVoid decides from it
        // whether a reflection is needed.
        look.environment = source;
        change->ChangeEnvironmentVoid(1);
        EXPECT_TRUE(variants[1]->activeSelf());
        EXPECT_EQ(look.reflection, nullptr);
    }
    EXPECT_EQ(made, 0);

    look.environment = EnvironmentSource::Cubemap;
    change->ChangeEnvironmentVoid(2);
    EXPECT_FALSE(variants[0]->activeSelf());
    EXPECT_FALSE(variants[1]->activeSelf());
    EXPECT_TRUE(variants[2]->activeSelf());
    EXPECT_EQ(look.reflection, cubes[2]);
    EXPECT_EQ(made, 1);
    // The two values just outside the valid range 0 to 2; the variant and reflection chosen before
    // must both stay.
    for (int bad : {-1, 3}) {
        change->ChangeEnvironmentVoid(bad);
        EXPECT_TRUE(variants[2]->activeSelf()) << bad;
        EXPECT_EQ(look.reflection, cubes[2]) << bad;
    }
}

TEST(SnowTrigger, ChangesNoMaterialInTheRunningGameButSnowsWhereItWasApplied) {
    std::shared_ptr<Material> near_material, far_material;
    SnowTrigger* trigger = nullptr;
    World world([&](Scene& s) {
        // Here material points at one of the outer shared pointers, so assigning through it hands
        // the test the same material that the renderer uses.
        for (auto [name, x, material] :
             {std::tuple{"Near", 2.f, &near_material}, {"Far", 20.f, &far_material}}) {
            GameObject& o = s.CreateObject(name);
            o.transform().SetPosition({x, 0.f, 0.f});
            *material = std::make_shared<Material>();
            // The start value differs from both results checked at the end, 3 and 0, so an
            // untouched material cannot pass for a changed one.
            material->get()->SetFloat("_SnowIntensity", 0.5f);
            o.AddComponent<MeshRenderer>().materials = {*material};
        }
        GameObject& t = s.CreateObject("SnowTrigger");
        t.transform().SetLocalScale({2.f, 2.f, 2.f});  // reach 6
        trigger = &t.AddComponent<SnowTrigger>();
    });
    world.Run(0.5f);
    EXPECT_FALSE(trigger->enabled());
    EXPECT_FLOAT_EQ(near_material->GetFloat("_SnowIntensity"), 0.5f);
    EXPECT_FLOAT_EQ(far_material->GetFloat("_SnowIntensity"), 0.5f);

    // Applying snow is a free function that works although the trigger has disabled itself. The
    // object at 2 m lies within the reach of 6 and gets full snow; the one at 20 m lies beyond it
    // and is cleared to 0.
    ApplySnow(world.engine.activeScene(), *trigger);
    EXPECT_FLOAT_EQ(near_material->GetFloat("_SnowIntensity"), 3.f);
    EXPECT_FLOAT_EQ(far_material->GetFloat("_SnowIntensity"), 0.f);
}

TEST(LightManager, SwitchesItsLightAndBothAreIdempotent) {
    LightManager* manager = nullptr;
    GameObject* lamp = nullptr;
    World world([&](Scene& s) {
        lamp = &s.CreateObject("Lamp");
        lamp->AddComponent<Light>();
        manager = &s.CreateObject("Switch").AddComponent<LightManager>();
        manager->Light = lamp;
    });
    manager->LightOff();
    manager->LightOff();
    EXPECT_FALSE(lamp->activeSelf());
    manager->LightOn();
    manager->LightOn();
    EXPECT_TRUE(lamp->activeSelf());
    // The switch acts on the whole object, so the light component's own enabled flag must still be
    // set.
    EXPECT_TRUE(lamp->GetComponent<Light>()->enabled());
}

TEST(LightOptimization, PicksPixelVertexOrOffByCameraDistance) {
    struct Case {
        float lod, distance;
        bool lit;
        LightRenderMode mode;
    };
    // Up to the LOD distance the light is per pixel, up to twice that per vertex, and beyond it
    // off. Both limits are inclusive: with 20, distances 20 and 40 still count as the nearer band
    // and 41 is dark. With 0 both bands shrink to the camera's own position.
    const Case cases[] = {
        {20.f, 15.f, true, LightRenderMode::ForcePixel},   {20.f, 20.f, true, LightRenderMode::ForcePixel},
        {20.f, 30.f, true, LightRenderMode::ForceVertex},  {20.f, 40.f, true, LightRenderMode::ForceVertex},
        {20.f, 41.f, false, LightRenderMode::ForceVertex}, {0.f, 1.f, false, LightRenderMode::ForceVertex},
        {0.f, 0.f, true, LightRenderMode::ForcePixel}};
    for (const Case& c : cases) {
        Light* light = nullptr;
        World world([&](Scene& s) {
            GameObject& o = s.CreateObject("Lamp");
            // The camera stays at the origin, so the z coordinate is the distance.
            o.transform().SetPosition({0.f, 0.f, c.distance});
            light = &o.AddComponent<Light>();
            o.AddComponent<LightOptimization>().LodDistance = c.lod;
        });
        world.engine.Frame(1.f / 60);
        EXPECT_EQ(light->enabled(), c.lit) << c.lod << " " << c.distance;
        EXPECT_EQ(light->renderMode, c.mode) << c.lod << " " << c.distance;
    }
}

TEST(DateHour, TheLabelFollowsAChangeOfTheMinuteWithinOneFrame) {
    DateHour* clock = nullptr;
    Text* label = nullptr;
    auto now = std::chrono::system_clock::now();
    World world([&](Scene& s) {
        GameObject& o = s.CreateObject("Clock");
        label = &o.AddComponent<Text>();
        clock = &o.AddComponent<DateHour>();
        clock->Stamp = label;
        // The clock reads the test's variable by reference, so time stands still until the test
        // advances it.
        clock->now = [&now] { return now; };
    });
    world.engine.Frame(1.f / 60);
    const std::string before = label->text;
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, clock->Complete);
    // A step of one minute changes the displayed minute whatever the real start time was, so the
    // test does not depend on when it runs.
    now += std::chrono::minutes(1);
    world.engine.Frame(1.f / 60);
    EXPECT_NE(label->text, before);
    EXPECT_NE(clock->Hour, "");

    std::tm t{};
    // A std::tm counts years from 1900 and months from 0, so 125 is 2025 and 2 is March. The
    // weekday is filled in by hand because nothing here derives it from the date.
    t.tm_year = 125, t.tm_mon = 2, t.tm_mday = 14, t.tm_hour = 18, t.tm_min = 5, t.tm_wday = 5;
    const ClockText text = FormatClock(t);
    EXPECT_EQ(text.date, "03/14/2025");
    EXPECT_EQ(text.hour, "18:05");
    EXPECT_EQ(text.complete, "Friday, March 14, 2025 18:05");
}

TEST(ShadowManager, SwitchesTheEngineShadowsAndSetsTheFourViewDistances) {
    ShadowManager* shadows = nullptr;
    // World creates the main camera before calling this builder, so Find has something to return.
    World world([&](Scene& s) { shadows = &s.Find("Main Camera")->AddComponent<ShadowManager>(); });
    world.engine.Frame(1.f / 60);
    auto& quality = world.engine.System<RenderSystem>().quality();
    shadows->ShadowOff();
    EXPECT_EQ(quality.EffectiveShadows(), ShadowQuality::Disable);
    shadows->ShadowOn();
    EXPECT_EQ(quality.EffectiveShadows(), ShadowQuality::All);
    // Pairs each button's member function with the far clip distance it must give the camera, so
    // one loop covers all four.
    const std::pair<void (ShadowManager::*)(), float> buttons[] = {{&ShadowManager::ViewDistance150, 150.f},
                                                                   {&ShadowManager::ViewDistance250, 250.f},
                                                                   {&ShadowManager::ViewDistance300, 300.f},
                                                                   {&ShadowManager::ViewDistance350, 350.f}};
    for (auto [button, far_clip] : buttons) {
        (shadows->*button)();
        EXPECT_FLOAT_EQ(world.camera->farClipPlane, far_clip);
    }
}

// Walks through a whole shower: easing in, full effect, a new look taking over halfway, and easing
// out. The mood has to remember the dry values it darkens, or repeated frames would dim the sun
// further and nothing could be restored.
TEST(RainMood, ClosesTheSkyInWhileItRainsAndGivesBackTheDryLookOrANewOne) {
    Rain rain;
    RainMood* mood = nullptr;
    Light* sun = nullptr;
    World world([&](Scene& s) {
        // The test runs for about 5 s in all, so no later draw can overwrite the IsRaining values
        // it sets.
        rain.Build(s, 1000.f);  // one draw, then we decide
        mood = &rain.weather->gameObject().AddComponent<RainMood>();
        mood->weather = rain.weather;
        mood->fadeSeconds = 2.f;
        sun = &s.CreateObject("Sun").AddComponent<Light>();
        sun->type = LightType::Directional;
        sun->intensity = 1.2f;
    });
    RenderSettings& look = world.engine.System<RenderSystem>().settings();
    look.sun = sun;
    look.fogColor = {0.6f, 0.7f, 0.8f, 1.f};
    look.fogEndDistance = 400.f;

    rain.weather->IsRaining = true;
    world.Run(1.f);
    EXPECT_NEAR(mood->wetness(), 0.5f, 0.02f) << "it eases in over fadeSeconds";
    // This makes 2.5 s of rain against a fade of 2 s, so wetness must stop at 1 and not run past
    // it.
    world.Run(1.5f);
    EXPECT_FLOAT_EQ(mood->wetness(), 1.f);
    EXPECT_NEAR(sun->intensity, 1.2f * mood->sunKept, 1e-4f);
    EXPECT_NEAR(look.fogEndDistance, 400.f * mood->fogNearer, 1e-3f);
    EXPECT_NEAR(look.fogColor.b, mood->overcastFog.b, 1e-4f);

    // Another set-up takes over the look mid-shower (a change of environment): it becomes the dry
    // look, so it is what comes back when the rain stops, and the first sun gets its own light back.
    Light& dusk_sun = world.engine.activeScene().CreateObject("DuskSun").AddComponent<Light>();
    dusk_sun.intensity = 0.8f;
    // Only the sun and the fog colour are replaced; fogEndDistance keeps the shortened value the
    // mood wrote.
    look.sun = &dusk_sun;
    look.fogColor = {0.4f, 0.3f, 0.4f, 1.f};
    world.Run(0.1f);
    // The first sun is back at full strength while it still rains, because the mood now dims only
    // the sun in the settings.
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
    EXPECT_NEAR(dusk_sun.intensity, 0.8f * mood->sunKept, 1e-4f);

    rain.weather->IsRaining = false;
    world.Run(2.5f);
    EXPECT_FLOAT_EQ(mood->wetness(), 0.f);
    EXPECT_NEAR(dusk_sun.intensity, 0.8f, 1e-5f);
    EXPECT_NEAR(look.fogColor.r, 0.4f, 1e-5f);
    // The distance was not part of the takeover, so it returns to the original 400. The mood must
    // not mistake its own shortened value for a new dry one.
    EXPECT_NEAR(look.fogEndDistance, 400.f, 1e-3f);
}

}  // namespace
}  // namespace ts
