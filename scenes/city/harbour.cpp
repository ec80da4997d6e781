/*
 * Builds the harbour under one root: the sea, a ferry to board, two moored boats, a boat dock and
 * the buttons for them. Most of it is wired before the player's car is known, so PlayerHookup's
 * onFound later hands the car to the ferry parts and gives it its boat components. The button
 * callbacks share three pieces of state: the list of moored boats, the number of the boat being
 * sailed, and the camera's driving place. Going to sea hides the car or its controls and shows a
 * stick; coming back undoes this and restores the camera.
 */
#include "scenes/city/harbour.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "kits/driver/player_driver.h"
#include "kits/joystick/joystick.h"
#include "kits/joystick/touch_field.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "scenes/city/area_pieces.h"
#include "scenes/city/boat_dock.h"
#include "scenes/city/player_hookup.h"
#include "platform/ui/hud_layout.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"
#include "vehicles/city/boat.h"
#include "vehicles/city/boat_changer.h"
#include "vehicles/city/boat_controls.h"
#include "vehicles/city/boat_input.h"
#include "vehicles/city/boat_mobile_controller.h"
#include "vehicles/city/enable_boat.h"
#include "vehicles/city/feri_activator.h"
#include "vehicles/city/ferry_issue.h"
#include "vehicles/city/trigger_animator.h"
#include "vehicles/city/water_float.h"

namespace ts {
namespace ub = ui_builder;
using namespace area;

namespace {

// Hangs a door that starts open. The animator turns only the panel, if the model has one, and
// leaves the frame still.
TriggerAnimator& MakeDoor(Scene& scene, const std::string& name, Transform& parent, glm::vec3 at) {
    GameObject& door = BuildDoor(scene, &parent);
    door.SetName(name);
    door.transform().SetLocalPosition(at);
    TriggerAnimator& anim = door.AddComponent<TriggerAnimator>();
    if (Transform* panel = door.transform().Find("DoorPanel")) anim.part = &panel->gameObject();
    anim.poses = {{"Open", {0.f, -95.f, 0.f}}, {"Close", {0.f, 0.f, 0.f}}};
    anim.SetTrigger("Open");
    anim.speed = 120.f;
    return anim;
}

// A stand-alone boat: keys push it and the stick orbits the camera while the player is aboard.
GameObject& MakeBoat(Scene& scene, const std::string& name, int style, Transform& parent, glm::vec3 at,
                     const SailControls& controls) {
    // BoatControls arrives switched off from BuildWaterLineBoat, and the two components added here
    // start off too; SetSailing turns all three on together. Both moored boats are given the same
    // stick and drag field, so only one of them may be switched on at a time.
    GameObject& hull = BuildWaterLineBoat(scene, name, style, parent, at);
    hull.AddComponent<BoatMobileController>().SetEnabled(false);
    BoatInput& input = hull.AddComponent<BoatInput>();
    input.LeftJoystick = controls.stick;
    input.TouchField = controls.drag;
    input.Camera1 = {0.f, 4.f, -11.f};
    input.SetEnabled(false);
    return hull;
}

// The city camera's place on its rig, taken when the car is found: sailing orbits the camera
// around the boat, so going back to driving puts it back where the rig expects it.
struct CameraHome {
    // Stays empty when no main camera was found, and Restore then does nothing.
    Ref<GameObject> camera;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};

    // Records whatever pose the camera has at this moment, so it must run while the camera is
    // still in its driving place, before any sailing.
    void Remember(Scene& scene) {
        Camera* main = Camera::Main(scene);
        if (!main) return;
        camera = &main->gameObject();
        // The pose is kept local to the rig, so restoring it works wherever the rig has moved in
        // the meantime.
        position = main->transform().localPosition();
        rotation = main->transform().localRotation();
    }
    void Restore() const {
        if (!camera) return;
        camera->transform().SetLocalPosition(position);
        camera->transform().SetLocalRotation(rotation);
    }
};

// Switches the three sailing components as one; a component the hull lacks is passed over.
void SetSailing(GameObject& hull, bool on) {
    if (auto* c = hull.GetComponent<BoatControls>()) c->SetEnabled(on);
    if (auto* c = hull.GetComponent<BoatMobileController>()) c->SetEnabled(on);
    if (auto* c = hull.GetComponent<BoatInput>()) c->SetEnabled(on);
}

}  // namespace

// Returns a boat that lies idle: its BoatControls is off until the caller enables it.
GameObject& BuildWaterLineBoat(Scene& scene, const std::string& name, int style, Transform& parent,
                               glm::vec3 at) {
    GameObject& hull = BuildBoat(scene, style, &parent);
    Rigidbody& body = PlaceOnBody(hull, name, at, 600.f);
    body.useGravity = false;
    body.drag = 0.8f;
    body.angularDrag = 2.f;
    // With the height frozen and gravity off, the hull stays at the height given in `at` and needs
    // no buoyancy. It can slide over the water and turn about the vertical, but not pitch or roll.
    body.constraints = kFreezePositionY | kFreezeRotationX | kFreezeRotationZ;
    AddBoxCollider(hull, {2.2f, 1.2f, 6.f}, {0.f, 0.7f, 0.f});
    hull.AddComponent<BoatControls>().SetEnabled(false);
    return hull;
}

void BuildHarbour(Scene& scene, Transform* parent, glm::vec3 origin, HarbourHooks hooks) {
    // Everything below is placed relative to this root, with the land at negative z and the water
    // at positive z.
    GameObject& root = scene.CreateObject("Harbour", parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    // The sea: +z of the quay line at z = 0. The amphibious car floats on it as a boat; any other
    // car sinks and is put back on a street (the city's FallRecovery knows this water).
    constexpr float kHalf = kHarbourWaterSize * 0.5f;
    GameObject& volume = Place(scene, "HarbourWaterVolume", here, {0.f, 0.f, kHalf});
    volume.SetTag("Water");
    // A trigger, so it stops nothing. It reaches from 2 m below the harbour's origin to 4 m above
    // it.
    AddBoxCollider(volume, {kHarbourWaterSize, 6.f, kHarbourWaterSize}, {0.f, 1.f, 0.f}, true);
    GameObject& surface = BuildWater(scene, kHarbourWaterSize, &here);
    surface.SetName("HarbourWater");
    surface.transform().SetLocalPosition({0.f, kHarbourWaterLevel, kHalf});

    GameObject& canvas = ub::MakeCanvas(scene, "HarbourCanvas", 20);
    canvas.transform().SetParent(&here, false);
    SailControls sail = MakeSailControls(scene, canvas, "Harbour");
    // The stick is shared by the moored boats and the player's car in boat mode, and stays hidden
    // until one of them sails.
    sail.group->SetActive(false);
    // Two button groups, both hidden at first: this one is shown by PlayerHookup while the player
    // is near, the next one only while a moored boat is being sailed.
    GameObject& nearby = scene.CreateObject("HarbourButtons", &canvas.transform());
    nearby.AddComponent<UiRect>();
    nearby.SetActive(false);
    GameObject& aboard = scene.CreateObject("HarbourAboard", &canvas.transform());
    aboard.AddComponent<UiRect>();
    aboard.SetActive(false);

    // --- the ferry --------------------------------------------------------------------------
    GameObject& ferry = BuildFerry(scene, &here);
    // With the hull box 10 m wide and 32 m long, the ferry covers x from 15 to 25 and z from 8 to
    // 40.
    ferry.transform().SetLocalPosition({20.f, 0.f, 24.f});
    Rigidbody& ferry_body = ferry.AddComponent<Rigidbody>();
    ferry_body.mass = 20000.f;
    ferry_body.useGravity = false;
    ferry_body.drag = 0.5f;
    ferry_body.angularDrag = 1.f;
    ferry_body.constraints = kFreezePositionY | kFreezeRotationX | kFreezeRotationZ;
    AddBoxCollider(ferry, {10.f, 2.6f, 32.f}, {0.f, 1.5f, 0.f});
    GameObject& ferry_canvas = ub::MakeCanvas(scene, "FerryCanvas", 21);
    ferry_canvas.transform().SetParent(&here, false);
    SailControls ferry_sail = MakeSailControls(scene, ferry_canvas, "Ferry");
    // Aboard, the ferry's stick takes the corner the car's steering had.
    ferry_canvas.AddComponent<HidesWhileShown>().names = {"CarButtons", "DriveControls"};
    // The player steers the ferry once aboard; its motion is off until then.
    ferry.AddComponent<PlayerDriver>();
    boat& ferry_motion = ferry.AddComponent<boat>();
    ferry_motion.turnSpeed = 15.f;
    ferry_motion.accellerateSpeed = 6.f;
    ferry_motion.Camera1 = {0.f, 14.f, -36.f};
    ferry_motion.LeftJoystick = ferry_sail.stick;
    ferry_motion.TouchField = ferry_sail.drag;
    ferry_motion.SetEnabled(false);
    // The deck trigger sits on a child so the hull's own trigger events never reach FerryIssue.
    GameObject& deck = Place(scene, "FerryDeck", ferry.transform(), {0.f, 0.f, 0.f});
    // Spans heights 3 to 6 m, just above the hull box, which ends at 2.8 m, so it catches what
    // stands on the deck.
    AddBoxCollider(deck, {9.f, 3.f, 30.f}, {0.f, 4.5f, 0.f}, true);
    FerryIssue& on_deck = deck.AddComponent<FerryIssue>();
    GameObject& ferry_camera = Place(scene, "FerryCamera", ferry.transform(), {0.f, 14.f, -34.f});
    ferry_camera.AddComponent<Camera>();
    // Aimed once, after the ferry has been placed, because it uses the ferry's world position. As
    // a child of the ferry the camera keeps this view when the ferry moves.
    ferry_camera.transform().LookAt(ferry.transform().position() + glm::vec3{0.f, 2.f, 0.f});

    TriggerAnimator& door1 = MakeDoor(scene, "FerryDoor1", here, {15.f, 0.f, -2.f});
    TriggerAnimator& door2 = MakeDoor(scene, "FerryDoor2", here, {25.f, 0.f, -2.f});
    GameObject& board = Place(scene, "FerryBoardTrigger", here, {20.f, 0.f, -4.f});
    // Lies between the two doors: x from 17 to 23 and z from -6.5 to -1.5.
    AddBoxCollider(board, {6.f, 3.f, 5.f}, {0.f, 1.5f, 0.f}, true);
    EnableBoat& boarding = board.AddComponent<EnableBoat>();
    boarding.boat = &ferry;
    boarding.boatCamera = &ferry_camera;
    boarding.FeriCanvas = &ferry_canvas;
    boarding.Door = &door1.gameObject();
    boarding.Door2 = &door2.gameObject();
    // Where the player is put after the trip, facing away from the water. It is 9.5 m behind the
    // boarding trigger's near edge, so the returning car does not stand in the trigger and board
    // again.
    GameObject& start_marker = Place(scene, "FerryStartMarker", here, {20.f, 0.3f, -16.f}, 180.f);
    // Its position does not matter: it has no collider and is run by the leave button below. Its
    // player is filled in later, in onFound.
    FeriActivator& leaving = Place(scene, "FerryLeave", here, {}).AddComponent<FeriActivator>();
    leaving.boat = &ferry;
    leaving.boatCamera = &ferry_camera;
    leaving.playerStartPos = &start_marker;
    leaving.CharecterCanvas = hooks.playerControls;
    leaving.FeriCanvas = &ferry_canvas;
    leaving.Door = &door1.gameObject();
    leaving.Door2 = &door2.gameObject();
    Ref<FeriActivator> leave_ref = &leaving;
    // Shared by the callbacks that end a trip and by onFound, which fills it. It lives as long as
    // one of them does, beyond the end of this function.
    auto home = std::make_shared<CameraHome>();
    Button& leave_ferry = ub::MakeButton(scene, ferry_canvas, "FerryLeaveButton", "Leave ferry", kTop, kMiddle,
                                         kButton, [leave_ref, home] {
                                             if (leave_ref) leave_ref->FeriDeactivatory();
                                             home->Restore();
                                         });
    AsPlaceButton(scene, leave_ferry.gameObject());
    // The number matches the buttons put in the group further down: four here, in slots -2 to 1,
    // and one in the group for being aboard. Change it when a button is added or taken away.
    AsPlaceButton(scene, nearby, 4);
    AsPlaceButton(scene, aboard, 1);

    // --- two boats at the jetty ---------------------------------------------------------------
    struct Moored {
        Ref<GameObject> hull, dock;
    };
    // Held by a shared pointer because the callbacks outlive this function. A boat's index here is
    // also its button's index and the value kept in `sailing`, so the order must not change.
    auto moored = std::make_shared<std::vector<Moored>>();
    for (int i = 0; i < 2; ++i) {
        const std::string name = "HarbourBoat" + std::to_string(i + 1);
        const float x = -16.f + 10.f * static_cast<float>(i);
        GameObject& hull = MakeBoat(scene, name, i, here, {x, 0.3f, 10.f}, sail);
        // The dock point is on land, 16 m from the boat and facing away from the water; the car is
        // put there after the trip.
        GameObject& dock = Place(scene, name + "Dock", here, {x, 0.3f, -6.f}, 180.f);
        moored->push_back({&hull, &dock});
    }
    BuildBoatDock(scene, here, {-32.f, 0.f, 0.f},
                  {hooks.setCanControl,
                   {hooks.playerControls, &canvas},
                   {"CarButtons", "DriveControls", "DoorCanvas"}});

    PlayerHookup& hookup = root.AddComponent<PlayerHookup>();
    hookup.showWhileNear = &nearby;
    hookup.nearDistance = 60.f;
    Ref<PlayerHookup> hook_ref = &hookup;
    Ref<GameObject> sail_group = sail.group, buttons = &nearby, aboard_ui = &aboard;
    auto sailing = std::make_shared<int>(-1);  // the boat the player is in, -1 none

    // The player is asked for at each press, not captured, because the car is found only after
    // these buttons are built. Without a car or its BoatChanger the press does nothing.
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
                           // A second boat is refused while one is being sailed, since both would
                           // answer to the same stick.
                           if (!player || !m.hull || *sailing >= 0) return;
                           *sailing = i;
                           // The car is switched off for the whole trip and comes back at the
                           // boat's dock point; its controls are hidden so that only the boat's
                           // stick is on the screen.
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
                       // No boat is being sailed, so there is nothing to undo.
                       if (*sailing < 0) return;
                       home->Restore();
                       // Has to be looked up before `sailing` goes back to -1, which is no valid
                       // index.
                       const Moored& m = (*moored)[*sailing];
                       *sailing = -1;
                       if (m.hull) {
                           SetSailing(*m.hull, false);
                           // Moored again where it was left.
                           if (auto* body = m.hull->GetComponent<Rigidbody>()) {
                               // Stops the hull at once; otherwise it would glide on with no one
                               // aboard until its drag slowed it.
                               body->SetVelocity({0.f, 0.f, 0.f});
                               body->SetAngularVelocity({0.f, 0.f, 0.f});
                           }
                       }
                       if (sail_group) sail_group->SetActive(false);
                       if (aboard_ui) aboard_ui->SetActive(false);
                       if (own_controls) own_controls->SetActive(true);
                       // The boat and the screen are already back to normal here, so a lost car
                       // does not leave the player stuck with the sailing controls.
                       if (!player) return;
                       if (m.dock)
                           player->transform().SetPositionAndRotation(m.dock->transform().position(),
                                                                      m.dock->transform().rotation());
                       // The car is moved and stopped while still inactive and switched on last,
                       // so it appears at rest at the dock and not where it was left.
                       if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0.f, 0.f, 0.f});
                       player->SetActive(true);
                   });

    // The player's car becomes the amphibious car; the ferry and its deck learn who the player is.
    Ref<EnableBoat> board_ref = &boarding;
    Ref<FerryIssue> deck_ref = &on_deck;
    auto set_can_control = hooks.setCanControl;
    // Captures by value: the callback runs after BuildHarbour has returned, when references to its
    // locals would be dead. The Refs are tested before use because their objects may be gone by
    // then.
    hookup.onFound = [=](GameObject& car) {
        // Comes first, while the camera is still in its driving place; the poses restored later
        // all come from here.
        home->Remember(car.scene());
        if (board_ref) board_ref->player = &car;
        if (leave_ref) leave_ref->player = &car;
        if (deck_ref) deck_ref->Player = &car;
        // Uses a component the car already has and adds one only if it is missing, so the car does
        // not get two. WaterFloat and BoatChanger below follow the same rule.
        boat* motion = car.GetComponent<boat>();
        if (!motion) motion = &car.AddComponent<boat>();
        motion->turnSpeed = 60.f;
        motion->accellerateSpeed = 8.f;
        motion->Camera1 = {0.f, 4.f, -10.f};
        motion->LeftJoystick = sail.stick;
        motion->TouchField = sail.drag;
        // Off while the car drives on land; its stick belongs to the sailing group, which is
        // hidden then too.
        motion->SetEnabled(false);
        if (!car.GetComponent<WaterFloat>()) car.AddComponent<WaterFloat>().SetEnabled(false);
        BoatChanger* changer = car.GetComponent<BoatChanger>();
        if (!changer) changer = &car.AddComponent<BoatChanger>();
        Ref<GameObject> car_ref = &car;
        // Ties the screen and the drive to the car's mode. Losing control of the wheels shows the
        // stick; getting it back hides the stick and returns the camera to its rig. The hook then
        // passes the same value on to the car's DriveController.
        changer->canControlChanged.AddListener(
            [car_ref, sail_group, set_can_control, home](bool can_control) {
                if (sail_group) sail_group->SetActive(!can_control);
                if (can_control) home->Restore();
                if (set_can_control && car_ref) set_can_control(*car_ref, can_control);
            });
    };
}

}  // namespace ts
