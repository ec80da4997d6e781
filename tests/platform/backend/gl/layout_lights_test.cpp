// CPU-side choices of the renderer: which lights go per pixel and into which cells of the grid, where glyphs go, how text bytes
// decode, what the frustum keeps.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gl/frustum.h"
#include "platform/backend/gl/glyph_atlas.h"
#include "platform/backend/gl/light_grid.h"
#include "platform/backend/gl/light_selection.h"
#include "platform/backend/gl/shadow_map.h"
#include "platform/backend/gl/text_layout.h"
#include "platform/render/bounds.h"

namespace ts::testing {
namespace {

// Feeds hand-made lights, strings and boxes to the renderer's CPU helpers and checks the lists,
// quads and yes/no answers that come back, with no frame drawn. PointLight writes the intensity
// into both the brightness and the slot colour, because the grid and the selection hand back
// slots: a test recognises a light in the result by its red channel or its position. The text
// tests share a fixture that loads a font first, while the others build their input in place.
FrameLight PointLight(glm::vec3 position, float intensity, LightRenderMode mode = LightRenderMode::Auto,
                      uint32_t mask = 0xffffffffu) {
    FrameLight l;
    l.type = LightType::Point;
    l.mode = mode;
    l.position = position;
    l.range = 10.f;
    l.brightness = intensity;
    l.cullingMask = mask;
    l.slot.position = glm::vec4(position, 1.f);
    l.slot.color = glm::vec4(intensity, intensity, intensity, 10.f);
    return l;
}

// A street of lamps 40 m apart, each reaching 15 m: every spot of the road finds the lamps over
// it, whatever the street's length, and no others.
TEST(LightGrid, EachCellListsTheLampsThatReachIt) {
    std::vector<FrameLight> lamps;
    for (int i = 0; i < 30; ++i) {
        // Odd lamps are forced per pixel and even ones are Auto, so both kinds must be found by
        // position alone. With a budget of 4 and one lamp over any spot tested here, no Auto lamp
        // is squeezed out.
        lamps.push_back(PointLight({i * 40.f, 7.f, 0.f}, 2.f, i % 2 ? LightRenderMode::ForcePixel : LightRenderMode::Auto));
        lamps.back().range = 15.f;
    }
    LightGrid grid;
    grid.Build(lamps, 4);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const auto under = grid.LightsAt(i * 40.f, 0.f);
        // An ASSERT, since the next line reads under[0]. The neighbouring lamps are 40 m away and
        // reach 15 m, so one entry is the right answer.
        ASSERT_EQ(under.size(), 1u);
        EXPECT_EQ(grid.lights[static_cast<size_t>(under[0])].position.x, i * 40.f);
        // The midpoint is 20 m from the nearest lamp, beyond its 15 m reach. A cell covers an
        // area, though, and may list a lamp that touches only part of it, so the check sets an
        // upper limit instead of demanding an empty list.
        EXPECT_LE(grid.LightsAt(i * 40.f + 20.f, 0.f).size(), 2u) << "between two lamps: at most those two";
    }
    EXPECT_TRUE(grid.LightsAt(-200.f, 0.f).empty());
    EXPECT_TRUE(grid.vertexLights.empty());
}

TEST(LightGrid, BudgetKeepsTheBrightestForcedAlwaysVertexApart) {
    std::vector<FrameLight> lights = {
        PointLight({0, 0, 0}, 1.f), PointLight({0.5f, 0, 0}, 3.f), PointLight({0, 0, 0.5f}, 2.f),
        PointLight({0.2f, 0, 0.2f}, 0.5f, LightRenderMode::ForcePixel),
        PointLight({0, 0, 0}, 9.f, LightRenderMode::ForceVertex)};
    LightGrid grid;
    // With a budget of 1 the forced light (0.5) does not use up the place, which goes to the Auto
    // light of brightness 3. The Auto lights of 1 and 2 are left out of the cell.
    grid.Build(lights, 1);
    const auto here = grid.LightsAt(0.1f, 0.1f);
    ASSERT_EQ(here.size(), 2u) << "the forced one and the single brightest other";
    // The order inside a cell is not part of the contract, so the brightnesses are gathered and
    // searched.
    std::vector<float> brightness;
    for (int32_t i : here) brightness.push_back(grid.lights[static_cast<size_t>(i)].color.r);
    EXPECT_NE(std::find(brightness.begin(), brightness.end(), 0.5f), brightness.end());
    EXPECT_NE(std::find(brightness.begin(), brightness.end(), 3.f), brightness.end());
    // Only the ForceVertex light is here: Auto lights that lose to a budget above zero are not
    // moved to the vertex list. That happens at budget 0, as the second Build shows.
    ASSERT_EQ(grid.vertexLights.size(), 1u);
    EXPECT_EQ(grid.vertexLights[0].brightness, 9.f);

    // No per-pixel budget: Auto lights go per vertex, forced ones stay per pixel.
    grid.Build(lights, 0);
    // The same grid is built again, so Build has to replace the earlier lists. Three Auto lights
    // plus the ForceVertex one make the 4 below, and the forced per pixel light is the 1 here.
    EXPECT_EQ(grid.LightsAt(0.1f, 0.1f).size(), 1u);
    EXPECT_EQ(grid.vertexLights.size(), 4u);
}

// One call to SelectLights: the lights, budget and object layer going in, then the two counts
// expected out. A light that is out of range or masked out appears in neither count.
struct LightCase {
    const char* name;
    std::vector<FrameLight> lights;
    int budget;
    int layer;
    int pixel, vertex;
    float first_pixel_brightness;  // 0: not checked
};

TEST(LightSelection, BudgetModesMasksAndRange) {
    const Bounds box{glm::vec3(0.f), glm::vec3(1.f)};
    // Unlike in the grid, an Auto light beyond the budget falls back to per vertex here, so the
    // first case gives 1 and 1. In the second, the light of intensity 2 stands at 9, near the end
    // of its range of 10, and loses to one of intensity 1 at 2.
    const LightCase cases[] = {
        {"brightest goes per pixel",
         {PointLight({3, 0, 0}, 1.f), PointLight({3, 0, 0}, 4.f)},
         1,
         0,
         1,
         1,
         4.f},
        {"nearer beats brighter far",
         {PointLight({9, 0, 0}, 2.f), PointLight({2, 0, 0}, 1.f)},
         1,
         0,
         1,
         1,
         1.f},
        {"no budget: all per vertex",
         {PointLight({1, 0, 0}, 1.f), PointLight({2, 0, 0}, 1.f)},
         0,
         0,
         0,
         2,
         0.f},
        {"forced per pixel beats budget 0",
         {PointLight({1, 0, 0}, 1.f, LightRenderMode::ForcePixel)},
         0,
         0,
         1,
         0,
         0.f},
        {"forced per vertex ignores budget",
         {PointLight({1, 0, 0}, 1.f, LightRenderMode::ForceVertex)},
         4,
         0,
         0,
         1,
         0.f},
        {"out of range", {PointLight({30, 0, 0}, 5.f)}, 4, 0, 0, 0, 0.f},
        {"layer masked out",
         {PointLight({1, 0, 0}, 1.f, LightRenderMode::Auto, ~(1u << 3))},
         4,
         3,
         0,
         0,
         0.f},
    };
    // Shared by the cases on purpose while the output is fresh each time: what one call leaves in
    // the scratch list must not affect the next.
    std::vector<std::pair<float, int>> scratch;
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectLights out;
        SelectLights(c.lights, box, c.layer, c.budget, out, scratch);
        EXPECT_EQ(out.pixelCount, c.pixel);
        EXPECT_EQ(out.vertexCount, c.vertex);
        // The count check above does not stop the test when it fails, so an empty result must be
        // ruled out before the first entry is read.
        if (c.first_pixel_brightness > 0.f && out.pixelCount > 0) {
            EXPECT_FLOAT_EQ(out.pixel[0].color.r, c.first_pixel_brightness);
        }
    }
}

TEST(LightSelection, ManyLightsStayWithinTheArrays) {
    std::vector<FrameLight> lights;
    // Equal lights from x = 1.0 to 4.9, within their range of 10, so distance alone ranks them.
    // The budget of 100 exceeds the number of lights, which leaves the array sizes as the only
    // limit.
    for (int i = 0; i < 40; ++i) lights.push_back(PointLight({1.f + i * 0.1f, 0, 0}, 1.f));
    ObjectLights out;
    std::vector<std::pair<float, int>> scratch;
    SelectLights(lights, Bounds{glm::vec3(0.f), glm::vec3(1.f)}, 0, 100, out, scratch);
    EXPECT_EQ(out.pixelCount, kMaxPixelLights);
    EXPECT_EQ(out.vertexCount, kMaxVertexLights) << "the next brightest fall back to per vertex";
    // Nearest (brightest at the box) first.
    EXPECT_FLOAT_EQ(out.pixel[0].position.x, 1.f);
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so a machine without one of the default
        // fonts reports a skip and not a failure.
        if (!atlas.Load(GlyphAtlas::DefaultFontPaths(), 32, 512)) GTEST_SKIP() << atlas.error();
    }
    std::vector<GlyphQuad> Layout(std::u32string_view text, TextAnchor anchor, TextMeshAlignment alignment) {
        std::vector<GlyphQuad> quads;
        LayoutText(text, atlas, {1.f, 1.f, anchor, alignment}, quads);
        return quads;
    }
    GlyphAtlas atlas;
};

TEST_F(TextLayoutTest, AnchorsPlaceTheBlockAndAlignmentEachLine) {
    auto upper_left = Layout(U"AB", TextAnchor::UpperLeft, TextMeshAlignment::Left);
    ASSERT_EQ(upper_left.size(), 2u);
    for (const auto& q : upper_left) {
        EXPECT_GE(q.min.x, -0.05f);
        EXPECT_LE(q.max.y, 0.01f);
    }
    auto centred = Layout(U"AB", TextAnchor::MiddleCenter, TextMeshAlignment::Center);
    // The tolerance is wide because A and B have different shapes and different blank margins
    // beside them.
    EXPECT_NEAR(centred.front().min.x, -centred.back().max.x, 0.15f) << "balanced about the origin";

    // Two lines, right aligned: both end at the same x; the second sits one line lower.
    auto right = Layout(U"WWWW\nI", TextAnchor::UpperRight, TextMeshAlignment::Right);
    // The line break makes no quad: indices 0 to 3 are the Ws and 4 is the I. The checks below
    // rely on this numbering.
    ASSERT_EQ(right.size(), 5u);
    EXPECT_NEAR(right[3].max.x, right[4].max.x, 0.12f);
    EXPECT_LT(right[4].max.y, right[3].min.y + 0.3f);
    EXPECT_LE(std::max(right[3].max.x, right[4].max.x), 0.01f);
    // One line is characterSize (1) high.
    EXPECT_NEAR(right[0].max.y - right[4].max.y, 1.f, 0.15f);
}

TEST_F(TextLayoutTest, SpacesAdvanceWithoutQuads) {
    auto quads = Layout(U"A  A", TextAnchor::MiddleLeft, TextMeshAlignment::Left);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(quads[1].min.x - quads[0].max.x, 0.3f);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // For valid input, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. For bad input, each rejected byte
    // gives one U+FFFD and decoding resumes at the next byte, which is why the Z after FF
    // survives.
    const Case cases[] = {
        {"AB", U"AB"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut short, both bytes reported
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xFFZ", U"\uFFFDZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphAtlas::DecodeUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(FrustumTest, KeepsBoxesInsideOrCrossingDropsOutside) {
    // Left-handed, looking along +Z, so boxes with positive z lie ahead of the eye.
    const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.3f, 100.f) *
                         glm::lookAtLH(glm::vec3(0.f), {0, 0, 1}, {0, 1, 0});
    const Frustum f(vp);
    EXPECT_TRUE(f.Intersects({-1, -1, 9}, {1, 1, 11}));
    EXPECT_TRUE(f.Intersects({-1, -1, -1}, {1, 1, 1})) << "straddles the near plane";
    EXPECT_FALSE(f.Intersects({-1, -1, -11}, {1, 1, -9})) << "behind";
    EXPECT_FALSE(f.Intersects({-1, -1, 200}, {1, 1, 210})) << "past the far plane";
    // At z = 11 the view reaches only tan(30°) * 11, about 6.4, to each side, so a box starting at
    // x = 30 is well outside.
    EXPECT_FALSE(f.Intersects({30, -1, 9}, {32, 1, 11})) << "off to the side";
}

// Which cascades a caster is drawn into: only those whose slice of the view its shadow can reach.
TEST(ShadowCascadeCasters, EachCascadeTakesTheCastersWhoseShadowReachesItsSlice) {
    // This sun moves a shadow 0.5 / 0.8 = 0.625 m along z per metre of height. The tower's centre,
    // 20 m up at z = 15, thus casts to z = 27.5, past the split at 27. The low sun moves it 10 m
    // per metre.
    const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    const glm::vec3 low_sun = glm::normalize(glm::vec3(0.f, -0.1f, 1.f));
    const glm::vec3 car(1.f, 0.75f, 2.2f);
    struct Case {
        const char* what;
        Bounds caster;
        glm::vec3 sun;
        bool near_slice, far_slice;
    } cases[] = {
        {"a car beside the camera", {{0.f, 0.75f, 6.f}, car}, sun, true, false},
        {"a car far down the road", {{0.f, 0.75f, 70.f}, car}, sun, false, true},
        {"a car at the split, its shadow past it", {{0.f, 0.75f, 25.f}, car}, sun, true, true},
        {"a tower beside the camera, its shadow far off", {{0.f, 20.f, 15.f}, {5.f, 20.f, 5.f}}, sun, true, true},
        {"a low sun: shadows too long to bound", {{0.f, 0.75f, 6.f}, car}, low_sun, true, true},
    };
    for (const Case& c : cases) {
        // The two calls share the split at 27 and the second is open-ended, so together they cover
        // the whole view ahead and a caster may count for both.
        EXPECT_EQ(ShadowMap::ShadowReaches(c.caster, c.sun, glm::vec3(0.f, 2.f, 0.f), 0.f, 27.f), c.near_slice) << c.what;
        EXPECT_EQ(ShadowMap::ShadowReaches(c.caster, c.sun, glm::vec3(0.f, 2.f, 0.f), 27.f, 1e9f), c.far_slice) << c.what;
    }
}

}  // namespace
}  // namespace ts::testing
