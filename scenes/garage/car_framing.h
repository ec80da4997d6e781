#pragma once
// Framing the garage's car: where the orbit camera stands so the car (or the part a screen is about)
// fills the room the screen's panels leave, whatever the car's length and the window's shape.

#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ui/pixel_rect.h"

namespace ts {

class GameObject;

// A part of the screen in normalised device coordinates: x and y from -1 to 1, y up.
struct ScreenArea {
    float left = -1.f, right = 1.f, bottom = -1.f, top = 1.f;
};

// The screen less the pieces that cover it: a piece as wide as half the screen is a bar and takes
// the top or the bottom off; a narrower one takes the side its middle is on. Empty covers leave the
// whole screen.
ScreenArea FreeArea(PixelRect screen, const std::vector<PixelRect>& covers);

// Where the camera stands: `target` is the point it orbits at `distance`, looking along its
// rotation.
struct CameraFraming {
    glm::vec3 target{0.f};
    float distance = 0.f;
};

// The nearest camera, turned by `rotation` (vertical field of view `fov_degrees`, width over height
// `aspect`), that shows every point inside `area` shrunk by `margin` (a share of its size on each
// side), the points centred in it along the loose direction. `pivot` is the point the answer's
// target is taken level with (a plane through it, facing the camera). The camera keeps at least
// `min_distance` from that plane, so a view along the car's length does not crowd it with
// perspective. Nothing when there are no points or no room.
std::optional<CameraFraming> FramePoints(const std::vector<glm::vec3>& points, glm::vec3 pivot,
                                         glm::quat rotation, float fov_degrees, float aspect, ScreenArea area,
                                         float margin, float min_distance = 0.f);

// The corners of the box round every mesh shown under `object`, in the space of `frame` (the stand
// the car stands on). Nothing when no mesh is shown.
std::optional<std::vector<glm::vec3>> ShownCorners(const GameObject& object, const GameObject& frame);

}  // namespace ts
