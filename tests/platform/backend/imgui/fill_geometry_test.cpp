// Partly filled images show the share of the rect their fill amount says, from the right edge.

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/backend/imgui/fill_geometry.h"

namespace ts {
namespace {

float FanArea(const std::vector<glm::vec2>& fan) {
    float twice = 0.f;
    for (size_t i = 0; i < fan.size(); ++i) {
        glm::vec2 a = fan[i], b = fan[(i + 1) % fan.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

TEST(FillGeometry, LinearFillsGrowFromLeftAndBottom) {
    const PixelRect r{10.f, 20.f, 200.f, 100.f};
    FilledQuad h = LinearFill(r, FillMethod::Horizontal, 0.25f);
    EXPECT_EQ(h.rect, (PixelRect{10.f, 20.f, 50.f, 100.f}));
    EXPECT_FLOAT_EQ(h.uvMax.x, 0.25f);
    FilledQuad v = LinearFill(r, FillMethod::Vertical, 0.3f);
    EXPECT_FLOAT_EQ(v.rect.yMax(), r.yMax());
    EXPECT_FLOAT_EQ(v.rect.height, 30.f);
    EXPECT_FLOAT_EQ(v.uvMin.y, 0.7f) << "the bottom of the picture shows";
    EXPECT_EQ(LinearFill(r, FillMethod::Horizontal, 7.f).rect, r) << "clamped";
    EXPECT_FLOAT_EQ(LinearFill(r, FillMethod::Horizontal, -1.f).rect.width, 0.f);
    EXPECT_EQ(LinearFill(r, FillMethod::None, 0.1f).rect, r);
}

TEST(FillGeometry, RadialFillSweepsClockwiseFromTwelve) {
    const PixelRect square{0.f, 0.f, 100.f, 100.f};
    const PixelRect wide{0.f, 0.f, 300.f, 100.f};
    // The sweep goes by angle; eighths of a square and quarters of any rect are also area shares.
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.f})
        EXPECT_NEAR(FanArea(RadialFillFan(square, amount)), 1e4f * amount, 1.f) << amount;
    for (float amount : {0.25f, 0.5f, 0.75f, 1.f})
        EXPECT_NEAR(FanArea(RadialFillFan(wide, amount)), 3e4f * amount, 3.f) << amount;
    // The edge of the sweep points along its angle: up is 0, right a quarter, on a y-down screen.
    for (const PixelRect& r : {square, wide})
        for (float amount : {0.1f, 0.3f, 0.6f, 0.9f}) {
            std::vector<glm::vec2> fan = RadialFillFan(r, amount);
            ASSERT_GE(fan.size(), 3u);
            glm::vec2 d = fan.back() - fan.front();
            float angle = std::atan2(d.x, -d.y);
            if (angle < 0.f) angle += 2.f * 3.14159265f;
            EXPECT_NEAR(angle, amount * 2.f * 3.14159265f, 1e-3f) << r.width << " " << amount;
        }
    for (glm::vec2 p : RadialFillFan(square, 0.25f)) {
        EXPECT_GE(p.x, 50.f - 1e-3f);
        EXPECT_LE(p.y, 50.f + 1e-3f);
    }
    EXPECT_TRUE(RadialFillFan(square, 0.f).empty());
    EXPECT_TRUE(RadialFillFan(square, -0.5f).empty());
}

TEST(FillGeometry, TurnedCornersGoCounterclockwiseOnScreenAboutThePivot) {
    const PixelRect r{0.f, 0.f, 20.f, 10.f};
    const glm::vec2 centre = r.center();  // (10, 5)
    struct Case {
        float degrees;
        glm::vec2 top_left;
    };
    // y grows down the screen, so a quarter turn counterclockwise takes the top left corner to the
    // bottom left of the turned picture.
    const Case cases[] = {
        {0.f, {0.f, 0.f}}, {90.f, {5.f, 15.f}}, {180.f, {20.f, 10.f}}, {-90.f, {15.f, -5.f}}};
    for (const Case& c : cases) {
        const auto p = RotatedCorners(r, centre, c.degrees);
        EXPECT_NEAR(p[0].x, c.top_left.x, 1e-4f) << c.degrees;
        EXPECT_NEAR(p[0].y, c.top_left.y, 1e-4f) << c.degrees;
        EXPECT_NEAR(glm::length(p[2] - p[0]), glm::length(glm::vec2(20.f, 10.f)), 1e-4f) << "the shape holds";
    }
}

}  // namespace
}  // namespace ts
