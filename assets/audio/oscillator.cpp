/*
 * Builds the sine table once, on first use, and returns the same storage afterwards.
 */
#include "assets/audio/oscillator.h"

#include <array>
#include <cmath>

namespace ts {

const float* SineTable() {
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> values{};
        // The inclusive bound fills the extra entry that FastSine reads as index + 1.
        for (int i = 0; i <= kSineTableSize; ++i)
            values[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * M_PI * i / kSineTableSize));
        return values;
    }();
    return table.data();
}

}  // namespace ts
