#pragma once
// The player's controls in the store: per action one text row for the key and one for the gamepad
// input, named "Controls<Action>Key" and "Controls<Action>Pad" ("ControlsThrottleKey" = "W",
// "ControlsThrottlePad" = "RightTrigger"), in the names scripts use. Only changed rows are written;
// an absent row is the default, and a row that names no input of its device (an unknown name, a
// gamepad button stored as a key, a number) is the default too, with a log line, and stays as it is
// until the player rebinds the action.

#include <string>

#include "platform/input/control_bindings.h"

namespace ts {

class Input;
class PersistentStore;

std::string ControlKeyStoreKey(Action action);
std::string ControlPadStoreKey(Action action);

Bindings ReadStoredControls(const PersistentStore& store);
// Reads them and hands them to the input: read at start, so the first scene drives with them.
void LoadStoredControls(const PersistentStore& store, Input& input);
// Writes one action's binding and puts it to use at once.
void StoreBinding(PersistentStore& store, Input& input, Action action, const Binding& binding);
// Every action back to the game's own controls, stored and in use.
void RestoreDefaultControls(PersistentStore& store, Input& input);

}  // namespace ts
