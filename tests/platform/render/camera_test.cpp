/*
 * Checks a camera's conversions between world, viewport and screen, its projection matrix, and how
 * cameras are chosen and ordered. The fixture boots an engine with one tagged camera before each
 * test, and the tests change that camera directly or add others to the same scene. Expected points
 * are built from the camera's own position and axes, so they hold for its tilted pose. Several
 * tests repeat with orthographic on and off, since both projections must keep the same
 * conventions.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/camera.h"
#include "tests/platform/engine/engine_fixture.h"

namespace ts {
namespace {

// Compares by component, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A 1280 × 720 screen with one camera placed off the origin and turned, so axis mix-ups show.
struct CameraTest : ::testing::Test {
    testing::EngineFixture f;
    Camera* cam = nullptr;
    void SetUp() override {
        f.Boot([this](Scene& s) {
            auto& go = s.CreateObject("Cam");
            go.SetTag("MainCamera");
            go.transform().SetPosition({3.f, 2.f, -5.f});
            go.transform().SetEulerAngles({20.f, 35.f, 0.f});
            cam = &go.AddComponent<Camera>();
        });
    }
};

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // Half of 1280 by 720, so the ray has no sideways part in either projection.
        Ray ray = cam->ScreenPointToRay({640.f, 360.f});
        ExpectNear(ray.direction, cam->transform().forward());
        ExpectNear(ray.origin, cam->transform().position() + cam->transform().forward() * cam->nearClipPlane);
    }
}

TEST_F(CameraTest, ScreenPixelsAreTopLeftWithYDown) {
    // A point up and to the right of the view centre lands right of and above the centre pixel.
    const glm::vec3 p = cam->transform().position() + cam->transform().forward() * 10.f +
                        cam->transform().right() * 1.f + cam->transform().up() * 1.f;
    const glm::vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_GT(s.x, 640.f);
    EXPECT_LT(s.y, 360.f);
    // Screen z is depth along forward, not distance: the point is sqrt(102) = 10.1 away but 10
    // deep.
    EXPECT_NEAR(s.z, 10.f, 1e-3f);
    // A point behind the camera is recognised by its negative z.
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0.f);
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    const glm::vec2 pixels[] = {{0.f, 0.f}, {1279.f, 719.f}, {100.f, 600.f}, {900.f, 50.f}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (glm::vec2 px : pixels) {
            Ray ray = cam->ScreenPointToRay(px);
            // The depth of 25 is arbitrary: points along one ray must land on the same pixel.
            glm::vec3 s = cam->WorldToScreenPoint(ray.GetPoint(25.f));
            EXPECT_NEAR(s.x, px.x, 0.05f) << "ortho " << ortho;
            EXPECT_NEAR(s.y, px.y, 0.05f) << "ortho " << ortho;
            // ViewportToWorldPoint places the same point back on the ray.
            glm::vec3 vp = cam->WorldToViewportPoint(ray.GetPoint(25.f));
            // Going through the viewport and back adds rounding, so the tolerance is twice the
            // default.
            ExpectNear(cam->ViewportToWorldPoint(vp), ray.GetPoint(25.f), 2e-3f);
        }
    }
}

TEST_F(CameraTest, ViewportRectLimitsTheCameraToPartOfTheScreen) {
    // The right half, upper half of the screen: y of the rect counts from the bottom.
    cam->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    const glm::vec4 px = cam->PixelRect();
    // x starts at 0.5 * 1280 = 640. The rect's top edge is at 0.5 + 0.5 = 1 from the bottom, which
    // is pixel row 0 when counting from the top.
    EXPECT_EQ(px, glm::vec4(640.f, 0.f, 640.f, 360.f));
    EXPECT_NEAR(cam->aspect(), 16.f / 9.f, 1e-5f);
    // The middle of that block is (640 + 320, 0 + 180), so the view centre moves there from (640,
    // 360).
    Ray ray = cam->ScreenPointToRay({960.f, 180.f});
    ExpectNear(ray.direction, cam->transform().forward());
    const glm::vec3 s =
        cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 4.f);
    EXPECT_NEAR(s.x, 960.f, 1e-2f);
    EXPECT_NEAR(s.y, 180.f, 1e-2f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToOpenGlClipDepth) {
    const glm::mat4 vp = cam->ViewProjectionMatrix();
    auto ndc = [&](float distance) {
        glm::vec4 c =
            vp * glm::vec4(cam->transform().position() + cam->transform().forward() * distance, 1.f);
        // Dividing by w turns clip coordinates into normalised ones, where OpenGL depth runs from
        // -1 to 1.
        return c / c.w;
    };
    EXPECT_NEAR(ndc(cam->nearClipPlane).z, -1.f, 1e-3f);
    EXPECT_NEAR(ndc(cam->farClipPlane).z, 1.f, 1e-3f);
    // Right in the world is +x in clip space (no mirror from the left-handed view).
    glm::vec4 c = vp * glm::vec4(cam->transform().position() + cam->transform().forward() * 5.f +
                                     cam->transform().right(),
                                 1.f);
    // The sign is enough here: a mirrored view would put the point at negative x.
    EXPECT_GT(c.x / c.w, 0.f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(f.scene()), cam);
    auto& other = f.scene().CreateObject("Other");
    other.SetTag("MainCamera");
    Camera& second = other.AddComponent<Camera>();
    // Disabling the component rules out the first camera while its object stays active and tagged.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(f.scene()), &second);
    // Now the reverse case: the component stays enabled but its object is inactive, which leaves
    // no candidate and gives null.
    other.SetActive(false);
    EXPECT_EQ(Camera::Main(f.scene()), nullptr);
}

TEST_F(CameraTest, DrawOrderPutsTargetsFirstThenDepth) {
    auto& a = f.scene().CreateObject("A").AddComponent<Camera>();
    a.depth = -1.f;
    auto& b = f.scene().CreateObject("B").AddComponent<Camera>();
    b.targetTexture = std::make_shared<RenderTexture>(16, 16);
    // The highest depth of the three would put b last if depth alone decided, so its place at the
    // front comes from the target texture.
    b.depth = 5.f;
    EXPECT_EQ(Camera::AllInDrawOrder(f.engine), (std::vector<Camera*>{&b, &a, cam}));
}

}  // namespace
}  // namespace ts
