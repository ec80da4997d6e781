/*
 * Builds a marker whose trigger box and beacon stand in the world and whose notice panel sits on
 * the HUD. The panel starts hidden, and the MoneyAdd on the marker is handed the panel and its two
 * amount lines.
 */
#include "scenes/driving/money_pickup.h"

#include "activities/money_add.h"
#include "assets/meshes/world_pieces.h"
#include "platform/engine/scene.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/text.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"

namespace ts {

namespace ub = ui_builder;

void BuildMoneyPickup(Scene& scene, Transform* parent, glm::vec3 at) {
    GameObject& marker = scene.CreateObject("MoneyPickup", parent);
    marker.transform().SetLocalPosition(at);
    // The centre is 1 m up, half the 2 m height, so the trigger stands on the marker's origin and
    // reaches from 0 to 2 m above it.
    AddBoxCollider(marker, {3.f, 2.f, 3.f}, {0.f, 1.f, 0.f}, true);
    GameObject& beacon = BuildCheckpointBeacon(scene, &marker.transform());
    beacon.transform().SetLocalScale({0.3f, 2.f, 0.3f});

    // A notice among the HUD's others: it goes by itself after a few seconds, or with OK.
    GameObject& canvas = ub::MakeCanvas(scene, "MoneyCanvas", 30);
    const HudLayout* layout = HudLayout::Of(scene);
    // Without a HUD layout in the scene the panel hangs on the canvas made above.
    GameObject& panel = ub::MakePanel(scene, layout ? layout->Region(HudRegion::Notices) : canvas, "MoneySuccess");
    ub::Place(panel, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {520.f, 190.f});
    ub::MakeLabel(scene, panel, "MoneyTitle", "You found a fortune!", 30.f, {0.5f, 1.f}, {0.f, -8.f},
                  {480.f, 44.f});
    Text& before =
        ub::MakeLabel(scene, panel, "MoneyBefore", "", 22.f, {0.5f, 1.f}, {0.f, -54.f}, {480.f, 32.f});
    Text& after =
        ub::MakeLabel(scene, panel, "MoneyAfter", "", 26.f, {0.5f, 1.f}, {0.f, -88.f}, {480.f, 36.f});
    // The click handler outlives this call and may outlive the panel, so it holds a Ref and tests
    // it before use.
    Ref<GameObject> panel_ref = &panel;
    ub::MakeButton(scene, panel, "MoneyOk", "OK", {0.5f, 0.f}, {0.f, 10.f}, {160.f, 52.f}, [panel_ref] {
        if (panel_ref) panel_ref->SetActive(false);
    });
    panel.AddComponent<TimedNotice>().seconds = 6.f;
    panel.SetActive(false);

    MoneyAdd& pay = marker.AddComponent<MoneyAdd>();
    pay.SucessCanvas = &panel;
    pay.panelSeconds = 8.f;
    pay.currentmoneytext = &before;
    pay.totalmoneytext = &after;
}

}  // namespace ts
