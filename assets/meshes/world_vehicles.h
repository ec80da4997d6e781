#pragma once
// The other vehicles of the world, low-poly and built like the world pieces (shared meshes,
// world materials). All face +Z with their origin on the ground (boats: on the water line).

#include "platform/engine/scene.h"

namespace ts {

// A 32 m car ferry: Hull, Deck, Cabin, and a "Ramp" at the bow that turns about its hinge.
GameObject& BuildFerry(Scene& scene, Transform* parent = nullptr);
// Style 0: a speedboat; 1: a small cabin boat.
GameObject& BuildBoat(Scene& scene, int style, Transform* parent = nullptr);
// A 12 m bus, tagged "Bus", with wheels WheelFL, WheelFR, WheelRL, WheelRR.
GameObject& BuildBus(Scene& scene, Transform* parent = nullptr);
// A tractor unit with a "Hitch" child over its rear axle where a trailer's kingpin sits.
GameObject& BuildTruck(Scene& scene, Transform* parent = nullptr);
// A box trailer with its kingpin at the "Hitch" child near the front.
GameObject& BuildTrailer(Scene& scene, Transform* parent = nullptr);
// A small propeller plane with a "Propeller" child that spins about Z.
GameObject& BuildPlane(Scene& scene, Transform* parent = nullptr);

}  // namespace ts
