#pragma once
// Weather and city sounds at kSoundRate. The loops are stereo and interleaved; the splash is mono.

#include <vector>

namespace ts {

std::vector<float> RainLoop(float seconds);
// Distant traffic: a low rumble, cars passing from side to side, now and then a far horn.
std::vector<float> CityLoop(float seconds);
std::vector<float> WindLoop(float seconds);
// A car-sized splash into water.
std::vector<float> Splash(float seconds);

}  // namespace ts
