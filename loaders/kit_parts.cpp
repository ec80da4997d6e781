/*
 * Turns a built car's part alternatives into lists and switches objects on and off so that one
 * entry per list is visible. ShowBodyKit and ShowWheelSet walk their lists through ShowOnlyPart,
 * and a false answer from it goes to ReportMissingPart. The caller owns the record of reported
 * categories and must pass the same one each time for warnings to stay single.
 */
#include "loaders/kit_parts.h"

#include <algorithm>

#include "assets/meshes/car_builder.h"
#include "platform/core/log.h"

namespace ts {

PartList KitParts(GameObject& car, KitSlot slot, const char* wheel) {
    PartList out;
    for (GameObject* part : BodyKitOptions(car, slot, wheel)) out.emplace_back(part);
    return out;
}

bool ShowOnlyPart(const PartList& parts, int index) {
    if (parts.empty()) return true;
    // The sign test comes first because a negative index cast to size_t would become huge. In a
    // list of 3, index 5 shows entry 0 and returns false. A destroyed entry keeps its place, so
    // the positions of the others do not shift.
    const bool fits = index >= 0 && static_cast<size_t>(index) < parts.size();
    const size_t shown = fits ? static_cast<size_t>(index) : 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i]) parts[i]->SetActive(i == shown);
    return fits;
}

void ReportMissingPart(std::vector<std::string>& reported, std::string_view who, std::string_view category,
                       int index, size_t count) {
    // Only the category is compared, so a second bad index in the same category stays silent too.
    if (std::find(reported.begin(), reported.end(), category) != reported.end()) return;
    reported.emplace_back(category);
    Log::Warn(
        Str(who, ": ", category, " ", index, " is not among the car's ", count, " parts; showing part 0"));
}

void ShowWheelSet(const WheelLists& wheels, int index, std::vector<std::string>& reported,
                  std::string_view who) {
    // Each corner has its own name and so its own category: one bad index can give up to four
    // warnings, one per short list.
    const std::pair<const PartList*, const char*> corners[] = {
        {&wheels.fr, "WheelFR"}, {&wheels.rr, "WheelRR"}, {&wheels.fl, "WheelFL"}, {&wheels.rl, "WheelRL"}};
    for (auto [list, name] : corners)
        if (!ShowOnlyPart(*list, index)) ReportMissingPart(reported, who, name, index, list->size());
}

void ShowBodyKit(const BodyKitLists& lists, const BodyKitChoice& choice, std::vector<std::string>& reported,
                 std::string_view who) {
    // The rows refer to the caller's lists without copying them, and pair each with its index and
    // the name used in a warning.
    const struct {
        const PartList& parts;
        int index;
        const char* category;
    } rows[] = {{lists.frontBumpers, choice.frontBumper, "front bumper"},
                {lists.rearBumpers, choice.rearBumper, "rear bumper"},
                {lists.sideSkirts, choice.sideSkirt, "side skirt"},
                {lists.hoods, choice.hood, "hood"},
                {lists.roofs, choice.roof, "roof"},
                {lists.spoilers, choice.spoiler, "spoiler"}};
    for (const auto& row : rows)
        if (!ShowOnlyPart(row.parts, row.index))
            ReportMissingPart(reported, who, row.category, row.index, row.parts.size());
}

void BodyKitParts::FillFrom(GameObject& car) {
    FrontBumpers = KitParts(car, KitSlot::FrontBumper);
    RearBumpers = KitParts(car, KitSlot::RearBumper);
    SideSkirts = KitParts(car, KitSlot::SideSkirt);
    Hoods = KitParts(car, KitSlot::Hood);
    Roofs = KitParts(car, KitSlot::Roof);
    spoilers = KitParts(car, KitSlot::Spoiler);
    WheelFR = KitParts(car, KitSlot::Wheels, "WheelFR");
    WheelRR = KitParts(car, KitSlot::Wheels, "WheelRR");
    WheelFL = KitParts(car, KitSlot::Wheels, "WheelFL");
    WheelRL = KitParts(car, KitSlot::Wheels, "WheelRL");
}

}  // namespace ts
