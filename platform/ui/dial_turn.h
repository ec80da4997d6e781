#pragma once
// The arithmetic of an on-screen dial the player turns by dragging round its centre (steering
// wheels): how far a drag turned it, and how it springs back once let go.

#include <glm/vec2.hpp>

namespace ts {

// Too near the centre a pointer's angle is noise.
inline constexpr float kDialDeadZone = 4.f;

// The turn in degrees, clockwise as the player sees the screen (y growing downwards), of a pointer
// moving from `from` to `to` round `centre`; 0 when either point lies within the dead zone.
float DialTurn(glm::vec2 centre, glm::vec2 from, glm::vec2 to);
// `angle` moved `step` degrees back towards 0, stopping there.
float SpringBack(float angle, float step);

}  // namespace ts
