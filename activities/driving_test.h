#pragma once
// The driving school's test, driven by the player: the bus goes from its start through the cones
// to the licence line. Touching a cone (CourseCone) or taking the bus's centre out of the course
// fails the test: the bus stops, and the fail panel says why and offers a retry, which puts the
// bus back at its start with its engine running. Once the licence shows, the test is over.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "kits/drive/drive_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class DrivingTest : public Component {
  public:
    enum class State { Driving, Failed, Passed };

    static constexpr std::string_view kHitCone = "You touched a cone.";
    static constexpr std::string_view kLeftCourse = "You left the course.";

    Ref<DriveController> Bus;
    Ref<GameObject> Licence;     // shown by the licence line: the test is passed
    Ref<GameObject> FailPanel;   // holds the reason and the retry button
    Ref<Text> FailReason;
    // The course seen from above, in world x and z; the bus's centre must stay inside.
    glm::vec2 courseMin{0.f}, courseMax{0.f};

    State state() const { return state_; }
    int failures() const { return failures_; }

    void Fail(std::string_view reason);
    // Bound to the fail panel's button.
    void Retry();

    void Start() override;
    void FixedUpdate() override;
    std::string Describe() const override;

  private:
    State state_ = State::Driving;
    int failures_ = 0;
    glm::vec3 start_position_{0.f};
    glm::vec3 start_angles_{0.f};
};

}  // namespace ts
