/*
 * Reads and writes the parking counters and the chosen level in the store. PassedLevels doubles as
 * the count of levels passed and the highest unlocked index. SelectLevel checks that lock, while
 * AdvanceLevel writes the next index without consulting it.
 */
#include "kits/parking/parking_progress.h"

#include <algorithm>

#include "kits/parking/parking_keys.h"
#include "platform/core/log.h"
#include "platform/core/saturating.h"

namespace ts::parking {
namespace {

void AddTo(PersistentStore& store, std::string_view key, int amount) {
    store.WriteInt(key, SaturatingAdd(store.ReadInt(key, 0), amount));
}

}  // namespace

void RecordPass(PersistentStore& store, const LevelResult& result) {
    AddTo(store, keys::kTotalPassed, 1);
    const int passed = store.ReadInt(keys::kPassedLevels, 0);
    // Passing level 4 stores 5, which unlocks level 5; the outer max keeps a replay of level 1
    // from lowering it to 2.
    store.WriteInt(keys::kPassedLevels, std::max(passed, SaturatingAdd(std::max(result.level, 0), 1)));
    // A negative reward adds nothing rather than taking coins away.
    AddTo(store, keys::kCoins, std::max(result.coins, 0));
    AddTo(store, keys::kLevelXp, std::max(result.xp, 0));
}

void RecordFail(PersistentStore& store) {
    AddTo(store, keys::kTotalFailed, 1);
}

void RecordCollision(PersistentStore& store) {
    AddTo(store, keys::kTotalCollisions, 1);
}

bool LevelUnlocked(const PersistentStore& store, int level) {
    return level >= 0 && level <= store.ReadInt(keys::kPassedLevels, 0);
}

int StoredLevel(const PersistentStore& store, int level_count) {
    // std::clamp needs its lower bound no greater than its upper, which an empty list would break
    // with -1.
    if (level_count <= 0) return 0;
    return std::clamp(store.ReadInt(keys::kLevelId, 0), 0, level_count - 1);
}

bool SelectLevel(PersistentStore& store, int level, int level_count) {
    if (level < 0 || level >= level_count) {
        Log::Warn(Str("Parking: no level ", level, " among ", level_count));
        return false;
    }
    if (!LevelUnlocked(store, level)) return false;
    store.WriteInt(keys::kLevelId, level);
    return true;
}

void AdvanceLevel(PersistentStore& store, int level, int level_count) {
    if (level_count <= 0) return;
    // With ten levels, passing level 9 clamps 10 back to 9.
    store.WriteInt(keys::kLevelId, std::clamp(level + 1, 0, level_count - 1));
}

}  // namespace ts::parking
