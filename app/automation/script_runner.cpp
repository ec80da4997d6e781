/*
 * Plays a parsed script against a running engine, one call of Tick at a time. Steps are taken in
 * order from next_, and Run carries each one out by feeding input, driving widgets, writing to the
 * store or checking an expectation. Several steps can run in one tick; a step that takes time
 * leaves its remainder in member fields, which later ticks work off before the next step starts.
 * RunSetup shares next_ with Tick: called before it, it consumes the store steps at the head of
 * the script and Tick goes on from there. A failure is written to failure_ and sets the state to
 * Failed, after which no further step runs.
 */
#include "app/automation/script_runner.h"

#include <cmath>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/input/control_bindings.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace ts::automation {
namespace {

// Exact comparison, used for integers and texts. Texts are ordered character by character, not by
// the number they spell: "900" < "1000" is false because '9' sorts after '1'.
template <typename T>
bool Holds(Compare c, const T& actual, const T& expected) {
    switch (c) {
        case Compare::Equal:
            return actual == expected;
        case Compare::NotEqual:
            return actual != expected;
        case Compare::Less:
            return actual < expected;
        case Compare::LessEqual:
            return actual <= expected;
        case Compare::Greater:
            return actual > expected;
        case Compare::GreaterEqual:
            return actual >= expected;
    }
    // Reached only if c holds none of the enumerators; the expectation then counts as not met.
    return false;
}

bool HoldsFloat(Compare c, float actual, float expected) {
    // Equality of floats tolerates the last digits a script cannot write.
    float tolerance = 1e-4f * std::max(1.f, std::abs(expected));
    bool equal = std::abs(actual - expected) <= tolerance;
    switch (c) {
        case Compare::Equal:
            return equal;
        case Compare::NotEqual:
            return !equal;
        case Compare::Less:
            return actual < expected && !equal;
        case Compare::LessEqual:
            return actual < expected || equal;
        case Compare::Greater:
            return actual > expected && !equal;
        case Compare::GreaterEqual:
            return actual > expected || equal;
    }
    return false;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Names the type along with the value, because a store expectation also fails on a type mismatch,
// where the two numbers alone could look the same.
std::string Describe(const std::optional<StoreValue>& v) {
    if (!v) return "no value";
    if (auto* i = std::get_if<int32_t>(&*v)) return "the integer " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&*v)) return "the float " + FormatValue(Value{*f});
    return "the text " + Quote(std::get<std::string>(*v));
}

// Ticks a drag spends moving. The press comes one tick before the first move and the release one
// tick after the last, so the step after a drag starts 10 ticks after the press.
constexpr int kDragFrames = 8;

}  // namespace

// A script with parse errors starts out as Failed, so neither RunSetup nor Tick runs any of its
// steps. All the errors are joined into failure_, one per line, without the final line break.
ScriptRunner::ScriptRunner(Engine& engine, Script script) : engine_(engine), script_(std::move(script)) {
    if (!script_.ok()) {
        std::ostringstream out;
        for (const ParseError& e : script_.errors) out << "line " << e.line << ": " << e.message << "\n";
        failure_ = out.str();
        if (!failure_.empty()) failure_.pop_back();
        state_ = State::Failed;
    }
}

// Always returns false, so that a branch of Run can record the reason and stop the script in one
// return statement. Both parts pass through Printable, so line breaks inside why come out escaped
// and the message stays on one line.
bool ScriptRunner::Fail(const Step& step, const std::string& why) {
    failure_ = "line " + std::to_string(step.line) + ": " + Printable(step.source) + ": " + Printable(why);
    state_ = State::Failed;
    return false;
}

// Returns null only after calling Fail, so callers just return false and must not report again. A
// tag is looked up in the active scene alone and finds active objects; a name also finds inactive
// ones, which `expect inactive` depends on, and falls back to the persistent scene.
GameObject* ScriptRunner::FindObject(const Step& step, const std::string& name) {
    if (name.starts_with("tag:")) {
        const std::string tag = name.substr(4);
        if (GameObject* o = engine_.activeScene().FindWithTag(tag)) return o;
        Fail(step, "no active object tagged '" + tag + "' in scene '" + engine_.activeScene().name() + "'");
        return nullptr;
    }
    if (GameObject* o = engine_.activeScene().FindIncludingInactive(name)) return o;
    if (GameObject* o = engine_.persistentScene().FindIncludingInactive(name)) return o;
    Fail(step, "no object named '" + name + "' in scene '" + engine_.activeScene().name() + "'");
    return nullptr;
}

// Stops at the first step that is not a store write or store check, even if more store steps
// follow later. It never sets Finished: when it has consumed the whole script, the next Tick does
// that.
ScriptRunner::State ScriptRunner::RunSetup() {
    while (state_ == State::Running && next_ < script_.steps.size()) {
        const Step& step = script_.steps[next_];
        bool setup_step =
            std::holds_alternative<SetStore>(step.action) || std::holds_alternative<ExpectStore>(step.action);
        if (!setup_step) break;
        ++next_;
        Run(step);
    }
    return state_;
}

// Does one thing per tick: feed the next path point, or release the button once the path is used
// up, or count down the settling frame. A click has an empty path, so its release comes on the
// tick right after the press.
void ScriptRunner::AdvanceGesture() {
    Input& input = engine_.input();
    if (gesture_index_ < gesture_path_.size()) {
        auto [x, y] = gesture_path_[gesture_index_++];
        input.FeedPointerPosition({x, y});
        return;
    }
    if (gesture_active_) {
        input.FeedMouseButton(0, false);
        gesture_active_ = false;
        gesture_settle_ = 1;  // one frame for the release to reach the widgets
        return;
    }
    if (gesture_settle_ > 0) --gesture_settle_;
}

ScriptRunner::State ScriptRunner::Tick() {
    if (state_ != State::Running) return state_;
    // Ends the `key press` steps of the previous tick. This stands before the wait checks so that
    // a key followed by a long wait is still held for one tick only. Two presses in adjacent steps
    // go down in the same tick and come up together here.
    for (const std::string& key : keys_to_release_)
        if (auto code = KeyFromName(key)) engine_.input().FeedKey(*code, false);
    keys_to_release_.clear();

    if (gesture_active_ || gesture_settle_ > 0) {
        AdvanceGesture();
        // Tested again because the call above may have just used up the settling frame; the script
        // then goes on within this same tick. For a click pressed in tick 1, the release is in
        // tick 2 and the next step in tick 3.
        if (gesture_active_ || gesture_settle_ > 0) return state_;
    }
    // The count drops by one per tick and the script resumes on the tick that brings it to 0, so
    // after `wait 30` the next step runs 30 ticks later. `wait 0` does not hold the script at all.
    if (frames_to_wait_ > 0 && --frames_to_wait_ > 0) return state_;
    if (wait_until_) {
        // Compares with the same clock the wait step read when it set the deadline. The small
        // slack keeps rounding in the summed times from costing an extra frame.
        if (engine_.time().unscaledTime + 1e-9 < *wait_until_) return state_;
        wait_until_.reset();
    }
    // Runs steps back to back in one tick until one of them takes time, fails or quits.
    while (state_ == State::Running && next_ < script_.steps.size()) {
        const Step& step = script_.steps[next_++];
        if (!Run(step)) break;
        // Returns before the end-of-script test below, so a wait or gesture in the last step is
        // played out before the state becomes Finished.
        if (frames_to_wait_ > 0 || wait_until_ || gesture_active_) return state_;
    }
    // An empty script gets here on its first tick and finishes at once.
    if (state_ == State::Running && next_ >= script_.steps.size()) state_ = State::Finished;
    return state_;
}

// Returns false only when the step failed, with failure_ and state_ already set. Each type in
// Action needs its own branch below: a type matching none would reach the end of the lambda
// without returning a value.
bool ScriptRunner::Run(const Step& step) {
    Input& input = engine_.input();
    PersistentStore& store = engine_.store();
    return std::visit(
        [&](const auto& a) -> bool {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, WaitFrames>) {
                frames_to_wait_ = a.frames;
                return true;
            } else if constexpr (std::is_same_v<A, WaitSeconds>) {
                wait_until_ = engine_.time().unscaledTime + a.seconds;
                return true;
            } else if constexpr (std::is_same_v<A, KeyStep>) {
                // The name has to be one that KeyFromName knows, since the result is used
                // directly.
                KeyCode code = *KeyFromName(a.key);
                if (a.kind != KeyStep::Up) input.FeedKey(code, true);
                if (a.kind == KeyStep::Up) input.FeedKey(code, false);
                // The release is left to the start of the next Tick, so the engine has a frame in
                // which the key is down.
                if (a.kind == KeyStep::Press) keys_to_release_.push_back(a.key);
                return true;
            } else if constexpr (std::is_same_v<A, Click> || std::is_same_v<A, Drag>) {
                // Clears what an earlier gesture left behind; a click relies on the path being
                // empty.
                gesture_path_.clear();
                gesture_index_ = 0;
                float x1, y1, x2, y2;
                if constexpr (std::is_same_v<A, Click>) {
                    x1 = x2 = a.x;
                    y1 = y2 = a.y;
                } else {
                    x1 = a.x1, y1 = a.y1, x2 = a.x2, y2 = a.y2;
                    for (int i = 1; i <= kDragFrames; ++i) {
                        // Runs from 1/8 to 1, so the start point is not repeated and the last
                        // point is the end of the drag. From x 100 to 180 the moves go to 110, 120
                        // and so on up to 180.
                        float t = static_cast<float>(i) / kDragFrames;
                        gesture_path_.push_back({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
                    }
                }
                // The position goes in before the button, so that the press belongs to the
                // starting point and not to wherever the pointer was.
                input.FeedPointerPosition({x1, y1});
                input.FeedMouseButton(0, true);
                gesture_active_ = true;
                return true;
            } else if constexpr (std::is_same_v<A, PadStep>) {
                // As with keys, the axis name must be a known one. The value is fed once and
                // nothing here resets it, so a later step has to set it back to 0.
                input.FeedPadAxis(PadInputFromName(a.axis)->axis, a.value);
                return true;
            } else if constexpr (std::is_same_v<A, PointerAt>) {
                // Takes no time of its own: the next step runs in the same tick unless a wait
                // stands between.
                input.FeedPointerPosition({a.x, a.y});
                return true;
            } else if constexpr (std::is_same_v<A, PressWidget>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                auto* button = o->GetComponent<Button>();
                if (!button) return Fail(step, "'" + a.target + "' has no button");
                if (!button->Press())
                    return Fail(step, "'" + a.target + "' is not active or not interactable");
                return true;
            } else if constexpr (std::is_same_v<A, SlideWidget>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                auto* slider = o->GetComponent<Slider>();
                if (!slider) return Fail(step, "'" + a.target + "' has no slider");
                if (!slider->SetValue(a.value))
                    return Fail(step, "'" + a.target + "' is not active or not interactable");
                return true;
            } else if constexpr (std::is_same_v<A, ToggleWidget>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                auto* toggle = o->GetComponent<Toggle>();
                if (!toggle) return Fail(step, "'" + a.target + "' has no toggle");
                if (!toggle->SetIsOn(a.on))
                    return Fail(step, "'" + a.target + "' is not active or not interactable");
                return true;
            } else if constexpr (std::is_same_v<A, ChooseWidget>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                auto* dropdown = o->GetComponent<Dropdown>();
                if (!dropdown) return Fail(step, "'" + a.target + "' has no drop-down");
                // Checked ahead of SetValue so that a bad index gets its own message. With 3
                // options, 0 to 2 are accepted and 3 fails with "has 3 choices, no choice 3".
                if (a.index < 0 || a.index >= static_cast<int>(dropdown->options.size()))
                    return Fail(step, "'" + a.target + "' has " + std::to_string(dropdown->options.size()) +
                                          " choices, no choice " + std::to_string(a.index));
                if (!dropdown->SetValue(a.index))
                    return Fail(step, "'" + a.target + "' is not active or not interactable");
                return true;
            } else if constexpr (std::is_same_v<A, TypeWidget>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                auto* field = o->GetComponent<InputField>();
                if (!field) return Fail(step, "'" + a.target + "' has no input field");
                // The text is submitted only if the field accepted it; a refusal of either call
                // fails the step.
                if (!field->SetText(a.text) || !field->SubmitText())
                    return Fail(step, "'" + a.target + "' is not active or not interactable");
                return true;
            } else if constexpr (std::is_same_v<A, SetStore>) {
                // The type written follows how the script spelled the value, and `expect store`
                // later compares by that same type.
                if (auto* i = std::get_if<int>(&a.value))
                    store.WriteInt(a.key, *i);
                else if (auto* f = std::get_if<float>(&a.value))
                    store.WriteFloat(a.key, *f);
                else
                    store.WriteString(a.key, std::get<std::string>(a.value));
                return true;
            } else if constexpr (std::is_same_v<A, ExpectStore>) {
                // Types must match as well as values: a stored integer 1000 does not meet an
                // expected 1000.0. With no value or another type, ok stays false whatever the
                // operator, so even != fails for a key that is not there.
                std::optional<StoreValue> actual = store.Peek(a.key);
                bool ok = false;
                if (actual) {
                    if (auto* ei = std::get_if<int>(&a.value)) {
                        if (auto* ai = std::get_if<int32_t>(&*actual))
                            ok = Holds<int64_t>(a.compare, *ai, *ei);
                    } else if (auto* ef = std::get_if<float>(&a.value)) {
                        if (auto* af = std::get_if<float>(&*actual)) ok = HoldsFloat(a.compare, *af, *ef);
                    } else if (auto* as = std::get_if<std::string>(&*actual)) {
                        ok = Holds(a.compare, *as, std::get<std::string>(a.value));
                    }
                }
                if (!ok) return Fail(step, "expected " + FormatValue(a.value) + ", got " + Describe(actual));
                return true;
            } else if constexpr (std::is_same_v<A, ExpectText>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                Text* text = o->GetComponent<Text>();
                // Lets a script name a widget, such as a button, whose label sits on a child
                // object.
                if (!text) text = o->GetComponentInChildren<Text>(true);
                if (!text) return Fail(step, "'" + a.target + "' has no text label");
                if (!Holds(a.compare, text->text, a.text))
                    return Fail(step, "expected " + Quote(a.text) + ", got " + Quote(text->text));
                return true;
            } else if constexpr (std::is_same_v<A, ExpectActive>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                if (o->activeInHierarchy() != a.active)
                    return Fail(step, std::string("'") + a.target + "' is " +
                                          (o->activeInHierarchy() ? "active" : "inactive"));
                return true;
            } else if constexpr (std::is_same_v<A, ExpectScene>) {
                const std::string& name = engine_.scenes().activeSceneName();
                if (name != a.name) return Fail(step, "the active scene is '" + name + "'");
                return true;
            } else if constexpr (std::is_same_v<A, ExpectFill>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                auto* image = o->GetComponent<Image>();
                if (!image) return Fail(step, "'" + a.target + "' has no image");
                if (!HoldsFloat(a.compare, image->fillAmount(), a.value))
                    return Fail(step, "fill amount is " + FormatValue(Value{image->fillAmount()}));
                return true;
            } else if constexpr (std::is_same_v<A, Screenshot>) {
                // The callback is optional. It returns an empty text on success and otherwise the
                // reason, which becomes the failure message.
                if (!screenshot_) return Fail(step, "screenshots need a window (run without --headless)");
                std::string why = screenshot_(a.path);
                if (!why.empty()) return Fail(step, why);
                return true;
            } else if constexpr (std::is_same_v<A, EchoStep>) {
                // The frames before have handed their writes over; the echo waits until they are on
                // disk, and is flushed now: a reader watching the output may kill the process next.
                engine_.store().Flush();
                *echo_ << a.text << std::endl;
                return true;
            } else if constexpr (std::is_same_v<A, ExpectDump>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                std::string dump;
                // The descriptions of all components are joined before the search, so the expected
                // text may come from any of them.
                for (const auto& component : o->components()) dump += component->Describe() + "\n";
                if (dump.find(a.text) == std::string::npos)
                    return Fail(step, "'" + a.target + "' does not show " + Quote(a.text) + "; it shows:\n" + dump);
                return true;
            } else if constexpr (std::is_same_v<A, PlaceObject>) {
                GameObject* o = FindObject(step, a.target);
                // The second lookup is skipped if the first failed, otherwise its message could
                // replace the first one.
                GameObject* at = o ? FindObject(step, a.at) : nullptr;
                if (!o || !at) return false;
                // Serves both the offset and the velocity. With the target at z 50 and forward (0,
                // 0, 1), `back 4 speed 10` puts the object at z 46 moving at 10 along z.
                const glm::vec3 forward = at->transform().forward();
                o->transform().SetPosition(at->transform().position() - forward * a.back);
                o->transform().SetRotation(at->transform().rotation());
                // An object without a rigid body is just moved. With one, the old motion is
                // overwritten: speed defaults to 0, which stops the body, and clearing the spin
                // keeps earlier rotation from turning it off its new heading.
                if (auto* body = o->GetComponent<Rigidbody>()) {
                    body->SetVelocity(forward * a.speed);
                    body->SetAngularVelocity(glm::vec3(0.f));
                }
                return true;
            } else if constexpr (std::is_same_v<A, WhereStep>) {
                GameObject* o = FindObject(step, a.target);
                if (!o) return false;
                const glm::vec3 p = o->transform().position();
                *echo_ << "where " << a.target << " " << p.x << " " << p.y << " " << p.z << std::endl;
                return true;
            } else if constexpr (std::is_same_v<A, QuitStep>) {
                // Running out of steps also ends in Finished; quit_ is what tells the two apart.
                // Moving next_ to the end drops the steps after `quit`, and the loop in Tick stops
                // on the changed state.
                quit_ = true;
                state_ = State::Finished;
                next_ = script_.steps.size();
                return true;
            }
        },
        step.action);
}

}  // namespace ts::automation
