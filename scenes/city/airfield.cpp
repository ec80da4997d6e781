/*
 * Builds a parked plane with its colliders, flight scripts, chase camera and on-screen controls,
 * all switched off until needed. The Fly button activates the plane, shows its camera and stick
 * and switches the player's car off; the Leave plane button undoes this and puts the car at a
 * marker beside the plane. PlayerHookup supplies the car to both buttons and shows the Fly button
 * only while the car is near. The same hookup gives the car the key that the plane's trigger looks
 * for.
 */
#include "scenes/city/airfield.h"

#include <glm/gtc/quaternion.hpp>

#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "kits/flight/airplane_axis.h"
#include "kits/flight/airplane_controller.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "scenes/city/area_pieces.h"
#include "scenes/city/player_hookup.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"
#include "vehicles/city/plane_activator.h"
#include "vehicles/city/trigger_animator.h"

namespace ts {
namespace ub = ui_builder;
using namespace area;

void BuildAirfield(Scene& scene, Transform* parent, glm::vec3 origin) {
    GameObject& root = scene.CreateObject("Airfield", parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    GameObject& plane = BuildPlane(scene, &here);
    Rigidbody& body = PlaceOnBody(plane, "AirfieldPlane", {0.f, 0.05f, 0.f}, 1000.f);
    body.angularDrag = 2.f;
    // The hull box spans heights 0.8 to 2.4 and the wing box 1.9 to 2.1, so on level ground only
    // the small gear box, from 0 to 0.6, touches down.
    AddBoxCollider(plane, {1.4f, 1.6f, 7.f}, {0.f, 1.6f, -0.9f});
    AddBoxCollider(plane, {9.f, 0.2f, 1.6f}, {0.f, 2.f, 0.4f});
    AddBoxCollider(plane, {0.6f, 0.6f, 0.6f}, {0.f, 0.3f, 0.f});      // the gear it stands on
    AddBoxCollider(plane, {12.f, 5.f, 12.f}, {0.f, 2.f, 0.f}, true);  // the trigger where it is brought to life
    AirplaneController& controller = plane.AddComponent<AirplaneController>();
    // A plane model without a child of this name leaves the controller's propeller unset.
    if (Transform* propeller = plane.transform().Find("Propeller"))
        controller.propeller = &propeller->gameObject();
    // The controller and the axis below start disabled, so the parked plane takes no input while
    // the player is driving.
    controller.SetEnabled(false);
    GameObject& canvas = ub::MakeCanvas(scene, "AirfieldCanvas", 20);
    canvas.transform().SetParent(&here, false);
    SailControls stick = MakeSailControls(scene, canvas, "Airfield");
    // The landing button is made inside this group further down, so showing or hiding the stick
    // does the same for the button.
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
    // LookAt takes a world point, so the spot ahead of the plane is converted from its local
    // space. As a child of the plane, the camera keeps this view in flight.
    plane_camera.transform().LookAt(plane.transform().TransformPoint({0.f, 2.f, 4.f}));
    plane_camera.SetActive(false);
    // Ten units to the side lies outside the parked plane's trigger, which reaches 6 units each
    // way from its centre.
    GameObject& start_marker = Place(scene, "AirfieldStartMarker", here, {10.f, 0.3f, -6.f}, 0.f);

    // The Fly button sits in a group of its own, apart from the stick group, because the hookup
    // switches this one by distance.
    GameObject& buttons = scene.CreateObject("AirfieldButtons", &canvas.transform());
    buttons.AddComponent<UiRect>();
    AsPlaceButton(scene, buttons, 1);
    PlayerHookup& hookup = root.AddComponent<PlayerHookup>();
    hookup.showWhileNear = &buttons;
    hookup.nearDistance = 30.f;
    // The click handlers outlive this function, so they hold Refs and test each one when clicked.
    Ref<PlayerHookup> hook_ref = &hookup;
    Ref<PlaneActivator> plane_ref = &activator;
    Ref<GameObject> cam_ref = &plane_camera, stick_ref = stick.group, marker_ref = &start_marker;
    ub::MakeButton(scene, buttons, "AirfieldFlyButton", "Fly", kTop, kMiddle, kButton,
                   [hook_ref, plane_ref, cam_ref, stick_ref] {
                       // Without a plane the click changes nothing, so the car is not switched off
                       // with nothing to fly.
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
                       // Only a car that is switched off, as Fly leaves it, is moved. One that is
                       // still active stays where it is.
                       if (!player || player->activeSelf()) return;
                       if (marker_ref)
                           player->transform().SetPositionAndRotation(marker_ref->transform().position(),
                                                                      marker_ref->transform().rotation());
                       // Switched on after the move, so it appears at the marker and not where it
                       // was left.
                       player->SetActive(true);
                   });
    AsPlaceButton(scene, land.gameObject());
    // The player's car carries a small key tagged "PlaneActivator": driving up to the plane starts
    // its timed flight.
    hookup.onFound = [](GameObject& car) {
        // Keeps a car that is reported again from getting a second key.
        if (car.transform().Find("PlaneKey")) return;
        GameObject& key = car.scene().CreateObject("PlaneKey", &car.transform());
        key.SetTag("PlaneActivator");
        // At 0.8 up, the key is well within the trigger's height, which runs from 0.5 below the
        // plane's origin to 4.5 above it.
        AddBoxCollider(key, {0.4f, 0.4f, 0.4f}, {0.f, 0.8f, 0.f});
    };
}

}  // namespace ts
