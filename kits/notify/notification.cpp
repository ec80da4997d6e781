/*
 * Builds a pop-up in code and runs its show, countdown and close cycle. Create puts the
 * Notification on a root object and the visible parts on a separate box, so hiding the box leaves
 * the component's own object active. Open goes through Show, which fills the labels and starts the
 * countdown; Update runs it down and ends it through Close. Whether the pop-up counts as open is
 * read from the panel's active flag, not stored separately.
 */
#include "kits/notify/notification.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hud_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace ts {

Notification& Notification::Create(Scene& scene, const std::string& name, int sorting_order) {
    GameObject& root = scene.CreateObject(name);
    // With a HUD the pop-up joins its notices, stacked under the top bar; alone it takes the top.
    const HudLayout* layout = HudLayout::Of(scene);
    // sorting_order takes effect only here; under a HUD the box is parented to the Notices region
    // and root gets no canvas.
    if (!layout) root.AddComponent<Canvas>().sortingOrder = sorting_order;
    GameObject& box = scene.CreateObject(
        name + "Panel", layout ? &layout->Region(HudRegion::Notices).transform() : &root.transform());
    box.AddComponent<UiRect>().SetAnchoredRect({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -24.f}, {560.f, 150.f});
    box.AddComponent<Image>().color = {0.06f, 0.07f, 0.09f, 0.9f};

    auto label = [&](const std::string& label_name, float y, float height, float font, bool bold) -> Text& {
        GameObject& object = scene.CreateObject(label_name, &box.transform());
        object.AddComponent<UiRect>().SetAnchoredRect({0.5f, 1.f}, {0.5f, 1.f}, {0.f, y}, {520.f, height});
        Text& text = object.AddComponent<Text>();
        text.fontSize = font;
        text.bold = bold;
        text.color = {0.96f, 0.96f, 0.96f, 1.f};
        text.alignment = TextAlignment::MiddleCenter;
        return text;
    };
    Text& title = label(name + "Title", -12.f, 40.f, 28.f, true);
    Text& text = label(name + "Text", -56.f, 80.f, 20.f, false);
    box.SetActive(false);

    Notification& notification = root.AddComponent<Notification>();
    notification.panel = &box;
    notification.titleLabel = &title;
    notification.textLabel = &text;
    return notification;
}

void Notification::Awake() {
    if (panel) panel->SetActive(false);
}

void Notification::Show(std::string new_title, std::string new_text, float show_seconds) {
    title = std::move(new_title);
    text = std::move(new_text);
    if (titleLabel) titleLabel->text = title;
    if (textLabel) textLabel->text = text;
    if (panel) panel->SetActive(true);
    // With 3 the countdown starts at 3 seconds; with 0 or less timed_ is false and Update leaves
    // the panel up.
    timed_ = show_seconds > 0.f;
    remaining_ = show_seconds;
}

void Notification::Open() {
    // Show takes its strings by value, so it receives copies of the members and can safely move
    // them back into those same members.
    Show(title, text, seconds);
}

void Notification::Close() {
    timed_ = false;
    if (panel) panel->SetActive(false);
}

bool Notification::isOpen() const {
    return panel && panel->activeSelf();
}

void Notification::Update() {
    // A panel hidden by other code also stops the countdown, since isOpen looks at the panel
    // itself.
    if (!timed_ || !isOpen()) return;
    // Real time: a paused game (time scale 0) must not keep a message on screen for ever.
    remaining_ -= engine().time().unscaledDeltaTime;
    if (remaining_ <= 0.f) Close();
}

std::string Notification::Describe() const {
    return (isOpen() ? "open " : "closed ") + title + ": " + text;
}

}  // namespace ts
