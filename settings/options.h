#pragma once
// The options panel of the menu: cycles the quality level through five named levels, toggles the
// bloom flag, keeps the DPI factor and the player's name. Its operations are bound to the panel's
// buttons, slider and input field.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/engine/component.h"

namespace ts {

class AudioClip;
class AudioSource;
class ImageEffect;
class InputField;
class Slider;
class Text;

inline constexpr int kOptionsQualityCount = 5;
// The names the panel shows, by level.
inline constexpr std::array<std::string_view, kOptionsQualityCount> kOptionsQualityNames = {
    "Fastest", "Simple", "Good", "Beautiful", "Fantastic"};

class Options : public Component {
  public:
    Ref<InputField> PlayerNameInput;
    std::string PlayerName;
    float DPIfactor = 1.f;
    Ref<Slider> DPIslider;
    int QualitySelected = 0;
    Ref<Text> QualityOutput;
    bool Bloom = true;
    Ref<Text> BloomOutput;
    Ref<AudioSource> AuSource;
    std::shared_ptr<AudioClip> ButtonSound;
    std::shared_ptr<AudioClip> Back;
    Ref<ImageEffect> Blur;
    // Full screen at the display's size when the panel starts. The window mode the run was started
    // with wins over it: a window asked for on the command line, or an offscreen run, stays as it is.
    bool FullScreenAtStart = true;

    void SetDPIFactor(float factor);
    void NextQuality();
    void PreviousQuality();
    void ChangeBloom();
    void OpenOptions();
    void BackVoid();
    void UpdateValues();

    void Start() override;
    std::string Describe() const override;

  private:
    void Click();
};

}  // namespace ts
