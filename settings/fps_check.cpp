/*
 * Keeps a running average of the frame time in Update and draws it as text in OnGui.
 */
#include "settings/fps_check.h"

#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/ui/immediate_gui.h"

namespace ts {

FpsLabelLayout FPSCheck::Layout(int screen_width, int screen_height) {
    FpsLabelLayout layout;
    // Multiplying before the integer division keeps the precision: a height of 1080 gives 2160 /
    // 100 = 21 here and 12960 / 100 = 129 for the font.
    layout.rect = {0.f, 0.f, static_cast<float>(screen_width), static_cast<float>(screen_height * 2 / 100)};
    layout.fontSize = screen_height * 12 / 100;
    return layout;
}

std::string FPSCheck::Label(float delta_time) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", delta_time * 1000.f,
                  delta_time > 0.f ? 1.f / delta_time : 0.f);
    return text;
}

void FPSCheck::Awake() {
    engine().System<ImmediateGui>();
}

void FPSCheck::Start() {
    engine().screen().targetFrameRate = 60;
}

void FPSCheck::Update() {
    // Each frame closes a tenth of the gap. Starting from 0, about 22 steady frames bring it to
    // 90% of the real value.
    deltaTime += (engine().time().unscaledDeltaTime - deltaTime) * 0.1f;
}

void FPSCheck::OnGui() {
    const Screen& screen = engine().screen();
    const FpsLabelLayout layout = Layout(screen.width, screen.height);
    GuiStyle style;
    style.fontSize = static_cast<float>(layout.fontSize);
    style.color = {0.f, 0.f, 0.5f, 1.f};
    style.alignment = TextAlignment::UpperLeft;
    engine().System<ImmediateGui>().Label(layout.rect, Label(deltaTime), style);
}

std::string FPSCheck::Describe() const {
    return "deltaTime=" + std::to_string(deltaTime);
}

}  // namespace ts
