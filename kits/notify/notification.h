#pragma once
// The interface pack's notification pop-up: a panel with a title and a message on its own canvas,
// shown on request and closed again after a few seconds (or never, for a non-positive time).
//
// Scenes either set `title` and `text` up and call Open(), or pass them to Show().

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class Notification : public Component {
  public:
    std::string title;
    std::string text;
    float seconds = 3.f;  // how long Open() shows it; 0 or less keeps it up until Close()
    Ref<GameObject> panel;
    Ref<Text> titleLabel;
    Ref<Text> textLabel;

    // Builds a hidden pop-up named `name` ("<name>Panel", "<name>Title", "<name>Text" below it) on
    // a canvas of its own drawn above the scene's other canvases.
    static Notification& Create(Scene& scene, const std::string& name, int sorting_order = 50);

    // Shows the given texts (they become `title` and `text`) for `seconds`; a new Show replaces
    // the one on screen and restarts its time.
    void Show(std::string new_title, std::string new_text, float show_seconds);
    // Shows the set-up texts for `seconds`.
    void Open();
    void Close();
    bool isOpen() const;

    void Awake() override;
    void Update() override;
    std::string Describe() const override;

  private:
    float remaining_ = 0.f;
    bool timed_ = false;
};

}  // namespace ts
