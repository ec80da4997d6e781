#include "scenes/driving/ghost_car.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "kits/driver/replay_driver.h"
#include "loaders/paint_loader.h"
#include "loaders/tuning_loader.h"
#include "platform/engine/engine.h"
#include "platform/render/merged_parts.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"

namespace ts {
namespace {

constexpr std::array<const char*, 4> kWheels = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

}  // namespace

void GhostLook::SetBrakeLights(bool on) {
    brake_ = on;
    for (const std::shared_ptr<Material>& lamp : tail_lamps_)
        lamp->SetColor(props::kEmissionColor, on ? brakeGlow : tail_glow_);
}

void GhostLook::LateUpdate() {
    Apply();
    Fade();
}

void GhostLook::Fade() {
    if (!camera_) camera_ = scene().FindWithTag("MainCamera");
    if (!player_) player_ = scene().FindWithTag("Player");
    // 0 within `near` metres of `other`, 1 from `far`, smooth between.
    auto away = [this](const Ref<GameObject>& other, float near, float far) {
        if (!other) return 1.f;
        const float d = glm::distance(other->transform().position(), transform().position());
        const float f = std::clamp((d - near) / std::max(far - near, 0.01f), 0.f, 1.f);
        return f * f * (3.f - 2.f * f);
    };
    const float fade = std::min(away(camera_, fadeNear, fadeFar), away(player_, overlapNear, overlapFar));
    if (std::abs(fade - fade_) < 0.01f && fade != 0.f && fade != 1.f) return;
    fade_ = fade;
    for (size_t i = 0; i < ghosts_.size(); ++i) {
        Color c = ghosts_[i]->color();
        c.a = own_alpha_[i] * opacity * fade;
        if (c.a != ghosts_[i]->color().a) ghosts_[i]->SetColor(c);
    }
}

// Every frame, cheaply: a part the loaders switch on later (another bumper, another rim) is turned
// the first time it shows.
void GhostLook::Apply() {
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->castShadows = false;
        // The plate's letters are not worth a see-through copy of their own.
        if (dynamic_cast<TextMesh*>(renderer)) {
            renderer->SetEnabled(false);
            continue;
        }
        for (std::shared_ptr<Material>& material : renderer->materials) {
            if (!material || made_.contains(material.get())) continue;
            if (auto made = copy_of_.find(material.get()); made != copy_of_.end()) {
                material = made->second;
                continue;
            }
            std::shared_ptr<Material> ghost = material->Clone();
            const Color own = ghost->color();
            Color tint = own + (pale - own) * paleShare;
            tint.a = own.a * opacity * fade_;
            ghost->SetColor(tint);
            ghost->SetColor(props::kEmissionColor, ghost->GetColor(props::kEmissionColor, colors::kClear) + glow);
            // Drawn after the world, blended, writing no depth: the road and the player's car show
            // through it.
            ghost->renderQueue = std::max(ghost->renderQueue, render_queue::kTransparent + 10);
            if (ghost->blendMode == BlendMode::Opaque) ghost->blendMode = BlendMode::Alpha;
            if (material->name == "TailLamp" || renderer->gameObject().name() == "TailLights") {
                tail_glow_ = ghost->GetColor(props::kEmissionColor);
                tail_lamps_.push_back(ghost);
                if (brake_) ghost->SetColor(props::kEmissionColor, brakeGlow);
            }
            made_.insert(ghost.get());
            copy_of_[material.get()] = ghost;
            originals_.push_back(material);
            ghosts_.push_back(ghost);
            own_alpha_.push_back(own.a);
            material = std::move(ghost);
        }
    }
}

GameObject& BuildGhostCar(Scene& scene, int car_index, std::shared_ptr<const DriveRecording> recording,
                          std::function<float()> clock) {
    const int index = car_index >= 0 && car_index < CarCount() ? car_index : 0;
    GameObject& car = BuildCar(scene, index);
    car.SetName("GhostCar");
    // The garage's work on this car, as the player's own car shows it.
    TuningLoader::SetUpFromBuiltCar(car, index);
    PaintLoader::SetUpFromBuiltCar(car, index);
    // What a see-through shell does without, each a draw of its own once nothing is merged: the
    // underglow, the cabin, the plates and the windscreen strip.
    for (const char* part : {"NeonProjector", "Body/Interior", "Body/PlateFront", "Body/PlateRear", "Body/WindshieldDecal"})
        if (Transform* t = car.transform().Find(part)) t->gameObject().SetActive(false);
    // The still parts draw as one see-through draw per material, at any distance: far off the merge
    // would bake them into one opaque mesh.
    if (Transform* merged = car.transform().Find("MergedParts"))
        if (MergedParts* parts = merged->gameObject().GetComponent<MergedParts>()) {
            parts->mergeTransparent = true;
            parts->farDistance = std::numeric_limits<float>::infinity();
        }
    GhostLook& look = car.AddComponent<GhostLook>();
    ReplayDriver& driver = car.AddComponent<ReplayDriver>();
    driver.recording = std::move(recording);
    driver.clock = std::move(clock);
    driver.lag = scene.engine().time().fixedDeltaTime;
    for (size_t i = 0; i < kWheels.size(); ++i)
        if (Transform* wheel = car.transform().Find(kWheels[i])) driver.wheels[i] = &wheel->gameObject();
    Ref<GhostLook> look_ref = &look;
    driver.onBrakeLights = [look_ref](bool on) {
        if (look_ref) look_ref->SetBrakeLights(on);
    };
    return car;
}

}  // namespace ts
