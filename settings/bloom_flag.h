#pragma once
// The stored bloom switch as the game's settings read it: the integer 1 or 0 they write, or the
// "On"/"Off" text the graphics menu writes under the same key. Nothing stored gives `def`; any
// other text gives kNotASwitch, which the readers treat like any integer other than 0 and 1.

namespace ts {

class PersistentStore;

inline constexpr int kNotASwitch = -1;

int ReadBloomFlag(const PersistentStore& store, int def);

}  // namespace ts
