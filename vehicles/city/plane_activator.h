#pragma once
// Brings the parked plane to life: something tagged "PlaneActivator" entering the plane's trigger
// (or the plane's button) enables the flight controls and opens the wings; a trigger also starts
// a countdown of `time` frames, on whose exact end the plane is parked again. The countdown runs
// on below 0, so the shutdown comes once; a `time` that never hits 0 exactly (0.5) never ends a
// flight.

#include <string>

#include "kits/flight/airplane_axis.h"
#include "kits/flight/airplane_controller.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {

class PlaneActivator : public Component {
  public:
    Ref<ts::AirplaneController> AirplaneController;  // on the same object, taken at start
    Ref<ts::AirplaneAxis> AirplaneAxis;
    Ref<TriggerAnimator> anim;
    float time = 7500.f;  // frames
    bool start = false;
    Ref<Rigidbody> rb;

    static constexpr float kParkedAngularDrag = 0.5f;

    void PlaneActivate();
    void PlaneDeactivate();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    std::string Describe() const override;

  private:
    void SetControls(bool on);
};

}  // namespace ts
