#pragma once
// Runs the retained UI: lays the widgets of every canvas out, and turns the frame's pointer, touch
// and keyboard input into widget actions before the frame's Update. It works the same headless and
// windowed; the drawing backend only reads drawList() and the states below.
//
// Made on first use with engine.System<UiSystem>(); every widget does so in its Awake.
//
// Pointer (mouse button 0; the first finger of a touch screen drives the same pointer):
//   - the topmost widget under the pointer takes it: a higher canvas sortingOrder first, then the
//     later one in hierarchy order (drawn on top). An Image with raycastTarget, or any selectable,
//     hides whatever lies below, and a click on a label or icon reaches the selectable above it.
//   - button: clicked on press and release over the same button; toggle: flips the same way;
//     slider: the value follows the pointer from the press until the release; drop-down: a click
//     opens it, a click on an item chooses it, a click anywhere else only closes it; input field:
//     a press focuses it, and a press anywhere else ends the edit (onEndEdit).
//   - the wheel scrolls an open drop-down's list when it does not fit the screen.
//   - pointer-over events (Widget::onPointerEnter / onPointerExit) go to the interactable selectable
//     the pointer reaches, the one hovered() names: moving from a button's edge onto its label
//     stays on the button, and a label or image alone gets none. Moving straight from one widget
//     to another fires the old one's exit before the new one's enter. The hovered widget gets its
//     exit when the pointer leaves it, when it is hidden, locked (not interactable) or destroyed
//     (at the latest in its OnDestroy, while it still exists) and when its scene unloads. A finger
//     that lifts leaves what it touched (a touch screen has no hover), until the pointer moves or
//     presses again. Presses by automation that leave the pointer where it is fire nothing.
// Typing (while an input field is focused): typed text goes in at the caret; Backspace, Delete,
//   Left, Right (repeating while held), Home, End; Return ends the edit.
// Keyboard and gamepad: Tab (Shift+Tab backwards) or the D-pad shows a focus highlight on the
//   interactable buttons and toggles of the topmost canvas that has any. Tab follows hierarchy
//   order, wrapping round; arrow keys and the D-pad go to the nearest candidate whose centre lies
//   in that direction (distance along the direction plus twice the distance across it). Arrow
//   keys alone never start the highlight, since they also steer the car. Return or JoystickA
//   presses the highlighted widget; a pointer press hides the highlight.
// Modal panels (ModalPanel): while one is open its widgets draw above every canvas, the pointer
//   reaches only the topmost open panel (elsewhere it lands on the panel's backdrop, so
//   PointerOverUi() holds everywhere and game code leaves the press alone), keyboard and D-pad
//   navigation stay inside it, and Escape or the gamepad's B close it (an open drop-down first),
//   using up the key press so that the pause or quit behind it does not also act.

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"
#include "platform/engine/engine_system.h"
#include "platform/input/key_code.h"
#include "platform/ui/pixel_rect.h"

namespace ts {

class Canvas;
class Component;
class Dropdown;
class Engine;
class GameObject;
class InputField;
class ModalPanel;
class Widget;

struct UiDrawItem {
    Widget* widget = nullptr;
    Canvas* canvas = nullptr;
    PixelRect rect;
    float alpha = 1.f;  // the CanvasGroup alphas above it multiplied
    bool blocksRaycasts = true;
    const ModalPanel* modal = nullptr;  // the nearest open modal panel at or above it
};

class UiSystem : public EngineSystem {
  public:
    explicit UiSystem(Engine& engine);

    // What a pointer at a screen point reaches: `target` is the widget it lands on (it hides what
    // lies below), `handler` the interactable selectable that acts on it (null when none), `item`
    // the drop-down item under it in an open list (-1 otherwise).
    struct Hit {
        Widget* target = nullptr;
        Widget* handler = nullptr;
        int item = -1;
    };

    // True while the pointer is over a widget, and for the whole of a press that began on one, so
    // game code (the orbit camera) can ignore drags, clicks and wheel turns meant for the UI.
    bool PointerOverUi() const { return over_ui_ || press_on_ui_; }
    // An input field has the keyboard: game hotkeys should stand down.
    bool TypingActive() const { return focused_field_.get() != nullptr; }
    // The open modal panel on top (the one opened last), or null. Game code that reads the pointer,
    // touches or keys itself (on-screen pedals, cameras, hotkeys) stands down while there is one.
    ModalPanel* TopModal() const;
    bool ModalOpen() const { return TopModal() != nullptr; }
    // Closes the topmost modal panel that Escape may close; false when there was none.
    bool CloseTopModal();
    // The player drives with the on-screen controls: a finger (or the mouse standing in for one)
    // landed away from the interface's buttons since the car was last driven with keys or a gamepad.
    bool touchDriving() const { return touch_driving_; }
    // Stamps a modal panel's opening (ModalPanel::OnEnable).
    std::uint64_t NextModalOrder() { return ++modal_order_; }

    // Every shown widget of every active canvas, bottom first, laid out as of this call (it is
    // rebuilt when anything may have changed since the last layout, so a headless run that never
    // draws never pays for it). The pointers stay valid until the frame ends.
    const std::vector<UiDrawItem>& drawList();
    // Lays the widgets out now.
    void RefreshDrawList();
    Hit HitTest(glm::vec2 screen_point);

    // A lifted finger leaves the widget under it. The window backend turns this off where mouse
    // drags arrive as touches on a machine without a touch screen, so a click keeps the hover.
    bool liftedFingerLeaves = true;

    // States the backend shows.
    Widget* hovered() const { return hovered_.get(); }
    Widget* pressed() const { return pressed_.get(); }
    Widget* navigationFocus() const { return nav_focus_.get(); }
    InputField* focusedField() const { return focused_field_.get(); }
    Dropdown* openDropdown() const { return open_dropdown_.get(); }

    // Kept by the widgets: use InputField::Focus/SubmitText and Dropdown::Open/Close.
    void SetFocusedField(InputField* field);
    void SetOpenDropdown(Dropdown* dropdown);
    void SetNavigationFocus(Widget* widget);
    // The widget the first arrow or D-pad press highlights when nothing is highlighted yet (a
    // screen's main action); without one, or while it is hidden, the top-left one.
    void SetFirstSelected(Widget* widget);
    // Called by Widget::OnDestroy: a hovered widget gets its exit while it still exists.
    void WidgetDestroyed(Widget& widget);

    void PreUpdate() override;
    void PostLateUpdate(float delta_time) override;
    void SceneUnloading(Scene& scene) override;

  private:
    enum class Role { Other, Widget, Rect, Group, Canvas, Modal };
    Role RoleOf(const Component& component);
    // On the current layout, as the frame's input handling sees it.
    Hit HitAt(glm::vec2 p) const;
    void Visit(GameObject& object, Canvas& canvas, PixelRect parent, float scale, float alpha, bool blocks,
               const ModalPanel* modal, bool is_canvas_root);
    // Escape or B with a modal panel open.
    void HandleCancel();
    void TrackTouchDriving();
    void DropStaleState();
    // Moves the hover, firing the old widget's exit before the new one's enter.
    void SetHovered(Widget* widget);
    void HandlePointer();
    void Press(glm::vec2 p);
    void Release(glm::vec2 p);
    void HandleTyping();
    void HandleNavigation();
    void NavigateTab(bool backwards);
    void NavigateToward(glm::vec2 direction);
    std::vector<Widget*> NavigationCandidates() const;
    // The key went down this frame, or has been held past the repeat delay.
    bool Repeats(KeyCode key);

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<UiDrawItem> draw_list_;
    bool layout_stale_ = true;
    // Exact component type -> role, so the layout walk needs no dynamic_cast per component.
    std::vector<std::pair<const std::type_info*, Role>> roles_;
    Ref<Widget> hovered_;
    Ref<Widget> pressed_;
    int pressed_item_ = -1;
    Ref<Widget> nav_focus_;
    Ref<Widget> first_selected_;
    Ref<InputField> focused_field_;
    Ref<Dropdown> open_dropdown_;
    bool over_ui_ = false;
    bool press_on_ui_ = false;
    bool pointer_parked_ = false;  // a finger lifted here: hovers nothing until it moves or presses
    const ModalPanel* top_modal_ = nullptr;  // as of the last layout
    std::uint64_t modal_order_ = 0;
    bool touch_driving_ = false;
    KeyCode repeat_key_ = KeyCode::None;
    float repeat_timer_ = 0.f;
};

}  // namespace ts
