#pragma once
// A money pick-up: the first thing to enter its trigger volume in a scene pays 500000 into the
// stored balance and shows the balance before and after. It pays again only after a scene load.
// Scenes place it off the roads, where only a player who explores drives into it.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace ts {

class MoneyAdd : public Component {
  public:
    static constexpr int kGrant = 500000;

    int moneyToAdd = 0;   // the balance after the grant
    int PlayerMoney = 0;  // the balance before it
    Ref<GameObject> SucessCanvas;
    bool IsColided = false;
    Ref<Text> currentmoneytext;
    Ref<Text> totalmoneytext;
    // The success panel closes by itself this many seconds after the grant; 0 leaves it to its
    // own close button.
    float panelSeconds = 0.f;

    void OnTriggerEnter(Collider& other) override;
    std::string Describe() const override;
};

}  // namespace ts
