#pragma once
// The garage's interface, one builder per screen. Each builder makes its panel under the canvas,
// binds every widget to the operation of the screen's component and points the component's fields
// at its labels, buttons and sliders. Widget names are unique in the scene, so automation and tests
// can press them by name.

#include <functional>
#include <string>
#include <vector>

#include "garage/car_selector.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "presentation/button_sound.h"
#include "scenes/garage/garage_screens.h"
#include "garage/change_color.h"
#include "garage/details_tuning1.h"
#include "garage/performance_tuning.h"
#include "garage/tuning_controller.h"
#include "garage/car_repair_system.h"

namespace ts {

// What every screen builder reaches: the scene, the canvas and the components on the garage object.
struct GarageUi {
    Scene& scene;
    GameObject& canvas;
    CarSelector& catalogue;
    TuningController& bodyKit;
    ChangeColor& paint;
    DetailsTuning1& details;
    PerformanceTuning& performance;
    CarRepairSystem& repair;
    ButtonSound& clicks;  // plain clicks of buttons no component plays a sound for
    GarageScreens& screens;
    GameObject* notMoney = nullptr;  // made first: every shop points at it
    GameObject* racePanel = nullptr;  // opened from the menu bar
    GameObject* drivePanel = nullptr;  // the city, the driving school and the parking levels
};

// Reference-pixel sizes shared by the screens (1280 x 720 reference, y up).
namespace garage_layout {
inline constexpr float kSidePanelWidth = 380.f;
inline constexpr float kEdge = 16.f;      // gap between a panel and the screen edge
inline constexpr float kTopBar = 84.f;    // room kept free at the top for the title and money
inline constexpr float kMenuBar = 118.f;  // room kept free at the bottom for the menu bar
inline constexpr float kTouch = 56.f;     // the smallest button side

// A screen's root: fills the canvas, draws nothing and lets clicks through to the 3D view.
GameObject& ScreenRoot(GarageUi& ui, std::string name);
// A panel along the left or right screen edge, between the top bar and the bottom (or the menu bar).
GameObject& SidePanel(GarageUi& ui, GameObject& parent, std::string name, bool left, float width,
                      bool above_menu_bar);
// A label whose top edge sits `top` reference pixels below the top of `parent`, centred.
Text& RowLabel(GarageUi& ui, GameObject& parent, std::string name, std::string text, float font_size,
               float top, float width, float x = 0.f);
// A button placed like RowLabel.
Button& RowButton(GarageUi& ui, GameObject& parent, std::string name, std::string label, float top,
                  glm::vec2 size, float x, std::function<void()> on_click, bool quiet = false);
// A captioned horizontal slider in a row of a side panel.
Slider& SliderRow(GarageUi& ui, GameObject& parent, std::string name, std::string caption, float top,
                  float min_value, float max_value, std::function<void(float)> on_change);
// The accent colour for the chosen one of a row of choice buttons, the quiet colour for the rest.
void MarkChosen(const std::vector<Ref<Image>>& buttons, int chosen);
// A green badge ("Your car", "Fitted") shown while `holds` says the thing on screen is the
// player's, beside the screen's own buttons and labels.
Text& StateBadge(GarageUi& ui, GameObject& parent, std::string name, std::string text, float top,
                 std::function<bool()> holds);
}  // namespace garage_layout

// Top bar: the title of the screen, the balance and the back-to-menu button.
Text& BuildGarageTopBar(GarageUi& ui);
GameObject& BuildNotMoneyPanel(GarageUi& ui);
GameObject& BuildGarageMenuBar(GarageUi& ui);
GameObject& BuildCataloguePanel(GarageUi& ui);
GameObject& BuildBodyKitPanel(GarageUi& ui);
GameObject& BuildPaintPanel(GarageUi& ui);
GameObject& BuildSuspensionPanel(GarageUi& ui);
GameObject& BuildPerformancePanel(GarageUi& ui);
GameObject& BuildDamageNotice(GarageUi& ui);
// The race selection over the garage: track pictures, prices, buying and starting a track.
GameObject& BuildRacePanel(GarageUi& ui);
// Where else the confirmed car can go: the open city, the driving school, the parking levels.
GameObject& BuildDrivePanel(GarageUi& ui);

}  // namespace ts
