/*
 * Copies the stored paint onto the car's materials once, at start. SetUpFromBuiltCar collects the
 * materials, the neon projector and the livery sources; Start reads the store and colours whatever
 * was found. The livery number then picks either a painted image loaded from disk or an entry of
 * the predefined list, with entry 0 as the fallback for both.
 */
#include "loaders/paint_loader.h"

#include <optional>
#include <string_view>

#include "assets/meshes/asset_textures.h"
#include "core/store_keys.h"
#include "loaders/stored_paint.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "garage/paint_helpers.h"

namespace ts {

namespace {

// A missing object or renderer gives null, which Start takes as a part to leave unpainted.
std::shared_ptr<Material> FirstMaterial(GameObject& car, std::string_view path) {
    Transform* t = car.transform().Find(path);
    MeshRenderer* renderer = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->material() : nullptr;
}

}  // namespace

PaintLoader& PaintLoader::SetUpFromBuiltCar(GameObject& car, int car_index) {
    Engine& engine = car.engine();
    auto& loader = car.AddComponent<PaintLoader>();
    loader.CarNumber = car_index;
    loader.BodyMaterial = FirstMaterial(car, "Body");
    loader.GlassMaterial = FirstMaterial(car, "Body/Glass");
    // One corner's first wheel set is enough, since the other sets share this rim material.
    loader.RimMaterial = FirstMaterial(car, "WheelFL/Rim/Wheels0");
    if (Transform* neon = car.transform().Find("NeonProjector"))
        loader.NeonProjector = neon->gameObject().GetComponent<Projector>();
    loader.Livery = LiveryTextures(engine.resources());
    if (!engine.dataDirectory().empty()) loader.LiveryFolder = engine.dataDirectory() / "Livery";
    return loader;
}

void PaintLoader::Start() {
    const StoredPaint stored = ReadStoredPaint(engine().store(), CarNumber);
    // ShowLivery and ShowDefaultLivery use BodyMaterial without a test, so they may only be
    // reached from inside this check.
    if (BodyMaterial) {
        BodyMaterial->SetColor(props::kColor, stored.body);
        BodyMaterial->SetFloat(props::kGlossiness, stored.gloss);
        BodyMaterial->SetFloat(props::kMetallic, stored.metal);
        ShowLivery(stored.livery);
    }
    if (GlassMaterial) GlassMaterial->SetColor(props::kColor, stored.glass);
    if (RimMaterial) RimMaterial->SetColor(props::kColor, stored.rim);
    if (NeonProjector && NeonProjector->material)
        NeonProjector->material->SetColor(props::kColor, stored.neon);
}

void PaintLoader::ShowLivery(int livery) {
    // Painted numbers must be sorted out before the range check below, which would take a 99 for a
    // number beyond a shorter predefined list and show livery 0.
    if (std::optional<int> slot = keys::PaintedLiverySlot(livery)) {
        paint::PaintedLivery painted =
            paint::LoadPaintedLivery(paint::LiveryFolder(LiveryFolder), CarNumber, *slot);
        if (painted.status == paint::LiveryLoadStatus::Loaded) {
            BodyMaterial->SetMainTexture(painted.texture);
            return;
        }
        // The file is left as it is; the garage tells the player why it does not show.
        Log::Warn(Str("PaintLoader, car ", CarNumber, ": painted livery ", *slot, " not shown (",
                      painted.error.empty() ? "no painted livery folder" : painted.error,
                      "); showing the predefined livery 0"));
        ShowDefaultLivery();
        return;
    }
    // With no predefined liveries the body keeps the main texture it already has.
    if (Livery.empty()) return;
    // With 8 liveries, a stored 12 or -1 shows livery 0. Only the local number changes.
    if (livery < 0 || static_cast<size_t>(livery) >= Livery.size()) {
        // A save made with a longer livery list: the stored number is kept for it.
        Log::Warn(Str("PaintLoader, car ", CarNumber, ": stored livery ", livery,
                      " is not a predefined livery; showing livery 0"));
        livery = 0;
    }
    BodyMaterial->SetMainTexture(Livery[static_cast<size_t>(livery)]);
}

void PaintLoader::ShowDefaultLivery() {
    if (!Livery.empty()) BodyMaterial->SetMainTexture(Livery.front());
}

}  // namespace ts
