#include "activities/ghost_recorder.h"

#include <cmath>

#include "activities/ghost_file.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

constexpr float kTurn = 6.2831853f;

}  // namespace

void GhostRecorder::Awake() {
    if (!manager) return;
    Ref<GhostRecorder> self = this;
    manager->onFinished.AddListener([self] {
        if (self) self->Finish();
    });
}

float GhostRecorder::RaceClockOf(double game_time) const {
    return static_cast<float>(game_time - static_cast<double>(timer->starttime));
}

void GhostRecorder::FixedUpdate() {
    if (state_ == State::Done || !timer || !car) return;
    if (!timer->running) {
        if (state_ == State::Recording) state_ = State::Done;  // the clock stopped without a finish
        return;
    }
    const Time& time = engine().time();
    // This step has not run yet: the body is where the step before left it.
    const float t = RaceClockOf(time.fixedTime - time.fixedDeltaTime);
    if (t < 0.f) return;
    if (state_ == State::Waiting) {
        if (!TakeParts()) return;
        state_ = State::Recording;
        // Room for the longest run kept, taken once: a vector doubling its way up through a long run
        // leaves each outgrown buffer behind as a hole in the heap, and the game's memory creeps up
        // by twice the recording. Untouched, the room costs address space, not memory.
        recording_.samples.reserve(kMaxGhostSamples);
    }
    if (!body_) {
        state_ = State::Done;
        return;
    }
    TrackSpin(time.fixedDeltaTime);
    DriveSample now = Capture(t);
    if (have_last_step_ && glm::length(now.position - last_step_.position) > jumpDistance) {
        // Held where it was until the moment it was moved.
        if (recording_.samples.empty() || recording_.samples.back().time < last_step_.time) Add(last_step_);
        DriveSample arrived = now;
        arrived.jump = true;
        Add(arrived);
    } else if (static_cast<double>(t) + 1e-6 >= next_due_) {
        Add(now);
    }
    const double period = 1.0 / static_cast<double>(std::max(sampleRate, 1.f));
    while (next_due_ <= static_cast<double>(t) + 1e-6) next_due_ += period;
    last_step_ = now;
    have_last_step_ = true;
}

bool GhostRecorder::TakeParts() {
    body_ = car->GetComponent<Rigidbody>();
    if (!body_) return false;
    size_t i = 0;
    for (WheelCollider* wheel : car->GetComponentsInChildren<WheelCollider>()) {
        if (i >= wheels_.size()) break;
        wheels_[i] = wheel;
        wrapped_[i] = wheel->spinAngle();
        ++i;
    }
    if (Transform* lamp = car->transform().Find("BrakeLightL")) brake_light_ = lamp->gameObject().GetComponent<Light>();
    driver_ = car->GetComponent<Driver>();
    return true;
}

void GhostRecorder::TrackSpin(float dt) {
    for (size_t i = 0; i < wheels_.size(); ++i) {
        if (!wheels_[i]) continue;
        const float wrapped = wheels_[i]->spinAngle();
        float d = wrapped - wrapped_[i];
        // The wrapped angle alone cannot tell a quarter turn from five and a quarter; the wheel's
        // speed says how many whole turns lie between.
        const float expected = wheels_[i]->rpm() * kTurn / 60.f * dt;
        d += std::round((expected - d) / kTurn) * kTurn;
        spin_[i] += d;
        wrapped_[i] = wrapped;
    }
}

DriveSample GhostRecorder::Capture(float time) const {
    DriveSample s;
    s.time = time;
    s.position = body_->position();
    s.rotation = body_->rotation();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        if (!wheels_[i]) continue;
        glm::vec3 at;
        glm::quat turned;
        wheels_[i]->GetWorldPose(at, turned);
        // In the frame of the transform the wheel hangs from, whichever pose that shows.
        s.wheels[i].height = car->transform().InverseTransformPoint(at).y;
        s.wheels[i].steer = wheels_[i]->steerAngle;
        s.wheels[i].spin = spin_[i];
    }
    if (driver_) {
        s.intent = driver_->Intent();
        s.intent.gearUp = s.intent.gearDown = false;
    }
    s.brakeLights = brake_light_ && brake_light_->intensity > 0.f;
    return s;
}

void GhostRecorder::Add(const DriveSample& sample) {
    if (!recording_.samples.empty() && !(sample.time > recording_.samples.back().time)) return;
    if (recording_.samples.size() >= kMaxGhostSamples) {
        too_long_ = true;
        state_ = State::Done;
        return;
    }
    recording_.samples.push_back(sample);
}

void GhostRecorder::Finish() {
    if (state_ != State::Recording || !timer || !body_) {
        state_ = State::Done;
        return;
    }
    // Called after the step that crossed the line: the body stands where that step left it.
    const Time& time = engine().time();
    if (time.inFixedTimeStep) TrackSpin(time.fixedDeltaTime);
    Add(Capture(RaceClockOf(time.fixedTime)));
    state_ = State::Done;
}

bool GhostRecorder::KeepAsBest(float finish_time) {
    // The finish may ask before this recorder has heard of the finish itself.
    if (state_ == State::Recording && manager && manager->finished()) Finish();
    if (recording_.samples.empty() || too_long_) {
        Log::Warn(Str("ghost: the run on ", track, too_long_ ? " was too long to keep" : " was not recorded",
                      "; no ghost is kept"));
        return false;
    }
    if (engine().dataDirectory().empty() || engine().store().ReadOnly()) return false;
    GhostRun run;
    run.track = track;
    run.car = carIndex;
    run.course = course;
    run.finishTime = std::max(finish_time, recording_.duration());
    run.sampleRate = static_cast<uint16_t>(std::clamp(sampleRate, 1.f, 1000.f));
    run.recording = recording_;
    std::string error;
    if (!SaveGhost(engine().dataDirectory(), run, &error)) {
        Log::Error(Str("ghost: cannot keep the best run (", error, ")"));
        return false;
    }
    return true;
}

std::string GhostRecorder::Describe() const {
    const char* state = state_ == State::Waiting ? "waiting" : state_ == State::Recording ? "recording" : "done";
    return Str("GhostRecorder state=", state, " samples=", recording_.samples.size(), " car=", carIndex);
}

}  // namespace ts
