/*
 * Checks what a recording gives back before, between and after its samples, and when it has none.
 */
#include "kits/driver/drive_recording.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace ts {
namespace {

TEST(DriveRecording, HoldsTheEndsAndInterpolatesBetweenSamples) {
    DriveRecording r;
    EXPECT_EQ(r.At(1.f).position, glm::vec3(0.f));
    DriveSample a, b;
    a.time = 1.f;
    b.time = 2.f;
    b.position = {10.f, 0.f, 0.f};
    b.rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    a.wheels[0].spin = 0.f;
    b.wheels[0].spin = 20.f;  // several turns between two samples
    b.intent.throttle = 1.f;
    b.brakeLights = true;
    r.samples = {a, b};
    EXPECT_EQ(r.At(0.f).position, a.position);
    EXPECT_EQ(r.At(5.f).position, b.position);
    const DriveSample mid = r.At(1.5f);
    EXPECT_FLOAT_EQ(mid.position.x, 5.f);
    EXPECT_NEAR(glm::degrees(glm::angle(mid.rotation)), 45.f, 0.01f);
    // Spin is blended as a plain number, so halfway from 0 to 20 is 10. Wrapping it to one turn
    // first would lose the turns in between.
    EXPECT_FLOAT_EQ(mid.wheels[0].spin, 10.f);
    EXPECT_FLOAT_EQ(mid.intent.throttle, 0.5f);
    EXPECT_FALSE(mid.brakeLights) << "switches are the earlier sample's";
}

}  // namespace
}  // namespace ts
