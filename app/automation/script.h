#pragma once
// Automation scripts: one step per line, '#' starts a comment.
//
//   wait 30 | wait 1.5s
//   key down Left | key up Left | key press Return
//   pad RightTrigger 1 | pad LeftStickLeft 0.6 | pad LeftStickLeft 0
//                                    (one direction of a gamepad stick or trigger, 0..1, held until
//                                    set again; gamepad buttons are keys: key press JoystickStart)
//   click X Y | drag X1 Y1 X2 Y2 | pointer at X Y
//                                    (screen pixels, as the window reports them; `pointer at` moves
//                                    the pointer with no button held, as a mouse hovering)
//   press BuyButton | slide RedSlider 0.5 | toggle ShaftToggle on | choose QualityDrop 2
//   type PlateInput ZNK42            (the rest of the line, or a quoted text)
//   store Money = 1000 | store Rate = 1.5 | store Plate_Text3 = "ABC"
//   expect store Money == 45000 | expect text MoneyText == "45000 $" | expect active NotMoneyPanel
//   expect inactive Loading | expect scene Garage | expect fill LoadingBar >= 0.5
//   screenshot FILE | quit
//   echo TEXT                        (the rest of the line, or a quoted text, to stdout at once)
//   where tag:Player                 (writes "where tag:Player X Y Z", the object's world position)
//   expect dump tag:Player has "maxMotorTorque=2120"
//                                    (the text is part of what the object's components describe)
//   repeat 20 ... end                (the steps between, 20 times over; blocks nest)
//   Objects may be named "tag:NAME": the first active object with that tag.
//   place tag:Player at Checkpoint3 back 4 speed 10
//                                    (puts an object on another's position and heading, `back`
//                                    metres behind it, and gives its rigid body that forward speed)
// Values: an integer, a float with a decimal point, or quoted text ("\"" and "\\" escape).
// Widgets and objects are named by object name or by a path of names from a root ("Canvas/Buy").

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::automation {

using Value = std::variant<int, float, std::string>;
std::string FormatValue(const Value& value);

enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
std::string_view CompareText(Compare c);

struct WaitFrames {
    int frames;
};
struct WaitSeconds {
    double seconds;
};
struct KeyStep {
    std::string key;
    enum Kind { Down, Up, Press } kind;
};
struct PadStep {
    std::string axis;  // a PadAxisName
    float value;
};
struct Click {
    float x, y;
};
struct Drag {
    float x1, y1, x2, y2;
};
struct PointerAt {
    float x, y;
};
struct PressWidget {
    std::string target;
};
struct SlideWidget {
    std::string target;
    float value;
};
struct ToggleWidget {
    std::string target;
    bool on;
};
struct ChooseWidget {
    std::string target;
    int index;
};
struct TypeWidget {
    std::string target;
    std::string text;
};
struct SetStore {
    std::string key;
    Value value;
};
struct ExpectStore {
    std::string key;
    Compare compare;
    Value value;
};
struct ExpectText {
    std::string target;
    Compare compare;
    std::string text;
};
struct ExpectActive {
    std::string target;
    bool active;
};
struct ExpectScene {
    std::string name;
};
struct ExpectFill {
    std::string target;
    Compare compare;
    float value;
};
struct Screenshot {
    std::string path;
};
struct QuitStep {};
// Written to stdout when reached: the frames before it have ended, so their store writes are
// committed (tools/crash_test.sh relies on that).
struct EchoStep {
    std::string text;
};
struct WhereStep {
    std::string target;
};
struct ExpectDump {
    std::string target;
    std::string text;
};
struct PlaceObject {
    std::string target;
    std::string at;
    float back = 0.f;
    float speed = 0.f;
};

using Action = std::variant<WaitFrames, WaitSeconds, KeyStep, Click, Drag, PressWidget, SlideWidget,
                            ToggleWidget, ChooseWidget, TypeWidget, SetStore, ExpectStore, ExpectText,
                            ExpectActive, ExpectScene, ExpectFill, Screenshot, QuitStep, EchoStep, PlaceObject, ExpectDump,
                            PointerAt, WhereStep, PadStep>;

struct Step {
    int line = 0;
    std::string source;  // the line as written (messages show it through Printable)
    Action action;
};

struct ParseError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Step> steps;
    std::vector<ParseError> errors;
    bool ok() const { return errors.empty(); }
};

Script ParseScript(std::string_view text);
// The text with control characters written as \xNN, so a bad line cannot garble a terminal or a log.
std::string Printable(std::string_view text);
// One line; an empty or comment-only line gives std::nullopt and no error.
std::optional<Action> ParseLine(std::string_view line, std::string* error);

}  // namespace ts::automation
