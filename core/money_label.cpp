#include "core/money_label.h"

#include "core/money.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace ts {

void MoneyLabel::Start() {
    if (!label)
        if (Text* own = GetComponent<Text>()) label = own;
    Refresh();
}

// A store read is a hash lookup, so the balance is looked at every frame and the text is only
// rebuilt when it changed.
void MoneyLabel::LateUpdate() { Refresh(); }

void MoneyLabel::Refresh() {
    if (!label) return;
    const int balance = money::Balance(engine().store());
    if (shown_once_ && balance == shown_) return;
    shown_ = balance;
    shown_once_ = true;
    label->text = money::Label(balance);
}

std::string MoneyLabel::Describe() const { return Str("MoneyLabel shown=", shown_); }

}  // namespace ts
