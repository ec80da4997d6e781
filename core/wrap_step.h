#pragma once
// Stepping through the garage's lists with arrow buttons, and indexing them with stored values.

#include <cstddef>
#include <cstdint>

namespace ts {

// `index` moved by `delta` around a list of `count` entries: one past the end gives 0, one before 0
// gives count - 1. An empty list has nothing to step through and gives 0.
constexpr int WrapStep(int index, int delta, int count) {
    if (count <= 0) return 0;
    int64_t next = (int64_t{index} + delta) % count;
    if (next < 0) next += count;
    return static_cast<int>(next);
}

constexpr int WrapStep(int index, int delta, size_t count) {
    return WrapStep(index, delta, static_cast<int>(count));
}

// A stored or passed-in index that lies outside the list (a save made before the list was
// shortened, a bad list button) falls back to entry 0 rather than reading past the end.
constexpr int IndexOrFirst(int index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count ? index : 0;
}

}  // namespace ts
