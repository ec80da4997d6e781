/*
 * Runs a slideshow on one image from a per-frame Update, which steps the fade, then the slide's
 * timer, then the keys. ShowSlide is the common end of every step: it swaps the picture at alpha 0
 * and restarts the timer. The fade-in is not started there but requested by the timer branch on
 * the next Update.
 */
#include "presentation/slideshow.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace ts {

float Slideshow1::alpha() const {
    return image1 ? image1->color.a : 0.f;
}

void Slideshow1::CrossFadeAlpha(float target) {
    // The timer branch asks for alpha 1 on every frame; without this check each request would
    // reset the elapsed time and the fade would never finish.
    if (fade_running_ && fade_to_ == target) return;
    fade_from_ = alpha();
    fade_to_ = target;
    fade_elapsed_ = 0.f;
    fade_running_ = true;
}

void Slideshow1::StepFade(float delta_time) {
    if (!fade_running_ || !image1) return;
    fade_elapsed_ += delta_time;
    // With a fadeTime of 2, half a second gives t = 0.25, so a fade from 0 to 1 stands at alpha
    // 0.25. A fadeTime of 0 jumps straight to the target instead of dividing by zero.
    const float t = fadeTime > 0.f ? std::min(1.f, fade_elapsed_ / fadeTime) : 1.f;
    image1->color.a = fade_from_ + (fade_to_ - fade_from_) * t;
    if (t >= 1.f) fade_running_ = false;
}

void Slideshow1::ShowSlide() {
    // A fade-in still running for the old slide would otherwise carry its progress over to the new
    // one.
    fade_running_ = false;
    if (image1) {
        image1->color.a = 0.f;
        if (!SpriteArray.empty()) image1->sprite = SpriteArray[static_cast<size_t>(currentImage)];
    }
    timer1IsRunning = true;
    timer1Remaining = timer1;
}

void Slideshow1::Next() {
    ++currentImage;
    // Wraps to the first slide, and also brings the index back to 0 when the list is empty.
    if (currentImage >= static_cast<int>(SpriteArray.size())) currentImage = 0;
    ShowSlide();
}

void Slideshow1::Previous() {
    // At the first slide the index stays, but ShowSlide still restarts its fade and time.
    currentImage = std::max(0, currentImage - 1);
    ShowSlide();
}

void Slideshow1::Start() {
    // The empty case is split off because the upper bound would be -1, below the lower one.
    currentImage =
        SpriteArray.empty() ? 0 : std::clamp(currentImage, 0, static_cast<int>(SpriteArray.size()) - 1);
    if (image1) {
        image1->color.a = 0.f;
        if (!SpriteArray.empty()) image1->sprite = SpriteArray[static_cast<size_t>(currentImage)];
    }
    CrossFadeAlpha(1.f);
    timer1Remaining = timer1;
}

void Slideshow1::Update() {
    Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    if (input.GetKey(KeyCode::Escape)) engine().Quit();
    StepFade(dt);
    if (timer1IsRunning) {
        if (timer1Remaining > 0.f) {
            timer1Remaining -= dt;
            CrossFadeAlpha(1.f);
        } else {
            Log::Info("Timer1 has finished!");
            timer1Remaining = timer1;
            fadefinished = true;
            // Clearing the flag makes the next block call Next in this same frame; ShowSlide then
            // sets it again with a full timer and drops the fade to 0 requested here.
            timer1IsRunning = false;
            CrossFadeAlpha(0.f);
        }
    }
    if (!timer1IsRunning) {
        Log::Info("Pressed primary button.");
        Next();
    }
    if (input.GetKey(KeyCode::Space)) {
        Log::Info("Pressed space bar.");
        Next();
    }
    if (input.GetKey(KeyCode::RightArrow)) {
        Log::Info("Pressed RightArrow.");
        Next();
    }
    if (input.GetMouseButtonDown(1)) {
        Log::Info("Pressed secondary button.");
        Previous();
    }
    if (input.GetKey(KeyCode::Backspace)) {
        Log::Info("Pressed Backspace.");
        Previous();
    }
    if (input.GetKey(KeyCode::LeftArrow)) {
        Log::Info("Pressed LeftArrow.");
        Previous();
    }
    if (input.GetKey(KeyCode::P)) timer1IsRunning = !timer1IsRunning;
}

std::string Slideshow1::Describe() const {
    return Str("currentImage=", currentImage, " alpha=", alpha(), " timer1Remaining=", timer1Remaining,
               " timer1IsRunning=", timer1IsRunning ? "true" : "false",
               " fadefinished=", fadefinished ? "true" : "false");
}

}  // namespace ts
