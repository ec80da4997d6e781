#pragma once
// The hidden cheat console, opened and closed with Left Ctrl + Backslash. Return checks what was
// typed against a few fixed codes: one adds money, one erases every saved key, one shows or hides a
// menu panel. The typed text is only ever compared with those codes, never run or parsed.

#include <string>

#include "core/scene_names.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/input/key_code.h"
#include "platform/ui/input_field.h"

namespace ts {

class CheatController : public Component {
  public:
    Ref<GameObject> CheatUI;  // the console panel
    bool Enabled = false;
    std::string Cheat;  // the field's text, copied every frame
    Ref<InputField> CheatField;
    std::string CodeAddMoney = "CashWantMore";
    int moneyToAdd = 5000;
    int PlayerMoney = 0;  // the balance before the last money code
    std::string CodeEraseMemory = "ClearAllMyProgress";
    std::string SceneToReload = kGarageScene;  // empty: stay in the scene after erasing
    std::string MenuScreenCode = "ShowMainPage";
    Ref<GameObject> MenuCanvas;
    bool CanvasEnabled = false;
    // The chord's second key: Backslash where the keyboard layer knows it.
    KeyCode ToggleKey = DefaultToggleKey();

    static constexpr const char* kProbeCode = "ProbeInput :P";
    static constexpr const char* kProbeAnswer = "Ok, This Works.";
    static constexpr const char* kNoMatch = "Not Lucky :(";
    static KeyCode DefaultToggleKey();

    void CheckCheat();

    void Update() override;
    std::string Describe() const override;

  private:
    void Close();
};

}  // namespace ts
