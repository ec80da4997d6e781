/*
 * Checks the rules for changing a widget's value: who may change it, when listeners hear of it and
 * how bad values are handled. The setters come in three kinds: SetValue() and its like act as the
 * player would and return whether they were accepted, the Assign forms work on locked widgets too
 * and still notify, and the WithoutNotify forms are silent. Listeners feed counters or event
 * lists, so a test can tell a refused change from a silent one. The last test builds its widgets
 * in a scene's set-up function instead of the fixture's helpers.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace ts::testing {
namespace {

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    Canvas& canvas = MakeCanvas();
    ToggleGroup& group = canvas.gameObject().AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles start at y 0, 50 and 100 and are 40 high, so clicks at y 20 and 120 hit the
        // first and the third.
        Toggle& t = MakeWidget<Toggle>("T" + std::to_string(i), canvas.transform(), 0, i * 50.f, 40, 40);
        t.group = group;
        t.onValueChanged.AddListener(
            [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    Click({20, 20});
    EXPECT_TRUE(toggles[0]->isOn());
    Click({20, 120});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The one switched off reports before the one switched on.
    EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));

    Click({20, 120});
    EXPECT_TRUE(toggles[2]->isOn()) << "the group keeps its last toggle on";
    // The refusal holds for calls as well as for clicks, and neither adds an event.
    EXPECT_FALSE(toggles[2]->SetIsOn(false));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));

    // A hidden toggle leaves the group.
    toggles[2]->gameObject().SetActive(false);
    // With toggle 2 hidden, switching toggle 1 on no longer switches it off: both are on now, but
    // only toggle 1 counts for the group.
    EXPECT_TRUE(toggles[1]->SetIsOn(true));
    EXPECT_TRUE(toggles[2]->isOn());

    group.allowSwitchOff = true;
    EXPECT_TRUE(toggles[1]->SetIsOn(false));
    // Toggle 2 is still on, but the group does not count it while it is hidden.
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetsTest, AutomationIsRefusedWhereThePlayerWouldBe) {
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeBox("Panel", canvas.transform(), 0, 0, 1280, 720);
    int fired = 0;
    Button& button = MakeWidget<Button>("Button", panel.transform(), 0, 0, 100, 40);
    button.onClick.AddListener([&] { ++fired; });
    Slider& slider = MakeWidget<Slider>("Slider", panel.transform(), 0, 50, 100, 40);
    slider.onValueChanged.AddListener([&](float) { ++fired; });
    Toggle& toggle = MakeWidget<Toggle>("Toggle", panel.transform(), 0, 100, 100, 40);
    toggle.onValueChanged.AddListener([&](bool) { ++fired; });
    Dropdown& dropdown = MakeWidget<Dropdown>("Dropdown", panel.transform(), 0, 150, 100, 40);
    dropdown.options = {"a", "b"};
    dropdown.onValueChanged.AddListener([&](int) { ++fired; });
    InputField& field = MakeWidget<InputField>("Field", panel.transform(), 0, 200, 100, 40);
    field.onValueChanged.AddListener([&](const std::string&) { ++fired; });
    field.onEndEdit.AddListener([&](const std::string&) { ++fired; });
    std::vector<Widget*> all{&button, &slider, &toggle, &dropdown, &field};

    auto try_everything = [&] {
        int accepted = 0;
        // Each call returns a bool, so the sum is the number of calls accepted, and zero means
        // that all of them were refused.
        accepted += button.Press();
        accepted += slider.SetValue(0.5f);
        accepted += toggle.SetIsOn(true);
        accepted += dropdown.SetValue(1);
        accepted += dropdown.Open();
        accepted += field.SetText("x");
        accepted += field.Focus();
        accepted += field.SubmitText();
        // The widgets are 40 high and 50 apart, so these are the centres of all five, from the
        // button at y 20 to the field at y 220.
        for (float y : {20.f, 70.f, 120.f, 170.f, 220.f}) Click({50, y});
        return accepted;
    };
    struct Case {
        const char* name;
        std::function<void()> lock, unlock;
    };
    // Added before the cases run. It has no effect on the first three, and only the last one locks
    // it.
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"not interactable",
         [&] {
             for (Widget* w : all) w->interactable = false;
         },
         [&] {
             for (Widget* w : all) w->interactable = true;
         }},
        {"hidden panel", [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); }},
        {"disabled widgets",
         [&] {
             for (Widget* w : all) w->SetEnabled(false);
         },
         [&] {
             for (Widget* w : all) w->SetEnabled(true);
         }},
        {"locked canvas group", [&] { group.interactable = false; }, [&] { group.interactable = true; }},
    };
    for (const Case& c : cases) {
        c.lock();
        // Counting starts after the lock is in place, so only what the attempts cause is checked.
        fired = 0;
        EXPECT_EQ(try_everything(), 0) << c.name;
        EXPECT_EQ(fired, 0) << c.name;
        EXPECT_FALSE(dropdown.expanded()) << c.name;
        EXPECT_EQ(ui().focusedField(), nullptr) << c.name;
        // Each lock is lifted before the next is set, so every case shows that its own lock is
        // enough.
        c.unlock();
    }
    // Game code still shows values on a locked display widget.
    for (Widget* w : all) w->interactable = false;
    slider.AssignValue(0.25f);
    toggle.AssignIsOn(true);
    dropdown.AssignValue(1);
    field.AssignText("ZNK");
    // One event for each of the four calls. The field reports the change of text but not the end
    // of an edit, which would make five.
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(slider.Describe(), "value=0.25");
    EXPECT_EQ(toggle.Describe(), "isOn=true");
    EXPECT_EQ(dropdown.Describe(), "choice=1 \"b\"");
    EXPECT_EQ(field.Describe(), "text=\"ZNK\"");
    // A button without a label has nothing to quote, so its description shows the lock.
    EXPECT_EQ(button.Describe(), "interactable=false");
}

TEST_F(WidgetsTest, SettersFireOnlyOnChangeAndWithoutNotifyStaysSilent) {
    Canvas& canvas = MakeCanvas();
    int fired = 0;
    Slider& slider = MakeWidget<Slider>("Slider", canvas.transform(), 0, 0, 100, 20);
    slider.onValueChanged.AddListener([&](float) { ++fired; });
    Toggle& toggle = MakeWidget<Toggle>("Toggle", canvas.transform(), 0, 0, 100, 20);
    toggle.onValueChanged.AddListener([&](bool) { ++fired; });
    Dropdown& dropdown = MakeWidget<Dropdown>("Dropdown", canvas.transform(), 0, 0, 100, 20);
    dropdown.options = {"Low", "High"};
    dropdown.onValueChanged.AddListener([&](int) { ++fired; });

    slider.SetValueWithoutNotify(0.5f);
    toggle.SetIsOnWithoutNotify(true);
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(fired, 0);
    // True means that the call was accepted, not that something changed: the value was already
    // 0.5, so no listener is called.
    EXPECT_TRUE(slider.SetValue(0.5f));
    EXPECT_TRUE(toggle.SetIsOn(true));
    EXPECT_TRUE(dropdown.SetValue(1));
    EXPECT_EQ(fired, 0) << "the same value again is no change";

    LogCapture log;
    // With two options the last index is 1, so 7 is accepted, brought down to 1 and logged.
    EXPECT_TRUE(dropdown.SetValue(7));
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_TRUE(log.Contains("out of range"));
    dropdown.options.clear();
    // With no options left, the description gives choice 0 although 1 was chosen before.
    EXPECT_EQ(dropdown.Describe(), "choice=0 (no options)");
}

TEST_F(WidgetsTest, ImageFillAmountIsClamped) {
    Canvas& canvas = MakeCanvas();
    Image& bar = MakeWidget<Image>("Bar", canvas.transform(), 0, 0, 100, 20);
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.f);
    bar.SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.f);
    // A value strictly between the limits, so that keeping it after NaN cannot be mistaken for
    // clamping to 0 or 1.
    bar.SetFillAmount(0.5f);
    LogCapture log;
    bar.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.5f);
    EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(WidgetsTest, WidgetsBuiltBySceneSetUpWork) {
    int clicks = 0;
    engine.scenes().Register(
        {"Menu", [&](Scene& s) {
             GameObject& root = s.CreateObject("Canvas");
             root.AddComponent<Canvas>();
             GameObject& go = s.CreateObject("Play", &root.transform());
             go.AddComponent<UiRect>().SetAnchoredRect({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 60});
             go.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
         }});
    engine.scenes().LoadScene("Menu");
    // Runs a frame so that the change of scene is complete before the active scene is read. The
    // assertion stops the test if it is not, since the click would then land in the wrong scene.
    Frame();
    ASSERT_EQ(engine.activeScene().name(), "Menu");
    // The centre of a 1280x720 screen, where the 200x60 button covers x 540 to 740 and y 330 to
    // 390.
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ts::testing
