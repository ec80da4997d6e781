#pragma once
// Every key the game keeps in the store, composed in one place per family. Saved games rely on
// these exact texts, odd spellings included ("_ClutchUnloked_", "PLayerName").

#include <optional>
#include <string>
#include <string_view>

#include "kits/parking/parking_keys.h"

namespace ts::keys {

// Fixed keys.
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kCarSelected = "CarSelected";
inline constexpr std::string_view kQuality = "Quality";
inline constexpr std::string_view kResolution = "Resolution";
inline constexpr std::string_view kBloom = "Bloom";
inline constexpr std::string_view kDpiFactor = "DPIfactor";
inline constexpr std::string_view kPlayerName = "PLayerName";
inline constexpr std::string_view kShaft = "Shaft";
inline constexpr std::string_view kAmplifyColor = "amplifyColor";
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kTuningIndex = "TuningIndex";
inline constexpr std::string_view kRaceIndex = "RaceIndex";
inline constexpr std::string_view kScreenShotNumber = "ScreenShotNumber";
inline constexpr std::string_view kRacesFinished = "RacesFinished";  // track races driven to the finish
// The driving scenes' display extras, 1 on: the frame-time label and the 16:9 picture.
inline constexpr std::string_view kShowFrameTime = "ShowFrameTime";
inline constexpr std::string_view kLetterbox = "Letterbox";
inline constexpr std::string_view kGhostShown = "GhostShown";  // 1: races show the best run's ghost (default)

// Defaults the readers of a fresh store use.
inline constexpr float kDefaultGloss = 0.95f;
inline constexpr float kDefaultGlassAlpha = 1.f;
inline constexpr float kDefaultRimChannel = 1.f;
inline constexpr float kDefaultLife = 100.f;
inline constexpr std::string_view kDefaultPlateText = "ZNK";
inline constexpr std::string_view kDefaultPlayerName = " ";

// Per-car, per-track.
std::string CarUnlocked(int car);       // 12CarUnlocked
std::string TrackUnlocked(int track);   // 2TrackUnlocked
std::string TrackScore(int track);      // 2TrackScore
std::string TrackBestTime(int track);   // 2BestTime: the fastest finish in seconds (float)
std::string TrackBestSplits(int track); // 2BestSplits: that run's time at each checkpoint ("12.340,25.100")
std::string Life(std::string_view repair_car_name);  // Coupe_Life

enum class Channel { R, G, B, A };
// "RedMat", "GreenMat", "BlueMat" (alpha has no key).
std::string BodyColor(int car, Channel channel);
std::string Gloss(int car);             // 3GlossMat
std::string Metal(int car);             // 3MetalMat
std::string Livery(int car);            // 3Livery
std::string Glass(int car, Channel channel);      // 3GlassR .. 3GlassA
std::string RimColor(int car, Channel channel);   // 3wheel1R
std::string NeonColor(int car, Channel channel);  // 3neonR
std::string PulseSpeed(int car);                  // 3PulseSpeed
std::string SmokeColor(int car, Channel channel); // 3smokeR
std::string Plate(int car);             // Plate3
std::string PlateText(int car);         // Plate_Text3
std::string WindShieldDecal(int car);   // WindShield_Decal3

enum class BodyPart { FrontBumper, RearBumper, SideSkirt, Hood, Roof, Spoiler, Wheels };
inline constexpr int kBodyPartCount = 7;
// Coupe_Hood_2 = 1 once bought.
std::string PartBought(std::string_view car_name, BodyPart part, int part_index);
// 3HoodSelected; the wheels' key is "WheelSelected".
std::string PartSelected(int car, BodyPart part);

enum class Stage { Engine, Turbo, Brake, Clutch, N2O };
inline constexpr int kStageCount = 5;
// 3_EngineLevelSelected_
std::string StageSelected(int car, Stage stage);
// Coupe_EngineUnlocked_2; the clutch's is "_ClutchUnloked_".
std::string StageUnlocked(std::string_view car_name, Stage stage, int stage_index);
std::string EngineStats(std::string_view car_name);  // Coupe_EngineStats
std::string TurboStats(std::string_view car_name);   // Coupe_TurboStats
std::string BrakeStats(std::string_view car_name);   // Coupe_BrakeStats

enum class SuspensionDetail { FrontCamber, BackCamber, FrontOffset, BackOffset, FrontHeight, BackHeight };
std::string Suspension(std::string_view car_name, SuspensionDetail detail);  // Coupe_FrontCamber

// The car-parking kit's keys (its statistics, coins, car choice and upgrades) are its own, in
// kits/parking/parking_keys.h, and part of this namespace.

// Livery values: 99..104 pick painted slot 0..5, anything else a predefined picture.
inline constexpr int kFirstPaintedLivery = 99;
inline constexpr int kPaintedLiverySlots = 6;
bool IsPaintedLivery(int livery_value);
std::optional<int> PaintedLiverySlot(int livery_value);
int PaintedLiveryValue(int slot);
// Livery_30.png for car 3, slot 0 (car and slot in decimal with nothing between them).
std::string LiveryFileName(int car, int slot);

}  // namespace ts::keys
