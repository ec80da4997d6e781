/*
 * Supplies the shared pieces of the garage's interface: side panels, rows of labels, buttons and
 * sliders, and state badges, plus the top bar, the menu bar and the popup for too little money.
 * The builders work on one GarageUi, adding objects under its canvas or a new one and wiring
 * callbacks to its components. Panels and bars that hide part of the 3D view are also added to the
 * screens' Covers, which the camera framing reads. The menu bar must be built after the race and
 * drive panels, since it copies their pointers.
 */
#include "scenes/garage/garage_panels.h"

#include <iterator>

#include "core/button_setup.h"
#include "platform/ui/modal_panel.h"
#include "scenes/common/ui_builder.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace garage_layout {

GameObject& ScreenRoot(GarageUi& ui, std::string name) {
    GameObject& root = ui.scene.CreateObject(std::move(name), &ui.canvas.transform());
    root.AddComponent<UiRect>();
    return root;
}

// The panel is pinned to one side and stretched between the bottom and top anchors, so its height
// follows the canvas. With a width of 380 the horizontal offsets are 16 to 396 on the left and
// -396 to -16 on the right. On a 720-high canvas it is 620 high, or 518 above the menu bar.
GameObject& SidePanel(GarageUi& ui, GameObject& parent, std::string name, bool left, float width,
                      bool above_menu_bar) {
    GameObject& panel = ui.scene.CreateObject(std::move(name), &parent.transform());
    UiRect& rect = panel.AddComponent<UiRect>();
    rect.anchorMin = {left ? 0.f : 1.f, 0.f};
    rect.anchorMax = {left ? 0.f : 1.f, 1.f};
    const float x0 = left ? kEdge : -kEdge - width;
    rect.offsetMin = {x0, above_menu_bar ? kMenuBar : kEdge};
    rect.offsetMax = {x0 + width, -kTopBar};
    panel.AddComponent<Image>().color = kPanelColor;
    ui.screens.Covers.push_back(&panel);  // the camera frames the car beside it
    // An accent strip along the inner edge ties the panels to the buttons' colour.
    Image& strip = MakeImage(ui.scene, panel, "Accent", "", {left ? 1.f : 0.f, 0.5f}, {0.f, 0.f},
                             {4.f, 4000.f}, kButtonColor);
    // Stretching the anchors and zeroing the vertical offsets replaces the 4000 height given
    // above, so the strip matches the panel at whatever height it has.
    strip.gameObject().GetComponent<UiRect>()->anchorMin.y = 0.f;
    strip.gameObject().GetComponent<UiRect>()->anchorMax.y = 1.f;
    strip.gameObject().GetComponent<UiRect>()->offsetMin.y = 0.f;
    strip.gameObject().GetComponent<UiRect>()->offsetMax.y = 0.f;
    return panel;
}

// The y axis points up, so the distance from the top is negated. The box is one and a half times
// the font size, for example 30 high for size 20.
Text& RowLabel(GarageUi& ui, GameObject& parent, std::string name, std::string text, float font_size,
               float top, float width, float x) {
    return MakeLabel(ui.scene, parent, std::move(name), std::move(text), font_size, {0.5f, 1.f}, {x, -top},
                     {width, font_size * 1.5f});
}

Button& RowButton(GarageUi& ui, GameObject& parent, std::string name, std::string label, float top,
                  glm::vec2 size, float x, std::function<void()> on_click, bool quiet) {
    Button& button = MakeButton(ui.scene, parent, std::move(name), std::move(label), {0.5f, 1.f}, {x, -top},
                                size, std::move(on_click));
    if (quiet) button.GetComponent<Image>()->color = kQuietButtonColor;
    return button;
}

// The caption hangs from the left edge and the slider from the right, so a wider panel only widens
// the gap between them. The caption's name is built before the name is moved into the slider; the
// other way round it could lose its prefix.
Slider& SliderRow(GarageUi& ui, GameObject& parent, std::string name, std::string caption, float top,
                  float min_value, float max_value, std::function<void(float)> on_change) {
    Text& label = MakeLabel(ui.scene, parent, name + "Caption", std::move(caption), 19.f, {0.f, 1.f},
                            {20.f, -top}, {120.f, 44.f}, TextAlignment::MiddleLeft);
    label.color = kMutedTextColor;
    return MakeSlider(ui.scene, parent, std::move(name), {1.f, 1.f}, {-22.f, -top}, {200.f, 44.f}, min_value,
                      max_value, std::move(on_change));
}

// Empty references are skipped but keep their index, so the numbering of the choices does not
// shift. A chosen value that matches no index, such as -1, turns the whole row quiet.
void MarkChosen(const std::vector<Ref<Image>>& buttons, int chosen) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->color = static_cast<int>(i) == chosen ? kButtonColor : kQuietButtonColor;
}

namespace {
// Shows its badge while the condition holds, read after the frame's changes.
class BadgeWhile : public Component {
  public:
    Ref<GameObject> badge;
    std::function<bool()> holds;
    void LateUpdate() override {
        // An unset condition counts as false, so the badge stays hidden. The comparison below
        // calls SetActive only when the state changes.
        const bool on = holds && holds();
        if (badge && badge->activeSelf() != on) badge->SetActive(on);
    }
};
}  // namespace

Text& StateBadge(GarageUi& ui, GameObject& parent, std::string name, std::string text, float top,
                 std::function<bool()> holds) {
    Text& badge = RowLabel(ui, parent, std::move(name), "\u2713 " + std::move(text), 20.f, top, 340.f);
    badge.bold = true;
    badge.color = {0.45f, 0.9f, 0.5f, 1.f};
    // The watcher sits on the parent because it switches the badge object itself off; there it
    // stays on an object that this does not deactivate.
    BadgeWhile& shows = parent.AddComponent<BadgeWhile>();
    shows.badge = &badge.gameObject();
    shows.holds = std::move(holds);
    badge.gameObject().SetActive(false);
    return badge;
}

}  // namespace garage_layout

Text& BuildGarageTopBar(GarageUi& ui) {
    GameObject& bar = ui.scene.CreateObject("TopBar", &ui.canvas.transform());
    Place(bar, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {4000.f, kTopBar});
    Image& shade = bar.AddComponent<Image>();
    shade.color = {0.02f, 0.02f, 0.03f, 0.55f};
    // The shade is much wider than its visible contents, so it must not catch clicks meant for
    // what lies behind it.
    shade.raycastTarget = false;
    ui.screens.Covers.push_back(&bar);

    Text& title = MakeLabel(ui.scene, ui.canvas, "GarageTitle", "GARAGE", 40.f, {0.5f, 1.f}, {0.f, -14.f},
                            {640.f, 56.f});
    title.bold = true;

    GameObject& wallet = ui.scene.CreateObject("Wallet", &ui.canvas.transform());
    Place(wallet, {1.f, 1.f}, {1.f, 1.f}, {-kEdge, -14.f}, {260.f, kTouch});
    wallet.AddComponent<Image>().color = kQuietButtonColor;
    MakeImage(ui.scene, wallet, "WalletIcon", "Icon/Buy", {0.f, 0.5f}, {14.f, 0.f}, {40.f, 40.f},
              kButtonColor);
    // The label starts empty and is returned, so the caller has to connect it to the balance.
    Text& money = MakeLabel(ui.scene, wallet, "MoneyText", "", 28.f, {1.f, 0.5f}, {-16.f, 0.f},
                            {190.f, kTouch}, TextAlignment::MiddleRight);
    money.bold = true;

    Ref<ButtonSetup> exit = &ui.canvas.AddComponent<ButtonSetup>();
    Ref<ButtonSound> clicks = &ui.clicks;
    // Where the player's thumb expects "back": the top-left corner.
    Button& back = MakeButton(ui.scene, ui.canvas, "BackButton", "Menu", {0.f, 1.f}, {110.f, -50.f},
                              {180.f, kTouch}, [exit, clicks] {
                                  if (clicks) clicks->MakeSound(0);
                                  if (exit) exit->ExitButton();
                              });
    // Places the button again by its centre instead of its corner. A centre 42 below the top is
    // the middle of the 84-high bar, in line with the wallet, which spans 14 to 70.
    Place(back.gameObject(), {0.f, 1.f}, {0.5f, 0.5f}, {110.f, -42.f}, {180.f, kTouch});
    return money;
}

GameObject& BuildNotMoneyPanel(GarageUi& ui) {
    // A canvas of its own, over every screen.
    GameObject& popup = MakeCanvas(ui.scene, "PopupCanvas", 10);
    GameObject& panel = MakePanel(ui.scene, popup, "NotMoneyPanel", {0.f, 0.f, 0.f, 0.6f});
    GameObject& box = ui.scene.CreateObject("NotMoneyBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 260.f});
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeImage(ui.scene, box, "NotMoneyIcon", "Icon/Lock", {0.5f, 1.f}, {0.f, -24.f}, {64.f, 64.f},
              kButtonColor);
    MakeLabel(ui.scene, box, "NotMoneyTitle", "Not enough money", 34.f, {0.5f, 1.f}, {0.f, -96.f},
              {480.f, 48.f})
        .bold = true;
    Ref<GameObject> panel_ref = &panel;
    Ref<CarSelector> catalogue = &ui.catalogue;
    // One closing routine serves both the OK button and the modal panel's onClose, so the
    // catalogue is told whichever of them runs.
    auto close = [panel_ref, catalogue] {
        if (catalogue) catalogue->NotMoneyBack();
        if (panel_ref) panel_ref->SetActive(false);
    };
    MakeButton(ui.scene, box, "NotMoneyCloseButton", "OK", {0.5f, 0.f}, {0.f, 24.f}, {220.f, 64.f}, close);
    panel.AddComponent<ModalPanel>().onClose = close;
    panel.SetActive(false);
    ui.notMoney = &panel;
    return panel;
}

GameObject& BuildGarageMenuBar(GarageUi& ui) {
    GameObject& bar = ui.scene.CreateObject("GarageMenuBar", &ui.canvas.transform());
    constexpr float kButtonWidth = 146.f, kButtonHeight = 96.f, kGap = 10.f;
    struct Entry {
        const char* name;
        const char* icon;
        const char* caption;
        GarageScreen screen;
        // When this is set, the screen value of the entry is not used.
        GameObject* GarageUi::*panel = nullptr;  // opens this panel instead of a garage screen
    };
    constexpr Entry kEntries[] = {
        {"MenuBodyKitButton", "Icon/Bumper", "Body kit", GarageScreen::BodyKit},
        {"MenuPaintButton", "Icon/Paint", "Paint", GarageScreen::Paint},
        {"MenuSuspensionButton", "Icon/Suspension", "Suspension", GarageScreen::Suspension},
        {"MenuPerformanceButton", "Icon/Engine", "Performance", GarageScreen::Performance},
        {"MenuLiveryButton", "Icon/Livery", "Livery", GarageScreen::Livery},
        {"MenuRaceButton", "Icon/Race", "Race", GarageScreen::Catalogue, &GarageUi::racePanel},
        {"MenuDriveButton", "Icon/SteeringWheel", "Drive", GarageScreen::Catalogue, &GarageUi::drivePanel}};
    constexpr int kCount = static_cast<int>(std::size(kEntries));
    // There is a gap on both outer sides as well as between buttons, hence one gap more than
    // buttons. Seven entries give 7 * 146 + 8 * 10 = 1102; an eighth would make 1258, nearly the
    // whole 1280 reference width.
    const float width = kCount * kButtonWidth + (kCount + 1) * kGap;
    Place(bar, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, kEdge}, {width, kButtonHeight + 2 * kGap});
    bar.AddComponent<Image>().color = kPanelColor;
    ui.screens.Covers.push_back(&bar);
    Ref<GarageScreens> screens = &ui.screens;
    Ref<ButtonSound> clicks = &ui.clicks;
    Ref<ChangeColor> paint = &ui.paint;
    for (int i = 0; i < kCount; ++i) {
        const Entry& e = kEntries[i];
        // Button centres are measured from the middle of the bar: the first is at -551 + 10 + 73 =
        // -468, and steps of 156 bring the seventh to 468.
        const float x = -width * 0.5f + kGap + kButtonWidth * 0.5f + i * (kButtonWidth + kGap);
        const GarageScreen screen = e.screen;
        if (e.panel) {
            // The pointer is read now, not at the click. If the panel has not been built yet, the
            // button keeps an empty reference and only plays its click.
            Ref<GameObject> panel = ui.*e.panel;
            MakeIconButton(ui.scene, bar, e.name, e.icon, e.caption, {0.5f, 0.5f}, {x, 0.f},
                           {kButtonWidth, kButtonHeight}, [clicks, panel] {
                               if (clicks) clicks->MakeSound(0);
                               if (panel) panel->SetActive(true);
                           });
            continue;
        }
        MakeIconButton(ui.scene, bar, e.name, e.icon, e.caption, {0.5f, 0.5f}, {x, 0.f},
                       {kButtonWidth, kButtonHeight}, [screens, clicks, paint, screen] {
                           // The paint shop greets the player with the spray can's rattle.
                           if (screen == GarageScreen::Paint && paint)
                               paint->PaintStart();
                           else if (clicks)
                               clicks->MakeSound(0);
                           // Show also refreshes the menu bar through RestoreMenuBar, which hides
                           // it on screens other than the catalogue.
                           if (screens) screens->Show(screen);
                       });
    }
    return bar;
}

}  // namespace ts
