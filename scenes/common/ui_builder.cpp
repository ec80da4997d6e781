/*
 * Helpers that create one widget each as a child object, place it and return the component for
 * further changes. Most go through Place with the anchor doubling as the pivot, so a widget
 * anchored at a corner or edge grows inwards from it. Buttons, toggles and the loading overlay are
 * put together from the label, image and panel helpers. Empty handlers are skipped, not added as
 * listeners.
 */
#include "scenes/common/ui_builder.h"

#include <algorithm>

#include "platform/ui/modal_panel.h"

namespace ts::ui_builder {

GameObject& MakeCanvas(Scene& scene, std::string name, int sorting_order) {
    GameObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<Canvas>().sortingOrder = sorting_order;
    return object;
}

// Reuses an existing UiRect, so it can be called again on the same object to move or resize it.
UiRect& Place(GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) rect = &object.AddComponent<UiRect>();
    rect->SetAnchoredRect(anchor, pivot, position, size);
    return *rect;
}

// Stretches over the parent with the same inset on all four sides, so the panel has no size of its
// own.
GameObject& MakePanel(Scene& scene, GameObject& parent, std::string name, glm::vec4 color, float inset) {
    GameObject& panel = scene.CreateObject(std::move(name), &parent.transform());
    panel.AddComponent<UiRect>().Stretch({inset, inset}, {inset, inset});
    panel.AddComponent<Image>().color = color;
    return panel;
}

Text& MakeLabel(Scene& scene, GameObject& parent, std::string name, std::string text, float font_size,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, TextAlignment alignment) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = font_size;
    label.color = kTextColor;
    label.alignment = alignment;
    return label;
}

Button& MakeButton(Scene& scene, GameObject& parent, std::string name, std::string label, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, std::function<void()> on_click) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    object.AddComponent<Image>().color = kButtonColor;
    Button& button = object.AddComponent<Button>();
    if (on_click) button.onClick.AddListener(std::move(on_click));
    // The label covers the whole button, and its object is named "Text" on each button made here.
    MakeLabel(scene, object, "Text", std::move(label), 22.f, {0.5f, 0.5f}, {0.f, 0.f}, size).bold = true;
    return button;
}

Button& MakeIconButton(Scene& scene, GameObject& parent, std::string name, std::string sprite,
                       std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       std::function<void()> on_click, glm::vec4 color) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    object.AddComponent<Image>().color = color;
    Button& button = object.AddComponent<Button>();
    if (on_click) button.onClick.AddListener(std::move(on_click));
    const bool captioned = !caption.empty();
    // A caption takes 30% of the height, at most 26. A 100 x 100 button gives it 26, leaving an
    // icon of min(100, 74) * 0.72 = 53.28, raised by 13 to centre it in the space above. Without a
    // caption the icon is 72 and stays in the middle.
    const float caption_height = captioned ? std::min(26.f, size.y * 0.3f) : 0.f;
    const float icon = std::min(size.x, size.y - caption_height) * 0.72f;
    MakeImage(scene, object, "Icon", std::move(sprite), {0.5f, 0.5f}, {0.f, caption_height * 0.5f},
              {icon, icon});
    if (captioned)
        MakeLabel(scene, object, "Text", std::move(caption), caption_height * 0.68f, {0.5f, 0.f}, {0.f, 4.f},
                  {size.x, caption_height})
            .bold = true;
    return button;
}

Image& MakeImage(Scene& scene, GameObject& parent, std::string name, std::string sprite, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    Image& image = object.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    // Keeps the picture from taking the pointer, so an icon lying on a button doesn't block it.
    // The backgrounds of buttons and panels add their Image directly and keep its default.
    image.raycastTarget = false;
    return image;
}

Slider& MakeSlider(Scene& scene, GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, float min_value, float max_value, std::function<void(float)> on_change) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    Slider& slider = object.AddComponent<Slider>();
    slider.minValue = min_value;
    slider.maxValue = max_value;
    // Set after the range and without notifying, so the slider starts at its minimum and on_change
    // isn't run by the set-up.
    slider.SetValueWithoutNotify(min_value);
    if (on_change) slider.onValueChanged.AddListener(std::move(on_change));
    return slider;
}

Toggle& MakeToggle(Scene& scene, GameObject& parent, std::string name, std::string label, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, std::function<void(bool)> on_change) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    Toggle& toggle = object.AddComponent<Toggle>();
    if (on_change) toggle.onValueChanged.AddListener(std::move(on_change));
    // The box sits at the left, a square of the toggle's height; the label fills the rest.
    MakeLabel(scene, object, "Text", std::move(label), size.y * 0.42f, {0.f, 0.5f}, {size.y + 8.f, 0.f},
              {size.x - size.y - 8.f, size.y}, TextAlignment::MiddleLeft);
    return toggle;
}

InputField& MakeInputField(Scene& scene, GameObject& parent, std::string name, std::string placeholder,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                           std::function<void(std::string)> on_end_edit) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    Place(object, anchor, anchor, position, size);
    InputField& field = object.AddComponent<InputField>();
    field.placeholder = std::move(placeholder);
    if (on_end_edit) field.onEndEdit.AddListener(std::move(on_end_edit));
    return field;
}

// Built hidden and with an empty bar. Showing it and filling the bar is left to the LoadingScreen,
// which gets pointers to both and so must not use them once the overlay is destroyed.
GameObject& MakeLoadingOverlay(Scene& scene, GameObject& canvas, const std::string& name, LoadingScreen& loading) {
    GameObject& overlay = MakePanel(scene, canvas, name, {0.02f, 0.02f, 0.03f, 0.96f});
    // Over any panel the load was started from, and deaf to Escape: the load goes on.
    overlay.AddComponent<ModalPanel>().closesOnCancel = false;
    MakeLabel(scene, overlay, name + "Text", "Loading...", 40.f, {0.5f, 0.5f}, {0.f, 30.f}, {600.f, 60.f});
    Image& bar = MakeImage(scene, overlay, name + "Bar", "", {0.5f, 0.5f}, {0.f, -30.f}, {520.f, 14.f}, kButtonColor);
    // With a horizontal fill, the fill amount sets how much of the 520 width is drawn: 0.25 shows
    // 130.
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.f);
    overlay.SetActive(false);
    loading.LoadingScreenUI = &overlay;
    loading.LoadingBar = &bar;
    return overlay;
}

}  // namespace ts::ui_builder
