#pragma once
// A drop-down list. A click opens the list under the widget (above it when there is no room
// below; scrolled by the wheel when it fits neither way); a click on an item chooses it and closes
// the list, a click anywhere else only closes it.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/widget.h"

namespace ts {

class Dropdown : public Widget {
  public:
    std::vector<std::string> options;
    // Fires with the new index whenever the choice changes (except through the WithoutNotify
    // setter).
    Event<int> onValueChanged;

    // The chosen index, clamped to the options as read (0 with no options).
    int value() const;
    // The chosen option's text ("" with no options).
    std::string captionText() const;

    // As the player choosing an item. False when not interactable. An index outside the options is
    // clamped, with a log line.
    bool SetValue(int index);
    // Game code showing a choice: fires onValueChanged on a change even when not interactable.
    void AssignValue(int index);
    void SetValueWithoutNotify(int index);

    // The open list.
    bool expanded() const;
    // False when not interactable. Opening one drop-down closes any other.
    bool Open();
    void Close();
    // The item's rect on screen while the list is open and the item is scrolled into view.
    std::optional<PixelRect> ItemRect(int index) const;
    // The whole open list (empty when closed).
    PixelRect ListRect() const;
    // The item at a screen point of the open list, or -1.
    int ItemAt(glm::vec2 screen_point) const;
    // Scrolls a list too long for the screen by whole items (positive: further down the list).
    void Scroll(int items);

    WidgetKind kind() const override { return WidgetKind::Dropdown; }
    bool selectable() const override { return true; }
    std::string Describe() const override;

  private:
    struct ListLayout {
        PixelRect area;
        float itemHeight = 0.f;
        int first = 0;
        int visible = 0;
    };
    ListLayout Layout() const;
    void Apply(int index, bool notify);

    int value_ = 0;
    int first_visible_ = 0;
};

}  // namespace ts
