/*
 * Lets the player leave the car in a marked bay, walk on a jetty or take a boat, and return to the
 * car. BuildBoatDock creates everything in its resting state and wires it into a BoatDock
 * component, which has two states, driving and docked. Update watches the car and calls HandOver
 * once it has stood still in the bay for long enough; BackToCar reverses that step by step.
 * LateUpdate works out from the state which camera, stick, button and hint are shown. In the
 * dock's local space the quay edge is z = 0, the water lies towards +z and the land towards -z.
 */
#include "scenes/city/boat_dock.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "assets/meshes/mesh_shapes.h"
#include "assets/meshes/world_piece_helpers.h"
#include "assets/meshes/world_vehicles.h"
#include "kits/character/walking_character.h"
#include "kits/joystick/joystick.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "scenes/city/harbour.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"
#include "vehicles/city/boat_controls.h"
#include "vehicles/city/switch_mode.h"

namespace ts {
namespace ub = ui_builder;

namespace {

constexpr float kDeck = 0.6f;         // the jetty's deck top, above the water at 0.35
constexpr float kJettyLength = 16.f;  // from the quay edge out over the water
constexpr float kJettyWidth = 3.f;
constexpr float kRampLength = 3.f;  // from the ground up to the deck, on the land side
const char* const kWalkHint = "Walk (2) or take the Boat (1); W A S D or the stick move";
const char* const kStopHint = "Stop in the bay to leave the car";

GameObject& Place(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at, float yaw = 0.f) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
    return object;
}

float RampPitch() {
    // Negative: the ramp's far (+z) end is the high one.
    return -glm::degrees(std::atan2(kDeck, kRampLength));
}

GameObject& BuildJetty(Scene& scene, Transform& here) {
    GameObject& jetty = world::Piece(
        scene, &here, "DockJetty", "DockJetty",
        [] {
            MeshData planks, posts;
            // The centre lies half the plank's thickness below kDeck, which puts the walking
            // surface exactly at 0.6.
            world::AddBox(planks, {kJettyWidth, 0.16f, kJettyLength},
                          {0.f, kDeck - 0.08f, kJettyLength * 0.5f});
            // The ramp's length along the slope, about 3.06; the flat run of 3 would leave it
            // short of the deck or the ground.
            const float ramp = std::hypot(kDeck, kRampLength);
            world::AddBox(planks, {kJettyWidth, 0.12f, ramp},
                          {0.f, kDeck * 0.5f - 0.06f, -kRampLength * 0.5f}, {RampPitch(), 0.f, 0.f});
            // Five pairs of posts, at z = 1, 4, 7, 10 and 13, each set 0.1 in from the deck's
            // edges.
            for (float z = 1.f; z < kJettyLength; z += 3.f)
                for (float s : {-1.f, 1.f}) {
                    MeshData post = MakeCylinder(0.12f, kDeck + 0.5f, 8);
                    post.Transform(
                        TranslateRotateScale({s * (kJettyWidth * 0.5f - 0.1f), (kDeck + 0.5f) * 0.5f, z}));
                    posts.Append(post);
                }
            // The order matches the paints below: planks in wood, posts in dark metal.
            return std::vector<MeshData>{planks, posts};
        },
        {WorldPaint::Wood, WorldPaint::DarkMetal});
    // Thicker than the drawn planks, but lowered by half its own height so that its top is also at
    // kDeck.
    AddBoxCollider(jetty, {kJettyWidth, 0.3f, kJettyLength}, {0.f, kDeck - 0.15f, kJettyLength * 0.5f});
    // The sloping collider needs a turned transform, so it gets a child object of its own at the
    // middle of the slope. Its box hangs 0.1 below that point with a half height of 0.1, so the
    // top face runs from the ground at z = -3 to the deck at z = 0.
    GameObject& ramp = Place(scene, "DockRamp", jetty.transform(), {0.f, kDeck * 0.5f, -kRampLength * 0.5f});
    ramp.transform().SetLocalEulerAngles({RampPitch(), 0.f, 0.f});
    AddBoxCollider(ramp, {kJettyWidth, 0.2f, std::hypot(kDeck, kRampLength)}, {0.f, -0.1f, 0.f});
    return jetty;
}

// The bay's painted outline on the ground, where the car is left.
void BuildBayMarking(Scene& scene, Transform& bay, glm::vec2 half) {
    world::Piece(scene, &bay, "DockBayLines", "DockBayLines",
                 [half] {
                     MeshData lines;
                     // Each pass draws one long side and one end. The y of the half size is the
                     // extent along z, just as InBay reads it.
                     for (float s : {-1.f, 1.f}) {
                         world::AddBox(lines, {0.2f, 0.02f, half.y * 2.f}, {s * half.x, 0.01f, 0.f});
                         world::AddBox(lines, {half.x * 2.f, 0.02f, 0.2f}, {0.f, 0.01f, s * half.y});
                     }
                     return std::vector<MeshData>{lines};
                 },
                 {WorldPaint::LaneYellow});
}

// A plain figure for the capsule the walking character is.
void BuildFigure(Scene& scene, Transform& character) {
    world::Piece(scene, &character, "DockWalkerFigure", "DockWalkerFigure",
                 [] {
                     // The figure's origin is at its feet: legs from 0 to 0.85, torso on to 1.47,
                     // and the top of the head at 1.79. The three meshes take the three paints in
                     // order.
                     MeshData legs, torso, head;
                     for (float s : {-1.f, 1.f})
                         world::AddBox(legs, {0.18f, 0.85f, 0.22f}, {s * 0.11f, 0.425f, 0.f});
                     torso = MakeRoundedBox({0.52f, 0.62f, 0.3f}, 0.08f);
                     torso.Transform(TranslateRotateScale({0.f, 1.16f, 0.f}));
                     for (float s : {-1.f, 1.f})
                         world::AddBox(torso, {0.12f, 0.6f, 0.14f}, {s * 0.33f, 1.15f, 0.f});
                     head = MakeSphere(0.15f, 12, 8);
                     head.Transform(TranslateRotateScale({0.f, 1.64f, 0.02f}));
                     return std::vector<MeshData>{legs, torso, head};
                 },
                 {WorldPaint::Blue, WorldPaint::Red, WorldPaint::White});
}

GameObject& MakeCamera(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at,
                       glm::vec3 look_at) {
    // The position is local to the parent, while the point to look at is in world space, so the
    // parent must already stand in its place.
    GameObject& object = Place(scene, name, parent, at);
    // Tagged like the car's own camera, which is off while this one is shown, so whatever follows
    // the main camera (weather, lights' level of detail) follows this one.
    object.SetTag("MainCamera");
    Camera& camera = object.AddComponent<Camera>();
    camera.depth = 1.f;
    camera.nearClipPlane = 0.2f;
    camera.farClipPlane = 650.f;
    object.AddComponent<AudioListener>();
    object.transform().LookAt(look_at);
    // Stays off with its listener until the dock shows it, so it does not compete with the car's
    // camera.
    object.SetActive(false);
    return object;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    // LateUpdate calls this every frame, so the object is touched only when its state really
    // changes. An empty reference is ignored.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

bool BoatDock::InBay(const GameObject& car) const {
    if (!bay) return false;
    // Testing in the bay's own space makes a turned bay work too. Only the car's origin counts,
    // height is ignored, and a car exactly on the line is inside.
    const glm::vec3 local = bay->transform().InverseTransformPoint(car.transform().position());
    return std::abs(local.x) <= bayHalfSize.x && std::abs(local.z) <= bayHalfSize.y;
}

void BoatDock::Update() {
    // Looked up again each frame until a car exists, so the dock can be built before the car.
    if (!car_) car_ = scene().FindWithTag("Player");
    in_bay_ = car_ && car_->activeInHierarchy() && InBay(*car_);
    // While docked nothing more is decided here, but in_bay_ above is still kept current.
    if (docked_) return;
    if (!in_bay_) {
        // Being outside the bay arms the dock. A missing or inactive car counts as outside too.
        armed_ = true;
        stopped_for_ = 0.f;
        return;
    }
    const Rigidbody* body = car_->GetComponent<Rigidbody>();
    const float speed = body ? glm::length(body->velocity()) : 0.f;
    // Only an unbroken stop counts: one frame at stopSpeed or above starts the time again from
    // zero. A car without a rigid body is taken as standing still.
    stopped_for_ = speed < stopSpeed ? stopped_for_ + engine().time().deltaTime : 0.f;
    if (armed_ && stopped_for_ >= stopTime) HandOver();
}

void BoatDock::LateUpdate() {
    // After every Update, so the switch's choice this frame decides which view is drawn.
    const bool walking = docked_ && character && character->gameObject().activeSelf();
    SetShown(walkCamera, walking);
    SetShown(walkStick, walking);
    SetShown(backButton, docked_);
    // In the bay the stop hint shows only while armed, so it does not come up again straight after
    // the return to the car.
    const bool hinting = docked_ || (in_bay_ && armed_);
    SetShown(hint, hinting);
    if (hinting && hintText) hintText->text = docked_ ? kWalkHint : kStopHint;
}

void BoatDock::HandOver() {
    if (docked_) return;
    // Set before anything else changes, so a repeated call returns at the top and cannot overwrite
    // the saved camera or the list of hidden objects.
    docked_ = true;
    stopped_for_ = 0.f;
    if (car_ && hooks.setCanControl) hooks.setCanControl(*car_, false);
    // Only one view at a time: the car's camera rests until the player is back.
    if (Camera* main = Camera::Main(scene())) {
        GameObject& view = main->gameObject();
        // The dock's cameras carry the main camera tag too. Saving one of them as the car's view
        // would make BackToCar switch on the wrong camera.
        const bool own = (walkCamera && &view == walkCamera.get()) ||
                         (modes && modes->boatCamera && &view == modes->boatCamera.get());
        if (!own) {
            car_camera_ = &view;
            view.SetActive(false);
        }
    }
    hidden_.clear();
    auto hide = [this](GameObject* object) {
        // Only objects that are showing now are hidden and remembered, so BackToCar does not
        // reveal something that was already off. An object named twice is recorded once, because
        // it is inactive the second time.
        if (!object || !object->activeSelf()) return;
        object->SetActive(false);
        hidden_.push_back(object);
    };
    for (const Ref<GameObject>& object : hooks.hideWhileDocked) hide(object.get());
    // Names are resolved at each handover, so these objects may be made after the dock; a name
    // that finds nothing is skipped.
    for (const std::string& name : hooks.hideNamedWhileDocked) hide(scene().Find(name));
    // The walker and the mode switch come on last, when the car has lost control and its view is
    // off.
    if (character) character->SetEnabled(true);
    if (modes) modes->SetEnabled(true);
    Log::Info("Boat dock: the car is parked, the player walks");
}

void BoatDock::BackToCar() {
    if (!docked_) return;
    docked_ = false;
    // The car is still standing in the bay. Without this, Update would hand over again after
    // stopTime; now the car has to leave the bay first.
    armed_ = false;
    if (modes) {
        // The switch goes off before the boat and the walker are put back, so it takes no more
        // part while they are reset.
        modes->SetEnabled(false);
        if (GameObject* boat = modes->boat.get()) {
            // Wherever the boat was left, it returns to its berth, is stilled and made kinematic
            // again, the state BuildBoatDock gives it.
            if (mooring)
                boat->transform().SetPositionAndRotation(mooring->transform().position(),
                                                         mooring->transform().rotation());
            if (auto* body = boat->GetComponent<Rigidbody>()) {
                body->SetVelocity({0.f, 0.f, 0.f});
                body->SetAngularVelocity({0.f, 0.f, 0.f});
                body->isKinematic = true;
            }
        }
        if (modes->boatControl) modes->boatControl->SetEnabled(false);
        SetShown(modes->boatCamera, false);
    }
    if (character) {
        character->SetEnabled(false);
        GameObject& walker = character->gameObject();
        // The figure may have been switched off during the boat ride. It is shown again and put at
        // the start marker, so the next visit begins as the first did.
        if (!walker.activeSelf()) walker.SetActive(true);
        if (modes && modes->playerStartPos)
            walker.transform().SetPositionAndRotation(modes->playerStartPos->transform().position(),
                                                      modes->playerStartPos->transform().rotation());
        if (auto* body = walker.GetComponent<Rigidbody>()) body->SetVelocity({0.f, 0.f, 0.f});
    }
    // The dock's cameras go off before the car's comes on, which keeps to one view at a time
    // without waiting for LateUpdate.
    SetShown(walkCamera, false);
    SetShown(car_camera_, true);
    // Forgotten after use, so a later handover that finds no car camera does not bring back an old
    // one.
    car_camera_ = nullptr;
    for (const Ref<GameObject>& object : hidden_) SetShown(object, true);
    hidden_.clear();
    // The controls come back last, once the car's view and the hidden objects are restored.
    if (car_ && hooks.setCanControl) hooks.setCanControl(*car_, true);
    Log::Info("Boat dock: back in the car");
}

std::string BoatDock::Describe() const {
    return Str("dock=", docked_ ? "docked" : "driving", " inBay=", in_bay_ ? "yes" : "no",
               " armed=", armed_ ? "yes" : "no", " car=", car_ ? car_->name() : std::string("none"));
}

BoatDock& BuildBoatDock(Scene& scene, Transform& parent, glm::vec3 origin, BoatDockHooks hooks) {
    GameObject& root = scene.CreateObject("BoatDock", &parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    BuildJetty(scene, here);
    // Centred at z = -10, in line with the ramp, whose foot is at z = -3.
    GameObject& bay = Place(scene, "DockBay", here, {0.f, 0.05f, -kRampLength - 7.f});
    GameObject& start = Place(scene, "DockStartMarker", here, {0.f, kDeck, 2.5f});

    // The walker stands on the jetty, still, until the player comes to the dock.
    WalkingCharacter& walker = WalkingCharacter::Create(scene, "DockWalker", &here);
    // The walker and the marker share a parent, so the local position can be copied as it is.
    walker.transform().SetLocalPosition(start.transform().localPosition());
    BuildFigure(scene, walker.transform());
    GameObject& walk_camera =
        MakeCamera(scene, "DockWalkCamera", here, start.transform().localPosition() + walker.cameraOffset,
                   start.transform().position() + glm::vec3{0.f, 1.5f, 0.f});
    walker.followCamera = &walk_camera;
    walker.SetEnabled(false);

    // Moored beside the jetty, nose out to sea; held kinematic until the player takes it.
    const glm::vec3 berth{kJettyWidth * 0.5f + 3.f, 0.3f, 9.f};
    GameObject& boat = BuildWaterLineBoat(scene, "DockBoat", 0, here, berth);
    // Both components are used without a check, so the boat builder must supply a Rigidbody and a
    // BoatControls.
    boat.GetComponent<Rigidbody>()->isKinematic = true;
    BoatControls& controls = *boat.GetComponent<BoatControls>();
    GameObject& boat_camera = MakeCamera(scene, "DockBoatCamera", boat.transform(), {0.f, 4.f, -11.f},
                                         boat.transform().position() + glm::vec3{0.f, 1.f, 4.f});
    // Parented to the dock and not to the boat, so it stays at the berth when the boat sails and
    // BackToCar can read the way home from it.
    GameObject& mooring = Place(scene, "DockMooring", here, berth);

    switchMode& modes = Place(scene, "DockSwitch", here, {}).AddComponent<switchMode>();
    modes.boat = &boat;
    modes.boatControl = &controls;
    modes.boatCamera = &boat_camera;
    modes.player = &walker.gameObject();
    modes.playerStartPos = &start;
    // HandOver enables the switch and BackToCar disables it, so its modes are available only while
    // docked.
    modes.SetEnabled(false);

    GameObject& canvas = ub::MakeCanvas(scene, "DockCanvas", 22);
    canvas.transform().SetParent(&here, false);
    GameObject& hint = scene.CreateObject("DockHint", &canvas.transform());
    ub::Place(hint, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, -140.f}, {780.f, 56.f});
    Image& plate = hint.AddComponent<Image>();
    plate.color = ub::kPanelColor;
    // The plate is only a background, so touches pass through it.
    plate.raycastTarget = false;
    Text& hint_text =
        ub::MakeLabel(scene, hint, "DockHintText", kStopHint, 28.f, {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 56.f});
    hint_text.color = ub::kTextColor;
    hint.SetActive(false);

    BoatDock& dock = root.AddComponent<BoatDock>();
    Ref<BoatDock> dock_ref = &dock;
    Button& back = ub::MakeButton(scene, canvas, "DockBackButton", "Back to car", {0.5f, 1.f}, {0.f, -215.f},
                                  {220.f, 64.f}, [dock_ref] {
                                      if (dock_ref) dock_ref->BackToCar();
                                  });
    // Touch screens have no 1 and 2: the same switches sit either side of "Back to car".
    Ref<switchMode> modes_ref = &modes;
    // This button and the next are children of the back button, so they appear and vanish with it
    // and LateUpdate has just one object to switch. Their handlers also test that the switch is
    // enabled.
    ub::MakeButton(scene, back.gameObject(), "DockBoatButton", "Boat", {0.f, 0.5f}, {-172.f, 0.f},
                   {160.f, 64.f}, [modes_ref] {
                       if (modes_ref && modes_ref->enabled()) modes_ref->Drive();
                   });
    ub::MakeButton(scene, back.gameObject(), "DockWalkButton", "Walk", {1.f, 0.5f}, {172.f, 0.f},
                   {160.f, 64.f}, [modes_ref] {
                       if (modes_ref && modes_ref->enabled()) modes_ref->Walk(true);
                   });
    back.gameObject().SetActive(false);

    // A touch screen walks with a stick at the lower left.
    Joystick& joystick = Joystick::Create(scene, canvas, "DockWalkStick", {170.f, 170.f});
    walker.joystick = &joystick;
    GameObject& stick = joystick.gameObject();
    stick.SetActive(false);

    dock.bay = &bay;
    dock.modes = &modes;
    dock.character = &walker;
    dock.walkCamera = &walk_camera;
    dock.mooring = &mooring;
    dock.hint = &hint;
    dock.hintText = &hint_text;
    dock.backButton = &back.gameObject();
    dock.walkStick = &stick;
    // The hooks are moved into the dock, so the parameter must not be read after this line.
    dock.hooks = std::move(hooks);
    // Drawn from the dock's own bayHalfSize, so the painted outline is the very area InBay tests.
    // That is why it has to wait until the component exists.
    BuildBayMarking(scene, bay.transform(), dock.bayHalfSize);
    return dock;
}

}  // namespace ts
