/*
 * Builds the hidden notice at the bottom of the garage that offers to repair a damaged car. The
 * repair system gets the notice and its price label through its own fields, while the player's
 * balance is left to a MoneyLabel. The button callbacks hold references to components outside the
 * notice and test them before use.
 */
#include "core/money_label.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

GameObject& BuildDamageNotice(GarageUi& ui) {
    GameObject& notice = ui.scene.CreateObject("DamageNotice", &ui.canvas.transform());
    Place(notice, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, kEdge}, {620.f, 230.f});
    notice.AddComponent<Image>().color = {0.12f, 0.05f, 0.04f, 0.92f};
    MakeImage(ui.scene, notice, "DamageIcon", "Icon/Engine", {0.f, 1.f}, {24.f, -24.f}, {64.f, 64.f},
              kButtonColor);
    MakeLabel(ui.scene, notice, "DamageTitle", "Your car is damaged", 30.f, {0.f, 1.f}, {104.f, -30.f},
              {480.f, 44.f}, TextAlignment::MiddleLeft)
        .bold = true;

    CarRepairSystem& repair = ui.repair;
    // Adds a muted caption with an empty bold value under it and returns the value for the caller
    // to bind. Columns at 110 and 350, each 230 wide, end at 340 and 580, inside the 620-wide
    // notice.
    auto figure = [&](const char* name, const char* caption, float x) {
        Text& label = MakeLabel(ui.scene, notice, std::string(name) + "Caption", caption, 18.f, {0.f, 1.f},
                                {x, -78.f}, {230.f, 28.f}, TextAlignment::MiddleLeft);
        label.color = kMutedTextColor;
        Text& value = MakeLabel(ui.scene, notice, name, "", 30.f, {0.f, 1.f}, {x, -104.f}, {230.f, 40.f},
                                TextAlignment::MiddleLeft);
        value.bold = true;
        return &value;
    };
    repair.RepairPrice = figure("RepairPriceText", "Repair price", 110.f);
    repair.RepairPrice->color = kButtonColor;
    figure("RepairMoneyText", "Your money", 350.f)->gameObject().AddComponent<MoneyLabel>();
    repair.CarDamaged = &notice;

    Ref<CarRepairSystem> r = &repair;
    Ref<GarageScreens> screens = &ui.screens;
    MakeButton(ui.scene, notice, "RepairButton", "Repair", {0.f, 0.f}, {40.f, 24.f}, {260.f, 64.f}, [r] {
        if (r) r->Repair();
    });
    MakeButton(ui.scene, notice, "RepairBackButton", "Later", {1.f, 0.f}, {-40.f, 24.f}, {260.f, 64.f},
               [r, screens] {
                   // Back comes first, because RestoreMenuBar keeps the bar hidden while
                   // MenuBlocker is still active.
                   if (r) r->Back();
                   if (screens) screens->RestoreMenuBar();
               })
        .GetComponent<Image>()
        ->color = kQuietButtonColor;
    notice.SetActive(false);
    return notice;
}

}  // namespace ts
