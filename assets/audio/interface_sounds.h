#pragma once
// Garage and menu sounds, mono at kSoundRate.

#include <vector>

namespace ts {

// Three button clicks: 0 a crisp tick, 1 a woody tock, 2 a soft double tap.
std::vector<float> ButtonClick(int variant, float seconds);
// A cash register: the drawer's rattle, then the bell.
std::vector<float> CashRegister(float seconds);
// Fitting a part: 0 a ratchet and a clunk, 1 an impact wrench, 2 a bolt dropping home with a
// spring's ping.
std::vector<float> FitPart(int variant, float seconds);
// A low double buzz for a refused purchase.
std::vector<float> Refusal(float seconds);
// The race start's lights: a short beep for each count, a longer higher one for "Go".
std::vector<float> StartBeep(bool go, float seconds);
// An aerosol can: the ball rattling as it is shaken, then the hiss.
std::vector<float> SprayCan(float seconds);

}  // namespace ts
