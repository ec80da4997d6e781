#pragma once
// A snowy stretch of a race course: a mountain shoulder beside the longest straight run (away from
// the start line), on the outside of the loop, with snow-covered pines, boulders and snowbanks, and
// snow on both verges of that run. The snow is authored while the scene is built: a "SnowTrigger"
// at the field's centre reaches every piece of the field, and ApplySnow writes it into their own
// materials; the running game changes nothing.

#include <vector>

#include "scenes/driving/road_chain.h"

namespace ts {

class GameObject;
class Scene;
class Transform;

// Builds the field under `parent` ("SnowField") and applies its snow to the scene as built so far.
// Scenery trees the shoulder would bury go; any other renderer within the trigger's reach gets
// materials of its own first, so the snow never spreads through a shared material. Null (and a
// log line) when the course has no straight run apart from the start line's.
GameObject* AddSnowField(Scene& scene, Transform* parent, const std::vector<LaidPiece>& laid);

}  // namespace ts
