/*
 * Builds two places as trees of objects and wires their components to each other: a depot where a
 * load is fetched for a drop-off elsewhere, and a row of three doors. At the depot, the button
 * asks GetJob to open the door, a box inside the shed carries both CloseDoorTrigger and
 * DeliveryJob, and JobDropOff at the destination points back at the delivery. The builders create
 * and connect; the components do the work in play. The HudLayout is optional, so both builders
 * test for it before use.
 */
#include "scenes/city/city_activities.h"

#include <string>

#include "activities/close_door_trigger.h"
#include "activities/door.h"
#include "activities/door_animator.h"
#include "activities/delivery_job.h"
#include "activities/door_garage.h"
#include "activities/door_script.h"
#include "activities/get_job.h"
#include "activities/job_drop_off.h"
#include "assets/meshes/asset_textures.h"
#include "assets/meshes/world_pieces.h"
#include "cameras/bilboard_render.h"
#include "kits/notify/notification.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hud_layout.h"
#include "scenes/city/player_hookup.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"

namespace ts {
namespace {

namespace ub = ui_builder;

// A door piece with its animation controller on the root, swinging the "DoorPanel" hinge.
DoorAnimator& AnimatedDoor(Scene& scene, Transform* parent, glm::vec3 at, glm::vec3 scale) {
    GameObject& door = BuildDoor(scene, parent);
    door.transform().SetLocalPosition(at);
    door.transform().SetLocalScale(scale);
    DoorAnimator& anim = door.AddComponent<DoorAnimator>();
    // If the door piece has no child named "DoorPanel", the hinge is left unset and the controller
    // has no panel to swing.
    if (Transform* panel = door.transform().Find("DoorPanel")) anim.hinge = &panel->gameObject();
    return anim;
}

}  // namespace

// `yaw` turns the shed, door, pick-up point and crate together because they are children of the
// depot. The drop-off hangs from `parent` instead, so `drop_off` is a position in the parent's
// space, untouched by `origin` and `yaw`.
void BuildJobDepot(Scene& scene, Transform* parent, glm::vec3 origin, float yaw, glm::vec3 drop_off) {
    GameObject& depot = scene.CreateObject("JobDepot", parent);
    depot.transform().SetLocalPosition(origin);
    depot.transform().SetLocalEulerAngles({0.f, yaw, 0.f});

    // The wall boxes below repeat this size by hand: 14 m of width puts the sides at x = -7 and 7,
    // and 16 m of depth puts the back at z = 16. A change to one needs the same change to the
    // other.
    BuildingStyle shed;
    shed.floors = 2;
    shed.width = 14.f;
    shed.depth = 16.f;
    shed.colour = 3;
    shed.roof_box = false;
    GameObject& building = BuildBuilding(scene, shed, &depot.transform());
    building.transform().SetLocalPosition({0.f, 0.f, 8.f});
    // Solid walls, the front one either side of the door: the door is the only way in and out.
    GameObject& walls = scene.CreateObject("JobDepotWalls", &depot.transform());
    AddBoxCollider(walls, {0.4f, 6.f, 16.f}, {-7.f, 3.f, 8.f});
    AddBoxCollider(walls, {0.4f, 6.f, 16.f}, {7.f, 3.f, 8.f});
    AddBoxCollider(walls, {14.f, 6.f, 0.4f}, {0.f, 3.f, 16.f});
    // Each front piece is 4.5 m wide and centred 4.75 m out, so it covers 2.5 to 7 m from the
    // middle, and the two leave a 5 m gap for the door.
    AddBoxCollider(walls, {4.5f, 6.f, 0.4f}, {-4.75f, 3.f, 0.f});
    AddBoxCollider(walls, {4.5f, 6.f, 0.4f}, {4.75f, 3.f, 0.f});
    // A 4.8 m wide, 3.7 m high door in the front wall, the way in for a car.
    DoorAnimator& door = AnimatedDoor(scene, &depot.transform(), {0.f, 0.f, -0.1f}, {4.f, 1.6f, 1.f});
    door.gameObject().SetName("JobDepotDoor");
    door.openAngles = {0.f, -95.f, 0.f};
    // The box sits on the panel, not on the door's root, so it swings with the leaf and clears the
    // gap. On the root it would go on blocking the way in.
    if (Transform* leaf = door.transform().Find("DoorPanel"))
        AddBoxCollider(leaf->gameObject(), {1.f, 2.14f, 0.2f}, {0.5f, 1.07f, 0.f});

    GameObject& canvas = ub::MakeCanvas(scene, "JobCanvas", 20);
    Button& button = ub::MakeButton(scene, canvas, "GetJobButton", "Get job", {0.5f, 0.f}, {0.f, 140.f},
                                    {260.f, 72.f}, {});
    if (HudLayout* layout = HudLayout::Of(scene)) layout->AddPlaceButton(button.gameObject());

    GameObject& point = scene.CreateObject("JobPoint", &depot.transform());
    // The box covers 6 to 12 m in front of the door wall, beyond the reach of the 4 m leaf
    // whichever way it swings.
    point.transform().SetLocalPosition({0.f, 0.f, -9.f});
    AddBoxCollider(point, {7.f, 3.f, 6.f}, {0.f, 1.5f, 0.f}, true);
    GetJob& job = point.AddComponent<GetJob>();
    job.GetJobButton = &button.gameObject();
    job.OpenDoorAnimator = &door.gameObject();
    // The listener keeps a Ref and tests it on each click, so a press does nothing once there is
    // no job to open.
    Ref<GetJob> job_ref = &job;
    button.onClick.AddListener([job_ref] {
        if (job_ref) job_ref->OpenDoor();
    });

    Notification& notice = Notification::Create(scene, "JobNotice");
    notice.title = "New job";
    notice.text = "Your load goes on the roof. Follow the arrow to the drop-off across town.";
    notice.seconds = 5.f;
    GameObject& inside = scene.CreateObject("JobCloseTrigger", &depot.transform());
    // The box covers z = 6 to 10 in the shed, so a car coming through the door has its nose 6 m
    // inside before it touches it.
    inside.transform().SetLocalPosition({0.f, 0.f, 8.f});
    AddBoxCollider(inside, {6.f, 3.f, 4.f}, {0.f, 1.5f, 0.f}, true);
    CloseDoorTrigger& closer = inside.AddComponent<CloseDoorTrigger>();
    closer.Job = &job;
    closer.noti = &notice;

    // The load: a crate in the bay that rides on the car's roof to the drop-off.
    GameObject& crate = BuildCrate(scene, &depot.transform());
    crate.SetName("JobCargo");
    crate.transform().SetLocalPosition({3.5f, 0.f, 12.f});
    // BuildCityMap looks for an object called "JobCloseTrigger" and takes the DeliveryJob from it.
    // Renaming that object or moving this component would leave the map without the job's
    // destination.
    DeliveryJob& delivery = inside.AddComponent<DeliveryJob>();
    delivery.Job = &job;
    delivery.cargo = &crate;
    delivery.notice = &notice;

    GameObject& drop = scene.CreateObject("JobDropOff", parent);
    drop.transform().SetLocalPosition(drop_off);
    AddBoxCollider(drop, {6.f, 3.f, 6.f}, {0.f, 1.5f, 0.f}, true);
    GameObject& beacon = BuildCheckpointBeacon(scene, &drop.transform());
    beacon.transform().SetLocalScale({1.2f, 4.f, 1.2f});
    drop.AddComponent<JobDropOff>().job = &delivery;
    // A sign over the beacon that turns with the camera, so it reads from every street.
    GameObject& sign = scene.CreateObject("JobDropOffSign", &drop.transform());
    // The sign is a child of the drop-off and not of the beacon, so the beacon's fourfold stretch
    // in height does not distort the letters.
    sign.transform().SetLocalPosition({0.f, 9.f, 0.f});
    TextMesh& words = sign.AddComponent<TextMesh>();
    words.text = "DROP-OFF";
    words.characterSize = 1.4f;
    words.color = {1.f, 0.8f, 0.25f, 1.f};
    sign.AddComponent<BilboardRender>();
    // The map reads this as well: it shows no destination for the job while this is empty.
    delivery.destination = &drop;

    AssetTexture(scene.engine().resources(), "Icon/Arrow");
    // Under the speed in the top bar, clear of the notices (the job's own among them).
    const HudLayout* layout = HudLayout::Of(scene);
    // Without a layout the arrow falls back to the job's own canvas, larger and 130 units below
    // the top edge.
    Image& arrow = layout ? ub::MakeImage(scene, layout->Region(HudRegion::TopBar), "JobArrow", "Icon/Arrow",
                                          {0.5f, 0.f}, {0.f, 2.f}, {42.f, 42.f}, {1.f, 0.78f, 0.2f, 0.95f})
                          : ub::MakeImage(scene, canvas, "JobArrow", "Icon/Arrow", {0.5f, 1.f}, {0.f, -130.f},
                                          {76.f, 76.f}, {1.f, 0.78f, 0.2f, 0.95f});
    arrow.raycastTarget = false;
    delivery.arrow = arrow.GetComponent<UiRect>();
}

void BuildCityDoors(Scene& scene, Transform* parent, glm::vec3 origin) {
    GameObject& row = scene.CreateObject("CityDoors", parent);
    row.transform().SetLocalPosition(origin);

    DoorAnimator& walk_in = AnimatedDoor(scene, &row.transform(), {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    walk_in.gameObject().SetName("TriggerDoor");
    GameObject& space = scene.CreateObject("TriggerDoorSpace", &row.transform());
    // The space runs from 0.5 to 3.5 m in front of the door, so it is entered before the door is
    // reached.
    space.transform().SetLocalPosition({0.f, 0.f, -2.f});
    AddBoxCollider(space, {3.f, 2.5f, 3.f}, {0.f, 1.25f, 0.f}, true);
    space.AddComponent<Door>().Doorgarage = &walk_in.gameObject();

    // A garage door: bumping into it opens it.
    DoorAnimator& garage = AnimatedDoor(scene, &row.transform(), {8.f, 0.f, 0.f}, {3.f, 1.4f, 1.f});
    garage.gameObject().SetName("BumpDoor");
    BoxCollider& leaf = garage.gameObject().AddComponent<BoxCollider>();
    // These are the door's own units: its scale of 3 by 1.4 makes the box about 3.6 m wide and 3.2
    // m high.
    leaf.size = {1.2f, 2.3f, 0.3f};
    leaf.center = {0.f, 1.15f, 0.f};
    garage.gameObject().AddComponent<DoorGarage>().Doorgarage = &garage.gameObject();

    DoorAnimator& buzzer = AnimatedDoor(scene, &row.transform(), {16.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    buzzer.gameObject().SetName("ButtonDoor");
    DoorScript& door_script = buzzer.gameObject().AddComponent<DoorScript>();
    door_script.animator = &buzzer;
    GameObject& canvas = ub::MakeCanvas(scene, "DoorCanvas", 15);
    Ref<DoorScript> script_ref = &door_script;
    Button& button = ub::MakeButton(scene, canvas, "DoorButton", "Door", {0.5f, 0.f}, {0.f, 0.f}, {180.f, 64.f},
                                    [script_ref] {
                                        if (script_ref) script_ref->DoorOpen();
                                    });
    // Only while the car stands at the door.
    PlayerHookup& near_door = buzzer.gameObject().AddComponent<PlayerHookup>();
    near_door.showWhileNear = &button.gameObject();
    near_door.nearDistance = 9.f;
    // The button starts hidden, so it does not show before PlayerHookup has first checked the
    // distance.
    button.gameObject().SetActive(false);
    if (HudLayout* layout = HudLayout::Of(scene)) layout->AddPlaceButton(button.gameObject());
}

}  // namespace ts
