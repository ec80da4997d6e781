/*
 * Keeps the street lamps and the player car's lights in step with the shown variant. Start records
 * each lamp's day level; LateUpdate compares the variant and the tagged car with the last ones
 * seen and calls Apply only when either has changed. A new car is first fitted with its own
 * lights, created switched off as its children, and Apply then sets their state.
 */
#include "world/dusk_lights.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/scene.h"
#include "platform/render/mesh_renderer.h"

namespace ts {
namespace {

// The car's length along z from its renderers' bounds, in its own space: where its lights go.
struct Ends {
    // These sizes stand when the car has no mesh renderers; the first corner measured replaces
    // them all.
    float nose = 2.f, tail = -2.f, width = 1.7f, height = 1.3f;
};

Ends EndsOf(const GameObject& car) {
    Ends e;
    bool any = false;
    for (const MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>()) {
        const Bounds b = r->LocalBounds();
        // The three bits of k pick max or min per axis, so k = 5 is max x, min y, max z. All eight
        // corners are needed because a rotated part can have its extreme at any of them.
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 corner{k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                   k & 4 ? b.max().z : b.min().z};
            const glm::vec3 local =
                car.transform().InverseTransformPoint(r->transform().TransformPoint(corner));
            if (!any) {
                e = {local.z, local.z, 0.f, 0.f};
                any = true;
            }
            e.nose = std::max(e.nose, local.z);
            e.tail = std::min(e.tail, local.z);
            // Twice the farthest reach from the car's centre line, so x from -0.8 to 0.9 gives
            // 1.8, not 1.7.
            e.width = std::max(e.width, std::abs(local.x) * 2.f);
            e.height = std::max(e.height, local.y);
        }
    }
    return e;
}

}  // namespace

void DuskLights::Start() {
    day_.clear();
    // An empty lamp slot still gets an entry, because Apply pairs day_ with lamps by index.
    for (const Ref<Light>& lamp : lamps) day_.push_back(lamp ? DayLamp{lamp->intensity, lamp->range} : DayLamp{1.f, 10.f});
}

void DuskLights::LateUpdate() {
    const bool dusk = environments && environments->current() == duskVariant;
    GameObject* car = scene().FindWithTag("Player");
    if (car != car_.get()) {
        car_ = car;
        car_lights_.clear();
        if (car) FitCar(*car);
        // The new car's lights start off, so Apply must run even if the variant is unchanged.
        applied_ = false;
    }
    if (applied_ && dusk == dusk_) return;
    dusk_ = dusk;
    applied_ = true;
    Apply();
}

void DuskLights::Apply() {
    // The second bound skips lamps added after Start, which have no recorded day level to return
    // to.
    for (size_t i = 0; i < lamps.size() && i < day_.size(); ++i) {
        if (!lamps[i]) continue;
        lamps[i]->intensity = dusk_ ? duskLampIntensity : day_[i].intensity;
        lamps[i]->range = dusk_ ? duskLampRange : day_[i].range;
    }
    for (const Ref<Light>& light : car_lights_)
        if (light) light->gameObject().SetActive(dusk_);
}

void DuskLights::FitCar(GameObject& car) {
    const Ends e = EndsOf(car);
    auto add = [&](const char* name, glm::vec3 at, LightType type, Color color, float range, float intensity) {
        GameObject& holder = car.scene().CreateObject(name, &car.transform());
        holder.transform().SetLocalPosition(at);
        // A beam looks a little down the road ahead.
        if (type == LightType::Spot) holder.transform().SetLocalEulerAngles({6.f, 0.f, 0.f});
        Light& light = holder.AddComponent<Light>();
        light.type = type;
        light.color = color;
        light.range = range;
        light.intensity = intensity;
        light.spotAngle = 70.f;
        holder.SetActive(false);
        car_lights_.push_back(&light);
    };
    // With the fallback sizes the lights sit 0.585 up, the beam at z = 2.1 and the tail lights at
    // x = ±0.595, z = -2.1.
    const float lamp_y = e.height * 0.45f;
    add("HeadLightBeam", {0.f, lamp_y, e.nose + 0.1f}, LightType::Spot, {1.f, 0.95f, 0.85f, 1.f}, 40.f, 3.f);
    for (float side : {-1.f, 1.f})
        add(side < 0 ? "TailLightL" : "TailLightR", {side * e.width * 0.35f, lamp_y, e.tail - 0.1f},
            LightType::Point, {1.f, 0.1f, 0.06f, 1.f}, 3.f, 1.2f);
}

std::string DuskLights::Describe() const {
    return Str("DuskLights dusk=", dusk_ ? "true" : "false", " lamps=", lamps.size(),
               " carLights=", car_lights_.size(), car_lights_.empty() || !car_lights_[0] ? "" :
               car_lights_[0]->gameObject().activeSelf() ? " on" : " off");
}

}  // namespace ts
