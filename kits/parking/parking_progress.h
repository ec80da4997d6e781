#pragma once
// The car-parking kit's progress in the store: the statistics counters its levels keep and the
// level the next parking scene shows. Counters and coins saturate instead of wrapping.
//
// Writes: TotalPassed, TotalFailed, PassedLevels, TotalCollisions, Coins, LevelXP, LevelID.

#include "platform/store/persistent_store.h"

namespace ts::parking {

struct LevelResult {
    int level = 0;
    int coins = 0;  // reward, not negative
    int xp = 0;     // experience, not negative
};

// A level parked: one more pass, the level and all below it count as passed, reward and experience added.
void RecordPass(PersistentStore& store, const LevelResult& result);
// A level lost (time up or a crash).
void RecordFail(PersistentStore& store);
// One knock against anything but the ground.
void RecordCollision(PersistentStore& store);

// Level 0 is always open; each pass opens the next.
bool LevelUnlocked(const PersistentStore& store, int level);
// The level shown next, clamped into 0..level_count-1 (a stale or corrupt save shows a real level).
int StoredLevel(const PersistentStore& store, int level_count);
// Refused (false, nothing written) for a level outside the list or one not yet unlocked.
bool SelectLevel(PersistentStore& store, int level, int level_count);
// After a pass: the next level, or the last one again after the last.
void AdvanceLevel(PersistentStore& store, int level, int level_count);

}  // namespace ts::parking
