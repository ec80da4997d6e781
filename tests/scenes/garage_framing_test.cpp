// The garage camera frames the car on every screen: projected through the real camera, the box round
// each car (on the wheel close-up, its wheel) lies inside the room the screen's panels leave, and
// fills a fair part of it, for every car of the catalogue and at several window shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene_names.h"
#include "garage/car_selector.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "scenes/game_scenes.h"
#include "scenes/garage/garage_screens.h"

namespace ts {
namespace {

struct ScreenCase {
    const char* name;
    const char* open;  // pressed on the catalogue; none: the catalogue itself
    const char* back;
    std::vector<const char*> panels;  // what covers the 3D view besides the top bar
    bool wheel = false;               // the close-up frames the wheel, not the car
};

const std::vector<ScreenCase>& Screens() {
    static const std::vector<ScreenCase> screens = {
        {"catalogue", nullptr, nullptr, {"CarInfoPanel", "CarListPanel", "GarageMenuBar"}},
        {"body kit", "MenuBodyKitButton", "KitBackButton", {"BodyKitSide"}},
        {"paint", "MenuPaintButton", "PaintBackButton", {"PaintSide"}},
        {"suspension", "MenuSuspensionButton", "SuspensionBackButton", {"SuspensionSide"}, true},
        {"performance", "MenuPerformanceButton", "StageBackButton", {"PerformanceSide"}},
        {"livery", "MenuLiveryButton", "LiveryDoneButton", {"LiveryBrushPanel", "LiveryPlacePanel"}},
    };
    return screens;
}

struct Size {
    int width, height;
};

struct Box {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;  // screen pixels, y down
    void Take(glm::vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
};

struct GarageFraming : ::testing::TestWithParam<Size> {
    Engine engine{EngineConfig{3}};

    void Boot(int car) {
        CarSelector::ResetStatics();
        engine.screen().width = GetParam().width;
        engine.screen().height = GetParam().height;
        engine.store().WriteInt("Money", 1000);
        engine.store().WriteInt(std::to_string(car) + "CarUnlocked", 1);
        engine.store().WriteInt("CarSelected", car);
        RegisterGameScenes(engine);
        ASSERT_TRUE(engine.Boot(kGarageScene));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    GameObject& Object(const std::string& name) {
        GameObject* o = engine.activeScene().FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void Press(const char* name) {
        Button* button = Object(name).GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->Press()) << name;
    }
    // The room between the screen's panels, under the top bar and above a bottom bar.
    Box FreeRoom(const ScreenCase& screen) {
        Box room{0.f, static_cast<float>(GetParam().width), 0.f, static_cast<float>(GetParam().height)};
        room.top = UiRect::ScreenRectOf(Object("TopBar")).yMax();
        for (const char* name : screen.panels) {
            const PixelRect r = UiRect::ScreenRectOf(Object(name));
            if (r.width > GetParam().width * 0.5f)
                room.bottom = std::min(room.bottom, r.y);
            else if (r.center().x < GetParam().width * 0.5f)
                room.left = std::max(room.left, r.xMax());
            else
                room.right = std::min(room.right, r.x);
        }
        return room;
    }
    // The box round everything shown of `object`, as the camera draws it.
    Box OnScreen(const GameObject& object) {
        const Camera& camera = *engine.activeScene().FindWithTag("MainCamera")->GetComponent<Camera>();
        Box box;
        for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>(false)) {
            // Each part's own box, turned as the part is.
            const Bounds b = r->LocalBounds();
            if (b.extents == glm::vec3(0.f)) continue;
            const glm::mat4 to_world = r->transform().localToWorldMatrix();
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner =
                    b.center + b.extents * glm::vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
                const glm::vec3 p = camera.WorldToScreenPoint(glm::vec3(to_world * glm::vec4(corner, 1.f)));
                EXPECT_GT(p.z, 0.f) << "behind the camera";
                box.Take(glm::vec2(p));
            }
        }
        return box;
    }
    GameObject& ShownCar() {
        for (const Ref<GameObject>& car : Object("GarageScreens").GetComponent<GarageScreens>()->Cars)
            if (car && car->activeInHierarchy()) return *car;
        ADD_FAILURE() << "no car shown";
        return Object("GarageScreens");
    }
    // The close-up's wheel: the front wheel nearer the camera.
    GameObject& CloseUpWheel(GameObject& car) {
        const Camera& camera = *engine.activeScene().FindWithTag("MainCamera")->GetComponent<Camera>();
        GameObject* best = nullptr;
        float nearest = 1e9f;
        for (const char* name : {"WheelFL", "WheelFR"})
            if (Transform* w = car.transform().Find(name)) {
                const float d = glm::distance(w->position(), camera.transform().position());
                if (d < nearest) nearest = d, best = &w->gameObject();
            }
        EXPECT_NE(best, nullptr);
        return best ? *best : car;
    }
    void ExpectFramed(const ScreenCase& screen, int car, const char* when) {
        GameObject& shown = ShownCar();
        const Box framed = OnScreen(screen.wheel ? CloseUpWheel(shown) : shown);
        const Box room = FreeRoom(screen);
        const std::string what = shown.name() + " (car " + std::to_string(car) + ") on the " + screen.name + " " +
                                 when;
        constexpr float kSlack = 2.f;
        const std::string numbers = " [car " + std::to_string(framed.left) + ".." + std::to_string(framed.right) + " x " +
                                    std::to_string(framed.top) + ".." + std::to_string(framed.bottom) + ", room " +
                                    std::to_string(room.left) + ".." + std::to_string(room.right) + " x " +
                                    std::to_string(room.top) + ".." + std::to_string(room.bottom) + "]";
        EXPECT_GE(framed.left, room.left - kSlack) << what << ": cut off on the left" << numbers;
        EXPECT_LE(framed.right, room.right + kSlack) << what << ": cut off on the right" << numbers;
        EXPECT_GE(framed.top, room.top - kSlack) << what << ": cut off at the top" << numbers;
        EXPECT_LE(framed.bottom, room.bottom + kSlack) << what << ": cut off at the bottom" << numbers;
        // Not lost in the middle either: it spans most of the room one way or the other.
        const float fill = std::max((framed.right - framed.left) / (room.right - room.left),
                                    (framed.bottom - framed.top) / (room.bottom - room.top));
        EXPECT_GT(fill, screen.wheel ? 0.35f : 0.4f) << what << ": too small" << numbers;
    }
};

TEST_P(GarageFraming, EveryCarSitsInsideTheRoomEveryScreenLeaves) {
    for (int car = 0; car < 6; ++car) {
        Boot(car);
        for (const ScreenCase& screen : Screens()) {
            if (screen.open) Press(screen.open);
            Frames(240);  // the glide and the stand's turn settle
            ExpectFramed(screen, car, "");
            if (!screen.open) {
                // The stand keeps turning on the catalogue: the car fits at every angle.
                Frames(200);
                ExpectFramed(screen, car, "a little later");
            }
            if (screen.back) Press(screen.back);
            Frames(2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, GarageFraming,
                         ::testing::Values(Size{1280, 720}, Size{1024, 768}, Size{1920, 1080}, Size{2560, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace ts
