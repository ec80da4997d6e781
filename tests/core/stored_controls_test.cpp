/*
 * Checks how control bindings travel between the input system and the store. Each action has one
 * row for its key and one for its pad input, both saved as names. Reading starts from the defaults
 * and lets valid rows replace them, while a row that cannot be used is logged and leaves its
 * default in place.
 */
#include <gtest/gtest.h>

#include "core/stored_controls.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/persistent_store.h"

namespace ts {
namespace {

// Returns a reference into the array passed in. With a temporary such as DefaultBindings() it is
// valid only until the end of the full expression, so don't keep it in a variable.
const Binding& Of(const Bindings& b, Action a) {
    return b[static_cast<size_t>(a)];
}

TEST(StoredControls, AChangedBindingIsStoredUnderItsOwnKeysAndReadBack) {
    auto store = PersistentStore::InMemory();
    Input input;
    StoreBinding(*store, input, Action::Horn, {KeyCode::G, {KeyCode::None, PadAxis::LeftTrigger}});
    EXPECT_EQ(store->ReadString("ControlsHornKey"), "G");
    EXPECT_EQ(store->ReadString("ControlsHornPad"), "LeftTrigger");
    EXPECT_EQ(input.binding(Action::Horn).key, KeyCode::G) << "in use at once";

    // What the next start reads: the change, and the defaults for every other action.
    Input next;
    // A second Input that has never seen the change, so what it holds afterwards can only come
    // from the store.
    LoadStoredControls(*store, next);
    EXPECT_EQ(next.binding(Action::Horn), (Binding{KeyCode::G, {KeyCode::None, PadAxis::LeftTrigger}}));
    EXPECT_EQ(next.binding(Action::Throttle), Of(DefaultBindings(), Action::Throttle));

    RestoreDefaultControls(*store, next);
    EXPECT_EQ(next.bindings(), DefaultBindings());
    EXPECT_EQ(ReadStoredControls(*store), DefaultBindings());
    // Restoring leaves the default's name readable in the row, in place of the "G" stored above.
    EXPECT_EQ(store->ReadString("ControlsHornKey"), "H");
}

TEST(StoredControls, AStoredValueThatNamesNoInputOfItsDeviceFallsBackWithALogLine) {
    struct Case {
        const char* row;
        StoreValue value;
    };
    const Case cases[] = {
        {"ControlsThrottleKey", std::string("Warp")},       // no such key
        {"ControlsThrottleKey", std::string("JoystickA")},  // a pad button where a key goes
        {"ControlsThrottleKey", 87},                        // a number
        {"ControlsThrottlePad", std::string("W")},          // a key where a pad input goes
        {"ControlsThrottlePad", std::string("RightTrigger9")},
        {"ControlsThrottlePad", 3.5f},
    };
    for (const Case& c : cases) {
        auto store = PersistentStore::InMemory();
        // Only the get_if that matches the type held returns a pointer, so each case makes one
        // write, with its own type.
        if (const auto* s = std::get_if<std::string>(&c.value)) store->WriteString(c.row, *s);
        if (const auto* i = std::get_if<int32_t>(&c.value)) store->WriteInt(c.row, *i);
        if (const auto* f = std::get_if<float>(&c.value)) store->WriteFloat(c.row, *f);
        // Opened after the write, so the line looked for below comes from the reading.
        LogCapture log;
        // The whole set is compared: one bad row must not disturb the action's other device or any
        // other action.
        EXPECT_EQ(ReadStoredControls(*store), DefaultBindings()) << c.row;
        EXPECT_TRUE(log.Contains(c.row)) << c.row;
    }
    // "None" leaves an action without an input of that device, on purpose.
    auto store = PersistentStore::InMemory();
    store->WriteString("ControlsHornPad", "None");
    store->WriteString("ControlsHornKey", "None");
    LogCapture log;
    EXPECT_EQ(Of(ReadStoredControls(*store), Action::Horn), Binding{});
    // "None" is a valid choice, so unlike the rows above it must not be logged.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace ts
