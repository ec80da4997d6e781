#pragma once
// The scenes' names, as the scene list registers them and every "load this scene" button, finish
// screen and camera reads them. Saved progress and automation scripts name scenes by these texts.

#include <array>
#include <string>

namespace ts {

inline constexpr const char* kMenuScene = "Menu";  // build index 0: where the game starts
inline constexpr const char* kGarageScene = "Garage";
inline constexpr const char* kCityScene = "City";
inline constexpr const char* kParkingScene = "Parking";
inline constexpr const char* kSchoolScene = "DrivingSchool";
inline constexpr const char* kCreditsScene = "Credits";
// The race tracks in race-selection order: a track's position is the number its saved keys start with.
inline constexpr std::array<const char*, 3> kTrackScenes = {"Track1", "Track2", "Track3"};

}  // namespace ts
