/*
 * Builds the performance screen's side panel: category icons, stage arrows, price, the Buy and Fit
 * buttons with the fitted badge, and three figure meters. PerformanceTuning holds the state; the
 * panel hands it the widgets through its fields, and the button callbacks call back into it. The
 * callbacks run after the build function has returned, so they capture Ref handles and test them
 * before use. The meters are given the same component and read their figures from it.
 */
#include <array>

#include "core/store_keys.h"
#include "platform/engine/engine.h"
#include "scenes/common/ui_builder.h"
#include "scenes/garage/garage_panels.h"
#include "scenes/garage/garage_views.h"
#include "scenes/garage/performance_meters.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// The icon and caption go on the category's button; the picture goes into the larger image below
// the row when the category is chosen.
struct Category {
    const char* icon;
    const char* caption;
    const char* picture;
};

// In the performance screen's category order.
constexpr std::array<Category, 5> kCategories = {{
    {"Icon/Engine", "Engine", "Category/Engine"},
    {"Icon/Turbo", "Turbo", "Category/Turbo"},
    {"Icon/Brake", "Brake", "Category/Brake"},
    {"Icon/Clutch", "Clutch", "Category/Clutch"},
    {"Icon/N2O", "N2O", "Category/N2O"},
}};

// Full scale of the figure bars: above the strongest car with every stage fitted.
constexpr float kMaxTorque = 1400.f;
// A car with 250 hp fills a quarter of its bar; anything above 1000 is clamped to a full one.
constexpr float kMaxHorsePower = 1000.f;
constexpr float kMaxBrakeTorque = 4000.f;

}  // namespace

GameObject& BuildPerformancePanel(GarageUi& ui) {
    GameObject& root = ScreenRoot(ui, "PerformancePanel");
    PerformanceTuning& perf = ui.performance;
    Ref<PerformanceTuning> pt = &perf;
    Ref<GarageScreens> screens = &ui.screens;
    Ref<ButtonSound> clicks = &ui.clicks;

    GameObject& panel = SidePanel(ui, root, "PerformanceSide", true, kSidePanelWidth, false);
    // Emptied first so that entry i is the picture of kCategories[i]: the category buttons look it
    // up by their own index.
    perf.CategoryImage.clear();
    for (const Category& category : kCategories) perf.CategoryImage.emplace_back(category.picture);

    // The callbacks copy the pointer and not the list, so a button made early in the loop still
    // sees the images pushed after it. The list stays alive as long as a callback holds it.
    auto chosen = std::make_shared<std::vector<Ref<Image>>>();
    constexpr float kIcon = 64.f, kGap = 6.f;
    for (size_t i = 0; i < kCategories.size(); ++i) {
        const int index = static_cast<int>(i);
        // Centres the row on the panel: the step is 64 + 6 = 70, so index 0 sits at -140, index 2
        // at 0 and index 4 at 140. The 2 is the middle index of five and has to change with the
        // number of categories.
        const float x = (static_cast<float>(i) - 2.f) * (kIcon + kGap);
        Button& button = MakeIconButton(
            ui.scene, panel, "StageCategory" + std::to_string(i), kCategories[i].icon, kCategories[i].caption,
            {0.5f, 1.f}, {x, -16.f}, {kIcon, kIcon + 14.f}, [pt, clicks, chosen, index] {
                if (!pt) return;
                if (clicks) clicks->MakeSound(0);
                // As the arrows do: a stage previewed in the category left goes back to the fitted one.
                pt->CategorySelected = index;
                // These three calls, in this order, are also what the Back button uses to drop a
                // preview.
                pt->LoadPurchasedTuning();
                pt->Load();
                pt->UpdateAllValues();
                if (auto* picture = pt->CategoryImageUI.get())
                    picture->sprite = pt->CategoryImage[static_cast<size_t>(index)];
                MarkChosen(*chosen, index);
            });
        chosen->push_back(button.GetComponent<Image>());
    }
    // No button has been pressed yet, so the mark is taken from the category the component already
    // holds.
    MarkChosen(*chosen, perf.CategorySelected);

    Image& picture = MakeImage(ui.scene, panel, "StageCategoryPicture", kCategories[0].picture, {0.5f, 1.f},
                               {0.f, -102.f}, {80.f, 80.f});
    perf.CategoryImageUI = &picture;

    RowButton(ui, panel, "StagePreviousButton", "<", 190.f, {80.f, 60.f}, -130.f, [pt] {
        if (pt) pt->PreviousLevel();
    });
    Text& level = RowLabel(ui, panel, "StageLevelText", "Stage 0", 30.f, 197.f, 170.f);
    level.bold = true;
    perf.LevelText = &level;
    RowButton(ui, panel, "StageNextButton", ">", 190.f, {80.f, 60.f}, 130.f, [pt] {
        if (pt) pt->NextLevel();
    });
    Text& price = RowLabel(ui, panel, "StagePriceText", "", 26.f, 254.f, 340.f);
    price.color = kButtonColor;
    price.bold = true;
    perf.PerformancePrice = &price;

    Button& buy = RowButton(ui, panel, "StageBuyButton", "Buy", 296.f, {320.f, 60.f}, 0.f, [pt] {
        if (pt) pt->BuyPerformance();
    });
    // Fit takes the same rectangle as Buy, so the two overlap whenever both are active. Both
    // objects are handed to PerformanceTuning below.
    Button& fit = RowButton(ui, panel, "StageFitButton", "Fit", 296.f, {320.f, 60.f}, 0.f, [pt] {
        if (pt) pt->FitPerformance();
    });
    fit.GetComponent<Image>()->color = {0.18f, 0.62f, 0.32f, 1.f};
    perf.Buy = &buy.gameObject();
    perf.Fit = &fit.gameObject();
    // The stage on screen is the one fitted; shown where a stage not yet bought shows its price.
    Engine* engine = &ui.scene.engine();
    StateBadge(ui, panel, "StageFittedText", "Fitted", 258.f, [pt, engine] {
        // The range test has to come first: the category is a plain int that is cast to a stage
        // for the store key and then used as an array index.
        if (!pt || pt->CategorySelected < 0 || pt->CategorySelected >= keys::kStageCount) return false;
        // Indexed by category, so the order must stay that of kCategories: engine, turbo, brake,
        // clutch, N2O.
        const int stages[] = {pt->EngineLevelSelected, pt->TurboLevelSelected, pt->BrakeLevelSelected,
                              pt->ClutchLevelSelected, pt->N2OLevelSelected};
        const auto which = static_cast<keys::Stage>(pt->CategorySelected);
        // The stored stage is kept per car and category and reads as 0 when nothing is stored.
        // With 2 stored, the badge shows while stage 2 is on screen and goes away at 1 or 3.
        return engine->store().ReadInt(keys::StageSelected(pt->CarSelected, which), 0) ==
               stages[pt->CategorySelected];
    });
    perf.NotMoney = ui.notMoney;

    // The car's figures as meters the player reads: stock, fitted, and the stage on screen's change.
    PerformanceMeters& meters = panel.AddComponent<PerformanceMeters>();
    meters.performance = pt;
    // The member pointer names the PerformanceMeters field a row belongs to, so one loop can build
    // all three meters.
    struct Bar {
        const char* name;
        const char* caption;
        float max;
        const char* unit;
        PerformanceMeters::Meter PerformanceMeters::*meter;
    };
    const Bar bars[] = {{"TorqueBar", "Torque", kMaxTorque, "Nm", &PerformanceMeters::torque},
                        {"PowerBar", "Power", kMaxHorsePower, "hp", &PerformanceMeters::horsePower},
                        {"BrakeBar", "Brakes", kMaxBrakeTorque, "Nm", &PerformanceMeters::brakeTorque}};
    constexpr float kMeterWidth = kSidePanelWidth - 40.f;
    // Distance from the panel's top to the next row. The meters start at 372, 428 and 484, the key
    // line lands at 540 and the Back button at 570.
    float top = 372.f;
    for (const Bar& bar : bars) {
        PerformanceMeters::Meter& meter = meters.*bar.meter;
        MakeLabel(ui.scene, panel, std::string(bar.name) + "Caption", bar.caption, 19.f, {0.f, 1.f},
                  {20.f, -top}, {120.f, 28.f}, TextAlignment::MiddleLeft)
            .color = kMutedTextColor;
        Text& value = MakeLabel(ui.scene, panel, std::string(bar.name) + "Text", "", 20.f, {1.f, 1.f},
                                {-20.f, -top}, {kMeterWidth - 120.f, 28.f}, TextAlignment::MiddleRight);
        value.bold = true;
        meter.value = &value;
        // The dark track is the parent of the three fills, which are centred on it at its full
        // size, so moving the track moves the whole bar.
        Image& track = MakeImage(ui.scene, panel, bar.name, "", {0.5f, 1.f}, {0.f, -(top + 32.f)},
                                 {kMeterWidth, 14.f}, {0.17f, 0.18f, 0.22f, 1.f});
        auto fill = [&](const char* suffix, glm::vec4 color) -> Image& {
            Image& f = MakeImage(ui.scene, track.gameObject(), std::string(bar.name) + suffix, "", {0.5f, 0.5f},
                                 {0.f, 0.f}, {kMeterWidth, 14.f}, color);
            f.fillMethod = FillMethod::Horizontal;
            f.SetFillAmount(0.f);
            return f;
        };
        // Created in drawing order. Show gives the change bar the greatest fill of the three, so
        // if it were made last it would cover the other two.
        meter.change = &fill("Change", {0.35f, 0.85f, 0.45f, 1.f});
        meter.fitted = &fill("Fitted", kButtonColor);
        meter.stock = &fill("Stock", {0.78f, 0.80f, 0.84f, 1.f});
        meter.max = bar.max;
        meter.unit = bar.unit;
        top += 56.f;
    }
    MakeLabel(ui.scene, panel, "MeterKey", "Light: stock   Orange: fitted   Green: this stage", 15.f,
              {0.5f, 1.f}, {0.f, -top}, {kMeterWidth, 22.f})
        .color = kMutedTextColor;
    top += 22.f;
    RowButton(
        ui, panel, "StageBackButton", "Back", top + 8.f, {320.f, kTouch}, 0.f,
        [pt, clicks, screens] {
            if (clicks) clicks->MakeSound(0);
            // A stage previewed and not fitted is dropped.
            if (pt) {
                // The tuning and the screens are tested separately, so the player can still leave
                // this screen when the tuning component is gone.
                pt->LoadPurchasedTuning();
                pt->Load();
                pt->UpdateAllValues();
            }
            if (screens) screens->Show(GarageScreen::Catalogue);
        },
        true);
    return root;
}

}  // namespace ts
