#pragma once
// The lights that make dusk read as dusk: while the scene's dusk variant is shown, the street
// lamps burn brighter and reach the road, and the player's car (tag "Player") drives with its
// head lights (a spot beam ahead) and tail lights on. Back in daylight the lamps go back to their
// day level and the car's lights go off. It follows whatever switched the variant (a button, the
// scene's set-up) and a car that appears later.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/light.h"
#include "world/change_environment.h"

namespace ts {

class DuskLights : public Component {
  public:
    Ref<ChangeEnvironment> environments;
    int duskVariant = 1;
    std::vector<Ref<Light>> lamps;
    float duskLampIntensity = 3.2f;
    // From a lamp head some 7 m up: a pool about 20 m across under each lamp, with darker road
    // between lamps 40 m apart, so the lamps read as lamps.
    float duskLampRange = 15.f;

    bool dusk() const { return dusk_; }

    void Start() override;
    void LateUpdate() override;
    std::string Describe() const override;

  private:
    struct DayLamp {
        float intensity, range;
    };
    void Apply();
    void FitCar(GameObject& car);

    bool dusk_ = false;
    bool applied_ = false;
    std::vector<DayLamp> day_;
    Ref<GameObject> car_;
    std::vector<Ref<Light>> car_lights_;
};

}  // namespace ts
