/*
 * Reduces a stored integer or text to one integer.
 */
#include "settings/bloom_flag.h"

#include <string>
#include <variant>

#include "core/store_keys.h"
#include "platform/store/persistent_store.h"

namespace ts {

int ReadBloomFlag(const PersistentStore& store, int def) {
    const auto value = store.Peek(keys::kBloom);
    if (!value) return def;
    // Integers pass through unchecked: a stored 7 returns 7, so callers must test for both 0 and
    // 1.
    if (const auto* number = std::get_if<int32_t>(&*value)) return *number;
    if (const auto* text = std::get_if<std::string>(&*value)) {
        if (*text == "On") return 1;
        if (*text == "Off") return 0;
    }
    return kNotASwitch;
}

}  // namespace ts
