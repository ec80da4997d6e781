#pragma once
// A scene with a turntable target and the orbit camera object ("Camera-4-Orbit", with a Camera and
// a CameraMove) placed off its orbit, built in its own engine so each case can set it up freely.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "cameras/camera_move.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

namespace ts::testing_cameras {

inline constexpr float kFrame = 1.f / 60;

struct OrbitRig {
    Engine engine{EngineConfig{9}};
    GameObject* target = nullptr;
    GameObject* camera_object = nullptr;
    CameraMove* orbit = nullptr;
    glm::vec3 camera_start{0.f, 5.f, -5.f};
    glm::vec3 camera_angles{30.f, 60.f, 0.f};  // pitch, yaw, roll

    // `configure` runs after the objects exist: set fields, add or remove things.
    explicit OrbitRig(std::function<void(OrbitRig&, Scene&)> configure = {}, bool with_camera = true) {
        engine.scenes().Register({"Garage", [this, configure, with_camera](Scene& s) {
                                      target = &s.CreateObject("Turntable");
                                      target->transform().SetPosition({2.f, 0.f, 3.f});
                                      camera_object = &s.CreateObject("Camera-4-Orbit");
                                      camera_object->transform().SetPosition(camera_start);
                                      camera_object->transform().SetEulerAngles(camera_angles);
                                      if (with_camera) camera_object->AddComponent<Camera>();
                                      orbit = &camera_object->AddComponent<CameraMove>();
                                      orbit->target = target;
                                      orbit->isGarage = true;
                                      if (configure) configure(*this, s);
                                  }});
        engine.Boot("Garage");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    glm::vec3 position() const { return camera_object->transform().position(); }
    glm::quat rotation() const { return camera_object->transform().rotation(); }
    // Where the camera belongs for a pitch, yaw and radius.
    glm::vec3 OrbitPoint(float pitch, float yaw, float radius) const {
        return EulerToQuat({pitch, yaw, 0.f}) * glm::vec3(0.f, 0.f, -radius) +
               target->transform().position() + glm::vec3(0.f, orbit->yOffset, 0.f);
    }
    void Touch(int finger, TouchPhase phase, glm::vec2 at) { engine.input().FeedTouch(finger, phase, at); }
};

}  // namespace ts::testing_cameras
