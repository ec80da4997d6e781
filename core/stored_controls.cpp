/*
 * Reads, writes and resets the control bindings, keeping the store and the input in step. Reading
 * starts from the defaults and lays each readable row over them, key and gamepad separately, so a
 * bad row costs only its own half. Writing stores the names first, then hands the input its whole
 * set with one entry replaced. Bindings are indexed by the action's number in both directions.
 */
#include "core/stored_controls.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/persistent_store.h"

namespace ts {
namespace {

Action ActionAt(size_t i) {
    return static_cast<Action>(i);
}

// "None" is an action left without an input of that device.
constexpr std::string_view kUnbound = "None";

}  // namespace

std::string ControlKeyStoreKey(Action action) {
    return Str("Controls", ActionName(action), "Key");
}

std::string ControlPadStoreKey(Action action) {
    return Str("Controls", ActionName(action), "Pad");
}

Bindings ReadStoredControls(const PersistentStore& store) {
    Bindings out = DefaultBindings();
    for (size_t i = 0; i < kActionCount; ++i) {
        const Action action = ActionAt(i);
        const std::string key_row = ControlKeyStoreKey(action);
        if (const std::optional<StoreValue> stored = store.Peek(key_row)) {
            // A row holding a number gives null here, leaves the key empty and ends in the warning
            // below.
            const std::string* name = std::get_if<std::string>(&*stored);
            std::optional<KeyCode> key = name ? KeyFromName(*name) : std::nullopt;
            // The unbound name is a valid choice in upper or lower case, so it replaces the
            // default instead of falling back to it.
            if (name && SameNameIgnoringCase(*name, kUnbound)) key = KeyCode::None;
            if (key && !IsPadButton(*key))
                out[i].key = *key;
            else
                Log::Warn(Str("controls: ", key_row, " is not a key; ", ActionLabel(action), " stays on ",
                              KeyName(out[i].key)));
        }
        const std::string pad_row = ControlPadStoreKey(action);
        if (const std::optional<StoreValue> stored = store.Peek(pad_row)) {
            const std::string* name = std::get_if<std::string>(&*stored);
            std::optional<PadInput> pad = name ? PadInputFromName(*name) : std::nullopt;
            // A default-made PadInput stands for no gamepad input, as KeyCode::None does for keys.
            if (name && SameNameIgnoringCase(*name, kUnbound)) pad = PadInput{};
            if (pad)
                out[i].pad = *pad;
            else
                Log::Warn(Str("controls: ", pad_row, " is not a gamepad input; ", ActionLabel(action),
                              " stays on ", PadInputName(out[i].pad)));
        }
    }
    return out;
}

void LoadStoredControls(const PersistentStore& store, Input& input) {
    input.SetBindings(ReadStoredControls(store));
}

void StoreBinding(PersistentStore& store, Input& input, Action action, const Binding& binding) {
    store.WriteString(ControlKeyStoreKey(action), KeyName(binding.key));
    store.WriteString(ControlPadStoreKey(action), PadInputName(binding.pad));
    // The input takes its bindings only as a full set here, so the other actions are copied along
    // unchanged.
    Bindings all = input.bindings();
    all[static_cast<size_t>(action)] = binding;
    input.SetBindings(all);
}

void RestoreDefaultControls(PersistentStore& store, Input& input) {
    // The defaults are written out as rows, not removed, so this save keeps them even if
    // DefaultBindings changes later.
    for (size_t i = 0; i < kActionCount; ++i) StoreBinding(store, input, ActionAt(i), DefaultBindings()[i]);
}

}  // namespace ts
