/*
 * Throws a box into the trigger around a parked car and checks that a crash clip plays and the
 * camera shakes. The fixture builds the scene, connects the crash to the camera with ShakeOnCrash
 * and lets a few steps pass, so that a test begins with everything started and silent. The tests
 * then vary the clips, the UseShake switch and how closely the shake is observed.
 */
#include "vehicles/crash_sound.h"

#include <gtest/gtest.h>

#include "cameras/camera_shake.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/physics_fixture.h"

namespace ts {
namespace {

// A parked car with a crash trigger around it, a camera shake that last read 100 km/h, and a box
// thrown at the car.
struct Crash : testing::PhysicsFixture {
    AudioSource* audio = nullptr;
    CrashSound* crash = nullptr;
    CameraShake* shake = nullptr;
    Rigidbody* box = nullptr;
    std::vector<std::shared_ptr<AudioClip>> clips = {AudioClip::CreateSilent("Bang", 8000, 1, 8000),
                                                     AudioClip::CreateSilent("Crunch", 8000, 1, 8000)};

    explicit Crash(bool with_clips) {
        Boot([&](Scene& s) {
            auto& cam = s.CreateObject("Camera");
            shake = &cam.AddComponent<CameraShake>();
            testing::Car car = testing::AddCar(s, {}, {0, 2, 0});
            // Nothing holds the car or the box up, so gravity is off for both and they stay level
            // at y = 2.
            car.body->useGravity = false;
            auto& sensor = car.root->AddComponent<BoxCollider>();
            sensor.isTrigger = true;
            // Reaches 2.5 ahead of the car along z, well short of the box waiting at z = 8.
            sensor.size = {3, 2, 5};
            audio = &car.root->AddComponent<AudioSource>();
            audio->playOnAwake = false;
            crash = &car.root->AddComponent<CrashSound>();
            if (with_clips) crash->crashs = clips;
            ShakeOnCrash(*crash);
            auto& thrown = s.CreateObject("Box");
            thrown.transform().SetPosition({0, 2, 8});
            thrown.AddComponent<BoxCollider>();
            box = &thrown.AddComponent<Rigidbody>();
            box->useGravity = false;
        });
        Steps(5);  // start: the car's own colliders sit inside its trigger and must not count
    }
    void Throw() {
        shake->Speed = 100.f;
        box->SetVelocity({0, 0, -10});
        // At 10 m/s the box covers 6 m in 0.6 s and gets from z = 8 to about 2, inside the
        // trigger's edge at 2.5.
        Seconds(0.6f);
    }
};

TEST(CrashSound, ABodyHittingTheCarPlaysACrashAndShakesTheCamera) {
    Crash c(true);
    EXPECT_EQ(c.crash->source.get(), c.audio);
    EXPECT_FALSE(c.audio->isPlaying()) << "the car set off its own trigger";
    c.Throw();
    ASSERT_TRUE(c.audio->isPlaying());
    // Either clip is accepted, since the test does not control which one is picked.
    EXPECT_TRUE(c.audio->clip == c.clips[0] || c.audio->clip == c.clips[1]);
}

TEST(CrashSound, TheShakeUsesTheSpeedAtTheMomentOfTheCrash) {
    Crash c(true);
    c.shake->Speed = 100.f;
    c.box->SetVelocity({0, 0, -30});
    bool shook = false;
    // Looks after every single step and stops at the first one that shows 0.2, so a value that
    // lasts only briefly is still caught.
    for (int i = 0; i < 40 && !shook; ++i) {
        c.Steps(1);
        shook = std::abs(c.shake->ShakeIntensity - 0.2f) < 1e-6f;
        if (shook) {
            EXPECT_FLOAT_EQ(c.shake->SmoothAmount, 2.f);
        }
    }
    // Without this check the test would pass even if the loop ran out and never compared
    // SmoothAmount.
    EXPECT_TRUE(shook);
    EXPECT_TRUE(c.audio->isPlaying());
}

TEST(CrashSound, WithoutUseShakeTheCrashPlaysButTheCameraStaysStill) {
    Crash c(true);
    c.crash->UseShake = false;
    c.Throw();
    EXPECT_TRUE(c.audio->isPlaying());
    EXPECT_FLOAT_EQ(c.shake->ShakeIntensity, CameraShake::kRestIntensity);
}

TEST(CrashSound, WithoutClipsNothingHappens) {
    Crash c(false);
    c.Throw();
    EXPECT_FALSE(c.audio->isPlaying());
    // Having no clips suppresses the shake as well as the sound, even though UseShake was left
    // alone.
    EXPECT_EQ(c.shake->ShakeIntensity, 2.f);
    EXPECT_EQ(c.shake->SmoothAmount, 0.f);
}

}  // namespace
}  // namespace ts
