/*
 * Turns the driver's pedals into wheel torques and keeps the engine's rpm, gear and sound in step
 * with them. FixedUpdate is the drive path: it reads the intent, picks the gear, moves the rpm,
 * works out the torque and hands it to ApplyWheels, with HoldStill added for a car at rest. Update
 * handles cranking, manual gear presses, the speed reading and the sound. Both work on running_,
 * gear_, shifting_ and rpm_, and both expect Start to have filled in the references that were left
 * unset.
 */
#include "kits/drive/drive_controller.h"

#include <algorithm>
#include <cmath>

#include "kits/drive/drive_camera.h"
#include "kits/drive/drive_settings.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace ts {

namespace {
constexpr float kStandingSpeed = 0.5f;  // m/s: below this the pedals pick the direction
// Turns rad/s into rpm, about 9.55; dividing by it goes the other way.
constexpr float kRpmPerRadPerSecond = 60.f / (2.f * 3.14159265f);
}  // namespace

void DriveController::Start() {
    if (!driver)
        if (Driver* own = GetComponent<Driver>()) driver = own;
    if (!body)
        if (Rigidbody* own = GetComponent<Rigidbody>()) body = own;
    if (!engineSound)
        if (AudioSource* own = GetComponent<AudioSource>()) engineSound = own;
    if (engineSound) {
        engineSound->loop = true;
        // The clip has to be in place before UpdateSound below, which starts a source only if it
        // has one.
        if (engineClip) engineSound->clip = engineClip;
    }
    rpm_ = running_ ? idleRpm : 0.f;
    UpdateSound();
    // The search by tag lets several cars ask for a camera while the scene gets one: the first
    // car's spawn is found by the next.
    if (spawnCamera && !scene().FindWithTag(DriveCamera::kTag)) SpawnDriveCamera(scene(), gameObject());
}

void DriveController::StartEngine() {
    running_ = true;
    cranking_ = 0.f;
    // An engine restarted while still running down keeps its higher rpm instead of dropping to
    // idle.
    rpm_ = std::max(rpm_, idleRpm);
    UpdateSound();
}

void DriveController::SetEngine(bool on) {
    if (!on) {
        running_ = false;
        cranking_ = 0.f;
        UpdateSound();
        return;
    }
    // A repeated "on" must not refill cranking_, or a caller that sends it every frame would keep
    // the engine from ever starting.
    if (running_ || cranking_ > 0.f) return;
    if (starterTime <= 0.f) return StartEngine();
    cranking_ = starterTime;
}

DriveIntent DriveController::Intent() const {
    return canControl && driver ? driver->Intent() : DriveIntent{};
}

float DriveController::EngineTorqueAt(float engine_rpm) const {
    const float curve = CurveTorqueAt(engine_rpm);
    // Torque times angular speed is power: past the rpm where the curve would make more than
    // maxPower, the engine gives what its power allows.
    const float omega = engine_rpm / kRpmPerRadPerSecond;
    // With maxPower 100000 W at 6000 rpm, omega is about 628 rad/s and the limit about 159 N·m,
    // below the default curve's 207. Near standstill the division would blow up, so the curve
    // stands alone there.
    if (maxPower > 0.f && omega > 1.f) return std::min(curve, maxPower / omega);
    return curve;
}

float DriveController::CurveTorqueAt(float engine_rpm) const {
    if (torqueCurve.empty()) return maxEngineTorque;
    if (engine_rpm <= torqueCurve.front().x) return maxEngineTorque * torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const glm::vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
        if (engine_rpm <= b.x) {
            // With the default curve, 1750 rpm is halfway between 1000 and 2500, so the share is
            // 0.6 + 0.25 * 0.5 = 0.725, or about 167 N·m of 230.
            const float t = b.x > a.x ? (engine_rpm - a.x) / (b.x - a.x) : 1.f;
            return maxEngineTorque * (a.y + (b.y - a.y) * t);
        }
    }
    return maxEngineTorque * torqueCurve.back().y;
}

bool DriveController::ShiftUp() {
    if (DriveSettings::gearMode() != GearMode::Manual || gear_ >= gearCount()) return false;
    Shift(gear_ + 1);
    return true;
}

bool DriveController::ShiftDown() {
    if (DriveSettings::gearMode() != GearMode::Manual || gear_ <= -1) return false;
    Shift(gear_ - 1);
    return true;
}

void DriveController::Shift(int gear) {
    gear_ = gear;
    // Neutral and reverse engage from standing; a forward gear change costs a moment of drive.
    shifting_ = gear > 0 ? shiftTime : 0.f;
}

// The sign carries the direction: reverse is negative, so a positive throttle gives a negative
// motor torque. Neutral gives 0, as does a gear beyond a gearRatios list that has been shortened.
float DriveController::Ratio() const {
    if (gear_ < 0) return -reverseRatio;
    if (gear_ == 0 || gear_ > gearCount()) return 0.f;
    return gearRatios[static_cast<size_t>(gear_ - 1)];
}

float DriveController::ForwardSpeed() const {
    return body ? glm::dot(body->velocity(), transform().forward()) : 0.f;
}

float DriveController::DrivenWheelRpm() const {
    float sum = 0.f;
    int count = 0;
    for (const Axle& axle : axles) {
        if (!axle.motor) continue;
        for (const Ref<WheelCollider>& wheel : {axle.left, axle.right})
            if (wheel) sum += wheel->rpm(), ++count;
    }
    if (count > 0) return sum / static_cast<float>(count);
    // No driven wheel: the road speed stands in for the wheels'.
    const float radius = 0.34f;
    return ForwardSpeed() / radius * kRpmPerRadPerSecond;
}

// Drive and reverse swap only near standstill, so braking from speed does not select reverse. The
// shifting_ test lets one change finish before the next is judged. With the default ratios, 6000
// rpm in first becomes about 3800 in second, well above downshiftRpm, so the box does not hunt
// between the two.
void DriveController::AutomaticGearbox(float vertical, float forward_speed) {
    const bool standing = std::abs(forward_speed) < kStandingSpeed;
    if (standing && vertical < 0.f && gear_ >= 0) return Shift(-1);
    if (standing && vertical > 0.f && gear_ <= 0) return Shift(1);
    if (gear_ < 1 || shifting_ > 0.f) return;
    if (rpm_ > upshiftRpm && gear_ < gearCount())
        Shift(gear_ + 1);
    else if (rpm_ < downshiftRpm && gear_ > 1)
        Shift(gear_ - 1);
}

void DriveController::FixedUpdate() {
    const float dt = engine().time().deltaTime;
    const DriveIntent intent = Intent();
    const float vertical = std::clamp(intent.throttle - intent.brake, -1.f, 1.f);
    const float steer = std::clamp(intent.steer, -1.f, 1.f);
    const bool handbrake = !canControl || intent.handbrake || handbrake_button_;
    const float forward_speed = ForwardSpeed();

    // Runs before the pedals are read below, so a change into or out of reverse already decides
    // this step which pedal drives.
    if (DriveSettings::gearMode() == GearMode::Automatic && canControl)
        AutomaticGearbox(vertical, forward_speed);
    if (shifting_ > 0.f) shifting_ = std::max(0.f, shifting_ - dt);

    // Which way the pedals push: backwards in an automatic's reverse, else the gear decides.
    const bool pedals_reversed = DriveSettings::gearMode() == GearMode::Automatic && gear_ < 0;
    // In an automatic's reverse, a vertical of -1 becomes full throttle, and the negative ratio
    // pushes the car backwards. A manual gearbox in reverse drives on the throttle pedal and
    // brakes on the brake pedal.
    const float go = pedals_reversed ? -vertical : vertical;
    float throttle = std::max(go, 0.f);
    float brake = std::max(-go, 0.f);
    if (!canControl) brake = 1.f;

    const bool engaged = running_ && gear_ != 0 && shifting_ <= 0.f;
    // 500 rpm at the wheels in second gear is 500 * 2.1 * 3.7 = 3885 rpm at the engine. The
    // absolute value keeps rpm positive in reverse.
    const float wheel_rpm_engine = std::abs(DrivenWheelRpm() * Ratio() * finalDrive);
    float target_rpm = 0.f;
    if (running_)
        target_rpm = engaged ? std::max(idleRpm, wheel_rpm_engine) : idleRpm + throttle * (maxRpm - idleRpm);
    // The flywheel follows in a few steps; a dead engine runs down.
    rpm_ += (std::min(target_rpm, maxRpm * 1.02f) - rpm_) * std::min(1.f, dt * 12.f);

    // The target above may pass maxRpm by 2 percent, 6936 for 6800, because rpm_ only approaches
    // its target and has to reach maxRpm for the limiter below to cut in.
    float motor = 0.f;
    const bool governed = topSpeed > 0.f && forward_speed * 3.6f >= topSpeed && gear_ > 0;
    if (engaged && rpm_ < maxRpm && !governed)
        motor = EngineTorqueAt(rpm_) * throttle * Ratio() * finalDrive * efficiency;
    ApplyWheels(motor, brake, handbrake ? 1.f : 0.f, steer);
    if ((handbrake || brake > 0.5f) && throttle == 0.f && std::abs(forward_speed) < kStandingSpeed)
        HoldStill(dt);
    else
        hold_force_ = glm::vec3(0.f);

    if (airDrag > 0.f && body) {
        const glm::vec3 v = body->velocity();
        body->AddForce(-v * glm::length(v) * airDrag);
    }
}

// Works like a controller with a stored part and a direct part. For 1000 kg sliding at 0.1 m/s
// with a 0.02 s step, stop is 5000 N: 1000 N goes into hold_force_ and 2500 N is added directly,
// 3500 N in the first step. Once the car is still, the stored part alone keeps holding it on the
// slope.
void DriveController::HoldStill(float dt) {
    if (!body || dt <= 0.f) return;
    int grounded = 0;
    for (const Axle& axle : axles)
        for (const Ref<WheelCollider>& wheel : {axle.left, axle.right})
            grounded += wheel && wheel->isGrounded();
    // With no wheel on the ground there is nothing to push against, and a force kept from before
    // would shove the car on landing.
    if (grounded == 0) return hold_force_ = glm::vec3(0.f), void();
    glm::vec3 v = body->velocity();
    v.y = 0.f;
    // What stops the crawl this step, and a share of it kept, which comes to balance the slope.
    const glm::vec3 stop = -v * body->mass / dt;
    hold_force_ += stop * 0.2f;
    const float limit = body->mass * 9.81f * 0.8f;
    // The stored force is limited by itself too, so it cannot pile up beyond the grip limit and
    // take many steps to unwind.
    if (glm::length(hold_force_) > limit) hold_force_ *= limit / glm::length(hold_force_);
    glm::vec3 force = hold_force_ + stop * 0.5f;
    if (glm::length(force) > limit) force *= limit / glm::length(force);
    body->AddForce(force);
}

// Takes the motor torque for the whole car and splits it evenly over the driven wheels that exist,
// so a missing wheel's share goes to the others. Brake torques are per wheel and are not split.
void DriveController::ApplyWheels(float motor, float brake, float handbrake, float steer) {
    int driven = 0;
    for (const Axle& axle : axles)
        if (axle.motor) driven += (axle.left ? 1 : 0) + (axle.right ? 1 : 0);
    const float per_wheel = driven > 0 ? motor / static_cast<float>(driven) : 0.f;
    for (const Axle& axle : axles)
        for (const Ref<WheelCollider>& wheel : {axle.left, axle.right}) {
            if (!wheel) continue;
            float drive = axle.motor ? per_wheel : 0.f;
            if (tractionControl && drive != 0.f && wheel->isGrounded()) {
                const float grip = wheel->GripTorque() * tractionMargin;
                // Limited on both sides because drive is negative in reverse.
                drive = std::clamp(drive, -grip, grip);
            }
            wheel->motorTorque = drive;
            float torque = brake * brakeTorque;
            // The handbrake adds to the foot brake: with both full, a handbrake wheel gets 2600 +
            // 5000 = 7600 N·m.
            if (axle.handbrake) torque += handbrake * handbrakeTorque;
            wheel->brakeTorque = torque;
            if (axle.steering) wheel->steerAngle = steer * maxSteerAngle;
            // The wheel's first child is taken as its visible model and follows the collider's
            // pose, so another child must not be put before it.
            if (Transform* visual = wheel->transform().GetChild(0)) {
                glm::vec3 position;
                glm::quat rotation;
                wheel->GetWorldPose(position, rotation);
                visual->SetPositionAndRotation(position, rotation);
            }
        }
}

void DriveController::Update() {
    if (cranking_ > 0.f) {
        cranking_ -= engine().time().deltaTime;
        if (cranking_ <= 0.f) StartEngine();
    }
    if (canControl && DriveSettings::gearMode() == GearMode::Manual) {
        const DriveIntent intent = Intent();
        if (intent.gearUp) ShiftUp();
        if (intent.gearDown) ShiftDown();
    }
    // The length of the whole velocity, so it counts sliding and falling and stays positive in
    // reverse, unlike ForwardSpeed.
    if (body) speed_kmh_ = glm::length(body->velocity()) * 3.6f;
    UpdateSound();
}

void DriveController::UpdateSound() {
    if (!engineSound) return;
    if (!running_) {
        if (engineSound->isPlaying()) engineSound->Stop();
        return;
    }
    // At 3850 rpm with the defaults, t is 2950 / 5900 = 0.5 and the pitch 1.3. The floor of 1
    // avoids a division by zero when maxRpm equals idleRpm.
    const float t = std::clamp((rpm_ - idleRpm) / std::max(1.f, maxRpm - idleRpm), 0.f, 1.f);
    engineSound->pitch = minPitch + (maxPitch - minPitch) * t;
    if (!engineSound->isPlaying() && engineSound->clip) engineSound->Play();
}

std::string DriveController::Describe() const {
    return Str("DriveController engine=", running_ ? "on" : (cranking_ > 0.f ? "starting" : "off"),
               " canControl=", canControl ? "true" : "false", " gear=", gear_, " rpm=", std::lround(rpm_),
               " speedKmh=", std::lround(speed_kmh_), " gearMode=", GearModeName(DriveSettings::gearMode()));
}

}  // namespace ts
