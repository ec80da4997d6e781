#pragma once
// A recorded drive played back on the driver seam: every frame it puts its object where the
// recording has the car at the clock's time, turns and steers the wheel models as recorded, and
// answers Intent() with the recorded driver's pedals and wheel, so a car model could read it as it
// reads any driver. Nothing is simulated: the pose follows the recording to the centimetre at any
// frame rate, and the object needs no rigid body or colliders.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "kits/driver/drive_intent.h"
#include "kits/driver/drive_recording.h"
#include "platform/core/ref.h"
#include "platform/engine/game_object.h"

namespace ts {

class ReplayDriver : public Driver {
  public:
    std::shared_ptr<const DriveRecording> recording;  // none: the object stays where it is
    std::function<float()> clock;                     // the race clock in s; none: the start
    // Seconds the shown pose trails the clock. An interpolated rigid body is drawn between its last
    // two physics steps, a step behind its simulation; a replay as far behind covers a car that
    // drives the same run.
    float lag = 0.f;
    // The wheel models, children of this object: front left, front right, rear left, rear right.
    // Each keeps its place across and along the car and takes the recorded height, steer and spin.
    std::array<Ref<GameObject>, 4> wheels;
    std::function<void(bool)> onBrakeLights;  // told at the start and whenever the recorded lights change

    DriveIntent Intent() const override;
    // What the replay shows now (the last frame's sample).
    const DriveSample& shown() const { return shown_; }
    bool finished() const;  // the clock is past the recording's end

    void Start() override;
    void LateUpdate() override;
    std::string Describe() const override;

  private:
    void Pose();

    std::array<glm::vec2, 4> wheel_place_{};  // each wheel's x and z in the car's frame
    DriveSample shown_;
    bool lights_ = false;
    bool lights_told_ = false;
};

}  // namespace ts
