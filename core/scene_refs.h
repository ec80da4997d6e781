#pragma once
// Steps on scene references that may be absent: an absent label or panel skips the step.

#include <string>

#include "platform/core/ref.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

inline void SetText(const Ref<Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace ts
