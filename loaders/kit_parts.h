#pragma once
// What the tuning loader and the random look share: the body-kit alternatives of a built car as
// object lists, and showing one alternative of a list.

#include <string>
#include <string_view>
#include <vector>

#include "assets/meshes/body_kit.h"
#include "platform/core/ref.h"
#include "platform/engine/game_object.h"

namespace ts {

using PartList = std::vector<Ref<GameObject>>;

// The alternatives of `slot` on a BuildCar tree in order (for Wheels, the sets of the corner
// `wheel`: "WheelFL", "WheelFR", "WheelRL" or "WheelRR"). Empty when the car has no such slot.
PartList KitParts(GameObject& car, KitSlot slot, const char* wheel = "WheelFL");

// Hides every part of `parts` and shows entry `index`. An index outside the list (a model with
// fewer parts than the garage offers, or a bad stored value) shows entry 0 instead and returns
// false. An empty list is left alone (true). Parts already destroyed are skipped.
bool ShowOnlyPart(const PartList& parts, int index);

// Reports a part index the car cannot show, once per category and component (`reported` holds the
// categories already told).
void ReportMissingPart(std::vector<std::string>& reported, std::string_view who, std::string_view category,
                       int index, size_t count);

// A built car's body-kit alternatives, category by category, and its four corners' wheel sets:
// the part lists the components that dress a car (its own look, or a random one) work on.
struct BodyKitParts {
    PartList FrontBumpers;
    PartList RearBumpers;
    PartList SideSkirts;
    PartList Hoods;
    PartList Roofs;
    PartList spoilers;
    PartList WheelFR;
    PartList WheelRR;
    PartList WheelFL;
    PartList WheelRL;

    // Fills every list from a BuildCar tree.
    void FillFrom(GameObject& car);
};

// The six body categories' lists and the entry to show of each, in the garage's category order.
struct BodyKitLists {
    const PartList& frontBumpers;
    const PartList& rearBumpers;
    const PartList& sideSkirts;
    const PartList& hoods;
    const PartList& roofs;
    const PartList& spoilers;
};
struct BodyKitChoice {
    int frontBumper, rearBumper, sideSkirt, hood, roof, spoiler;
};
// Shows the chosen entry of each body category (an empty list is left alone); an entry the car
// cannot show falls back to entry 0 and is reported once per category through `reported`.
void ShowBodyKit(const BodyKitLists& lists, const BodyKitChoice& choice, std::vector<std::string>& reported,
                 std::string_view who);

// The four corners' wheel-set lists in the order the loaders keep them.
struct WheelLists {
    const PartList& fr;
    const PartList& rr;
    const PartList& fl;
    const PartList& rl;
};
// Shows set `index` on each of the four corners and hides their other sets; a corner with fewer
// sets shows its set 0 and is reported through `reported`.
void ShowWheelSet(const WheelLists& wheels, int index, std::vector<std::string>& reported,
                  std::string_view who);

}  // namespace ts
