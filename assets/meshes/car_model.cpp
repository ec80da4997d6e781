/*
 * Keeps the table of the garage's cars and answers questions about it. The models are assembled
 * once, on the first request for any of them, and from then on only read through const references,
 * so a reference handed out stays good while the program runs. A car's index is its place in the
 * order of the push_back calls, from 0 for Hatchback to 5 for Pickup. Wheel centres are not stored
 * but worked out from track, wheel radius and wheelbase at each call.
 */
#include "assets/meshes/car_model.h"

#include <cassert>
#include <vector>

namespace ts {

namespace {

// Each model starts from the defaults in car_model.h and overrides what differs, so a changed
// default in BodyShape alters every car that doesn't set that field. Along every profile cowl <
// roof_front < roof_rear < deck < length holds; keep that order when editing.
std::vector<CarModel> MakeCars() {
    std::vector<CarModel> cars;

    CarModel hatch;
    // The name has to be unique in the table, because CarMeshes keeps its shared sets under
    // "CarMeshes/<name>".
    hatch.name = "Hatchback";
    hatch.length = 4.05f, hatch.width = 1.78f, hatch.height = 1.45f;
    // Puts the nose at z = 2.58 / 2 + 0.86 = 2.15 and the tail at 2.15 - 4.05 = -1.90, since z is
    // measured from midway between the axles.
    hatch.wheelbase = 2.58f, hatch.front_overhang = 0.86f, hatch.track = 1.53f;
    hatch.ride_height = 0.15f, hatch.wheel_radius = 0.31f, hatch.wheel_width = 0.205f;
    {
        BodyShape& s = hatch.shape;
        s.cowl = 1.28f, s.roof_front = 1.98f, s.roof_rear = 3.62f, s.deck = 3.95f;
        s.nose_height = 0.72f, s.hood_height = 0.96f, s.deck_height = 1.02f, s.tail_height = 0.98f;
        s.belt_front = 0.93f, s.belt_rear = 1.0f;
        s.nose_round = 0.3f, s.tail_round = 0.14f, s.nose_pinch = 0.14f, s.tail_pinch = 0.06f;
        s.nose_drop = 0.14f, s.tail_drop = 0.06f;
        s.roof_width = 0.76f, s.b_pillar = 0.40f, s.quarter_glass = true;
        s.head = LampStyle::Rectangle, s.tail = LampStyle::Square, s.roof_spoiler = true;
    }
    // The vector takes a copy, so the shape must be complete by now; a later write through s would
    // not reach the table.
    cars.push_back(hatch);

    CarModel coupe;
    coupe.name = "Coupe";
    coupe.length = 4.45f, coupe.width = 1.84f, coupe.height = 1.32f;
    coupe.wheelbase = 2.70f, coupe.front_overhang = 0.90f, coupe.track = 1.58f;
    coupe.ride_height = 0.13f, coupe.wheel_radius = 0.33f, coupe.wheel_width = 0.225f;
    {
        BodyShape& s = coupe.shape;
        s.cowl = 1.50f, s.roof_front = 2.22f, s.roof_rear = 2.95f, s.deck = 3.85f;
        s.nose_height = 0.62f, s.hood_height = 0.86f, s.deck_height = 0.97f, s.tail_height = 0.94f;
        s.belt_front = 0.82f, s.belt_rear = 0.94f;
        s.nose_round = 0.34f, s.tail_round = 0.22f, s.nose_pinch = 0.16f, s.tail_pinch = 0.1f;
        s.nose_drop = 0.14f, s.tail_drop = 0.1f;
        // A negative b_pillar means no B pillar. The roof's half width comes to 0.66 * 0.92 =
        // 0.607 m.
        s.roof_width = 0.66f, s.side_bulge = 0.03f, s.b_pillar = -1.f, s.quarter_glass = false;
        s.head = LampStyle::Slim, s.tail = LampStyle::Slim;
    }
    cars.push_back(coupe);

    CarModel muscle;
    muscle.name = "Muscle";
    muscle.length = 4.78f, muscle.width = 1.90f, muscle.height = 1.33f;
    muscle.wheelbase = 2.80f, muscle.front_overhang = 0.98f, muscle.track = 1.60f;
    muscle.ride_height = 0.15f, muscle.wheel_radius = 0.34f, muscle.wheel_width = 0.245f;
    {
        BodyShape& s = muscle.shape;
        s.cowl = 1.95f, s.roof_front = 2.50f, s.roof_rear = 3.28f, s.deck = 3.74f;
        s.nose_height = 0.84f, s.hood_height = 0.98f, s.deck_height = 1.0f, s.tail_height = 0.98f;
        s.belt_front = 0.93f, s.belt_rear = 0.98f;
        s.nose_round = 0.13f, s.tail_round = 0.1f, s.nose_pinch = 0.05f, s.tail_pinch = 0.04f;
        s.nose_drop = 0.05f, s.tail_drop = 0.04f;
        // All three are below the defaults (0.06, 0.08 and 0.03), which gives this body tighter
        // edges and a flatter hood.
        s.shoulder_round = 0.035f, s.roof_round = 0.05f, s.hood_crown = 0.02f;
        s.roof_width = 0.74f, s.side_bulge = 0.01f, s.b_pillar = -1.f, s.quarter_glass = false;
        s.head = LampStyle::Round, s.tail = LampStyle::Rectangle;
    }
    cars.push_back(muscle);

    CarModel suv;
    suv.name = "SUV";
    suv.length = 4.62f, suv.width = 1.92f, suv.height = 1.76f;
    suv.wheelbase = 2.78f, suv.front_overhang = 0.90f, suv.track = 1.62f;
    suv.ride_height = 0.24f, suv.wheel_radius = 0.37f, suv.wheel_width = 0.245f;
    {
        BodyShape& s = suv.shape;
        // The rear window covers only 4.54 - 4.40 = 0.14 m of length, so the back is nearly
        // upright, and 0.08 m remains behind it.
        s.cowl = 1.10f, s.roof_front = 1.82f, s.roof_rear = 4.40f, s.deck = 4.54f;
        s.nose_height = 0.98f, s.hood_height = 1.14f, s.deck_height = 1.18f, s.tail_height = 1.12f;
        s.belt_front = 1.12f, s.belt_rear = 1.17f;
        s.nose_round = 0.22f, s.tail_round = 0.1f, s.nose_pinch = 0.1f, s.tail_pinch = 0.05f;
        s.nose_drop = 0.12f, s.tail_drop = 0.05f;
        s.roof_width = 0.82f, s.side_bulge = 0.015f, s.roof_round = 0.07f, s.arch_flare = 0.03f;
        s.b_pillar = 0.30f, s.quarter_glass = true;
        s.head = LampStyle::Square, s.tail = LampStyle::Square, s.roof_spoiler = true;
    }
    cars.push_back(suv);

    CarModel sports;
    sports.name = "Sports";
    sports.length = 4.45f, sports.width = 1.96f, sports.height = 1.14f;
    sports.wheelbase = 2.65f, sports.front_overhang = 1.05f, sports.track = 1.66f;
    // The tyre's outer face is at 1.66 / 2 + 0.26 / 2 = 0.96 m, just inside the 0.98 m half width.
    // The other cars also keep their tyres within the body.
    sports.ride_height = 0.11f, sports.wheel_radius = 0.34f, sports.wheel_width = 0.26f;
    {
        BodyShape& s = sports.shape;
        s.cowl = 1.42f, s.roof_front = 2.10f, s.roof_rear = 2.62f, s.deck = 3.85f;
        s.nose_height = 0.55f, s.hood_height = 0.82f, s.deck_height = 0.96f, s.tail_height = 0.96f;
        s.belt_front = 0.78f, s.belt_rear = 0.94f;
        s.nose_round = 0.38f, s.tail_round = 0.18f, s.nose_pinch = 0.2f, s.tail_pinch = 0.06f;
        s.nose_drop = 0.12f, s.tail_drop = 0.06f;
        s.roof_width = 0.58f, s.side_bulge = 0.04f, s.shoulder_round = 0.08f, s.roof_round = 0.1f;
        s.arch_flare = 0.05f, s.b_pillar = -1.f, s.quarter_glass = false;
        s.head = LampStyle::Slim, s.tail = LampStyle::Slim;
    }
    cars.push_back(sports);

    CarModel pickup;
    pickup.name = "Pickup";
    pickup.length = 5.25f, pickup.width = 1.96f, pickup.height = 1.82f;
    pickup.wheelbase = 3.30f, pickup.front_overhang = 0.95f, pickup.track = 1.66f;
    pickup.ride_height = 0.26f, pickup.wheel_radius = 0.38f, pickup.wheel_width = 0.25f;
    {
        BodyShape& s = pickup.shape;
        s.cowl = 1.55f, s.roof_front = 2.20f, s.roof_rear = 3.05f, s.deck = 3.13f;
        s.nose_height = 1.08f, s.hood_height = 1.20f, s.deck_height = 1.22f, s.tail_height = 1.16f;
        s.belt_front = 1.16f, s.belt_rear = 1.18f;
        s.nose_round = 0.15f, s.tail_round = 0.05f, s.nose_pinch = 0.06f, s.tail_pinch = 0.02f;
        s.nose_drop = 0.08f, s.tail_drop = 0.02f;
        s.roof_width = 0.8f, s.roof_round = 0.06f, s.shoulder_round = 0.04f, s.arch_flare = 0.04f;
        s.b_pillar = 0.45f, s.quarter_glass = false;
        // The bed starts 0.07 m behind the rear window base (deck, 3.13) and has 5.25 - 3.20 =
        // 2.05 m up to the tail.
        s.bed = true, s.bed_start = 3.20f, s.bed_floor = 0.86f;
        s.head = LampStyle::Square, s.tail = LampStyle::Rectangle;
    }
    cars.push_back(pickup);
    return cars;
}

// A function-local static is initialised once even when several threads arrive together.
const std::vector<CarModel>& Cars() {
    static const std::vector<CarModel> cars = MakeCars();
    return cars;
}

}  // namespace

// The height equals the wheel radius, so the tyre just touches the ground at y = 0; ride_height
// plays no part. The Hatchback's front left wheel is at (-0.765, 0.31, 1.29).
glm::vec3 CarModel::WheelPosition(WheelCorner corner) const {
    const bool front = corner == WheelCorner::FrontLeft || corner == WheelCorner::FrontRight;
    const bool left = corner == WheelCorner::FrontLeft || corner == WheelCorner::RearLeft;
    return {left ? -track * 0.5f : track * 0.5f, wheel_radius, front ? wheelbase * 0.5f : -wheelbase * 0.5f};
}

int CarCount() {
    return static_cast<int>(Cars().size());
}

// The range is the caller's duty, as the assert goes away when NDEBUG is defined. The result
// refers to the table's own entry, not a copy.
const CarModel& CarModelAt(int index) {
    assert(index >= 0 && index < CarCount());
    return Cars()[static_cast<size_t>(index)];
}

// The list follows the enumerators by hand, so a corner cast to int indexes the result (RearLeft
// is 2). Reordering WheelCorner means reordering this too.
std::array<glm::vec3, 4> WheelPositions(const CarModel& car) {
    return {car.WheelPosition(WheelCorner::FrontLeft), car.WheelPosition(WheelCorner::FrontRight),
            car.WheelPosition(WheelCorner::RearLeft), car.WheelPosition(WheelCorner::RearRight)};
}

}  // namespace ts
