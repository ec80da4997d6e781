#pragma once
// Shows the player's balance as "50000 $" and keeps it current: whoever changes the money (a shop,
// the repair, a race prize, the money code), the label shows the new balance by the end of that
// frame. One of these stands wherever a screen shows the balance.

#include <string>

#include "platform/engine/component.h"
#include "platform/ui/text.h"

namespace ts {

class MoneyLabel : public Component {
  public:
    Ref<Text> label;  // the text on this object when unset

    void Start() override;
    void LateUpdate() override;
    std::string Describe() const override;

  private:
    void Refresh();

    bool shown_once_ = false;
    int shown_ = 0;
};

}  // namespace ts
