/*
 * Draws one random opaque colour at start and gives the projector a new material of its own in
 * that colour, leaving the material it had before unchanged.
 */
#include "loaders/random_neon_color.h"

#include "loaders/random_draws.h"
#include "platform/core/log.h"
#include "platform/core/setup_check.h"
#include "platform/engine/engine.h"

namespace ts {

void RandomNeonColor::Start() {
    if (Projector* own = GetComponent<Projector>()) projector = own;
    color = RandomOpaqueColor(engine().random());
    NeonMat = std::make_shared<Material>(shader.empty() ? shaders::kProjector : std::string_view(shader),
                                         gameObject().name() + " RandomNeon");
    NeonMat->SetColor(props::kColor, color);
    NeonMat->SetTexture("_ShadowTex", texture);
    NeonMat->SetTexture("_FalloffTex", texture);
    // Our projector pass draws _MainTex; without it the glow would not show.
    NeonMat->SetMainTexture(texture);
    // Checked last, so the colour is drawn and NeonMat filled even when there is no projector to
    // receive them.
    if (!TS_SETUP_CHECK(projector, Str("RandomNeonColor on ", gameObject().name(), ": no projector to colour"))) return;
    projector->material = NeonMat;
}

}  // namespace ts
