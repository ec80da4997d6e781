/*
 * Records the clock at each checkpoint and compares it with a saved list from the best run. Awake
 * hooks Passed to the manager, Start decodes the saved list, and each pass appends to splits_ and
 * shows the difference until Update hides it. KeepAsBest writes only to the store, so best_ stays
 * the earlier run's and Listing goes on comparing with that.
 */
#include "activities/split_times.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/store_keys.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

constexpr std::string_view kMinus = "\u2212";  // a real minus sign, as wide as the plus

// Whole hundredths, so 0.004 behind is a tie and not "+0.00".
long long Hundredths(float seconds) {
    return std::llround(static_cast<double>(seconds) * 100.0);
}

}  // namespace

std::string SplitTimes::FormatDelta(float delta) {
    if (!std::isfinite(delta)) return "";
    const long long h = Hundredths(delta);
    // The sign is set apart first, since -42 / 100 is 0 and would lose it: -0.424 becomes h = -42
    // and then "0.42" behind a minus.
    const long long a = std::llabs(h);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld.%02lld", a / 100, a % 100);
    if (h == 0) return digits;
    return (h < 0 ? std::string(kMinus) : std::string("+")) + digits;
}

std::string SplitTimes::Encode(const std::vector<float>& splits) {
    std::string text;
    for (float s : splits) {
        char number[32];
        std::snprintf(number, sizeof number, "%.3f", static_cast<double>(s));
        if (!text.empty()) text += ',';
        text += number;
    }
    return text;
}

// All or nothing: one bad number, a falling value or a trailing comma empties the whole result, so
// a partial list never passes for a run. Equal neighbours are accepted.
std::vector<float> SplitTimes::Decode(std::string_view text) {
    std::vector<float> splits;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        float value = 0.f;
        auto [next, ec] = std::from_chars(at, end, value);
        // The clock only runs forwards: each split is later than the one before.
        if (ec != std::errc() || !std::isfinite(value) || value <= 0.f ||
            (!splits.empty() && value < splits.back()))
            return {};
        splits.push_back(value);
        if (next == end) break;
        if (*next != ',' || next + 1 == end) return {};
        at = next + 1;
    }
    return splits;
}

GameObject* SplitTimes::Shown() const {
    if (notice) return notice.get();
    return label ? &label->gameObject() : nullptr;
}

void SplitTimes::Awake() {
    if (GameObject* shown = Shown()) shown->SetActive(false);
    if (!manager) return;
    Ref<SplitTimes> self = this;
    manager->onCheckpoint.AddListener([self](int checkpoint) {
        if (self) self->Passed(checkpoint);
    });
}

void SplitTimes::Start() {
    best_ = Decode(engine().store().ReadString(keys::TrackBestSplits(trackIndex)));
    // Splits of another layout of the track compare nothing.
    if (manager && static_cast<int>(best_.size()) != manager->count()) best_.clear();
}

void SplitTimes::Passed(int checkpoint) {
    // Index i of splits_ must belong to checkpoint i, so a repeated or out-of-order event is
    // ignored.
    if (!timer || checkpoint != static_cast<int>(splits_.size())) return;
    splits_.push_back(timer->Now());
    // The split is already kept; only the display needs a label and a best time to compare.
    if (!label || static_cast<size_t>(checkpoint) >= best_.size()) return;
    const float delta = splits_.back() - best_[static_cast<size_t>(checkpoint)];
    label->text = FormatDelta(delta);
    // Coloured by the rounded value, so a difference shown as "0.00" is white.
    const long long h = Hundredths(delta);
    label->color = h < 0 ? aheadColor : h > 0 ? behindColor : glm::vec4{1.f, 1.f, 1.f, 1.f};
    // Cannot be null here, as the label was checked above.
    Shown()->SetActive(true);
    shown_for_ = 0.f;
}

void SplitTimes::Update() {
    GameObject* shown = Shown();
    if (!shown || !shown->activeSelf()) return;
    shown_for_ += engine().time().deltaTime;
    if (shown_for_ >= showSeconds) shown->SetActive(false);
}

void SplitTimes::KeepAsBest() {
    if (splits_.empty()) return;
    engine().store().WriteString(keys::TrackBestSplits(trackIndex), Encode(splits_));
}

std::string SplitTimes::Listing() const {
    std::string text;
    for (size_t i = 0; i < splits_.size(); ++i) {
        if (!text.empty()) text += '\n';
        // The last checkpoint is named Finish: with 3 in all, that is i = 2.
        const bool last = manager && static_cast<int>(i) + 1 == manager->count();
        text += (last ? std::string("Finish") : "CP " + std::to_string(i + 1)) + "   " + Timer::Format(splits_[i]);
        if (i < best_.size()) text += "   " + FormatDelta(splits_[i] - best_[i]);
    }
    return text;
}

}  // namespace ts
