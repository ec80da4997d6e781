#pragma once
// An intro or credits slideshow: each picture fades in and stands for a few seconds, then the
// next one is cut in. Space or the right arrow steps forward, Backspace, the left arrow or the
// secondary pointer button step back (never before the first slide), P pauses, Escape quits.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/image.h"

namespace ts {

class Slideshow1 : public Component {
  public:
    Ref<Image> image1;
    std::vector<std::string> SpriteArray;  // picture resource names, in order
    int currentImage = 0;
    float fadeTime = 2.f;
    bool fadefinished = false;  // set the first time a slide's time runs out
    float timer1 = 5.f;         // standing time of each slide
    float timer1Remaining = 5.f;
    bool timer1IsRunning = true;

    void Start() override;
    void Update() override;

    float alpha() const;
    std::string Describe() const override;

  private:
    // Starts a fade of the image's alpha towards `target` over fadeTime from wherever it is now;
    // asked again for the same target, the running fade goes on.
    void CrossFadeAlpha(float target);
    void StepFade(float delta_time);
    void ShowSlide();
    void Next();
    void Previous();

    float fade_from_ = 0.f;
    float fade_to_ = 0.f;
    float fade_elapsed_ = 0.f;
    bool fade_running_ = false;
};

}  // namespace ts
