#pragma once
// The cars of the garage as data: overall size, chassis layout (wheelbase, track, ride height,
// wheels) and the body shape the generator lofts. Everything is in metres in the car's own space:
// +Z forward, +Y up, +X to the car's right, origin on the ground midway between the axles.

#include <array>
#include <string>

#include <glm/vec3.hpp>

namespace ts {

enum class LampStyle { Rectangle, Round, Slim, Square };
enum class WheelCorner { FrontLeft, FrontRight, RearLeft, RearRight };

// The side profile and plan of the body. Distances along the car are measured from the nose.
struct BodyShape {
    float cowl = 1.2f;          // windscreen base
    float roof_front = 1.9f;    // windscreen top
    float roof_rear = 3.4f;     // rear window top
    float deck = 3.8f;          // rear window base
    float nose_height = 0.7f;   // top edge of the front face
    float hood_height = 0.95f;  // hood at the windscreen base
    float deck_height = 1.0f;   // rear lid at the rear window base
    float tail_height = 0.98f;  // top edge of the rear face
    float belt_front = 0.9f;    // shoulder line, front and rear
    float belt_rear = 0.95f;
    float nose_round = 0.25f;  // how far back the nose rounding reaches
    float tail_round = 0.2f;
    float nose_pinch = 0.12f;  // the front face is this much narrower on each side
    float tail_pinch = 0.08f;
    float nose_drop = 0.12f;  // the rounding pulls the front face's top and bottom edges in
    float tail_drop = 0.08f;
    float roof_width = 0.72f;  // roof half width as a share of the body half width
    float side_bulge = 0.02f;
    float shoulder_round = 0.06f;
    float roof_round = 0.08f;
    float hood_crown = 0.03f;
    float arch_gap = 0.05f;   // clearance above the tyre
    float arch_flare = 0.0f;  // extra width over the wheels
    float b_pillar = 0.45f;   // B pillar position between roof front and rear (<0: none)
    float pillar_width = 0.09f;
    bool quarter_glass = true;  // side glass reaches into the rear window zone
    bool bed = false;           // an open load bed behind the cab
    float bed_start = 0.f;
    float bed_floor = 0.75f;
    LampStyle head = LampStyle::Rectangle;
    LampStyle tail = LampStyle::Rectangle;
    float lamp_height = 0.0f;   // centre height of the head lamps above the bumper band (0: automatic)
    bool roof_spoiler = false;  // spoilers sit on the roof's rear edge (hatchbacks, SUVs)
};

struct CarModel {
    std::string name;
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.4f;
    float wheelbase = 2.6f;
    float front_overhang = 0.85f;  // nose to front axle
    float track = 1.55f;           // wheel centre to wheel centre across the car
    float ride_height = 0.16f;     // body bottom above the ground
    float wheel_radius = 0.31f;
    float wheel_width = 0.21f;
    BodyShape shape;

    glm::vec3 WheelPosition(WheelCorner corner) const;
    float NoseZ() const { return wheelbase * 0.5f + front_overhang; }
    float TailZ() const { return NoseZ() - length; }
    // Distance from the nose along the car to the car's own z.
    float ZAt(float from_nose) const { return NoseZ() - from_nose; }
};

int CarCount();
// Car `index` (0 .. CarCount()-1); an index out of range asserts.
const CarModel& CarModelAt(int index);
// The four wheel centres in WheelCorner order.
std::array<glm::vec3, 4> WheelPositions(const CarModel& car);

}  // namespace ts
