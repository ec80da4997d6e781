#include "scenes/driving/ghost_car.h"

#include <algorithm>
#include <array>

#include "assets/meshes/car_builder.h"
#include "assets/meshes/car_model.h"
#include "kits/driver/replay_driver.h"
#include "loaders/paint_loader.h"
#include "loaders/tuning_loader.h"
#include "platform/engine/engine.h"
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
}

// Every frame, cheaply: a part the loaders switch on later (another bumper, another rim) is turned
// the first time it shows.
void GhostLook::Apply() {
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->castShadows = false;
        if (auto* text = dynamic_cast<TextMesh*>(renderer)) {
            text->color.a = std::min(text->color.a, opacity);
            continue;
        }
        for (std::shared_ptr<Material>& material : renderer->materials) {
            if (!material || made_.contains(material.get())) continue;
            std::shared_ptr<Material> ghost = material->Clone();
            const Color own = ghost->color();
            Color tint = own + (pale - own) * paleShare;
            tint.a = own.a * opacity;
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
            ghosts_.push_back(ghost);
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
    if (Transform* neon = car.transform().Find("NeonProjector")) neon->gameObject().SetActive(false);
    // The merge would bake a far ghost into one opaque mesh; every see-through part draws itself.
    if (Transform* merged = car.transform().Find("MergedParts")) merged->gameObject().SetActive(false);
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
