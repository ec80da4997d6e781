// Every scene and every panel state at the window sizes players use: no two pieces a player reads
// or presses overlap (a caption on its own button is fine), none leaves the screen, and every text
// fits its box as the drawing backend lays it out with the real interface font.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "core/stored_controls.h"
#include "garage/car_selector.h"
#include "vehicles/drive_pedals.h"
#include "vehicles/fall_recovery.h"
#include "kits/drive/drive_controls.h"
#include "kits/drive/drive_steering_wheel.h"
#include "kits/joystick/joystick.h"
#include "kits/parking/steering_wheel.h"
#include "platform/backend/imgui/ui_fonts.h"
#include "platform/backend/imgui/ui_painter.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_scenes.h"

namespace ts {
namespace {

// The interface font, baked once for the whole run as the window backend bakes it.
struct Fonts {
    Fonts() {
        context = ImGui::CreateContext();
        fonts.Load(*ImGui::GetIO().Fonts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ImGuiContext* context;
    UiFonts fonts;
};
Fonts& BakedFonts() {
    static Fonts fonts;
    return fonts;
}
const UiPainter& Painter() {
    static UiPainter painter(BakedFonts().fonts);
    return painter;
}

// The characters of `text` the face has no glyph for (they would show as a box or "?").
std::string MissingGlyphs(const std::string& text, bool bold) {
    const ImFont* font = BakedFonts().fonts.Pick(22.f, bold);
    std::string missing;
    if (!font || BakedFonts().fonts.usingBuiltIn()) return missing;
    const char* at = text.c_str();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int c = 0;
        const int used = ImTextCharFromUtf8(&c, at, end);
        if (used <= 0) break;
        if (c >= 0x20 && !const_cast<ImFont*>(font)->FindGlyphNoFallback(static_cast<ImWchar>(c)))
            missing.append(at, static_cast<size_t>(used));
        at += used;
    }
    return missing;
}

struct Size {
    int width, height;
    float scale = 1.f;  // the player's interface scale
};
// 4:3, 16:9, 16:10 and 21:9, from the smallest window the game allows to a large monitor, and the
// interface scales either side of 1.
constexpr Size kSizes[] = {{800, 600},   {1280, 720},  {1920, 1080},      {1024, 768},
                           {2560, 1080}, {1280, 800},  {2560, 1440},      {1280, 720, 1.5f},
                           {1920, 1080, 1.5f},         {1280, 720, 0.75f}};

struct Element {
    const Widget* widget;
    PixelRect rect;
    const GameObject* owner;  // the selectable it belongs to (a button's caption), else its own object
    // On a modal panel: the framed box it stands in (the nearest picture above it smaller than the
    // screen), and that box's name. A panel's pieces stay inside its box.
    std::optional<PixelRect> frame;
    std::string frame_name;
};

// A label or picture on a button belongs to the button: they are made to overlap.
const GameObject* OwnerOf(const Widget& w) {
    for (const Transform* t = &w.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components())
            if (auto* s = dynamic_cast<const Widget*>(c.get()); s && s->selectable()) return &t->gameObject();
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return &w.gameObject();
}

std::string Path(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

std::string Show(const PixelRect& r) {
    std::ostringstream s;
    s << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
    return s.str();
}

bool AtOrBelow(const GameObject& child, const GameObject& ancestor) {
    for (const Transform* t = &child.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

bool OnMap(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().name() == "CityMapArea") return true;
    return false;
}

// Pictures a thumb works: sticks, wheels and pedals count as controls like buttons do.
bool TouchControl(const Widget& w) {
    const GameObject& o = w.gameObject();
    if (o.GetComponent<Joystick>() || o.GetComponent<DriveSteeringWheel>() || o.GetComponent<SteeringWheel>())
        return true;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        if (const DrivePedals* p = t->gameObject().GetComponent<DrivePedals>())
            return &o == p->Gas.get() || &o == p->Brake.get() || &o == p->Left.get() || &o == p->Right.get();
        if (const DriveControls* c = t->gameObject().GetComponent<DriveControls>())
            return &o == c->gas.get() || &o == c->brake.get() || &o == c->handbrake.get() ||
                   &o == c->left.get() || &o == c->right.get();
    }
    return false;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

// What the player sees: on top of an open modal panel only that panel's pieces count.
std::vector<Element> VisibleElements(Engine& engine) {
    UiSystem& ui = engine.System<UiSystem>();
    ui.RefreshDrawList();
    const ModalPanel* top = ui.TopModal();
    std::unordered_map<const GameObject*, PixelRect> pictures;
    for (const UiDrawItem& item : ui.drawList())
        if (item.widget->kind() == WidgetKind::Image) pictures.emplace(&item.widget->gameObject(), item.rect);
    const float screen_w = static_cast<float>(engine.screen().width);
    const float screen_h = static_cast<float>(engine.screen().height);
    std::vector<Element> out;
    for (const UiDrawItem& item : ui.drawList()) {
        if (item.alpha < 0.05f || item.rect.width < 1.f || item.rect.height < 1.f) continue;
        if (top && item.modal != top) continue;
        const Widget& w = *item.widget;
        if (w.kind() == WidgetKind::Text) {
            const auto& text = static_cast<const Text&>(w);
            if (Blank(text.text) || text.color.a < 0.05f) continue;
        } else if (!w.selectable() && !TouchControl(w)) {
            continue;
        }
        Element e{&w, item.rect, OwnerOf(w), std::nullopt, ""};
        if (item.modal) {
            for (const Transform* t = e.owner->transform().parent(); t; t = t->parent()) {
                auto it = pictures.find(&t->gameObject());
                if (it != pictures.end() && (it->second.width < screen_w - 1.f || it->second.height < screen_h - 1.f)) {
                    e.frame = it->second;
                    e.frame_name = t->gameObject().name();
                    break;
                }
                if (&t->gameObject() == &item.modal->gameObject()) break;
            }
        }
        out.push_back(e);
    }
    return out;
}

// Faults in the screen as it stands, one line each.
std::vector<std::string> LayoutFaults(Engine& engine) {
    std::vector<std::string> faults;
    const std::vector<Element> elements = VisibleElements(engine);
    const PixelRect screen{0.f, 0.f, static_cast<float>(engine.screen().width),
                           static_cast<float>(engine.screen().height)};
    constexpr float kSlack = 1.f;  // rounding of anchored rects
    for (const Element& e : elements) {
        const GameObject& o = e.widget->gameObject();
        if (e.rect.x < -kSlack || e.rect.y < -kSlack || e.rect.xMax() > screen.width + kSlack ||
            e.rect.yMax() > screen.height + kSlack)
            faults.push_back(Path(o) + " " + Show(e.rect) + " leaves the screen");
        if (e.frame && (e.rect.x < e.frame->x - kSlack || e.rect.y < e.frame->y - kSlack ||
                        e.rect.xMax() > e.frame->xMax() + kSlack || e.rect.yMax() > e.frame->yMax() + kSlack))
            faults.push_back(Path(o) + " " + Show(e.rect) + " reaches out of its box " + e.frame_name + " " +
                             Show(*e.frame));
        if (e.widget->kind() == WidgetKind::Text) {
            const auto& text = static_cast<const Text&>(*e.widget);
            const Canvas* canvas = e.widget->canvas();
            const float size = text.fontSize * (canvas ? canvas->scaleFactor() : 1.f);
            // Text broken into lines by hand must not wrap any further: each line reads as written.
            const bool own_lines = text.text.find('\n') != std::string::npos;
            if (const std::string missing = MissingGlyphs(text.text, text.bold); !missing.empty())
                faults.push_back(Path(o) + " \"" + text.text + "\" has no glyph for \"" + missing + "\"");
            const glm::vec2 block = Painter().MeasureText(text.text, e.rect.width, size, text.bold, !own_lines);
            if (block.x > e.rect.width + kSlack || block.y > e.rect.height + kSlack)
                faults.push_back(Path(o) + " \"" + text.text + "\" needs " + std::to_string(block.x) + "x" +
                                 std::to_string(block.y) + " in " + Show(e.rect));
        }
    }
    std::vector<std::pair<const GameObject*, const GameObject*>> reported;
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            if (AtOrBelow(*a.owner, *b.owner) || AtOrBelow(*b.owner, *a.owner)) continue;
            // A map's markers stand where their places are, and places can be close (the ferry in
            // its harbour): the map is a parent made for marks that meet.
            if (OnMap(*a.owner) && OnMap(*b.owner)) continue;
            const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.x, b.rect.x);
            const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.y, b.rect.y);
            if (w <= kSlack || h <= kSlack) continue;
            const std::pair key{std::min(a.owner, b.owner), std::max(a.owner, b.owner)};
            if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
            reported.push_back(key);
            faults.push_back(Path(*a.owner) + " " + Show(a.rect) + " overlaps " + Path(*b.owner) + " " +
                             Show(b.rect));
        }
    return faults;
}

// A scene booted headless at one window size.
struct Screen {
    Engine engine{EngineConfig{11}};
    Screen(const std::string& scene, Size size) {
        CarSelector::ResetStatics();
        engine.screen().width = size.width;
        engine.screen().height = size.height;
        engine.store().WriteInt("0TrackUnlocked", 1);
        // The touch controls count: they are what a phone shows.
        engine.store().WriteInt("TouchControls", 1);
        RegisterGameScenes(engine);
        EXPECT_TRUE(engine.Boot(scene));
        // The player's interface scale, above and below 1.
        for (Canvas* c : engine.activeScene().Tracked<Canvas>()) c->scaleMultiplier = size.scale;
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    Scene& scene() { return engine.activeScene(); }
    GameObject* Find(const std::string& name) { return scene().FindIncludingInactive(name); }
    void Press(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        Button* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->Press()) << name;
        Frames(2);
    }
    // Puts the player's car on a named spot, as the automation's `place` does, and lets it settle.
    void PutCarAt(const std::string& name) {
        GameObject* car = scene().FindWithTag("Player");
        GameObject* at = Find(name);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(at, nullptr) << name;
        car->transform().SetPosition(at->transform().position());
        car->transform().SetRotation(at->transform().rotation());
        if (auto* body = car->GetComponent<Rigidbody>()) {
            body->SetVelocity(glm::vec3(0.f));
            body->SetAngularVelocity(glm::vec3(0.f));
        }
        Frames(30);
    }
    // Shows a label (and what holds it) with a text.
    void Text(const std::string& name, const std::string& text) {
        Show(name);
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<ts::Text>()->text = text;
    }
    // Shows an object and everything above it, as the game does when it opens a panel.
    void Show(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        for (Transform* t = &o->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
        Frames(2);
    }
};

void ExpectTidy(Screen& s, const std::string& state, Size size) {
    for (const std::string& fault : LayoutFaults(s.engine))
        ADD_FAILURE() << s.scene().name() << " " << state << " at " << size.width << "x" << size.height << ": "
                      << fault;
}

// Every modal panel of the scene, opened one at a time over what is on screen.
void ExpectEveryPanelTidy(Screen& s, Size size) {
    std::vector<std::string> names;
    for (ModalPanel* m : s.scene().Tracked<ModalPanel>()) names.push_back(m->gameObject().name());
    for (const std::string& name : names) {
        GameObject* o = s.Find(name);
        if (!o) continue;
        const bool was = o->activeSelf();
        s.Show(name);
        ExpectTidy(s, "with " + name + " open", size);
        o->SetActive(was);
        s.Frames(1);
    }
}

// The longest key names there are, on every action: the tips grow to hold them.
void BindLongKeyNames(Screen& s) {
    const KeyCode keys[] = {KeyCode::KeypadEnter, KeyCode::KeypadMinus, KeyCode::RightShift, KeyCode::RightControl,
                            KeyCode::LeftControl, KeyCode::PageDown, KeyCode::KeypadPlus, KeyCode::RightAlt,
                            KeyCode::LeftShift, KeyCode::RightArrow, KeyCode::DownArrow};
    for (size_t i = 0; i < kActionCount; ++i)
        StoreBinding(s.engine.store(), s.engine.input(), static_cast<Action>(i), {keys[i], {}});
    s.Frames(2);
}

struct SceneCase {
    const char* scene;
    // Extra states: each is set up on a fresh boot, then checked with every panel.
    std::vector<std::pair<std::string, std::function<void(Screen&)>>> states;
};

const std::vector<SceneCase>& Cases() {
    static const std::vector<SceneCase> cases = {
        {"Menu",
         {{"controls with a conflict, waiting for a gamepad input",
           [](Screen& s) {
               s.Press("OptionsButton");
               s.Press("ControlsButton");
               StoreBinding(s.engine.store(), s.engine.input(), Action::Brake, {KeyCode::W, {}});
               s.Press("ControlsEnginePadButton");
           }}}},
        {"Garage",
         {{"body kit", [](Screen& s) { s.Press("MenuBodyKitButton"); }},
          {"paint", [](Screen& s) { s.Press("MenuPaintButton"); }},
          {"paint details",
           [](Screen& s) {
               s.Press("MenuPaintButton");
               s.Press("PaintSectionButton");
           }},
          {"paint neon",
           [](Screen& s) {
               s.Press("MenuPaintButton");
               s.Press("PaintSectionButton");
               s.Press("PaintNeonTab");
           }},
          {"suspension", [](Screen& s) { s.Press("MenuSuspensionButton"); }},
          {"performance", [](Screen& s) { s.Press("MenuPerformanceButton"); }},
          {"livery", [](Screen& s) { s.Press("MenuLiveryButton"); }}}},
        {"Track1",
         {{"tips with long key names", BindLongKeyNames},
          {"counting down", [](Screen& s) { s.Frames(200); }},  // past the 3 s of tips: "3"
          {"split and recovery with GO!", [](Screen& s) {
               // All the race's notices at once: the start's last word, a split and a recovery.
               s.Text("CountdownText", "GO!");
               s.Text("SplitText", "+1.05");
               s.Find("FallRecovery")->GetComponent<FallRecovery>()->Recover();
               s.Frames(2);
           }}}},
        {"Track2", {}},
        {"Track3", {}},
        {"City",
         {{"tips with long key names", BindLongKeyNames},
          {"engine running", [](Screen& s) { s.Press("EngineStartButton"); }},
          {"on the ferry", [](Screen& s) { s.PutCarAt("FerryBoardTrigger"); }},
          {"at the harbour", [](Screen& s) { s.PutCarAt("HarbourBoat1Dock"); }},
          {"at the button door", [](Screen& s) { s.PutCarAt("ButtonDoor"); }},
          {"at the job depot", [](Screen& s) { s.PutCarAt("JobPoint"); }},
          {"at the money", [](Screen& s) {
               s.Press("EngineStartButton");
               s.PutCarAt("MoneyPickup");
           }}}},
        {"Parking", {}},
        {"DrivingSchool", {{"tips with long key names", BindLongKeyNames}}},
    };
    return cases;
}

class ScreenLayout : public ::testing::TestWithParam<Size> {};

TEST_P(ScreenLayout, NothingOverlapsLeavesTheScreenOrOverflowsItsBox) {
    const Size size = GetParam();
    for (const SceneCase& c : Cases()) {
        {
            Screen s(c.scene, size);
            ExpectTidy(s, "at start", size);
            ExpectEveryPanelTidy(s, size);
        }
        for (const auto& [state, set_up] : c.states) {
            Screen s(c.scene, size);
            set_up(s);
            ExpectTidy(s, state, size);
            ExpectEveryPanelTidy(s, size);
        }
    }
}

// Where the menu's car covers the screen, over a whole turn of its stand.
PixelRect CarOnScreen(Screen& s) {
    const Camera* camera = nullptr;
    for (Camera* c : s.scene().Tracked<Camera>()) camera = camera ? camera : c;
    GameObject* stand = s.Find("Stand");
    if (!camera || !stand || stand->transform().children().empty()) return {};
    GameObject& car = stand->transform().children().front()->gameObject();
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (int step = 0; step < 24; ++step) {
        stand->transform().SetEulerAngles({0.f, step * 15.f, 0.f});
        for (const MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>()) {
            const std::string& name = r->gameObject().name();
            if (name == "MergedParts" || name == "ContactShadow" || !r->enabled()) continue;
            const Bounds b = r->WorldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 p = b.center + b.extents * glm::vec3(corner & 1 ? 1.f : -1.f,
                                                                     corner & 2 ? 1.f : -1.f,
                                                                     corner & 4 ? 1.f : -1.f);
                const glm::vec2 at = glm::vec2(camera->WorldToScreenPoint(p));
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The menu's title and buttons frame the turning car: none of them lies across it.
TEST_P(ScreenLayout, TheMenuCarTurnsClearOfTheTitleAndButtons) {
    const Size size = GetParam();
    Screen s("Menu", size);
    const PixelRect car = CarOnScreen(s);
    ASSERT_GT(car.width, 50.f) << "no car on the menu's stand";
    ASSERT_GT(car.height, 30.f);
    EXPECT_GT(car.width, size.width * 0.2f) << "the car is lost in the picture " << Show(car);
    for (const Element& e : VisibleElements(s.engine)) {
        const std::string& name = e.owner->name();
        if (name != "Title" && name != "Subtitle" && name.find("Button") == std::string::npos) continue;
        const float w = std::min(car.xMax(), e.rect.xMax()) - std::max(car.x, e.rect.x);
        const float h = std::min(car.yMax(), e.rect.yMax()) - std::max(car.y, e.rect.y);
        EXPECT_FALSE(w > 0.f && h > 0.f) << name << " " << Show(e.rect) << " lies on the car " << Show(car);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScreenLayout, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             std::string name = std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                             if (info.param.scale != 1.f)
                                 name += "_scale" + std::to_string(static_cast<int>(info.param.scale * 10.f));
                             return name;
                         });

}  // namespace
}  // namespace ts
