/*
 * Each frame Render asks Shown which of the engine's notices are still inside their display time,
 * then stacks them as centred boxes drawn through ImmediateGui. The board keeps no state of its
 * own: visibility and alpha are worked out again from each notice's shown_at and the realtime
 * clock.
 */
#include "platform/ui/notice_board.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/immediate_gui.h"

namespace ts {

NoticeBoard::NoticeBoard(Engine& engine) : engine_(engine) {
    engine_.System<ImmediateGui>();
}

std::vector<const Notice*> NoticeBoard::Shown() const {
    double now = engine_.time().realtimeSinceStartup;
    std::vector<const Notice*> out;
    // The result points at the engine's own notices, so use it before that list changes.
    for (const Notice& n : engine_.notices())
        if (now >= n.shown_at && now - n.shown_at < kShowSeconds) out.push_back(&n);
    // With six live notices the first two are erased and the last four stay.
    if (out.size() > static_cast<size_t>(kMaxShown)) out.erase(out.begin(), out.end() - kMaxShown);
    return out;
}

void NoticeBoard::Render() {
    std::vector<const Notice*> shown = Shown();
    if (shown.empty()) return;
    ImmediateGui& gui = engine_.System<ImmediateGui>();
    const Screen& screen = engine_.screen();
    // Sized for the reference 720-pixel-high screen and scaled with the real one.
    float scale = std::max(static_cast<float>(screen.height), 1.f) / 720.f;
    // At 1280 by 720 the scale is 1 and this gives min(1240, 760) = 760.
    float width = std::min(static_cast<float>(screen.width) - 40.f * scale, 760.f * scale);
    float height = 44.f * scale;
    float x = (static_cast<float>(screen.width) - width) * 0.5f;
    float y = 16.f * scale;
    double now = engine_.time().realtimeSinceStartup;
    for (const Notice* n : shown) {
        double left = kShowSeconds - (now - n->shown_at);
        // With 0.25 seconds left, alpha is 0.25 / 0.5 = 0.5.
        float alpha = static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
        GuiStyle style = ImmediateGui::CenteredStyle();
        style.fontSize = 18.f * scale;
        style.color.a = alpha;
        style.background.a *= alpha;
        gui.Box({x, y, width, height}, n->text, style);
        y += height + 8.f * scale;
    }
}

}  // namespace ts
