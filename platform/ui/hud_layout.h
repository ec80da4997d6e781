#pragma once
// The named regions a driving screen places its pieces into, so that nothing a player reads at a
// glance (the clock, the checkpoint count, the speed, a button) is ever covered by another piece:
//
//   TopLeft ........ TopBar ........ TopRight       pause button | clock, progress, speed | exits
//                    Notices                        tips, money, saved: stacked, timed out
//   BottomLeft ... PlaceButton ... BottomRight      steering     | Door, Take boat ...  | pedals
//   Modal                                           the whole screen, for panels over the HUD
//
// Each region is an object with a UiRect anchored to its edge or corner of the screen and sized in
// the canvas's reference pixels, so it scales with the window like everything on the canvas. A
// canvas's reference screen (1280 × 720) always fits inside the window, and the sizes leave gaps
// between neighbours at that size: a piece that stays inside its region cannot touch a piece of
// another region at any window shape.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class Scene;

enum class HudRegion { TopBar, TopLeft, TopRight, Notices, BottomLeft, BottomRight, PlaceButton, Modal, Count };

class HudLayout : public Component {
  public:
    using TrackAs = HudLayout;

    // Adds the regions (objects named "Hud" + region name) under `canvas`.
    static HudLayout& Build(Scene& scene, GameObject& canvas);
    // The scene's layout, or null when the scene has none.
    static HudLayout* Of(const Scene& scene);
    static std::string_view Name(HudRegion region);

    GameObject& Region(HudRegion region) const;
    // A fresh object under `parent` with a region's rect: pieces that must stay on their own
    // object or canvas (a kit's controls, a group hidden as one) still sit where the region is.
    static GameObject& MakeRegion(Scene& scene, GameObject& parent, HudRegion region, std::string name);
    // The button (or group of buttons) of a place the car can stop at. It may sit on any canvas;
    // it is placed at the bottom centre, keeping its size, and of the ones shown by their place
    // only the one shown last is visible: the others wait, hidden, until it goes.
    void AddPlaceButton(GameObject& button);
    // The place button visible now, or null.
    GameObject* shownPlaceButton() const;

    void LateUpdate() override;

  private:
    std::array<Ref<GameObject>, static_cast<size_t>(HudRegion::Count)> regions_;
    std::vector<Ref<GameObject>> place_buttons_;
    std::vector<Ref<GameObject>> place_order_;  // shown ones, newest first
};

// Lays the active children of its object out in a column from the top, newest first, with a gap
// between them, so several notices never cover each other. Children keep their own size.
class NoticeStack : public Component {
  public:
    float gap = 10.f;  // reference pixels

    void LateUpdate() override;

  private:
    std::vector<Ref<GameObject>> order_;  // newest first
};

// Hides its object `seconds` of real time after it was shown (a paused game does not keep a
// notice up for ever); a button on it may close it sooner.
class TimedNotice : public Component {
  public:
    float seconds = 6.f;

    void OnEnable() override;
    void Update() override;

  private:
    float remaining_ = 0.f;
};

// While its object is shown, the named objects (every active one of each name) are hidden, and
// shown again when it goes: controls of another vehicle taking over the screen's corners.
class HidesWhileShown : public Component {
  public:
    std::vector<std::string> names;

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Ref<GameObject>> hidden_;
};

}  // namespace ts
