/*
 * Settles a random look, then paints it onto a private copy of one material slot. Roll either
 * draws the values or pulls them from another component, which is made to roll first; Start then
 * clones the material, puts the clone in the renderer's slot and applies the look. Two flags make
 * each component settle only once and stop circular copying.
 */
#include "loaders/random_color.h"

#include "loaders/random_draws.h"
#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/engine.h"

namespace ts {

void RandomColor::Start() {
    if (MeshRenderer* own = GetComponent<MeshRenderer>()) CarRender = own;
    // Comes before the renderer and slot checks, so a component that cannot paint still has a look
    // for its copies.
    Roll();
    if (!TS_SETUP_CHECK(CarRender, Str("RandomColor on ", gameObject().name(), ": no mesh renderer to paint"))) return;
    std::vector<std::shared_ptr<Material>>& slots = CarRender->materials;
    if (MatIndex < 0 || static_cast<size_t>(MatIndex) >= slots.size()) {
        Log::Warn(Str("RandomColor on ", gameObject().name(), ": material slot ", MatIndex,
                      " is not among the ", slots.size(), " slots; nothing painted"));
        return;
    }
    // A fresh copy: the slot's material may be shared with other cars that must keep their paint.
    const std::shared_ptr<Material>& old = slots[static_cast<size_t>(MatIndex)];
    CarMaterial = old ? old->Clone() : std::make_shared<Material>();
    if (!shader.empty()) CarMaterial->SetShader(shader);
    slots[static_cast<size_t>(MatIndex)] = CarMaterial;
    Apply();
}

void RandomColor::Roll() {
    if (rolled_ || rolling_) return;
    rolling_ = true;
    if (Controller) {
        Random& random = engine().random();
        color = RandomOpaqueColor(random);
        metal = ClosedRange(random, 0.f, 1.f);
        gloss = ClosedRange(random, kMinGloss, 1.f);
        // A second, separate draw, so the glow's hue is independent of the paint. A channel drawn
        // as 0.8 becomes 1.2.
        EmitColor = RandomOpaqueColor(random) * kEmitScale;
        LiveryIndex = random.Range(0, static_cast<int>(LiveryTexture.size()));
    } else {
        CopyFromScript();
    }
    rolling_ = false;
    rolled_ = true;
}

void RandomColor::CopyFromScript() {
    RandomColor* source = script.get();
    if (!source || source == this) {
        Log::Warn(Str("RandomColor on ", gameObject().name(), ": a copy with no other look to copy; keeping ",
                      "its own values"));
        return;
    }
    source->Roll();
    // Still rolling after its Roll returned means the source is waiting further up this call
    // chain. If A and B copy each other and A starts, B finds A rolling and keeps its own values,
    // then A copies B's.
    if (source->rolling_) {
        Log::Warn(Str("RandomColor on ", gameObject().name(), ": its copies loop back to it; keeping its ",
                      "own values"));
        return;
    }
    color = source->color;
    metal = source->metal;
    gloss = source->gloss;
    EmitColor = source->EmitColor;
    LiveryIndex = source->LiveryIndex;
}

void RandomColor::Apply() {
    CarMaterial->SetColor(props::kColor, color);
    CarMaterial->SetColor(props::kEmissionColor, EmitColor);
    CarMaterial->SetFloat(props::kGlossiness, gloss);
    CarMaterial->SetFloat(props::kMetallic, metal);
    if (LiveryTexture.empty()) return;
    // A copy may list fewer liveries than its roller.
    const size_t livery = static_cast<size_t>(LiveryIndex) < LiveryTexture.size() ? LiveryIndex : 0;
    // Index 6 in a list of 4 shows livery 0, and so does a negative index, which the cast turns
    // into a huge number.
    CarMaterial->SetMainTexture(LiveryTexture[livery]);
}

}  // namespace ts
