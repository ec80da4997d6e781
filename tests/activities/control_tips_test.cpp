#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "activities/control_tips.h"
#include "platform/input/input.h"

namespace ts {
namespace {

const TipControl kPedals{{Action::Throttle, Action::Brake}, "gas, brake"};

// A tip names what each action is bound to now: its key, else its gamepad input, the arrows while
// they drive the same actions, and nothing for an action bound to nothing.
TEST(ControlTips, NameTheBindingsInUse) {
    struct Case {
        const char* what;
        Action action;
        Binding binding;
        std::string pedals;
    };
    const Case cases[] = {
        {"the game's own keys", Action::Horn, DefaultBindings()[static_cast<size_t>(Action::Horn)],
         "W S / arrows: gas, brake"},
        {"a rebound key", Action::Throttle, {KeyCode::LeftShift, {KeyCode::None, PadAxis::RightTrigger}},
         "Left shift S / arrows: gas, brake"},
        {"an arrow taken by an action drives only that one", Action::Horn, {KeyCode::UpArrow, {}},
         "W S: gas, brake"},
        {"no key: the gamepad input", Action::Brake, {KeyCode::None, {KeyCode::JoystickA, PadAxis::None}},
         "W Pad A / arrows: gas, brake"},
        {"bound to nothing: left out", Action::Brake, {}, "W / arrows: gas, brake"},
    };
    for (const Case& c : cases) {
        Input input;
        Bindings bindings = DefaultBindings();
        bindings[static_cast<size_t>(c.action)] = c.binding;
        input.SetBindings(bindings);
        EXPECT_EQ(TipControlText(input, kPedals), c.pedals) << c.what;
    }
    Input input;
    Bindings none{};
    input.SetBindings(none);
    EXPECT_EQ(TipControlText(input, {{Action::Horn}, "horn"}), "") << "nothing to press: no tip";
    EXPECT_EQ(TipControlText(input, kPedals), "arrows: gas, brake") << "the arrows alone still drive";
}

// The controls share lines within the box's width whatever their names; the lead and tail lines
// stay as written around them.
TEST(ControlTips, KeepEveryLineOfControlsWithinTheBox) {
    const TipsText tips{{"Start the engine first."},
                        {kPedals,
                         {{Action::SteerLeft, Action::SteerRight}, "steer"},
                         {{Action::Handbrake}, "handbrake"},
                         {{Action::GearUp, Action::GearDown}, "gears"},
                         {{Action::Pause}, "pause"}},
                        {"Have fun."}};
    Input input;
    EXPECT_EQ(TipsTextFor(input, tips),
              "Start the engine first.\n"
              "W S / arrows: gas, brake    A D / arrows: steer\n"
              "Space: handbrake    E Q: gears    Esc: pause\n"
              "Have fun.");

    // The longest names there are, on every action.
    Bindings long_names{};
    const KeyCode keys[] = {KeyCode::KeypadEnter, KeyCode::KeypadMinus, KeyCode::RightShift, KeyCode::RightControl,
                            KeyCode::LeftControl, KeyCode::PageDown, KeyCode::KeypadPlus, KeyCode::RightAlt,
                            KeyCode::LeftShift, KeyCode::RightArrow, KeyCode::DownArrow};
    for (size_t i = 0; i < kActionCount; ++i) long_names[i].key = keys[i];
    input.SetBindings(long_names);
    std::istringstream lines(TipsTextFor(input, tips));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_LE(line.size(), kTipLineChars) << line;
    }
    EXPECT_GE(count, 5) << "the controls took more lines instead";
}

}  // namespace
}  // namespace ts
