#include "scenes/city/trailer_job.h"

#include <glm/gtc/quaternion.hpp>

#include "assets/meshes/car_builder.h"
#include "assets/meshes/world_pieces.h"
#include "assets/meshes/world_vehicles.h"
#include "cameras/simple_look_at.h"
#include "kits/notify/notification.h"
#include "kits/parking/camera_switcher.h"
#include "kits/parking/direction_indicator.h"
#include "platform/engine/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "scenes/city/area_pieces.h"
#include "scenes/city/player_hookup.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/outdoor.h"
#include "vehicles/city/car_s_pawner.h"
#include "vehicles/city/trailer.h"
#include "vehicles/city/trailer_camera.h"
#include "vehicles/city/trailer_delivery_point.h"
#include "vehicles/city/trailer_hitch.h"

namespace ts {
namespace ub = ui_builder;
using namespace area;

void BuildTrailerJob(Scene& scene, Transform* parent, glm::vec3 origin) {
    GameObject& root = scene.CreateObject("TrailerJob", parent);
    root.transform().SetLocalPosition(origin);
    Transform& here = root.transform();

    // The trailer, parked facing +z with its kingpin at the front, resting on its legs.
    GameObject& trailer_object = BuildTrailer(scene, &here);
    // A light box trailer balanced over its axles: little of it rests on the car's tow ball.
    PlaceOnBody(trailer_object, "JobTrailer", {0.f, 0.05f, 0.f}, 1300.f);
    AddBoxCollider(trailer_object, {2.5f, 2.7f, 12.f}, {0.f, 2.75f, -5.f});
    AddBoxCollider(trailer_object, {2.f, 0.9f, 0.4f}, {0.f, 0.55f, -0.5f}).material.friction = 0.05f;
    trailer_object.AddComponent<DirectionIndicator>();
    BallJoint& joint = trailer_object.AddComponent<BallJoint>();
    joint.anchor = {0.f, 1.25f, 0.f};
    Trailer& trailer = trailer_object.AddComponent<Trailer>();
    trailer.centerOfMass = {0.f, 1.5f, -8.7f};
    for (float z : {-9.2f, -10.5f})
        for (float s : {-1.f, 1.f}) {
            GameObject& w = Place(scene, s < 0 ? "TrailerWheelL" : "TrailerWheelR",
                                  trailer_object.transform(), {s * 1.f, 0.8f, z});
            WheelCollider& wheel = w.AddComponent<WheelCollider>();
            wheel.radius = 0.52f;
            wheel.mass = 40.f;
            wheel.suspensionDistance = 0.25f;
            trailer.Wheel_Colliders.push_back(&wheel);
        }

    GameObject& canvas = ub::MakeCanvas(scene, "TrailerJobCanvas", 20);
    canvas.transform().SetParent(&here, false);
    Notification& notice = Notification::Create(scene, "TrailerJobNotice", 52);
    notice.transform().SetParent(&here, false);

    TrailerHitch& hitch = root.AddComponent<TrailerHitch>();
    hitch.trailer = &trailer;
    hitch.joint = &joint;
    hitch.reach = 4.f;
    Ref<TrailerHitch> hitch_ref = &hitch;
    Ref<Notification> notice_ref = &notice;
    Button& hitch_button =
        ub::MakeButton(scene, canvas, "TrailerHitchButton", "Hitch trailer", kTop, kMiddle, kButton,
                       [hitch_ref, notice_ref] {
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
    // A car stopped in the middle of it stands with its rear a metre or two from the kingpin.
    GameObject& pick_up = Place(scene, "TrailerPickUp", here, {0.f, 0.f, 4.5f});
    AddBoxCollider(pick_up, {10.f, 4.f, 10.f}, {0.f, 2.f, 0.f}, true);
    GameObject& arrow = BuildGuideArrow(scene, &here);
    arrow.SetName("TrailerHelpArrow");
    arrow.transform().SetLocalPosition({0.f, 5.f, 4.5f});
    arrow.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    GameObject& points = Place(scene, "TrailerCheckpoints", here, {});
    GameObject& drop = Place(scene, "TrailerDeliveryPoint", points.transform(), {0.f, 0.f, 120.f});
    GameObject& beacon = BuildCheckpointBeacon(scene, &drop.transform());
    beacon.transform().SetLocalScale({1.f, 3.f, 1.f});
    AddBoxCollider(drop, {10.f, 4.f, 4.f}, {0.f, 2.f, 0.f}, true);
    drop.AddComponent<TrailerDeliveryPoint>().hitch = &hitch;

    GameObject& cameras = Place(scene, "TrailerJobCameras", here, {});
    CameraSwitcher& switcher = cameras.AddComponent<CameraSwitcher>();
    GameObject& job_camera = Place(scene, "TrailerJobCamera", here, {12.f, 9.f, 16.f});
    job_camera.AddComponent<Camera>().depth = 1.f;
    job_camera.transform().LookAt(root.transform().TransformPoint({0.f, 1.f, 2.f}));
    switcher.cameras = {nullptr, &job_camera};
    TrailerCamera& area = pick_up.AddComponent<TrailerCamera>();
    area.cameraIndex = 1;
    area.helpArrow = &arrow;
    area.checkPoints = &points;

    // The haulier's yard beside the pick-up: which of its vehicles stands there follows the car
    // last shown in the garage (the bus, a hatchback, or the truck with its own trailer).
    GameObject& yard = Place(scene, "HaulierYard", here, {-16.f, 0.f, -4.f});
    GameObject& bus = BuildBus(scene, &yard.transform());
    bus.SetTag("Untagged");  // a parked bus is no test bus
    AddBoxCollider(bus, {2.6f, 3.f, 12.f}, {0.f, 1.6f, 0.f});
    GameObject& hatch = BuildCar(scene, 0, &yard.transform());
    hatch.transform().SetLocalPosition({0.f, 0.f, 2.f});
    AddBoxCollider(hatch, {1.8f, 1.3f, 4.2f}, {0.f, 0.7f, 0.f});
    GameObject& truck = BuildTruck(scene, &yard.transform());
    truck.transform().SetLocalPosition({0.f, 0.f, 6.f});
    AddBoxCollider(truck, {2.5f, 3.2f, 7.f}, {0.f, 1.6f, 0.f});
    GameObject& truck_trailer = BuildTrailer(scene, &yard.transform());
    truck_trailer.transform().SetLocalPosition({0.f, 0.05f, 1.5f});
    AddBoxCollider(truck_trailer, {2.5f, 2.7f, 12.f}, {0.f, 2.75f, -5.f});
    CarSPawner& placed = yard.AddComponent<CarSPawner>();
    placed.Hino1j = &bus;
    placed.Hundai = &hatch;
    placed.Truck = &truck;
    placed.TruckTrailer = &truck_trailer;
    // With no placed vehicle chosen the yard stands empty.
    const char* names[] = {"YardBus", "YardCar", "YardTruck", "YardTrailer"};
    int n = 0;
    for (GameObject* v : {&bus, &hatch, &truck, &truck_trailer}) {
        v->SetName(names[n++]);
        v->SetActive(false);
    }

    // Camera 0 is the city's own view, known once the scene runs.
    PlayerHookup& hookup = root.AddComponent<PlayerHookup>();
    Ref<CameraSwitcher> switcher_ref = &switcher;
    // The job's camera keeps the player's car in the middle of its picture.
    SimpleLookAt& look = job_camera.AddComponent<SimpleLookAt>();
    Ref<SimpleLookAt> look_ref = &look;
    hookup.onFound = [switcher_ref, look_ref](GameObject& player) {
        if (look_ref) look_ref->lookAtTarget = &player;
        if (!switcher_ref) return;
        if (Camera* main = Camera::Main(player.scene())) {
            // The city's camera may sit on a rig that follows the car: switch the whole rig.
            GameObject* view = &main->gameObject();
            if (Transform* rig = main->transform().parent()) view = &rig->gameObject();
            switcher_ref->cameras[0] = view;
        }
    };
}

}  // namespace ts
