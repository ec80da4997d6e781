/*
 * Copies saved values from the store into labels in one pass when the scene starts. Nothing is
 * written back or refreshed, so a value that changes later shows only after another LoadState.
 */
#include "activities/statistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/money.h"
#include "activities/race_timer.h"
#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

void Show(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The shortest text that reads back as the same value: 25 shows as "25", 12.5 as "12.5".
std::string Number(float value) {
    char text[32];
    // Without a precision to_chars picks the shortest form, and any float fits in 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

void Statistics::Start() {
    LoadState();
}

void Statistics::LoadState() {
    const PersistentStore& store = engine().store();
    Show(TotalPassed, std::to_string(store.ReadInt(keys::kTotalPassed, 0)));
    Show(TotalFailed, std::to_string(store.ReadInt(keys::kTotalFailed, 0)));
    Show(PassedLevels, std::to_string(store.ReadInt(keys::kPassedLevels, 0)));
    Show(TotalCollisions, std::to_string(store.ReadInt(keys::kTotalCollisions, 0)));
    Show(TotalScores, money::Label(store.ReadInt(keys::kCoins, 0)));
    Show(RacesFinished, std::to_string(store.ReadInt(keys::kRacesFinished, 0)));
    for (const BestTime& row : BestTimes) {
        const float best = store.ReadFloat(keys::TrackBestTime(row.track), 0.f);
        Show(row.label, std::isfinite(best) && best > 0.f ? Timer::Format(best) : std::string("--"));
    }
    // Experience is whole points, but a fractional value saved as a float shows too.
    const float xp = store.ReadFloat(keys::kLevelXp, static_cast<float>(store.ReadInt(keys::kLevelXp, 0)));
    if (!levelXP) {
        // With no slider there is no upper limit to apply, only the floor at 0.
        Show(levelXpTXT, Number(std::max(0.f, xp)));
        return;
    }
    // std::clamp needs its upper bound at or above the lower one, hence the max. With maxValue
    // 100, 130 points are cut to 100, and the label below reads back what the slider holds.
    levelXP->AssignValue(std::clamp(xp, 0.f, std::max(0.f, levelXP->maxValue)));
    Show(levelXpTXT, Number(levelXP->value()));
}

}  // namespace ts
