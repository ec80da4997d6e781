#pragma once
// Records the player's run for the track's ghost: from the moment the race clock starts ("GO!") to
// the finish, the car's pose, each wheel's height, steer and spin, the brake lights and the driver's
// pedals and wheel, `sampleRate` times a second of race clock. Samples are taken in the fixed step
// from the simulated body (not the frame's interpolated pose) and stamped with the race clock of
// that physics moment, so the recording is the same at any frame rate. A car put somewhere by code
// (a recovery) is marked as a jump, so the ghost never slides across the map.
//
// It listens from its Awake, like the finish, so it must sit on an object active at the start.

#include <array>
#include <string>

#include "activities/checkpoint_manager.h"
#include "activities/race_timer.h"
#include "kits/driver/drive_recording.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"

namespace ts {

class GhostRecorder : public Component {
  public:
    Ref<Timer> timer;
    Ref<CheckpointManager> manager;  // its finish ends the recording with the finishing pose
    Ref<GameObject> car;             // the player's car: its rigid body, wheel colliders, "BrakeLightL"
    std::string track;               // the track's scene name
    int carIndex = 0;
    uint32_t course = 0;             // the track layout's fingerprint
    float sampleRate = 20.f;
    // Metres in one physics step past which the car was put somewhere rather than driven there
    // (250 m/s at 50 steps a second).
    float jumpDistance = 5.f;

    const DriveRecording& recording() const { return recording_; }
    bool recordingNow() const { return state_ == State::Recording; }
    // Writes the run as the ghost of this track and car (the finish calls it on a new best time,
    // with the finish time). False, logged, when nothing was recorded or it could not be written.
    bool KeepAsBest(float finish_time);

    void Awake() override;
    void FixedUpdate() override;
    std::string Describe() const override;

  private:
    enum class State { Waiting, Recording, Done };
    // Follows the wheels' roll one physics step on, whole turns included.
    void TrackSpin(float dt);
    // Finds the car's parts once, when the recording starts; false when it has no body.
    bool TakeParts();
    DriveSample Capture(float time) const;
    void Add(const DriveSample& sample);
    void Finish();
    float RaceClockOf(double game_time) const;

    State state_ = State::Waiting;
    DriveRecording recording_;
    double next_due_ = 0.0;
    DriveSample last_step_;  // the pose the step before left, kept for the moment before a jump
    bool have_last_step_ = false;
    Ref<Rigidbody> body_;
    std::array<Ref<WheelCollider>, 4> wheels_;
    Ref<Light> brake_light_;
    Ref<Driver> driver_;
    std::array<float, 4> spin_{}, wrapped_{};
    bool too_long_ = false;
};

}  // namespace ts
