/*
 * Builds the on-screen driving controls and turns the fingers on them into driving input. Each
 * frame Update first shows the pads that fit the current settings, then tests the press points
 * against them and passes the result on. Pedals and steering travel as input axes through Feed,
 * the handbrake goes straight to the car, and the shift buttons call the car from their click
 * listeners. Feed remembers the last values sent, which is why OnDisable goes through it as well.
 */
#include "kits/drive/drive_controls.h"

#include <cmath>

#include "kits/drive/drive_settings.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/show_for_touch.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace ts {

namespace {

constexpr glm::vec4 kPadColor{0.15f, 0.16f, 0.2f, 0.8f};
constexpr glm::vec4 kGasColor{0.2f, 0.7f, 0.3f, 0.85f};
constexpr glm::vec4 kBrakeColor{0.85f, 0.2f, 0.15f, 0.85f};

// The groups sit in the screen's corners as every driving HUD has them, clear of its top row,
// notices and place buttons.
GameObject& Group(Scene& scene, GameObject& parent, const char* name, HudRegion corner) {
    return HudLayout::MakeRegion(scene, parent, corner, name);
}

// Makes a colored rectangle with a centered caption and no behavior of its own. The caller either
// keeps it for Held to test or adds a Button to it.
GameObject& Pad(Scene& scene, GameObject& parent, const char* name, const char* label, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    GameObject& pad = scene.CreateObject(name, &parent.transform());
    pad.AddComponent<UiRect>().SetAnchoredRect(anchor, anchor, position, size);
    pad.AddComponent<Image>().color = color;
    GameObject& caption = scene.CreateObject("Text", &pad.transform());
    caption.AddComponent<UiRect>().Stretch();
    Text& text = caption.AddComponent<Text>();
    text.text = label;
    text.fontSize = 22.f;
    text.bold = true;
    text.color = {0.96f, 0.96f, 0.96f, 1.f};
    text.alignment = TextAlignment::MiddleCenter;
    return pad;
}

}  // namespace

std::vector<glm::vec2> DriveControls::Points() const {
    // A panel over the HUD takes every finger.
    if (const UiSystem* ui = engine().FindSystem<UiSystem>(); ui && ui->ModalOpen()) return {};
    return engine().input().PressPoints();
}

// Looks at where the fingers are now, not where they went down, so a finger can slide from one pad
// to the next without lifting. A hidden pad counts as released, which keeps the arrows from
// steering while another scheme is on.
bool DriveControls::Held(const Ref<GameObject>& pad, const std::vector<glm::vec2>& points) const {
    if (!pad || !pad->activeInHierarchy()) return false;
    const PixelRect rect = UiRect::ScreenRectOf(*pad);
    for (glm::vec2 p : points)
        if (rect.Contains(p)) return true;
    return false;
}

void DriveControls::Update() {
    const MobileControl scheme = DriveSettings::mobileControl();
    const bool use_wheel = scheme == MobileControl::SteeringWheel;
    const bool use_tilt = scheme == MobileControl::Tilt;
    // Arrows serve every scheme other than the wheel and tilt, so Joystick gets them too.
    // Comparing with activeSelf first avoids a SetActive call on frames where nothing changes.
    if (arrows && arrows->activeSelf() != (!use_wheel && !use_tilt))
        arrows->SetActive(!use_wheel && !use_tilt);
    if (wheel && wheel->gameObject().activeSelf() != use_wheel) wheel->gameObject().SetActive(use_wheel);
    const bool manual = DriveSettings::gearMode() == GearMode::Manual;
    if (shift && shift->activeSelf() != manual) shift->SetActive(manual);

    const std::vector<glm::vec2> points = Points();
    // Gas and brake held together cancel to 0, as do left and right.
    const float vertical = (Held(gas, points) ? 1.f : 0.f) - (Held(brake, points) ? 1.f : 0.f);
    float horizontal = (Held(right, points) ? 1.f : 0.f) - (Held(left, points) ? 1.f : 0.f);
    if (use_wheel && wheel) horizontal = wheel->value();
    if (use_tilt) {
        const float x = engine().input().acceleration().x;
        // Half a unit of tilt already gives full lock: x = 0.25 steers 0.5, and 0.5 or more steers
        // 1. Just past the default dead zone of 0.1 the steering starts at about 0.2, not at 0.
        horizontal = std::abs(x) > tiltDeadZone ? std::clamp(x * 2.f, -1.f, 1.f) : 0.f;
    }
    if (car) car->SetHandbrakeButton(Held(handbrake, points));
    Feed(vertical, horizontal);
}

// Update no longer runs once this is disabled, so a pedal held at that moment would stay pressed
// on the axis and the handbrake would stay on.
void DriveControls::OnDisable() {
    Feed(0.f, 0.f);
    if (car) car->SetHandbrakeButton(false);
}

void DriveControls::Feed(float vertical, float horizontal) {
    // Only changes go in, so idle controls never hold the keyboard's axes at 0.
    if (vertical != vertical_) engine().input().FeedControlAxis("Vertical", vertical);
    // The axes are compared separately, so a finger on the gas alone leaves the keyboard's
    // steering untouched.
    if (horizontal != horizontal_) engine().input().FeedControlAxis("Horizontal", horizontal);
    vertical_ = vertical;
    horizontal_ = horizontal;
}

std::string DriveControls::Describe() const {
    return Str("DriveControls scheme=", MobileControlName(DriveSettings::mobileControl()),
               " vertical=", vertical_, " horizontal=", horizontal_);
}

// Creates the pads for every scheme up front; Update then picks which to show, so changing a
// setting needs no rebuild.
GameObject& BuildDriveControls(Scene& scene, DriveController& car) {
    GameObject& canvas = scene.CreateObject("DriveControls");
    canvas.AddComponent<Canvas>().sortingOrder = 5;
    canvas.AddComponent<UiRect>().Stretch();
    DriveControls& controls = canvas.AddComponent<DriveControls>();
    controls.car = &car;

    GameObject& pedals = Group(scene, canvas, "Pedals", HudRegion::BottomRight);
    controls.gas = &Pad(scene, pedals, "Gas", "GAS", {1.f, 0.f}, {0.f, 0.f}, {120.f, 170.f}, kGasColor);
    // Pads are 120 wide and set 135 apart, which leaves a gap of 15 between gas and brake.
    controls.brake =
        &Pad(scene, pedals, "Brake", "BRAKE", {1.f, 0.f}, {-135.f, 0.f}, {120.f, 120.f}, kBrakeColor);
    controls.handbrake =
        &Pad(scene, pedals, "Handbrake", "HAND", {1.f, 0.f}, {-135.f, 135.f}, {120.f, 72.f}, kPadColor);

    GameObject& arrows = Group(scene, canvas, "Arrows", HudRegion::BottomLeft);
    controls.arrows = &arrows;
    controls.left = &Pad(scene, arrows, "Left", "<", {0.f, 0.f}, {0.f, 0.f}, {120.f, 120.f}, kPadColor);
    controls.right = &Pad(scene, arrows, "Right", ">", {0.f, 0.f}, {140.f, 0.f}, {120.f, 120.f}, kPadColor);

    // Shares the bottom left corner with the arrows, which works because Update does not show both
    // at once.
    GameObject& steering = Group(scene, canvas, "Steering", HudRegion::BottomLeft);
    GameObject& wheel = scene.CreateObject("Wheel", &steering.transform());
    wheel.AddComponent<UiRect>().SetAnchoredRect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {230.f, 230.f});
    Image& rim = wheel.AddComponent<Image>();
    rim.color = {1.f, 1.f, 1.f, 0.85f};
    controls.wheel = &wheel.AddComponent<DriveSteeringWheel>();

    GameObject& shift = Group(scene, canvas, "Shift", HudRegion::BottomRight);
    controls.shift = &shift;
    // The listeners can outlive this call, so they capture a Ref by value and test it on each
    // click instead of holding the car parameter.
    Ref<DriveController> target = &car;
    Pad(scene, shift, "ShiftUp", "+", {1.f, 0.f}, {-18.f, 280.f}, {84.f, 84.f}, kPadColor)
        .AddComponent<Button>()
        .onClick.AddListener([target] {
            if (target) target->ShiftUp();
        });
    Pad(scene, shift, "ShiftDown", "-", {1.f, 0.f}, {-18.f, 185.f}, {84.f, 84.f}, kPadColor)
        .AddComponent<Button>()
        .onClick.AddListener([target] {
            if (target) target->ShiftDown();
        });
    // Shown to a player who touches; keys and gamepads drive without them.
    canvas.AddComponent<ShowForTouch>().targets = {&pedals, &arrows, &steering, &shift};
    return canvas;
}

}  // namespace ts
