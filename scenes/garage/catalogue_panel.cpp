/*
 * Builds the garage's main screen: a panel on one side with the shown car's name, status, price
 * and actions, and a list of all cars on the other. The buttons only pass the request on to the
 * CarSelector, which is given the labels and the Buy and Select objects to work on. The "Your car"
 * badge has its own test, which compares the shown car with the stored choice.
 */
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "scenes/common/ui_builder.h"
#include "scenes/garage/garage_panels.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

GameObject& BuildCataloguePanel(GarageUi& ui) {
    GameObject& root = ScreenRoot(ui, "CataloguePanel");
    CarSelector& cat = ui.catalogue;
    Ref<CarSelector> c = &cat;
    Ref<ButtonSound> clicks = &ui.clicks;

    GameObject& info = SidePanel(ui, root, "CarInfoPanel", true, kSidePanelWidth, true);
    Text& name = RowLabel(ui, info, "CarNameText", "", 40.f, 22.f, 340.f);
    name.bold = true;
    Text& status = RowLabel(ui, info, "CarStatusText", "", 22.f, 84.f, 340.f);
    status.color = kMutedTextColor;
    Text& price = RowLabel(ui, info, "CarPriceText", "", 32.f, 122.f, 340.f);
    price.color = kButtonColor;
    price.bold = true;
    cat.CarName = &name;
    cat.Locked = &status;
    cat.CarPrice = &price;

    RowButton(ui, info, "CarPreviousButton", "<", 190.f, {96.f, 72.f}, -120.f, [c] {
        if (c) c->Previous();
    });
    MakeImage(ui.scene, info, "CarBrowseIcon", "Icon/Wheel", {0.5f, 1.f}, {0.f, -196.f}, {60.f, 60.f},
              kMutedTextColor);
    RowButton(ui, info, "CarNextButton", ">", 190.f, {96.f, 72.f}, 120.f, [c] {
        if (c) c->Next();
    });

    // Buy and select share a place: the catalogue shows the one that fits the car.
    Button& buy = RowButton(ui, info, "CarBuyButton", "Buy", 290.f, {320.f, 72.f}, 0.f, [c] {
        if (c) c->BuyFunc();
    });
    Button& select = RowButton(ui, info, "CarSelectButton", "Select", 290.f, {320.f, 72.f}, 0.f, [c] {
        if (c) c->SelectFunc();
    });
    select.GetComponent<Image>()->color = {0.18f, 0.62f, 0.32f, 1.f};
    cat.Buy = &buy.gameObject();
    cat.Select = &select.gameObject();
    // The car on the stand is the one the player drives.
    Engine* engine = &ui.scene.engine();
    StateBadge(ui, info, "CarYoursText", "Your car", 262.f, [c, engine] {
        // The index is tested before it is used on the car list. With nothing stored the read
        // below gives car 0, and the Unlocked test keeps the badge off it while it is still
        // locked.
        if (!c || c->CarSelected < 0 || c->CarSelected >= static_cast<int>(c->car.size())) return false;
        return c->car[static_cast<size_t>(c->CarSelected)].Unlocked &&
               engine->store().ReadInt(keys::kCarSelected, 0) == c->CarSelected;
    });
    RowButton(
        ui, info, "CarStoredButton", "My car", 384.f, {320.f, kTouch}, 0.f,
        [c] {
            if (c) c->BackFunc();
        },
        true);

    // Every car by name, for a jump straight to it.
    GameObject& list = SidePanel(ui, root, "CarListPanel", false, 260.f, true);
    RowLabel(ui, list, "CarListTitle", "Cars", 24.f, 16.f, 220.f).color = kMutedTextColor;
    // Rows stand 64 apart for up to six cars and share 440 beyond that: ten cars give 44, with
    // buttons 36 high. The floor of 1 avoids a division by zero when there are no cars.
    const float row = std::min(64.f, 440.f / std::max<size_t>(cat.car.size(), 1));
    // The buttons are made once from the cars present now, so the selector's list must be filled
    // before this panel is built.
    for (size_t i = 0; i < cat.car.size(); ++i) {
        const int index = static_cast<int>(i);
        RowButton(
            ui, list, "CarListButton" + std::to_string(i), cat.car[i].name,
            56.f + row * static_cast<float>(i), {220.f, row - 8.f}, 0.f,
            [c, clicks, index] {
                if (clicks) clicks->MakeSound(0);
                if (c) c->SetCarFromList(index);
            },
            true);
    }
    return root;
}

}  // namespace ts
