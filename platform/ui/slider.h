#pragma once
// A slider between minValue and maxValue; the player drags it (the value follows the pointer along
// the widget's rect) or automation sets it.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/event.h"
#include "platform/ui/widget.h"

namespace ts {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Widget {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The filled part of the track; alpha 0 (the default) leaves it to the theme's accent colour.
    // Colour-channel sliders use it so red, green and blue read at a glance.
    glm::vec4 fillColor{0.f, 0.f, 0.f, 0.f};
    // Fires with the new value whenever it changes, whoever changed it (except the WithoutNotify
    // setter).
    Event<float> onValueChanged;

    // Clamped to the range (and rounded with wholeNumbers) as read, so the range may be set after
    // the value.
    float value() const;
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;

    // As the player moving it. False when not interactable or for a value that is not a number.
    bool SetValue(float v);
    // As the player dragging: the value at a screen point along the rect.
    bool DragTo(glm::vec2 screen_point);
    // The handle is a disc `kHandleShare` of the rect's cross size across; its centre travels
    // between the ends of the rect inset by its radius, so the whole handle lies on the rect at
    // either end and a press anywhere on it (or anywhere on the track) lands on the slider.
    static constexpr float kHandleShare = 0.9f;
    // The segment the handle's centre travels along, in screen pixels: {start, end} along the
    // slider's direction axis (x for horizontal sliders, y for vertical ones), start at minValue.
    static glm::vec2 Travel(const PixelRect& rect, SliderDirection direction);
    // Game code showing a value: fires onValueChanged on a change even when not interactable
    // (read-only display sliders).
    void AssignValue(float v);
    void SetValueWithoutNotify(float v);

    WidgetKind kind() const override { return WidgetKind::Slider; }
    bool selectable() const override { return true; }
    std::string Describe() const override;

  private:
    float Clamped(float v) const;
    bool Apply(float v, bool notify);

    float value_ = 0.f;
};

}  // namespace ts
