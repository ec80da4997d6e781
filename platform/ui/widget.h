#pragma once
// Base of every retained UI widget. Each widget is a component on an object that usually carries a
// UiRect; the scene lists them all under Widget so the UI system and the drawing backend can walk
// them with scene.Tracked<Widget>().
//
// A widget is shown while its object is active and the widget is enabled (panels are shown and
// hidden with SetActive); a hidden widget ignores the pointer, the keyboard and automation.

#include <string>

#include "platform/core/event.h"
#include "platform/engine/component.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

class Canvas;
class UiRect;
class UiSystem;

enum class WidgetKind { Text, Image, Button, Slider, Toggle, Dropdown, InputField };

class Widget : public Component {
  public:
    using TrackAs = Widget;

    // False: shown, but refuses the player and automation (drawn dimmed by the backend).
    bool interactable = true;
    // The pointer came onto this widget / left it. Only interactable selectables get them (the
    // widget UiSystem::hovered() names); see UiSystem for when they fire.
    Event<> onPointerEnter;
    Event<> onPointerExit;

    virtual WidgetKind kind() const = 0;
    // Buttons, sliders, toggles, drop-downs and input fields take the pointer and keyboard focus;
    // a click on a child object (a label, an icon) reaches the nearest one above it.
    virtual bool selectable() const { return false; }
    // Whether the pointer can land on this widget, hiding whatever lies below it.
    virtual bool raycastTargetable() const { return true; }

    // Its object is active in the hierarchy and the widget is enabled.
    bool Visible() const;
    // Visible, `interactable`, and no CanvasGroup above says otherwise.
    bool Interactable() const;
    PixelRect ScreenRect() const;
    UiRect* rect() const;
    // Null for a widget outside any canvas: such a widget is neither drawn nor hit.
    Canvas* canvas() const;
    // The CanvasGroup alphas above it multiplied (0..1).
    float Alpha() const;

    // Derived widgets that override Awake or OnDestroy call these first.
    void Awake() override;
    void OnDestroy() override;

  protected:
    UiSystem& system() const;
    // "0.5", "12", "-3.25": the shortest text that reads back as the same float.
    static std::string FormatNumber(float value);
    static std::string Quoted(const std::string& text);
};

}  // namespace ts
