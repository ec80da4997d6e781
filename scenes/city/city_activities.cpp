#include "scenes/city/city_activities.h"

#include <string>

#include "activities/close_door_trigger.h"
#include "activities/door.h"
#include "activities/door_animator.h"
#include "activities/door_garage.h"
#include "activities/door_script.h"
#include "activities/get_job.h"
#include "assets/meshes/world_pieces.h"
#include "kits/notify/notification.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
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
    if (Transform* panel = door.transform().Find("DoorPanel")) anim.hinge = &panel->gameObject();
    return anim;
}

}  // namespace

void BuildJobDepot(Scene& scene, Transform* parent, glm::vec3 origin, float yaw) {
    GameObject& depot = scene.CreateObject("JobDepot", parent);
    depot.transform().SetLocalPosition(origin);
    depot.transform().SetLocalEulerAngles({0.f, yaw, 0.f});

    BuildingStyle shed;
    shed.floors = 2;
    shed.width = 14.f;
    shed.depth = 16.f;
    shed.colour = 3;
    shed.roof_box = false;
    GameObject& building = BuildBuilding(scene, shed, &depot.transform());
    building.transform().SetLocalPosition({0.f, 0.f, 8.f});
    // A 4.8 m wide, 3.7 m high door in the front wall, the way in for a car.
    DoorAnimator& door = AnimatedDoor(scene, &depot.transform(), {0.f, 0.f, -0.1f}, {4.f, 1.6f, 1.f});
    door.openAngles = {0.f, -95.f, 0.f};

    GameObject& canvas = ub::MakeCanvas(scene, "JobCanvas", 20);
    Button& button = ub::MakeButton(scene, canvas, "GetJobButton", "Get job", {0.5f, 0.f}, {0.f, 140.f},
                                    {260.f, 72.f}, {});
    if (HudLayout* layout = HudLayout::Of(scene)) layout->AddPlaceButton(button.gameObject());

    GameObject& point = scene.CreateObject("JobPoint", &depot.transform());
    point.transform().SetLocalPosition({0.f, 0.f, -9.f});
    AddBoxCollider(point, {7.f, 3.f, 6.f}, {0.f, 1.5f, 0.f}, true);
    GetJob& job = point.AddComponent<GetJob>();
    job.GetJobButton = &button.gameObject();
    job.OpenDoorAnimator = &door.gameObject();
    Ref<GetJob> job_ref = &job;
    button.onClick.AddListener([job_ref] {
        if (job_ref) job_ref->OpenDoor();
    });

    Notification& notice = Notification::Create(scene, "JobNotice");
    notice.title = "New job";
    notice.text = "Load the van inside the depot and deliver it across town.";
    notice.seconds = 5.f;
    GameObject& inside = scene.CreateObject("JobCloseTrigger", &depot.transform());
    inside.transform().SetLocalPosition({0.f, 0.f, 8.f});
    AddBoxCollider(inside, {6.f, 3.f, 4.f}, {0.f, 1.5f, 0.f}, true);
    CloseDoorTrigger& closer = inside.AddComponent<CloseDoorTrigger>();
    closer.Job = &job;
    closer.noti = &notice;
}

void BuildCityDoors(Scene& scene, Transform* parent, glm::vec3 origin) {
    GameObject& row = scene.CreateObject("CityDoors", parent);
    row.transform().SetLocalPosition(origin);

    DoorAnimator& walk_in = AnimatedDoor(scene, &row.transform(), {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    walk_in.gameObject().SetName("TriggerDoor");
    GameObject& space = scene.CreateObject("TriggerDoorSpace", &row.transform());
    space.transform().SetLocalPosition({0.f, 0.f, -2.f});
    AddBoxCollider(space, {3.f, 2.5f, 3.f}, {0.f, 1.25f, 0.f}, true);
    space.AddComponent<Door>().Doorgarage = &walk_in.gameObject();

    // A garage door: bumping into it opens it.
    DoorAnimator& garage = AnimatedDoor(scene, &row.transform(), {8.f, 0.f, 0.f}, {3.f, 1.4f, 1.f});
    garage.gameObject().SetName("BumpDoor");
    BoxCollider& leaf = garage.gameObject().AddComponent<BoxCollider>();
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
    button.gameObject().SetActive(false);
    if (HudLayout* layout = HudLayout::Of(scene)) layout->AddPlaceButton(button.gameObject());
}

}  // namespace ts
