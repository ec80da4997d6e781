#pragma once
// Whole-number sums that stop at the ends of the int range instead of wrapping round: a counter or
// balance pushed past the top must never turn negative, nor a debt pushed past the bottom positive.

#include <cstdint>
#include <limits>

namespace ts {

inline int SaturatingCast(int64_t value) {
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    return static_cast<int>(value < kMin ? kMin : value > kMax ? kMax : value);
}
inline int SaturatingAdd(int a, int b) {
    return SaturatingCast(int64_t{a} + int64_t{b});
}
inline int SaturatingSubtract(int a, int b) {
    return SaturatingCast(int64_t{a} - int64_t{b});
}

}  // namespace ts
