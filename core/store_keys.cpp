/*
 * Composes store keys by joining a car or track number, or a name, with fixed text. Small joiners
 * in the unnamed namespace set the order of the parts, and families with several members pick
 * their text from a table indexed by the enum's value, so table order has to match enum order.
 * Nothing here touches the store or keeps state: callers pass the returned text on. The livery
 * helpers at the end convert between a stored value and a painted slot, and name that slot's
 * picture.
 */
#include "core/store_keys.h"

#include <array>

namespace ts::keys {
namespace {
// The number is plain decimal with no separator, so a suffix has to start with a non-digit to keep
// car 1 and car 12 apart.
std::string Front(int number, std::string_view suffix) { return std::to_string(number) + std::string(suffix); }
std::string Behind(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }
std::string Named(std::string_view name, std::string_view suffix) { return std::string(name) + std::string(suffix); }
// An enum class doesn't convert to an index by itself. R is 0 and A is 3, which the four-entry
// tables rely on.
size_t At(Channel c) { return static_cast<size_t>(c); }
}  // namespace

std::string CarUnlocked(int car) { return Front(car, "CarUnlocked"); }
std::string TrackUnlocked(int track) { return Front(track, "TrackUnlocked"); }
std::string TrackScore(int track) { return Front(track, "TrackScore"); }
std::string TrackBestTime(int track) { return Front(track, "BestTime"); }
std::string TrackBestSplits(int track) { return Front(track, "BestSplits"); }
std::string Life(std::string_view repair_car_name) { return Named(repair_car_name, "_Life"); }

std::string BodyColor(int car, Channel channel) {
    static constexpr std::array<std::string_view, 4> kSuffix = {"RedMat", "GreenMat", "BlueMat", "AlphaMat"};
    return Front(car, kSuffix[At(channel)]);
}
std::string Gloss(int car) { return Front(car, "GlossMat"); }
std::string Metal(int car) { return Front(car, "MetalMat"); }
std::string Livery(int car) { return Front(car, "Livery"); }
std::string Glass(int car, Channel channel) {
    static constexpr std::array<std::string_view, 4> kSuffix = {"GlassR", "GlassG", "GlassB", "GlassA"};
    return Front(car, kSuffix[At(channel)]);
}
std::string RimColor(int car, Channel channel) {
    // The digit 1 is part of the fixed text, not a wheel number taken from the arguments.
    static constexpr std::array<std::string_view, 4> kSuffix = {"wheel1R", "wheel1G", "wheel1B", "wheel1A"};
    return Front(car, kSuffix[At(channel)]);
}
std::string NeonColor(int car, Channel channel) {
    static constexpr std::array<std::string_view, 4> kSuffix = {"neonR", "neonG", "neonB", "neonA"};
    return Front(car, kSuffix[At(channel)]);
}
std::string PulseSpeed(int car) { return Front(car, "PulseSpeed"); }
std::string SmokeColor(int car, Channel channel) {
    static constexpr std::array<std::string_view, 4> kSuffix = {"smokeR", "smokeG", "smokeB", "smokeA"};
    return Front(car, kSuffix[At(channel)]);
}
std::string Plate(int car) { return Behind("Plate", car); }
std::string PlateText(int car) { return Behind("Plate_Text", car); }
std::string WindShieldDecal(int car) { return Behind("WindShield_Decal", car); }

std::string PartBought(std::string_view car_name, BodyPart part, int part_index) {
    // Both underscores sit in the infix so the index can follow directly. Reordering this table or
    // BodyPart alone would make one part's purchase answer for another's.
    static constexpr std::array<std::string_view, kBodyPartCount> kInfix = {
        "_FrontBumper_", "_RearBumper_", "_SideSkirt_", "_Hood_", "_Roof_", "_Spoiler_", "_Wheels_"};
    return Named(car_name, kInfix[static_cast<size_t>(part)]) + std::to_string(part_index);
}
std::string PartSelected(int car, BodyPart part) {
    // Selections are keyed by car index but purchases by car name, so reordering the cars shifts
    // the former and not the latter.
    static constexpr std::array<std::string_view, kBodyPartCount> kSuffix = {
        "FrontBumperSelected", "RearBumperSelected", "SideSkirtSelected", "HoodSelected",
        "RoofSelected",        "SpoilerSelected",    "WheelSelected"};
    return Front(car, kSuffix[static_cast<size_t>(part)]);
}

std::string StageSelected(int car, Stage stage) {
    // No stage index follows the last underscore, because the fitted stage is the value stored
    // under the key.
    static constexpr std::array<std::string_view, kStageCount> kSuffix = {
        "_EngineLevelSelected_", "_TurboLevelSelected_", "_BrakeLevelSelected_", "_ClutchLevelSelected_",
        "_N2OLevelSelected_"};
    return Front(car, kSuffix[static_cast<size_t>(stage)]);
}
std::string StageUnlocked(std::string_view car_name, Stage stage, int stage_index) {
    static constexpr std::array<std::string_view, kStageCount> kInfix = {
        "_EngineUnlocked_", "_TurboUnlocked_", "_BrakeUnlocked_", "_ClutchUnloked_", "_N2OUnlocked_"};
    return Named(car_name, kInfix[static_cast<size_t>(stage)]) + std::to_string(stage_index);
}
std::string EngineStats(std::string_view car_name) { return Named(car_name, "_EngineStats"); }
std::string TurboStats(std::string_view car_name) { return Named(car_name, "_TurboStats"); }
std::string BrakeStats(std::string_view car_name) { return Named(car_name, "_BrakeStats"); }

std::string Suspension(std::string_view car_name, SuspensionDetail detail) {
    // The size is a literal 6, so a new SuspensionDetail needs both a larger size and a new entry
    // here.
    static constexpr std::array<std::string_view, 6> kSuffix = {"_FrontCamber", "_BackCamber",  "_FrontOffset",
                                                                "_BackOffset",  "_FrontHeight", "_BackHeight"};
    return Named(car_name, kSuffix[static_cast<size_t>(detail)]);
}

// The upper bound is excluded: 99 + 6 is 105, so 104 is the last painted value.
bool IsPaintedLivery(int v) { return v >= kFirstPaintedLivery && v < kFirstPaintedLivery + kPaintedLiverySlots; }
std::optional<int> PaintedLiverySlot(int v) {
    // 98 gives no slot, 101 gives slot 2.
    if (!IsPaintedLivery(v)) return std::nullopt;
    return v - kFirstPaintedLivery;
}
// Expects a slot from 0 to 5, for which it undoes PaintedLiverySlot: slot 2 gives 101.
int PaintedLiveryValue(int slot) { return kFirstPaintedLivery + slot; }
std::string LiveryFileName(int car, int slot) {
    // One-digit slots keep the names distinct: in Livery_125.png the last digit is slot 5 and the
    // rest is car 12. With a slot 10, car 1 would share Livery_110.png with car 11, slot 0.
    return "Livery_" + std::to_string(car) + std::to_string(slot) + ".png";
}

}  // namespace ts::keys
