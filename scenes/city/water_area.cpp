/*
 * Builds three places for the city: a harbour with a ferry and boats, a trailer delivery job and
 * an airfield. Each builder makes its own root and canvas, and boats, ferry and plane start with
 * their driving components switched off. The player's car may not exist yet, so a PlayerHookup on
 * each root finishes the wiring once it turns up, and the boat and plane buttons ask the hookup
 * for the car when pressed. Callbacks outlive the builders, so they capture by value: mostly Ref
 * handles, tested before use, and shared pointers for state they have in common.
 */
#include "scenes/city/water_area.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "kits/flight/airplane_axis.h"
#include "kits/flight/airplane_controller.h"
#include "kits/joystick/joystick.h"
#include "kits/joystick/touch_field.h"
#include "kits/notify/notification.h"
#include "kits/parking/camera_switcher.h"
#include "kits/parking/direction_indicator.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "scenes/city/boat_dock.h"
#include "scenes/city/player_hookup.h"
#include "platform/ui/hud_layout.h"
#include "scenes/ui_builder.h"
#include "vehicles/boat.h"
#include "vehicles/boat_changer.h"
#include "vehicles/boat_controls.h"
#include "vehicles/boat_input.h"
#include "vehicles/boat_mobile_controller.h"
#include "vehicles/enable_boat.h"
#include "vehicles/feri_activator.h"
#include "vehicles/ferry_issue.h"
#include "vehicles/plane_activator.h"
#include "vehicles/trailer.h"
#include "vehicles/trailer_camera.h"
#include "vehicles/trailer_delivery_point.h"
#include "vehicles/trailer_hitch.h"
#include "vehicles/trigger_animator.h"
#include "vehicles/water_float.h"

namespace ts {
namespace ub = ui_builder;

namespace {

constexpr glm::vec2 kButton{180.f, 64.f};  // touch-sized
constexpr float kRow = 74.f;               // a button and the gap above it
// A place's buttons stand in a column at the bottom centre of the screen, where the HUD keeps the
// buttons of the place the car is at, clear of the steering and the pedals in the corners: slots
// -2 .. 1 from the bottom up, a lone button at the bottom.
constexpr glm::vec2 kTop{0.5f, 0.f};
constexpr glm::vec2 kMiddle{0.f, 0.f};
// Offset of a slot above the bottom centre: slot -2 gives 0, -1 gives 74, 0 gives 148 and 1 gives
// 222. A slot below -2 would fall under the column's foot.
glm::vec2 Slot(int slot) {
    return {0.f, kRow * static_cast<float>(slot + 2)};
}

// Registers a place's button, or a group holding a column of `rows` buttons, with the HUD's
// bottom centre.
void AsPlaceButton(Scene& scene, GameObject& object, int rows = 0) {
    // Without a HUD layout in the scene the object keeps the rectangle it already has, and a group
    // isn't sized.
    HudLayout* layout = HudLayout::Of(scene);
    if (!layout) return;
    // The last row has no gap above it, so four rows give 4 * 74 - 10 = 286, which is four 64-high
    // buttons and three gaps of 10. With rows at 0 a lone button keeps its own size.
    if (rows > 0) ub::Place(object, kTop, kTop, {0.f, 0.f}, {kButton.x, kRow * rows - (kRow - kButton.y)});
    layout->AddPlaceButton(object);
}

// Position and yaw are local to the parent, so whatever is placed under a root moves with that
// root's origin.
GameObject& Place(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at, float yaw = 0.f) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
    return object;
}

// Adds a new collider on each call, so one object can carry several solid boxes and triggers, as
// the plane does. The reference returned lets the caller adjust the box further, such as its
// friction.
BoxCollider& Box(GameObject& object, glm::vec3 size, glm::vec3 center, bool trigger = false) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.center = center;
    box.isTrigger = trigger;
    return box;
}

// An on-screen stick at the lower left and a drag area over the right half of the screen.
struct SailControls {
    // Parent of both the stick and the drag area, so switching it shows or hides the two together.
    GameObject* group = nullptr;
    Joystick* stick = nullptr;
    TouchField* drag = nullptr;
};

// The prefix goes into the object names and keeps the harbour, ferry and airfield sets apart. The
// group comes back active; a caller that wants it hidden at first must do so itself.
SailControls MakeSailControls(Scene& scene, GameObject& canvas, const std::string& prefix) {
    SailControls controls;
    GameObject& group = scene.CreateObject(prefix + "SailControls", &canvas.transform());
    group.AddComponent<UiRect>();
    GameObject& drag = scene.CreateObject(prefix + "TouchField", &group.transform());
    drag.AddComponent<UiRect>().SetAnchoredRect({1.f, 0.f}, {1.f, 0.f}, {0.f, 0.f}, {640.f, 560.f});
    controls.drag = &drag.AddComponent<TouchField>();
    // In the bottom-left corner, where the car's steering is.
    controls.stick = &Joystick::Create(scene, group, prefix + "Joystick", {16.f + 130.f, 16.f + 130.f});
    controls.group = &group;
    return controls;
}

TriggerAnimator& MakeDoor(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at) {
    GameObject& door = BuildDoor(scene, &parent);
    door.SetName(name);
    door.transform().SetLocalPosition(at);
    TriggerAnimator& anim = door.AddComponent<TriggerAnimator>();
    // A door model with no DoorPanel child leaves the animator's part as it was.
    if (Transform* panel = door.transform().Find("DoorPanel")) anim.part = &panel->gameObject();
    // The poses are listed before the trigger below names one of them. Open turns the panel 95
    // degrees from its closed pose, and the door starts open.
    anim.poses = {{"Open", {0.f, -95.f, 0.f}}, {"Close", {0.f, 0.f, 0.f}}};
    anim.SetTrigger("Open");
    anim.speed = 120.f;
    return anim;
}

// A stand-alone boat: keys push it and the stick orbits the camera while the player is aboard.
GameObject& MakeBoat(Scene& scene, const std::string& name, int style, Transform& parent, glm::vec3 at,
                     const SailControls& controls) {
    GameObject& hull = BuildWaterLineBoat(scene, name, style, parent, at);
    // The three driving components start off and are switched together by SetSailing, so a moored
    // boat ignores the keys and the stick.
    hull.AddComponent<BoatMobileController>().SetEnabled(false);
    BoatInput& input = hull.AddComponent<BoatInput>();
    // Both boats share one stick and one drag area. That works because only the boat being sailed
    // has its input enabled.
    input.LeftJoystick = controls.stick;
    input.TouchField = controls.drag;
    input.Camera1 = {0.f, 4.f, -11.f};
    input.SetEnabled(false);
    return hull;
}

// The city camera's place on its rig, taken when the car is found: sailing orbits the camera
// around the boat, so going back to driving puts it back where the rig expects it.
struct CameraHome {
    // Stays empty until Remember finds a main camera, and Restore does nothing while it is empty.
    Ref<GameObject> camera;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};

    void Remember(Scene& scene) {
        Camera* main = Camera::Main(scene);
        if (!main) return;
        camera = &main->gameObject();
        // The local pose is kept, not the world pose: the rig may have moved by the time the
        // camera goes back, and the camera must return to the same place on it.
        position = main->transform().localPosition();
        rotation = main->transform().localRotation();
    }
    void Restore() const {
        if (!camera) return;
        camera->transform().SetLocalPosition(position);
        camera->transform().SetLocalRotation(rotation);
    }
};

// Switches just the controls. The body keeps whatever speed it has, so a caller who moors the boat
// must stop it separately.
void SetSailing(GameObject& hull, bool on) {
    if (auto* c = hull.GetComponent<BoatControls>()) c->SetEnabled(on);
    if (auto* c = hull.GetComponent<BoatMobileController>()) c->SetEnabled(on);
    if (auto* c = hull.GetComponent<BoatInput>()) c->SetEnabled(on);
}

}  // namespace

GameObject& BuildWaterLineBoat(Scene& scene, const std::string& name, int style, Transform& parent,
                               glm::vec3 at) {
    GameObject& hull = BuildBoat(scene, style, &parent);
    hull.SetName(name);
    hull.transform().SetLocalPosition(at);
    Rigidbody& body = hull.AddComponent<Rigidbody>();
    body.mass = 600.f;
    // Gravity is off because no buoyancy holds the hull up.
    body.useGravity = false;
    body.drag = 0.8f;
    body.angularDrag = 2.f;
    // What stays free is sliding along x and z and turning about y. The height passed in `at` is
    // therefore the height the boat keeps.
    body.constraints = kFreezePositionY | kFreezeRotationX | kFreezeRotationZ;
    Box(hull, {2.2f, 1.2f, 6.f}, {0.f, 0.7f, 0.f});
    hull.AddComponent<BoatControls>().SetEnabled(false);
    return hull;
}

// Objects come first and callbacks after, since the callbacks capture handles to them. The take,
// leave and mode callbacks share three things: the camera's home pose, the list of moored boats
// and the index of the boat in use.
void BuildHarbour(Scene& scene, Transform* parent, glm::vec3 origin, HarbourHooks hooks) {
    GameObject& root = scene.CreateObject("Harbour", parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    // The sea: +z of the quay line at z = 0. The car drives on the shallow bed under the surface.
    GameObject& volume = Place(scene, "HarbourWaterVolume", here, {0.f, 0.f, 40.f});
    volume.SetTag("Water");
    // Centred 40 ahead of the quay line and 80 deep, the trigger covers z from 0 to 80, and its
    // height runs from -2 to 4. Both the bed and the surface at 0.35 lie inside it, so a car on
    // the bed is in the water.
    Box(volume, {80.f, 6.f, 80.f}, {0.f, 1.f, 0.f}, true);
    GameObject& surface = BuildWater(scene, 80.f, &here);
    surface.SetName("HarbourWater");
    surface.transform().SetLocalPosition({0.f, 0.35f, 40.f});

    GameObject& canvas = ub::MakeCanvas(scene, "HarbourCanvas", 20);
    canvas.transform().SetParent(&here, false);
    SailControls sail = MakeSailControls(scene, canvas, "Harbour");
    // Shown when a boat is taken or the car goes into boat mode.
    sail.group->SetActive(false);
    GameObject& nearby = scene.CreateObject("HarbourButtons", &canvas.transform());
    nearby.AddComponent<UiRect>();
    // The hookup below turns this group on when the car comes near.
    nearby.SetActive(false);
    GameObject& aboard = scene.CreateObject("HarbourAboard", &canvas.transform());
    aboard.AddComponent<UiRect>();
    aboard.SetActive(false);

    // --- the ferry --------------------------------------------------------------------------
    GameObject& ferry = BuildFerry(scene, &here);
    // The hull box is 32 long, so at z = 24 it reaches from 8 to 40 and lies wholly beyond the
    // quay line.
    ferry.transform().SetLocalPosition({20.f, 0.f, 24.f});
    Rigidbody& ferry_body = ferry.AddComponent<Rigidbody>();
    ferry_body.mass = 20000.f;
    ferry_body.useGravity = false;
    ferry_body.drag = 0.5f;
    ferry_body.angularDrag = 1.f;
    // Held at its height and level like the small boats, free to slide and to turn about y.
    ferry_body.constraints = kFreezePositionY | kFreezeRotationX | kFreezeRotationZ;
    Box(ferry, {10.f, 2.6f, 32.f}, {0.f, 1.5f, 0.f});
    GameObject& ferry_canvas = ub::MakeCanvas(scene, "FerryCanvas", 21);
    ferry_canvas.transform().SetParent(&here, false);
    SailControls ferry_sail = MakeSailControls(scene, ferry_canvas, "Ferry");
    // Aboard, the ferry's stick takes the corner the car's steering had.
    ferry_canvas.AddComponent<HidesWhileShown>().names = {"CarButtons", "DriveControls"};
    boat& ferry_motion = ferry.AddComponent<boat>();
    ferry_motion.turnSpeed = 15.f;
    ferry_motion.accellerateSpeed = 6.f;
    ferry_motion.Camera1 = {0.f, 14.f, -36.f};
    ferry_motion.LeftJoystick = ferry_sail.stick;
    ferry_motion.TouchField = ferry_sail.drag;
    ferry_motion.SetEnabled(false);
    // The deck trigger sits on a child so the hull's own trigger events never reach FerryIssue.
    GameObject& deck = Place(scene, "FerryDeck", ferry.transform(), {0.f, 0.f, 0.f});
    // Runs from 3 to 6 in height, while the hull box ends at 2.8. The trigger thus covers the
    // space just above the deck and doesn't overlap the hull.
    Box(deck, {9.f, 3.f, 30.f}, {0.f, 4.5f, 0.f}, true);
    FerryIssue& on_deck = deck.AddComponent<FerryIssue>();
    GameObject& ferry_camera = Place(scene, "FerryCamera", ferry.transform(), {0.f, 14.f, -34.f});
    ferry_camera.AddComponent<Camera>();
    // Aimed once, in world space, after it has been placed under the ferry. As a child it then
    // keeps this view of the ferry wherever the ferry goes.
    ferry_camera.transform().LookAt(ferry.transform().position() + glm::vec3{0.f, 2.f, 0.f});

    TriggerAnimator& door1 = MakeDoor(scene, "FerryDoor1", here, {15.f, 0.f, -2.f});
    TriggerAnimator& door2 = MakeDoor(scene, "FerryDoor2", here, {25.f, 0.f, -2.f});
    GameObject& board = Place(scene, "FerryBoardTrigger", here, {20.f, 0.f, -4.f});
    // Covers x from 17 to 23 and z from -6.5 to -1.5: the quay between the two doors, which stand
    // at 15 and 25.
    Box(board, {6.f, 3.f, 5.f}, {0.f, 1.5f, 0.f}, true);
    EnableBoat& boarding = board.AddComponent<EnableBoat>();
    boarding.boat = &ferry;
    boarding.boatCamera = &ferry_camera;
    boarding.FeriCanvas = &ferry_canvas;
    boarding.Door = &door1.gameObject();
    boarding.Door2 = &door2.gameObject();
    // On land, 9.5 units behind the near edge of the boarding trigger and facing away from the
    // water. A car put here is outside that trigger, so it doesn't board again at once.
    GameObject& start_marker = Place(scene, "FerryStartMarker", here, {20.f, 0.3f, -16.f}, 180.f);
    FeriActivator& leaving = Place(scene, "FerryLeave", here, {}).AddComponent<FeriActivator>();
    leaving.boat = &ferry;
    leaving.boatCamera = &ferry_camera;
    leaving.playerStartPos = &start_marker;
    leaving.CharecterCanvas = hooks.playerControls;
    leaving.FeriCanvas = &ferry_canvas;
    leaving.Door = &door1.gameObject();
    leaving.Door2 = &door2.gameObject();
    Ref<FeriActivator> leave_ref = &leaving;
    // Filled in when the car is found and used by three ways back to driving: leaving the ferry,
    // leaving a boat and switching to car mode.
    auto home = std::make_shared<CameraHome>();
    Button& leave_ferry = ub::MakeButton(scene, ferry_canvas, "FerryLeaveButton", "Leave ferry", kTop, kMiddle,
                                         kButton, [leave_ref, home] {
                                             // The hand-back runs first and the camera pose is
                                             // restored after it, so this pose is the one that
                                             // stands.
                                             if (leave_ref) leave_ref->FeriDeactivatory();
                                             home->Restore();
                                         });
    AsPlaceButton(scene, leave_ferry.gameObject());
    // Four rows for the two mode buttons and the two boat buttons, which fill slots -2 to 1.
    AsPlaceButton(scene, nearby, 4);
    AsPlaceButton(scene, aboard, 1);

    // --- two boats at the jetty ---------------------------------------------------------------
    struct Moored {
        // A boat and the marker on land where the car reappears after leaving it. The position in
        // the list is also the boat's index in `sailing` and in its button's callback.
        Ref<GameObject> hull, dock;
    };
    auto moored = std::make_shared<std::vector<Moored>>();
    for (int i = 0; i < 2; ++i) {
        const std::string name = "HarbourBoat" + std::to_string(i + 1);
        // Gives x = -16 and -6. The hulls are 2.2 wide, so 7.8 units of water stay between them.
        const float x = -16.f + 10.f * static_cast<float>(i);
        GameObject& hull = MakeBoat(scene, name, i, here, {x, 0.3f, 10.f}, sail);
        GameObject& dock = Place(scene, name + "Dock", here, {x, 0.3f, -6.f}, 180.f);
        moored->push_back({&hull, &dock});
    }
    BuildBoatDock(scene, here, {-32.f, 0.f, 0.f},
                  {hooks.setCanControl,
                   {hooks.playerControls, &canvas},
                   {"CarButtons", "DriveControls", "DoorCanvas"}});

    PlayerHookup& hookup = root.AddComponent<PlayerHookup>();
    // Taking a boat deactivates the car, and the hookup counts an inactive car as not near. This
    // column then hides by itself and leaves the bottom centre to the Leave button.
    hookup.showWhileNear = &nearby;
    hookup.nearDistance = 60.f;
    Ref<PlayerHookup> hook_ref = &hookup;
    Ref<GameObject> sail_group = sail.group, buttons = &nearby, aboard_ui = &aboard;
    auto sailing = std::make_shared<int>(-1);  // the boat the player is in, -1 none

    // The car is looked up on each press, not captured, because it may not exist when the button
    // is made. Without a car or a BoatChanger on it, the press does nothing.
    ub::MakeButton(scene, nearby, "HarbourToBoatButton", "Boat mode", kTop, Slot(-2), kButton, [hook_ref] {
        if (hook_ref && hook_ref->player())
            if (auto* c = hook_ref->player()->GetComponent<BoatChanger>()) c->ChangeButton();
    });
    ub::MakeButton(scene, nearby, "HarbourToCarButton", "Car mode", kTop, Slot(-1), kButton, [hook_ref] {
        if (hook_ref && hook_ref->player())
            if (auto* c = hook_ref->player()->GetComponent<BoatChanger>()) c->ChangeCar();
    });
    Ref<GameObject> own_controls = hooks.playerControls;
    for (int i = 0; i < 2; ++i) {
        const std::string name = "HarbourBoat" + std::to_string(i + 1) + "Button";
        ub::MakeButton(scene, nearby, name, "Take boat " + std::to_string(i + 1), kTop, Slot(i), kButton,
                       [hook_ref, moored, sailing, sail_group, aboard_ui, own_controls, i] {
                           GameObject* player = hook_ref ? hook_ref->player() : nullptr;
                           const Moored& m = (*moored)[i];
                           // Refuses when there is no car yet, when the hull is gone or when a
                           // boat is already in use. Without the last test a second press could
                           // leave two boats answering the same stick.
                           if (!player || !m.hull || *sailing >= 0) return;
                           *sailing = i;
                           // The whole car goes inactive, so it neither drives nor shows while its
                           // player sails.
                           player->SetActive(false);
                           if (own_controls) own_controls->SetActive(false);
                           SetSailing(*m.hull, true);
                           if (sail_group) sail_group->SetActive(true);
                           if (aboard_ui) aboard_ui->SetActive(true);
                       });
    }
    ub::MakeButton(scene, aboard, "HarbourLeaveBoatButton", "Leave boat", kTop, kMiddle, kButton,
                   [hook_ref, moored, sailing, sail_group, aboard_ui, own_controls, home] {
                       GameObject* player = hook_ref ? hook_ref->player() : nullptr;
                       // Not in a boat, so there is nothing to undo. This also makes a repeated
                       // press harmless.
                       if (*sailing < 0) return;
                       home->Restore();
                       // Fetched before the index goes back to -1, which would not be a valid
                       // place in the list.
                       const Moored& m = (*moored)[*sailing];
                       *sailing = -1;
                       if (m.hull) {
                           SetSailing(*m.hull, false);
                           // Moored again where it was left.
                           if (auto* body = m.hull->GetComponent<Rigidbody>()) {
                               // Switching the controls off leaves the hull's speed alone, so
                               // without this it would drift on until drag stopped it.
                               body->SetVelocity({0.f, 0.f, 0.f});
                               body->SetAngularVelocity({0.f, 0.f, 0.f});
                           }
                       }
                       if (sail_group) sail_group->SetActive(false);
                       if (aboard_ui) aboard_ui->SetActive(false);
                       if (own_controls) own_controls->SetActive(true);
                       // The boat and the screen controls are already reset by now, so a missing
                       // car skips only its own return.
                       if (!player) return;
                       // The car is moved while still inactive, so it first appears at the dock.
                       // The first dock is about 17 units from the harbour's origin, well within
                       // the 60 of the hookup, so the harbour buttons come back.
                       if (m.dock)
                           player->transform().SetPositionAndRotation(m.dock->transform().position(),
                                                                      m.dock->transform().rotation());
                       // Any speed left from before boarding is dropped, so the car starts from
                       // rest.
                       if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0.f, 0.f, 0.f});
                       player->SetActive(true);
                   });

    // The player's car becomes the amphibious car; the ferry and its deck learn who the player is.
    Ref<EnableBoat> board_ref = &boarding;
    Ref<FerryIssue> deck_ref = &on_deck;
    auto set_can_control = hooks.setCanControl;
    // Captures by value, since it runs long after this function has returned.
    hookup.onFound = [=](GameObject& car) {
        // Taken before the car or a boat can be sailed from here, while the camera still has its
        // driving pose.
        home->Remember(car.scene());
        if (board_ref) board_ref->player = &car;
        if (leave_ref) leave_ref->player = &car;
        if (deck_ref) deck_ref->Player = &car;
        boat* motion = car.GetComponent<boat>();
        // A component the car already has is reused and set up again, so it doesn't end up with
        // two.
        if (!motion) motion = &car.AddComponent<boat>();
        motion->turnSpeed = 60.f;
        motion->accellerateSpeed = 8.f;
        motion->Camera1 = {0.f, 4.f, -10.f};
        motion->LeftJoystick = sail.stick;
        motion->TouchField = sail.drag;
        // Off while the car is a car; the amphibious switch is what brings it to life.
        motion->SetEnabled(false);
        if (!car.GetComponent<WaterFloat>()) car.AddComponent<WaterFloat>().SetEnabled(false);
        BoatChanger* changer = car.GetComponent<BoatChanger>();
        if (!changer) changer = &car.AddComponent<BoatChanger>();
        Ref<GameObject> car_ref = &car;
        changer->canControlChanged.AddListener(
            [car_ref, sail_group, set_can_control, home](bool can_control) {
                // The stick and the driving controls are opposites: losing control of the car
                // shows the stick, regaining it hides the stick and puts the camera back.
                if (sail_group) sail_group->SetActive(!can_control);
                if (can_control) home->Restore();
                if (set_can_control && car_ref) set_can_control(*car_ref, can_control);
            });
    };
}

// Everything hangs under one root that also carries the hitch. The trailer and its joint are made
// first because the hitch, its button and the delivery point all refer to them.
void BuildTrailerJob(Scene& scene, Transform* parent, glm::vec3 origin) {
    GameObject& root = scene.CreateObject("TrailerJob", parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    // The trailer, parked facing +z with its kingpin at the front, resting on its legs.
    GameObject& trailer_object = BuildTrailer(scene, &here);
    trailer_object.SetName("JobTrailer");
    trailer_object.transform().SetLocalPosition({0.f, 0.05f, 0.f});
    Rigidbody& body = trailer_object.AddComponent<Rigidbody>();
    body.mass = 1800.f;
    // The load box spans 1.4 to 4.1 in height and -11 to 1 in z, so the kingpin at z = 0 sits
    // under its front end.
    Box(trailer_object, {2.5f, 2.7f, 12.f}, {0.f, 2.75f, -5.f});
    // The legs, with very low friction so that they slide if they touch the ground instead of
    // holding the trailer back.
    Box(trailer_object, {2.f, 0.9f, 0.4f}, {0.f, 0.55f, -0.5f}).material.friction = 0.05f;
    trailer_object.AddComponent<DirectionIndicator>();
    BallJoint& joint = trailer_object.AddComponent<BallJoint>();
    joint.anchor = {0.f, 1.25f, 0.f};
    Trailer& trailer = trailer_object.AddComponent<Trailer>();
    // Lies 5.5 behind the kingpin, while the axles average 9.85 behind it. The front therefore
    // carries about 4.35 / 9.85, or 44 percent, of the weight. Moving it back lightens the front;
    // moving it behind the axles would tip the trailer up.
    trailer.centerOfMass = {0.f, 1.6f, -5.5f};
    for (float z : {-9.2f, -10.5f})
        for (float s : {-1.f, 1.f}) {
            GameObject& w = Place(scene, s < 0 ? "TrailerWheelL" : "TrailerWheelR",
                                  trailer_object.transform(), {s * 1.f, 0.8f, z});
            WheelCollider& wheel = w.AddComponent<WheelCollider>();
            wheel.radius = 0.52f;
            wheel.mass = 40.f;
            wheel.suspensionDistance = 0.25f;
            // Filled axle by axle, left before right. Both axles reuse the same two names, so the
            // order in this list is what tells the wheels apart.
            trailer.Wheel_Colliders.push_back(&wheel);
        }

    GameObject& canvas = ub::MakeCanvas(scene, "TrailerJobCanvas", 20);
    canvas.transform().SetParent(&here, false);
    Notification& notice = Notification::Create(scene, "TrailerJobNotice", 52);
    notice.transform().SetParent(&here, false);

    TrailerHitch& hitch = root.AddComponent<TrailerHitch>();
    hitch.trailer = &trailer;
    hitch.joint = &joint;
    hitch.reach = 8.f;
    Ref<TrailerHitch> hitch_ref = &hitch;
    Ref<Notification> notice_ref = &notice;
    Button& hitch_button =
        ub::MakeButton(scene, canvas, "TrailerHitchButton", "Hitch trailer", kTop, kMiddle, kButton,
                       [hitch_ref, notice_ref] {
                           // The notice depends on Hitch() returning true, so a failed attempt
                           // shows nothing.
                           if (hitch_ref && hitch_ref->Hitch() && notice_ref)
                               notice_ref->Show("Trailer hitched", "Tow it to the delivery point", 3.f);
                       });
    hitch_button.gameObject().SetActive(false);
    AsPlaceButton(scene, hitch_button.gameObject());
    hitch.hitchButton = &hitch_button.gameObject();
    hitch.onDelivered.AddListener([notice_ref] {
        if (notice_ref) notice_ref->Show("Delivered", "The trailer is at its destination", 4.f);
    });

    // Where the player picks the trailer up: its own camera, the guide arrow and the route.
    GameObject& pick_up = Place(scene, "TrailerPickUp", here, {0.f, 0.f, 7.f});
    // Reaches from z = 2 to 12, starting one unit ahead of the trailer's load box.
    Box(pick_up, {10.f, 4.f, 10.f}, {0.f, 2.f, 0.f}, true);
    GameObject& arrow = BuildGuideArrow(scene, &here);
    arrow.SetName("TrailerHelpArrow");
    arrow.transform().SetLocalPosition({0.f, 5.f, 7.f});
    arrow.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    GameObject& points = Place(scene, "TrailerCheckpoints", here, {});
    // A child of the checkpoints object, so hiding that object hides the delivery point and its
    // beacon too.
    GameObject& drop = Place(scene, "TrailerDeliveryPoint", points.transform(), {0.f, 0.f, 120.f});
    GameObject& beacon = BuildCheckpointBeacon(scene, &drop.transform());
    beacon.transform().SetLocalScale({1.f, 3.f, 1.f});
    Box(drop, {10.f, 4.f, 4.f}, {0.f, 2.f, 0.f}, true);
    drop.AddComponent<TrailerDeliveryPoint>().hitch = &hitch;

    GameObject& cameras = Place(scene, "TrailerJobCameras", here, {});
    CameraSwitcher& switcher = cameras.AddComponent<CameraSwitcher>();
    GameObject& job_camera = Place(scene, "TrailerJobCamera", here, {12.f, 9.f, 16.f});
    job_camera.AddComponent<Camera>().depth = 1.f;
    // LookAt takes a world position, so the local target is converted first; this keeps the aim
    // right wherever the root stands.
    job_camera.transform().LookAt(root.transform().TransformPoint({0.f, 1.f, 2.f}));
    // Slot 0 stays null until the car is found. Slot 1 is the job's camera and must match the
    // cameraIndex given to the pick-up area below.
    switcher.cameras = {nullptr, &job_camera};
    TrailerCamera& area = pick_up.AddComponent<TrailerCamera>();
    area.cameraIndex = 1;
    area.helpArrow = &arrow;
    area.checkPoints = &points;

    // Camera 0 is the city's own view, known once the scene runs.
    PlayerHookup& hookup = root.AddComponent<PlayerHookup>();
    Ref<CameraSwitcher> switcher_ref = &switcher;
    hookup.onFound = [switcher_ref](GameObject& player) {
        if (!switcher_ref) return;
        if (Camera* main = Camera::Main(player.scene())) {
            // The city's camera may sit on a rig that follows the car: switch the whole rig.
            GameObject* view = &main->gameObject();
            if (Transform* rig = main->transform().parent()) view = &rig->gameObject();
            switcher_ref->cameras[0] = view;
        }
    };
}

// Offers two ways to fly: the Fly button, which hides the car and shows the plane's camera and
// stick, and the key on the car, which works through the plane's trigger.
void BuildAirfield(Scene& scene, Transform* parent, glm::vec3 origin) {
    GameObject& root = scene.CreateObject("Airfield", parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    GameObject& plane = BuildPlane(scene, &here);
    plane.SetName("AirfieldPlane");
    plane.transform().SetLocalPosition({0.f, 0.05f, 0.f});
    Rigidbody& body = plane.AddComponent<Rigidbody>();
    body.mass = 1000.f;
    body.angularDrag = 2.f;
    // The body's underside is at 0.8 and the wing is higher still, so on level ground only the
    // small gear box below touches.
    Box(plane, {1.4f, 1.6f, 7.f}, {0.f, 1.6f, -0.9f});
    Box(plane, {9.f, 0.2f, 1.6f}, {0.f, 2.f, 0.4f});
    Box(plane, {0.6f, 0.6f, 0.6f}, {0.f, 0.3f, 0.f});      // the gear it stands on
    Box(plane, {12.f, 5.f, 12.f}, {0.f, 2.f, 0.f}, true);  // the trigger where it is brought to life
    AirplaneController& controller = plane.AddComponent<AirplaneController>();
    if (Transform* propeller = plane.transform().Find("Propeller"))
        controller.propeller = &propeller->gameObject();
    controller.SetEnabled(false);
    GameObject& canvas = ub::MakeCanvas(scene, "AirfieldCanvas", 20);
    canvas.transform().SetParent(&here, false);
    SailControls stick = MakeSailControls(scene, canvas, "Airfield");
    // The Leave button is made inside this group later, so it appears and disappears with the
    // stick.
    stick.group->SetActive(false);
    AirplaneAxis& axis = plane.AddComponent<AirplaneAxis>();
    axis.joystick = stick.stick;
    axis.SetEnabled(false);
    TriggerAnimator& wings = plane.AddComponent<TriggerAnimator>();
    wings.extraTriggers = {"WingOn", "WingOff"};
    PlaneActivator& activator = plane.AddComponent<PlaneActivator>();
    activator.anim = &wings;

    GameObject& plane_camera = Place(scene, "AirfieldPlaneCamera", plane.transform(), {0.f, 4.f, -14.f});
    plane_camera.AddComponent<Camera>().depth = 2.f;
    plane_camera.transform().LookAt(plane.transform().TransformPoint({0.f, 2.f, 4.f}));
    plane_camera.SetActive(false);
    // Ten units to the side, outside the plane's 12-wide trigger while the plane is parked. It is
    // about 11.7 from the origin, so the Fly button, shown within 30, returns with the car.
    GameObject& start_marker = Place(scene, "AirfieldStartMarker", here, {10.f, 0.3f, -6.f}, 0.f);

    GameObject& buttons = scene.CreateObject("AirfieldButtons", &canvas.transform());
    buttons.AddComponent<UiRect>();
    AsPlaceButton(scene, buttons, 1);
    PlayerHookup& hookup = root.AddComponent<PlayerHookup>();
    hookup.showWhileNear = &buttons;
    // Measured from the airfield's root, not from the plane, so it doesn't change when the plane
    // flies off.
    hookup.nearDistance = 30.f;
    Ref<PlayerHookup> hook_ref = &hookup;
    Ref<PlaneActivator> plane_ref = &activator;
    Ref<GameObject> cam_ref = &plane_camera, stick_ref = stick.group, marker_ref = &start_marker;
    ub::MakeButton(scene, buttons, "AirfieldFlyButton", "Fly", kTop, kMiddle, kButton,
                   [hook_ref, plane_ref, cam_ref, stick_ref] {
                       // Tested before anything is switched: without the plane the car must stay
                       // active, or the player would be left with nothing to control.
                       if (!plane_ref) return;
                       plane_ref->PlaneActivate();
                       if (cam_ref) cam_ref->SetActive(true);
                       if (stick_ref) stick_ref->SetActive(true);
                       if (hook_ref && hook_ref->player()) hook_ref->player()->SetActive(false);
                   });
    Button& land = ub::MakeButton(scene, *stick.group, "AirfieldLandButton", "Leave plane", kTop, kMiddle, kButton,
                   [hook_ref, plane_ref, cam_ref, stick_ref, marker_ref] {
                       if (plane_ref) plane_ref->PlaneDeactivate();
                       if (cam_ref) cam_ref->SetActive(false);
                       if (stick_ref) stick_ref->SetActive(false);
                       GameObject* player = hook_ref ? hook_ref->player() : nullptr;
                       // An active car was not hidden by the Fly button, so it is left where it
                       // stands and not moved to the marker.
                       if (!player || player->activeSelf()) return;
                       if (marker_ref)
                           player->transform().SetPositionAndRotation(marker_ref->transform().position(),
                                                                      marker_ref->transform().rotation());
                       player->SetActive(true);
                   });
    AsPlaceButton(scene, land.gameObject());
    // The player's car carries a small key tagged "PlaneActivator": driving up to the plane starts
    // its timed flight.
    hookup.onFound = [](GameObject& car) {
        // A car that already carries a key keeps it and gets no second one.
        if (car.transform().Find("PlaneKey")) return;
        GameObject& key = car.scene().CreateObject("PlaneKey", &car.transform());
        key.SetTag("PlaneActivator");
        // Gives the key a collider of its own for the plane's trigger to meet. It rides along as a
        // child of the car.
        Box(key, {0.4f, 0.4f, 0.4f}, {0.f, 0.8f, 0.f});
    };
}

}  // namespace ts
