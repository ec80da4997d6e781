/*
 * Builds the garage screen where the player browses, buys and fits body parts. The buttons hold no
 * state of their own: each one changes the TuningController, and a shared refresh then reads the
 * selection back into the title and entry labels. The controller is also handed the status and
 * price labels and the Buy and Fit objects to work on. Picking a category marks its button and
 * turns the camera to that part of the car, and Back returns to the catalogue.
 */
#include <array>

#include "scenes/common/ui_builder.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_views.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// One row of the category table: the button's icon and caption, the title over the grid, the
// picture handed to the controller and the view the camera turns to. A row's position is its
// CategorySelected number, so the rows here, the cases in ShownEntry and keys::BodyPart must keep
// one order.
struct Category {
    const char* icon;
    const char* caption;
    const char* title;
    const char* picture;
    CarView view;
};

// In the body-kit screen's category order.
constexpr std::array<Category, 7> kCategories = {{
    {"Icon/Bumper", "Front", "Front bumper", "Category/Bumper", CarView::Front},
    {"Icon/RearBumper", "Rear", "Rear bumper", "Category/RearBumper", CarView::Rear},
    {"Icon/Skirt", "Skirts", "Side skirts", "Category/Skirt", CarView::Side},
    {"Icon/Hood", "Hood", "Hood", "Category/Hood", CarView::Front},
    {"Icon/Roof", "Roof", "Roof", "Category/Roof", CarView::Top},
    {"Icon/Spoiler", "Spoiler", "Spoiler", "Category/Spoiler", CarView::Rear},
    {"Icon/Wheel", "Wheels", "Wheels", "Category/Wheel", CarView::Wheel},
}};

// The entry of the current category shown on the car.
int ShownEntry(const TuningController& kit) {
    // Entry 0 is the stock part, and a category outside the seven reads as stock too.
    switch (kit.CategorySelected) {
        case 0:
            return kit.FrontBumperSelected;
        case 1:
            return kit.RearBumperSelected;
        case 2:
            return kit.SideSkirtSelected;
        case 3:
            return kit.HoodSelected;
        case 4:
            return kit.RoofSelected;
        case 5:
            return kit.SpoilerSelected;
        case 6:
            return kit.WheelSelected;
        default:
            return 0;
    }
}

}  // namespace

GameObject& BuildBodyKitPanel(GarageUi& ui) {
    GameObject& root = ScreenRoot(ui, "BodyKitPanel");
    TuningController& kit = ui.bodyKit;
    Ref<TuningController> k = &kit;
    Ref<GarageScreens> screens = &ui.screens;
    Ref<ButtonSound> clicks = &ui.clicks;

    GameObject& panel = SidePanel(ui, root, "BodyKitSide", true, kSidePanelWidth, false);
    Text& title = RowLabel(ui, panel, "KitCategoryText", kCategories[0].title, 30.f, 18.f, 340.f);
    title.bold = true;

    kit.CategoryImage.clear();
    for (const Category& category : kCategories) kit.CategoryImage.emplace_back(category.picture);

    // The entry label follows every change the screen makes; the component keeps no such text.
    Text& entry = RowLabel(ui, panel, "KitEntryText", "Stock", 24.f, 292.f, 160.f);
    Ref<Text> entry_ref = &entry;
    Ref<Text> title_ref = &title;
    // Run it after the controller has changed, since it reads the selection back from there: entry
    // 0 shows "Stock", entry 2 shows "Kit 2".
    auto refresh = [k, entry_ref, title_ref] {
        if (!k || !entry_ref) return;
        const int shown = ShownEntry(*k);
        entry_ref->text = shown == 0 ? "Stock" : "Kit " + std::to_string(shown);
        const int category = k->CategorySelected;
        if (title_ref && category >= 0 && category < static_cast<int>(kCategories.size()))
            title_ref->text = kCategories[static_cast<size_t>(category)].title;
    };

    // Shared by pointer because the click handlers are made while the list is still filling; a
    // copy taken for the first button would hold no buttons to mark.
    auto chosen = std::make_shared<std::vector<Ref<Image>>>();
    constexpr float kIcon = 80.f, kGap = 8.f;
    for (size_t i = 0; i < kCategories.size(); ++i) {
        const int index = static_cast<int>(i);
        const int column = index % 4, line = index / 4;
        // Four buttons to a line, centred on the panel: steps of 88 put the columns at -132, -44,
        // 44 and 132, so button 5 lands on the second line at x -44, y -158.
        const float x = (column - 1.5f) * (kIcon + kGap);
        Button& button = MakeIconButton(
            ui.scene, panel, "KitCategory" + std::to_string(i), kCategories[i].icon, kCategories[i].caption,
            {0.5f, 1.f}, {x, -70.f - line * (kIcon + kGap)}, {kIcon, kIcon},
            [k, screens, clicks, chosen, refresh, index] {
                if (!k) return;
                if (clicks) clicks->MakeSound(0);
                k->CategorySelected = index;
                k->UpdateAllValues();
                MarkChosen(*chosen, index);
                refresh();
                if (screens) AimAt(*screens, kCategories[static_cast<size_t>(index)].view, PanelSide::Left);
            });
        chosen->push_back(button.GetComponent<Image>());
    }
    MarkChosen(*chosen, kit.CategorySelected);

    RowButton(ui, panel, "KitPreviousButton", "<", 280.f, {96.f, 64.f}, -130.f, [k, refresh] {
        if (k) k->PreviousTuningPart();
        refresh();
    });
    RowButton(ui, panel, "KitNextButton", ">", 280.f, {96.f, 64.f}, 130.f, [k, refresh] {
        if (k) k->NextTuningPart();
        refresh();
    });

    Text& status = RowLabel(ui, panel, "KitStatusText", "", 22.f, 360.f, 340.f);
    status.color = kMutedTextColor;
    Text& price = RowLabel(ui, panel, "KitPriceText", "", 30.f, 392.f, 340.f);
    price.color = kButtonColor;
    price.bold = true;
    kit.Locked = &status;
    kit.PartPrice = &price;

    // Buy and Fit have the same place and size, so no more than one of them should be active at a
    // time; the controller gets both objects below.
    Button& buy = RowButton(ui, panel, "KitBuyButton", "Buy", 446.f, {320.f, 68.f}, 0.f, [k, refresh] {
        if (k) k->BuyPart();
        refresh();
    });
    Button& fit = RowButton(ui, panel, "KitFitButton", "Fit", 446.f, {320.f, 68.f}, 0.f, [k] {
        if (k) k->SelectTuningPart();
    });
    fit.GetComponent<Image>()->color = {0.18f, 0.62f, 0.32f, 1.f};
    kit.Buy = &buy.gameObject();
    kit.Fit = &fit.gameObject();
    kit.NotMoney = ui.notMoney;
    // The part on screen is the one fitted to the car.
    Engine* engine = &ui.scene.engine();
    StateBadge(ui, panel, "KitFittedText", "Fitted", 517.f, [k, engine] {
        // The range test has to come before the cast to the enum. With nothing stored the read
        // below gives 0, so the stock part shows as fitted on a car that was never changed.
        if (!k || k->CategorySelected < 0 || k->CategorySelected >= keys::kBodyPartCount) return false;
        const auto part = static_cast<keys::BodyPart>(k->CategorySelected);
        return engine->store().ReadInt(keys::PartSelected(k->TuningCarSelected, part), 0) == ShownEntry(*k);
    });

    RowButton(
        ui, panel, "KitBackButton", "Back", 550.f, {320.f, kTouch}, 0.f,
        [k, screens, refresh] {
            if (k) k->Back();
            refresh();
            if (screens) screens->Show(GarageScreen::Catalogue);
        },
        true);
    // The category shows in the side panel (its title and the chosen button); nothing stands over
    // the car's view.
    return root;
}

}  // namespace ts
