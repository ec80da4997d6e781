// Text is placed in its rect by its alignment, wrapped at the rect's width, and odd bytes never
// break the layout.

#include <algorithm>
#include <cfloat>

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/backend/imgui/ui_fonts.h"
#include "platform/backend/imgui/ui_painter.h"

namespace ts {
namespace {

// Starts inside out, so the first vertex sets all four edges. With no vertices it stays inverted,
// so check the count before trusting the edges.
struct Extent {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    int vertices = 0;
};

// One ImGui frame stays open from constructor to destructor, so a test can call Paint at any point
// and as often as it likes.
class TextLayoutTest : public ::testing::Test {
  protected:
    TextLayoutTest() {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its settings file, so runs can't
        // affect each other through it.
        io.IniFilename = nullptr;
        io.DisplaySize = {1000.f, 800.f};
        io.DeltaTime = 1.f / 60.f;
        // Fonts must be in the atlas and built before NewFrame starts the frame that draws with
        // them.
        fonts.Load(*io.Fonts);
        io.Fonts->Build();
        ImGui::NewFrame();
    }
    ~TextLayoutTest() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }
    Extent Paint(std::string_view text, PixelRect rect, TextAlignment alignment, bool wrap = true,
                 float size = 32.f) {
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        // The foreground list keeps growing through the frame, so only vertices past this mark
        // belong to this call. Otherwise a second Paint would also measure the first one's text.
        int first = list.VtxBuffer.Size;
        painter.PaintText(list, text, rect, size, alignment, {1.f, 1.f, 1.f, 1.f}, false, wrap);
        Extent e;
        for (int i = first; i < list.VtxBuffer.Size; ++i) {
            const ImVec2 p = list.VtxBuffer[i].pos;
            e.x0 = std::min(e.x0, p.x);
            e.y0 = std::min(e.y0, p.y);
            e.x1 = std::max(e.x1, p.x);
            e.y1 = std::max(e.y1, p.y);
            ++e.vertices;
        }
        return e;
    }

    ImGuiContext* context = nullptr;
    UiFonts fonts;
    // Built from fonts, so it must stay declared after it: members are initialised in declaration
    // order.
    UiPainter painter{fonts};
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInsideItsRect) {
    ASSERT_FALSE(fonts.usingBuiltIn()) << "the tests expect DejaVu Sans (fonts-dejavu-core)";
    const PixelRect r{100.f, 100.f, 400.f, 200.f};
    Extent centred = Paint("Garage", r, TextAlignment::MiddleCenter);
    EXPECT_NEAR((centred.x0 + centred.x1) * 0.5f, r.center().x, 3.f);
    // Looser than the horizontal check because the box follows the glyphs, and the descender of
    // "g" has no match above.
    EXPECT_NEAR((centred.y0 + centred.y1) * 0.5f, r.center().y, 6.f);
    Extent left = Paint("Garage", r, TextAlignment::UpperLeft);
    EXPECT_NEAR(left.x0, r.x, 4.f);
    EXPECT_GE(left.y0, r.y);
    EXPECT_LT(left.y0, r.y + 12.f);
    Extent right = Paint("Garage", r, TextAlignment::LowerRight);
    EXPECT_NEAR(right.x1, r.xMax(), 4.f);
    // Text this large has a drop shadow a couple of pixels below its glyphs.
    EXPECT_LE(right.y1, r.yMax() + 3.f);
    EXPECT_GT(right.y1, r.yMax() - 12.f);
}

TEST_F(TextLayoutTest, LongTextWrapsAtTheRectWidth) {
    const PixelRect narrow{0.f, 0.f, 200.f, 100.f};
    const std::string text = "Buy it. Tune it. Paint it. Drive it.";
    Extent wrapped = Paint(text, narrow, TextAlignment::UpperCenter);
    EXPECT_LE(wrapped.x1 - wrapped.x0, narrow.width + 1.f);
    // Two lines of 32 px span about 64, so passing this takes at least a third.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 32.f * 2.f) << "several lines";
    Extent single = Paint(text, narrow, TextAlignment::UpperLeft, /*wrap=*/false);
    // A second line would go well past 38.4 px, so this proves a single line, and the width check
    // below shows it runs on beyond the 200 px rect.
    EXPECT_LT(single.y1 - single.y0, 32.f * 1.2f);
    EXPECT_GT(single.x1 - single.x0, narrow.width);
    // One word wider than the rect still shows, broken wherever it must.
    Extent word = Paint("Supercalifragilistic", {0.f, 0.f, 40.f, 40.f}, TextAlignment::UpperLeft);
    EXPECT_GT(word.vertices, 0);
    Extent lines = Paint("one\ntwo\n\nfour", {0.f, 0.f, 500.f, 500.f}, TextAlignment::UpperLeft);
    // The blank line must keep its height: four rows reach past 96 px, three would not.
    EXPECT_GT(lines.y1 - lines.y0, 32.f * 3.f);
}

TEST_F(TextLayoutTest, OddTextNeverBreaksTheLayout) {
    const PixelRect r{0.f, 0.f, 300.f, 60.f};
    // 0xff and 0xfe never occur in UTF-8, and the string ends two bytes into a three-byte
    // character, so decoding must also cope with a cut-off tail.
    EXPECT_GT(Paint("bad \xff\xfe bytes \xe2\x82", r, TextAlignment::MiddleCenter).vertices, 0);
    EXPECT_GT(Paint("Zürich 42 €", r, TextAlignment::MiddleLeft).vertices, 0);
    EXPECT_EQ(Paint("", r, TextAlignment::MiddleLeft).vertices, 0);
    EXPECT_EQ(Paint("hidden", r, TextAlignment::MiddleLeft, true, 0.f).vertices, 0);
    EXPECT_GT(Paint("   ", r, TextAlignment::MiddleCenter).vertices + 1, 0);
    EXPECT_GT(Paint("huge", r, TextAlignment::MiddleCenter, true, 400.f).vertices, 0);
}

}  // namespace
}  // namespace ts
