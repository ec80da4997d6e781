#pragma once
// The performance stages the garage fitted to a car, as the store holds them.

#include <array>

#include "core/store_keys.h"

namespace ts {

class PersistentStore;

// Fitted stage per category (engine, turbo, brake, clutch, N2O) of car index `car`; absent: 0.
std::array<int, keys::kStageCount> StoredStages(const PersistentStore& store, int car);

}  // namespace ts
