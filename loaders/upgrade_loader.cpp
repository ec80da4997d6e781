/*
 * Raises the parking controller's engine power, top speed and brake power to the stored upgrade
 * levels. Start finds the controller on the same object, reads the selected car's id and levels,
 * and looks each level up in its table.
 */
#include "loaders/upgrade_loader.h"

#include <string_view>

#include "core/scene_names.h"
#include "core/store_keys.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {
namespace {

// The table's entry for a stored level, clamped into the table; false for an empty table.
bool Entry(const std::vector<float>& table, int level, float& out) {
    // With three entries, level 5 reads entry 2 and level -1 reads entry 0. The empty case must
    // leave first, as the upper clamp would give -1.
    if (table.empty()) return false;
    if (level < 0) level = 0;
    if (level >= static_cast<int>(table.size())) level = static_cast<int>(table.size()) - 1;
    out = table[static_cast<size_t>(level)];
    return true;
}

}  // namespace

void UpgradeLoader::Start() {
    const std::string_view scene_name = scene().name();
    // This is a substring match, so longer scene names that contain either name are skipped too.
    if (scene_name.find(kGarageScene) != std::string_view::npos ||
        scene_name.find(kMenuScene) != std::string_view::npos)
        return;
    car = GetComponent<ParkingCarController>();
    if (!car) {
        Log::Warn(Str("UpgradeLoader on ", gameObject().name(), ": no parking car controller to upgrade"));
        return;
    }
    const PersistentStore& store = engine().store();
    const int car_id = store.ReadInt(keys::kCarId, 0);
    auto level = [&](keys::ParkingUpgrade u) {
        return store.ReadInt(keys::ParkingUpgradeLevel(u, car_id), 0);
    };
    // The result can be ignored: on an empty table Entry leaves the controller's value untouched.
    Entry(enginePower, level(keys::ParkingUpgrade::Engine), car->enginePower);
    Entry(maxSpeed, level(keys::ParkingUpgrade::Speed), car->maxSpeed);
    Entry(brakeUpgrade, level(keys::ParkingUpgrade::Brake), car->brakePower);
}

}  // namespace ts
