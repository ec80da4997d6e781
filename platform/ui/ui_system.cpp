/*
 * Runs the interface once a frame from PreUpdate: it rebuilds the draw list, drops references to
 * widgets that can no longer act, then handles cancel keys, touch driving, the pointer, and
 * finally typing or navigation. The draw list read backwards is also the hit-test order, so what
 * is drawn last answers first. Widget callbacks can change the scene midway, so later steps read
 * their references again or rebuild the list. Outside PreUpdate, layout_stale_ makes drawList and
 * HitTest rebuild the list when they are asked.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

namespace ts {
namespace {
// Editing keys held down repeat like a text editor's.
constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 1.f / 30.f;

// The selectable a hit on `w` reaches: the first one at or above it within its canvas. A
// selectable that cannot act still takes the hit, so nothing reaches past it.
Widget* SelectableFor(Widget& w) {
    // Starting at the hit widget itself lets a picture or label lying on a button find the button
    // above it. The canvas object's own components are still looked at before the walk stops.
    for (Transform* t = &w.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (const auto& c : o.components())
            if (auto* s = dynamic_cast<Widget*>(c.get()); s && s->selectable() && s->Visible())
                return s->Interactable() ? s : nullptr;
        if (o.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Matches the kinds that Activate can act on, so keyboard and gamepad navigation does not stop on
// a widget it could not press.
bool Pressable(const Widget& w) {
    return w.kind() == WidgetKind::Button || w.kind() == WidgetKind::Toggle;
}

// The pointer's release this frame came with a finger leaving the screen.
bool FingerLifted(const Input& in) {
    return std::any_of(in.touches().begin(), in.touches().end(), [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
}

void Activate(Widget& w) {
    if (w.kind() == WidgetKind::Button) static_cast<Button&>(w).Press();
    if (w.kind() == WidgetKind::Toggle) {
        auto& t = static_cast<Toggle&>(w);
        // SetIsOn may refuse, for instance when the group must keep this toggle on; the toggle
        // then stays as it was.
        t.SetIsOn(!t.isOn());
    }
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

void UiSystem::SetFocusedField(InputField* field) {
    focused_field_ = field;
}
void UiSystem::SetOpenDropdown(Dropdown* dropdown) {
    open_dropdown_ = dropdown;
}
void UiSystem::SetNavigationFocus(Widget* widget) {
    nav_focus_ = widget;
}

const std::vector<UiDrawItem>& UiSystem::drawList() {
    if (layout_stale_) RefreshDrawList();
    return draw_list_;
}

UiSystem::Hit UiSystem::HitTest(glm::vec2 p) {
    // Callers outside the frame's input handling may come after widgets have moved. HitAt itself
    // uses the list as it stands.
    if (layout_stale_) RefreshDrawList();
    return HitAt(p);
}

void UiSystem::RefreshDrawList() {
    layout_stale_ = false;
    draw_list_.clear();
    canvases_.clear();
    for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()})
        for (Canvas* c : scene->Tracked<Canvas>())
            if (!c->IsDestroying() && c->isActiveAndEnabled()) canvases_.push_back(c);
    // Stable: equal orders keep scene and creation order, later on top.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Every canvas starts opaque, open to the pointer and outside any modal panel. Its own object
    // skips the activity test in Visit, since the filter above has already made it.
    for (Canvas* c : canvases_)
        Visit(c->gameObject(), *c, c->ScreenRect(), c->scaleFactor(), 1.f, true, nullptr, true);
    // Open modal panels draw last, the one opened last on top, whatever canvas they sit on.
    top_modal_ = TopModal();
    if (!top_modal_) return;
    // Items outside a panel sort as 0 and keep their canvas order. With panels opened as 3 and 5,
    // the plain items come first, then those of 3, then those of 5.
    auto order = [](const UiDrawItem& item) -> std::uint64_t { return item.modal ? item.modal->openedOrder() : 0; };
    std::stable_sort(draw_list_.begin(), draw_list_.end(),
                     [&](const UiDrawItem& a, const UiDrawItem& b) { return order(a) < order(b); });
}

// Searches the scenes instead of returning top_modal_, so a panel opened or closed since the last
// rebuild is taken into account.
ModalPanel* UiSystem::TopModal() const {
    ModalPanel* top = nullptr;
    for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()})
        for (ModalPanel* m : scene->Tracked<ModalPanel>())
            if (!m->IsDestroying() && m->isActiveAndEnabled() && Canvas::Of(m->gameObject()) &&
                (!top || m->openedOrder() > top->openedOrder()))
                top = m;
    return top;
}

bool UiSystem::CloseTopModal() {
    ModalPanel* top = TopModal();
    if (!top || !top->closesOnCancel) return false;
    top->Close();
    layout_stale_ = true;
    return true;
}

void UiSystem::TrackTouchDriving() {
    // The test below is for a handler, not a target, so a finger landing on a plain picture or a
    // locked button also switches to touch driving. It relies on the draw list and top_modal_
    // built earlier in the frame.
    Input& in = engine_.input();
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began && !top_modal_ && !HitAt(t.position).handler) touch_driving_ = true;
    // Keys or a stick move the car while no finger is down.
    if (touch_driving_ && in.PressPoints().empty() &&
        (in.GetAxisRaw("Vertical") != 0.f || in.GetAxisRaw("Horizontal") != 0.f))
        touch_driving_ = false;
}

void UiSystem::HandleCancel() {
    Input& in = engine_.input();
    for (KeyCode key : {KeyCode::Escape, KeyCode::JoystickB}) {
        if (!in.GetKeyDown(key)) continue;
        // The open list comes before the panel it may sit on: one press closes the list, and a
        // second one reaches the panel.
        if (Dropdown* d = openDropdown(); d && d->Visible()) {
            d->Close();
            in.UseKeyDown(key);
        } else if (ModalPanel* top = TopModal()) {
            // A panel that must be answered still holds the key: nothing behind it acts.
            if (top->closesOnCancel) top->Close();
            in.UseKeyDown(key);
        }
        // Closing can run listeners that change the screen, and the touch and pointer steps that
        // follow hit-test against this list.
        RefreshDrawList();
    }
}

UiSystem::Role UiSystem::RoleOf(const Component& component) {
    // The casts run once per concrete type and the role is kept under its type_info address, so
    // later visits need only a short search. Should one type have two such addresses, it would
    // simply get two entries with the same role.
    const std::type_info* type = &typeid(component);
    for (const auto& [known, role] : roles_)
        if (known == type) return role;
    Role role = Role::Other;
    if (dynamic_cast<const Widget*>(&component))
        role = Role::Widget;
    else if (dynamic_cast<const UiRect*>(&component))
        role = Role::Rect;
    else if (dynamic_cast<const CanvasGroup*>(&component))
        role = Role::Group;
    else if (dynamic_cast<const Canvas*>(&component))
        role = Role::Canvas;
    else if (dynamic_cast<const ModalPanel*>(&component))
        role = Role::Modal;
    roles_.emplace_back(type, role);
    return role;
}

// Adds this object's widgets before those of its children, so children draw on top. The rect,
// scale, alpha, blocks and modal arguments are copies, so a change made here reaches the object's
// subtree but not its siblings.
void UiSystem::Visit(GameObject& object, Canvas& canvas, PixelRect rect, float scale, float alpha,
                     bool blocks, const ModalPanel* modal, bool is_canvas_root) {
    if (!is_canvas_root && (!object.activeSelf() || object.IsDestroying())) return;
    // Widgets are added with placeholder values, because a UiRect, CanvasGroup or ModalPanel may
    // come later in the component list. The loop after the switch fills in the final values from
    // this index on.
    size_t first_widget = draw_list_.size();
    for (const auto& c : object.components()) {
        Component* comp = c.get();
        if (comp->IsDestroying()) continue;
        switch (RoleOf(*comp)) {
            case Role::Widget:
                if (comp->enabled())
                    draw_list_.push_back({static_cast<Widget*>(comp), &canvas, {}, 0.f, true});
                break;
            case Role::Rect:
                // The canvas object keeps the rect passed in from Canvas::ScreenRect, as it does
                // in UiRect::ScreenRectOf.
                if (!is_canvas_root) rect = static_cast<UiRect*>(comp)->PlaceIn(rect, scale);
                break;
            case Role::Group:
                if (auto* g = static_cast<CanvasGroup*>(comp); g->enabled()) {
                    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. A negative or NaN
                    // alpha fails the comparison and counts as 0.
                    alpha *= g->alpha > 0.f ? std::min(g->alpha, 1.f) : 0.f;
                    // Once an outer group lets the pointer through, an inner group cannot block it
                    // again.
                    blocks = blocks && g->blocksRaycasts;
                }
                break;
            case Role::Modal:
                if (comp->enabled()) modal = static_cast<ModalPanel*>(comp);
                break;
            case Role::Canvas:
                // A canvas further down is sorted and drawn on its own.
                if (!is_canvas_root) {
                    // The Canvas may come after widgets on the same object, so those already added
                    // are taken back; returning here also skips the children.
                    draw_list_.resize(first_widget);
                    return;
                }
                break;
            case Role::Other:
                break;
        }
    }
    for (size_t i = first_widget; i < draw_list_.size(); ++i) {
        draw_list_[i].rect = rect;
        draw_list_[i].alpha = alpha;
        draw_list_[i].blocksRaycasts = blocks;
        draw_list_[i].modal = modal;
    }
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), canvas, rect, scale, alpha, blocks, modal, false);
}

UiSystem::Hit UiSystem::HitAt(glm::vec2 p) const {
    Hit hit;
    // An open list lies over everything.
    if (Dropdown* d = openDropdown(); d && d->Visible()) {
        int item = d->ItemAt(p);
        if (item >= 0 || d->ScreenRect().Contains(p)) {
            hit.target = d;
            hit.handler = d->Interactable() ? d : nullptr;
            // A negative item means the dropdown's own box was hit rather than an entry of its
            // list. Press stores the number and Release uses it to tell the two apart.
            hit.item = item;
            return hit;
        }
    }
    for (auto it = draw_list_.rbegin(); it != draw_list_.rend(); ++it) {
        Widget* w = it->widget;
        // Behind an open modal panel nothing answers.
        if (top_modal_ && it->modal != top_modal_) continue;
        // Alpha plays no part here: a fully faded widget still takes hits unless its group turns
        // blocksRaycasts off.
        if (!it->blocksRaycasts || !it->rect.Contains(p) || !w->raycastTargetable()) continue;
        // Hidden by a callback since the list was built.
        if (!w->Visible()) continue;
        // The search ends at the first target even if no handler is found. A target without a
        // handler means the pointer is over the interface but has nothing to act on.
        hit.target = w;
        hit.handler = SelectableFor(*w);
        return hit;
    }
    return hit;
}

void UiSystem::DropStaleState() {
    // A field hidden or locked mid-edit loses the keyboard without an onEndEdit.
    if (InputField* f = focusedField(); f && !f->Interactable()) focused_field_.reset();
    if (Dropdown* d = openDropdown(); d && !d->Interactable()) open_dropdown_.reset();
    if (Widget* w = navigationFocus(); w && !w->Interactable()) nav_focus_.reset();
    if (Widget* w = pressed(); w && !w->Interactable()) pressed_.reset();
    // Goes through SetHovered instead of a plain reset so that onPointerExit still fires.
    if (Widget* w = hovered(); w && !w->Interactable()) SetHovered(nullptr);
}

void UiSystem::SetHovered(Widget* widget) {
    Widget* old = hovered();
    if (old == widget) return;
    // Cleared first: a listener that reads hovered() sees the pointer gone.
    hovered_.reset();
    if (old) old->onPointerExit.Invoke();
    // The exit's listeners may have hidden or locked the next one.
    if (!widget || !widget->Interactable()) return;
    hovered_ = widget;
    widget->onPointerEnter.Invoke();
}

void UiSystem::WidgetDestroyed(Widget& widget) {
    // Ends the hover while the widget is still there to receive its exit event.
    if (hovered() == &widget) SetHovered(nullptr);
}

// The order of the steps matters. Cancel keys come before the pointer, so a panel closed by Escape
// no longer blocks a click in the same frame. The choice between typing and navigation comes after
// the pointer, because a press can end an edit.
void UiSystem::PreUpdate() {
    RefreshDrawList();
    DropStaleState();
    HandleCancel();
    TrackTouchDriving();
    HandlePointer();
    if (focusedField())
        HandleTyping();
    else
        HandleNavigation();
    // Code that runs later in the frame may move or hide widgets, so the next reader has to lay
    // them out again.
    layout_stale_ = true;
}

void UiSystem::PostLateUpdate(float) {
    // Repeated after LateUpdate so that a widget hidden or locked during the frame does not keep
    // focus, hover or a press until the next PreUpdate.
    DropStaleState();
    layout_stale_ = true;
}

void UiSystem::SceneUnloading(Scene& scene) {
    // The exit event has to go out first, while the unloading scene's widget can still be called.
    if (Widget* w = hovered(); w && &w->gameObject().scene() == &scene) SetHovered(nullptr);
    // The draw list, top_modal_ and canvases_ hold plain pointers into the scenes, which would
    // dangle once the objects are gone.
    draw_list_.clear();
    top_modal_ = nullptr;
    canvases_.clear();
    layout_stale_ = true;
}

void UiSystem::HandlePointer() {
    Input& in = engine_.input();
    glm::vec2 p = in.mousePosition();
    bool down = in.GetMouseButtonDown(0);
    bool held = in.GetMouseButton(0);
    bool up = in.GetMouseButtonUp(0);
    // The frame of the release still belongs to the press.
    if (!down && !held && !up) press_on_ui_ = false;

    Hit hit = HitAt(p);
    // An open modal panel's backdrop covers the whole screen.
    over_ui_ = hit.target != nullptr || top_modal_;
    // After a finger lifts, the pointer position stays where the finger was. Parking it keeps the
    // widget there from looking hovered until the pointer moves or presses again.
    if (down || in.mouseDelta() != glm::vec2(0.f)) pointer_parked_ = false;
    SetHovered(pointer_parked_ ? nullptr : hit.handler);
    if (Dropdown* d = openDropdown(); d && hit.target == d) {
        // Fractions round away from zero: a wheel value of 0.3 calls Scroll(-1), and -0.3 calls
        // Scroll(1).
        float wheel = in.mouseScrollDelta().y;
        // Positive turns away from the player, towards the top of the list.
        if (wheel != 0.f)
            d->Scroll(wheel > 0.f ? -static_cast<int>(std::ceil(wheel))
                                  : static_cast<int>(std::ceil(-wheel)));
    }

    if (down) Press(p);
    // The slider that was pressed keeps following the pointer even outside its rect. The frame of
    // the press is left out because Press has already called DragTo.
    if (held && !down)
        if (Widget* w = pressed(); w && w->kind() == WidgetKind::Slider) static_cast<Slider*>(w)->DragTo(p);
    // When a quick tap presses and releases within one frame, Press has already run here, so the
    // click still counts.
    if (up) Release(p);
    if (up && liftedFingerLeaves && FingerLifted(in)) {
        // Parking waits until Release has run, so listeners of the exit event cannot hide the
        // widget before it is activated.
        pointer_parked_ = true;
        SetHovered(nullptr);
    }
}

void UiSystem::Press(glm::vec2 p) {
    // Hover listeners have run since HandlePointer took its own hit and may have hidden that
    // widget, so the point is tested again.
    Hit hit = HitAt(p);
    // Using the pointer removes the keyboard or gamepad highlight.
    nav_focus_.reset();
    press_on_ui_ = hit.target != nullptr || top_modal_;
    pressed_.reset();
    pressed_item_ = -1;
    if (Dropdown* open = openDropdown(); open && hit.target != open) {
        // The press that closes a list goes no further, as a modal list's backdrop would have it.
        open->Close();
        press_on_ui_ = true;
        return;
    }
    if (InputField* f = focusedField(); f && hit.handler != f) {
        f->SubmitText();
        focused_field_.reset();
        // The end of the edit may have changed the screen under the pointer.
        RefreshDrawList();
        hit = HitAt(p);
        // The earlier answer is kept: if ending the edit hides what was under the pointer, the
        // press still belongs to the interface.
        press_on_ui_ = press_on_ui_ || hit.target != nullptr;
    }
    Widget* w = hit.handler;
    if (!w) return;
    pressed_ = w;
    pressed_item_ = hit.item;
    // Fields and sliders react to the press itself, while buttons, toggles and dropdowns wait for
    // Release.
    if (w->kind() == WidgetKind::InputField) static_cast<InputField*>(w)->Focus();
    if (w->kind() == WidgetKind::Slider) static_cast<Slider*>(w)->DragTo(p);
}

void UiSystem::Release(glm::vec2 p) {
    Widget* w = pressed();
    int item = pressed_item_;
    // Cleared before any callback runs, so listeners do not find a widget still marked as pressed.
    pressed_.reset();
    pressed_item_ = -1;
    if (!w) return;
    // Callbacks since the press (a drag, an ended edit) may have moved or hidden widgets.
    RefreshDrawList();
    Hit hit = HitAt(p);
    // Letting go away from the pressed widget cancels the click, and so does anything that now
    // covers it.
    if (hit.handler != w) return;
    switch (w->kind()) {
        case WidgetKind::Button:
        case WidgetKind::Toggle:
            Activate(*w);
            break;
        case WidgetKind::Dropdown: {
            auto* d = static_cast<Dropdown*>(w);
            // A press on a list entry counts only if it is released on that same entry. A press on
            // the box opens or closes the list only if it is released on the box too.
            if (item >= 0) {
                if (hit.item != item) break;
                // Closed first, so listeners of the change see the list shut.
                d->Close();
                d->SetValue(item);
            } else if (hit.item < 0) {
                if (d->expanded())
                    d->Close();
                else
                    d->Open();
            }
            break;
        }
        default:
            break;
    }
}

bool UiSystem::Repeats(KeyCode key) {
    Input& in = engine_.input();
    if (in.GetKeyDown(key)) {
        // A single key repeats at a time: a newly pressed one takes over, and the earlier one
        // stays silent even while held.
        repeat_key_ = key;
        repeat_timer_ = kRepeatDelay;
        return true;
    }
    if (key != repeat_key_ || !in.GetKey(key)) return false;
    // Unscaled time keeps the repeat rate steady when game time is slowed or paused.
    repeat_timer_ -= engine_.time().unscaledDeltaTime;
    if (repeat_timer_ > 0.f) return false;
    // The overshoot is carried over to hold the average rate: a timer at -0.01 becomes about
    // 0.023. After a long frame it stops at 0, so missed repeats do not pile up.
    repeat_timer_ = std::max(repeat_timer_ + kRepeatInterval, 0.f);
    return true;
}

void UiSystem::HandleTyping() {
    Input& in = engine_.input();
    // Each step re-reads the field: a listener may end the edit or hide the field.
    if (InputField* f = focusedField(); f && !in.inputString().empty()) f->Type(in.inputString());
    if (InputField* f = focusedField(); f && Repeats(KeyCode::Backspace)) f->Backspace();
    if (InputField* f = focusedField(); f && Repeats(KeyCode::Delete)) f->DeleteForward();
    if (InputField* f = focusedField(); f && Repeats(KeyCode::LeftArrow)) f->MoveCaret(-1);
    if (InputField* f = focusedField(); f && Repeats(KeyCode::RightArrow)) f->MoveCaret(1);
    if (InputField* f = focusedField(); f && in.GetKeyDown(KeyCode::Home)) f->MoveCaretToStart();
    if (InputField* f = focusedField(); f && in.GetKeyDown(KeyCode::End)) f->MoveCaretToEnd();
    bool submit = in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter);
    bool tab = in.GetKeyDown(KeyCode::Tab);
    // Return and Tab both submit and end the edit; Tab then also moves the highlight.
    if (InputField* f = focusedField(); f && (submit || tab)) {
        f->SubmitText();
        focused_field_.reset();
    }
    // Tab leaves the field for the next button, as in any form.
    if (tab && !focusedField()) NavigateTab(in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift));
}

void UiSystem::HandleNavigation() {
    Input& in = engine_.input();
    if (in.GetKeyDown(KeyCode::Tab))
        NavigateTab(in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift));
    struct Step {
        KeyCode key;
        glm::vec2 direction;  // screen pixels, y down
        bool starts;          // may show the highlight when none is showing
    };
    static constexpr Step kSteps[] = {
        {KeyCode::UpArrow, {0.f, -1.f}, false},         {KeyCode::DownArrow, {0.f, 1.f}, false},
        {KeyCode::LeftArrow, {-1.f, 0.f}, false},       {KeyCode::RightArrow, {1.f, 0.f}, false},
        {KeyCode::JoystickDpadUp, {0.f, -1.f}, true},   {KeyCode::JoystickDpadDown, {0.f, 1.f}, true},
        {KeyCode::JoystickDpadLeft, {-1.f, 0.f}, true}, {KeyCode::JoystickDpadRight, {1.f, 0.f}, true},
    };
    // Steps run in table order, so two direction keys in one frame move twice, the second time
    // from where the first landed.
    for (const Step& s : kSteps)
        if (in.GetKeyDown(s.key) && (s.starts || navigationFocus())) NavigateToward(s.direction);
    bool press = in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter) ||
                 in.GetKeyDown(KeyCode::JoystickA);
    // The focus is read after the moves, so a press in the same frame acts on the newly
    // highlighted widget.
    if (Widget* w = navigationFocus(); w && press) Activate(*w);
}

std::vector<Widget*> UiSystem::NavigationCandidates() const {
    std::vector<Widget*> out;
    // Canvases are tried from the top down and the search stops at the first one with a usable
    // widget, which keeps navigation within one canvas. Candidates come out in draw order, and
    // that is also the Tab order.
    for (auto c = canvases_.rbegin(); c != canvases_.rend() && out.empty(); ++c)
        for (const UiDrawItem& item : draw_list_)
            if (item.canvas == *c && Pressable(*item.widget) && item.widget->Interactable() &&
                (!top_modal_ || item.modal == top_modal_))
                out.push_back(item.widget);
    return out;
}

void UiSystem::NavigateTab(bool backwards) {
    std::vector<Widget*> candidates = NavigationCandidates();
    if (candidates.empty()) return;
    auto it = std::find(candidates.begin(), candidates.end(), navigationFocus());
    int n = static_cast<int>(candidates.size());
    // With three candidates, going back from index 0 gives (0 + 2) % 3 = 2. Adding n - 1 instead
    // of subtracting 1 avoids a negative remainder.
    int index;
    if (it == candidates.end())
        index = backwards ? n - 1 : 0;
    else
        index = (static_cast<int>(it - candidates.begin()) + (backwards ? n - 1 : 1)) % n;
    nav_focus_ = candidates[index];
}

void UiSystem::SetFirstSelected(Widget* widget) {
    // Only remembered here: NavigateToward uses it when a direction key finds no current
    // highlight, while NavigateTab ignores it.
    first_selected_ = widget;
}

void UiSystem::NavigateToward(glm::vec2 direction) {
    std::vector<Widget*> candidates = NavigationCandidates();
    if (candidates.empty()) return;
    Widget* current = navigationFocus();
    // A highlight on another canvas or behind an open panel is not among the candidates, so it is
    // treated as no highlight.
    if (!current || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        if (Widget* first = first_selected_.get();
            first && std::find(candidates.begin(), candidates.end(), first) != candidates.end()) {
            nav_focus_ = first;
            return;
        }
        // Nothing highlighted on this canvas yet: start at the top-left one.
        nav_focus_ = *std::min_element(candidates.begin(), candidates.end(), [](Widget* a, Widget* b) {
            PixelRect ra = a->ScreenRect(), rb = b->ScreenRect();
            // The smaller y wins outright, even by a fraction of a pixel; x decides only between
            // exactly equal heights.
            return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
        });
        return;
    }
    glm::vec2 from = current->ScreenRect().center();
    Widget* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Widget* w : candidates) {
        if (w == current) continue;
        glm::vec2 d = w->ScreenRect().center() - from;
        float along = glm::dot(d, direction);
        // Widgets level with the current one or behind it are not reachable in this direction.
        if (along <= 0.f) continue;
        // The size of the 2D cross product, which is the sideways distance because direction has
        // length 1.
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Sideways distance counts double: moving right, a widget at (100, 0) scores 100 and beats
        // one at (60, 30), which scores 120.
        float score = along + 2.f * across;
        if (score < best_score) {
            best_score = score;
            best = w;
        }
    }
    // With nothing further in that direction the highlight stays put; unlike Tab, it does not wrap
    // around.
    if (best) nav_focus_ = best;
}

}  // namespace ts
