#pragma once
// Small helpers the scene set-ups use to lay out their interface: canvases, panels, labels and
// buttons at anchored rectangles (reference pixels of a 1280 x 720 screen, y up).

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/loading_screen.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

namespace ts::ui_builder {

inline constexpr glm::vec4 kPanelColor{0.06f, 0.07f, 0.09f, 0.82f};
inline constexpr glm::vec4 kButtonColor{0.93f, 0.36f, 0.12f, 1.f};
inline constexpr glm::vec4 kTextColor{0.96f, 0.96f, 0.96f, 1.f};
inline constexpr glm::vec4 kMutedTextColor{0.66f, 0.68f, 0.74f, 1.f};
// The box of a panel that opens over the screen: opaque, so nothing beneath reads through it.
inline constexpr glm::vec4 kPanelBoxColor{0.09f, 0.10f, 0.13f, 1.f};
inline constexpr glm::vec4 kQuietButtonColor{0.20f, 0.22f, 0.27f, 1.f};

GameObject& MakeCanvas(Scene& scene, std::string name, int sorting_order = 0);
// A rect at one anchor: its pivot sits `position` reference pixels from the anchor.
UiRect& Place(GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// A panel that fills its parent (inset by `inset` on every side) with a plain colour.
GameObject& MakePanel(Scene& scene, GameObject& parent, std::string name, glm::vec4 color = kPanelColor,
                      float inset = 0.f);
Text& MakeLabel(Scene& scene, GameObject& parent, std::string name, std::string text, float font_size,
                glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                TextAlignment alignment = TextAlignment::MiddleCenter);
Button& MakeButton(Scene& scene, GameObject& parent, std::string name, std::string label, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, std::function<void()> on_click);
// A button showing a picture (a texture resource name) above a short caption; an empty caption
// gives the picture the whole button.
Button& MakeIconButton(Scene& scene, GameObject& parent, std::string name, std::string sprite,
                       std::string caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                       std::function<void()> on_click, glm::vec4 color = kQuietButtonColor);
// A picture (or a plain rectangle for an empty sprite) that lets clicks through.
Image& MakeImage(Scene& scene, GameObject& parent, std::string name, std::string sprite, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size, glm::vec4 color = {1.f, 1.f, 1.f, 1.f});
// A horizontal slider; the handler is bound before the value is set, so it sees only the player's moves.
Slider& MakeSlider(Scene& scene, GameObject& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, float min_value, float max_value, std::function<void(float)> on_change);
Toggle& MakeToggle(Scene& scene, GameObject& parent, std::string name, std::string label, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, std::function<void(bool)> on_change);
// A single-line text entry; the handler runs when an edit ends.
InputField& MakeInputField(Scene& scene, GameObject& parent, std::string name, std::string placeholder,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                           std::function<void(std::string)> on_end_edit);

// The full-screen loading overlay `loading` shows while a scene loads: a dark panel named `name`
// with "Loading..." (`name` + "Text") and a progress bar (`name` + "Bar"), hidden until then.
GameObject& MakeLoadingOverlay(Scene& scene, GameObject& canvas, const std::string& name, LoadingScreen& loading);

}  // namespace ts::ui_builder
