/*
 * Fires the click handlers behind one interactability check and describes the button by its label
 * and state.
 */
#include "platform/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

bool Button::Press() {
    if (!Interactable()) return false;
    onClick.Invoke();
    return true;
}

Text* Button::label() const {
    return gameObject().GetComponentInChildren<Text>(true);
}

std::string Button::Describe() const {
    std::string out;
    if (const Text* l = label()) out = "label=" + Quoted(l->text);
    // The space goes in only when a label was written first.
    if (!interactable) out += out.empty() ? "interactable=false" : " interactable=false";
    return out;
}

}  // namespace ts
