/*
 * Builds canvas interface objects in code, each helper creating a scene object with its components
 * already set. Panels, labels and buttons are parented to the object passed in, while a canvas
 * starts a tree of its own. Labels and buttons get their rectangle from Place, and a button's
 * caption is itself a label made as its child.
 */
#include "scenes/ui_builder.h"

namespace ts::ui_builder {

GameObject& MakeCanvas(Scene& scene, std::string name, int sorting_order) {
    GameObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<Canvas>().sortingOrder = sorting_order;
    return object;
}

UiRect& Place(GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // An existing rect is reused, so calling this again moves the object instead of giving it a
    // second UiRect.
    UiRect* rect = object.GetComponent<UiRect>();
    if (!rect) rect = &object.AddComponent<UiRect>();
    rect->SetAnchoredRect(anchor, pivot, position, size);
    return *rect;
}

GameObject& MakePanel(Scene& scene, GameObject& parent, std::string name, glm::vec4 color, float inset) {
    GameObject& panel = scene.CreateObject(std::move(name), &parent.transform());
    panel.AddComponent<UiRect>().Stretch({inset, inset}, {inset, inset});
    panel.AddComponent<Image>().color = color;
    return panel;
}

Text& MakeLabel(Scene& scene, GameObject& parent, std::string name, std::string text, float font_size,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size, TextAlignment alignment) {
    GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    // The anchor doubles as the pivot: with {0.5, 0.5} the label's middle sits at `position` from
    // the parent's middle.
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
    // An empty std::function throws when called, so a button without an action gets no listener.
    if (on_click) button.onClick.AddListener(std::move(on_click));
    MakeLabel(scene, object, "Text", std::move(label), 22.f, {0.5f, 0.5f}, {0.f, 0.f}, size).bold = true;
    return button;
}

}  // namespace ts::ui_builder
