/*
 * Gives tests a painter on a small scene whose geometry makes positions easy to compute by hand.
 * Boot registers Build as a scene, loads it and runs one frame; configure is called at the end of
 * Build, so set it before Boot. Tests then point and click by texture coordinate, advance time in
 * frames of 1/60 s, and read back the canvas or count the stamps. SetUp and TearDown own the
 * temporary directory around the livery folder.
 */
#pragma once
// A small painting bench: a 2 x 2 "body" quad facing the camera (texture coordinates 0..1 across
// it, drawn with the body material), a glass pane in front of its upper right corner, the canvas
// rig and a painter wired to it, and a fresh livery folder per test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "garage/texture_painter.h"

namespace ts::testing_livery {

inline constexpr Color kLiveryBlue{0.f, 0.f, 1.f, 1.f};
// Tests multiply a texture coordinate by this to find the pixel: 0.3 falls into column 76.
inline constexpr int kCanvasPixels = 256;

// The corners go round from lo to hi and the texture coordinates follow the same order, so lo gets
// uv_lo and hi gets uv_hi. Normals and bounds are derived from the vertices and triangles and must
// be computed after those are set.
inline std::shared_ptr<Mesh> Quad(glm::vec2 lo, glm::vec2 hi, float z, glm::vec2 uv_lo, glm::vec2 uv_hi) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z}});
    mesh->SetUv({uv_lo, {uv_hi.x, uv_lo.y}, uv_hi, {uv_lo.x, uv_hi.y}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

inline std::shared_ptr<Texture> Solid(Color color, int size = 16) {
    return std::make_shared<Texture>(size, size, color);
}

struct PainterScene : ::testing::Test {
    Engine engine{EngineConfig{7}};
    // Receives the fully wired painter and may override any default, as the capacity tests do with
    // MAX_BRUSH_COUNT.
    std::function<void(TexturePainter&)> configure = [](TexturePainter&) {};
    std::filesystem::path folder;
    TexturePainter* painter = nullptr;
    Camera* camera = nullptr;
    // Both lists are indexed by car. A body's main texture changes while it is painted; liveries
    // keeps the original to compare against.
    std::vector<std::shared_ptr<Material>> bodies;
    std::vector<std::shared_ptr<Texture>> liveries;
    Text* message = nullptr;
    Text* rotation_label = nullptr;
    Toggle* save_toggle = nullptr;
    Toggle* load_toggle = nullptr;

    void SetUp() override {
        static std::atomic<int> counter{0};
        // Process id and counter keep parallel runs and successive tests apart. Only the parent
        // directory is created below, so the livery folder itself is missing until a save or a
        // test makes it, which some tests rely on.
        folder = std::filesystem::temp_directory_path() /
                 ("ts_livery_" + std::to_string(getpid()) + "_" + std::to_string(counter++)) / "Livery";
        // An earlier process with the same id may have left files here.
        std::filesystem::remove_all(folder.parent_path());
        std::filesystem::create_directories(folder.parent_path());
    }
    void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }

    // Two cars: car 0 with a blue livery, car 1 with a green one; only the shown car is placed.
    void Boot(int cars = 2) {
        // Registered before the scene loads, so that the template is there when the painter
        // starts.
        RegisterDecalEntityTemplate(engine.templates());
        engine.scenes().Register({"Test", [this, cars](Scene& s) { Build(s, cars); }});
        ASSERT_TRUE(engine.Boot("Test"));
        Frame();
    }

    void Build(Scene& s, int cars) {
        GameObject& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.f, 0.f, -5.f});
        camera = &cam.AddComponent<Camera>();

        GameObject& rig = s.CreateObject("CanvasRig");
        // Far below the car, so the canvas objects do not mix with the body under the main camera.
        rig.transform().SetPosition({0.f, -100.f, 0.f});
        GameObject& container = s.CreateObject("BrushContainer", &rig.transform());
        GameObject& cursor = s.CreateObject("BrushCursor", &rig.transform());
        cursor.AddComponent<SpriteRenderer>().size = {kDecalWorldSize, kDecalWorldSize};
        GameObject& canvas_cam = s.CreateObject("CanvasCamera", &rig.transform());
        Camera& ortho = canvas_cam.AddComponent<Camera>();
        ortho.orthographic = true;
        // Half the view height, so the canvas camera sees one unit. A stamp's local position is
        // then its texture coordinate minus 0.5: u 0.3 lies at x -0.2.
        ortho.orthographicSize = 0.5f;
        ortho.SetEnabled(false);

        GameObject& ui = s.CreateObject("Ui");
        message = &s.CreateObject("Message", &ui.transform()).AddComponent<Text>();
        rotation_label = &s.CreateObject("RotationText", &ui.transform()).AddComponent<Text>();
        save_toggle = &s.CreateObject("SaveToggle", &ui.transform()).AddComponent<Toggle>();
        load_toggle = &s.CreateObject("LoadToggle", &ui.transform()).AddComponent<Toggle>();

        GameObject& manager = s.CreateObject("Painter");
        TexturePainter& p = manager.AddComponent<TexturePainter>();
        painter = &p;
        for (int car = 0; car < cars; ++car) {
            liveries.push_back(Solid(car == 0 ? kLiveryBlue : Color{0.f, 1.f, 0.f, 1.f}));
            auto body = std::make_shared<Material>(shaders::kStandard, "Body" + std::to_string(car));
            body->SetMainTexture(liveries.back());
            bodies.push_back(body);
            GameObject& car_object = s.CreateObject("Car" + std::to_string(car));
            GameObject& shell = s.CreateObject("Body", &car_object.transform());
            // World -1..1 maps to texture 0..1, which ScreenOf reverses.
            shell.AddComponent<MeshFilter>().mesh =
                Quad({-1.f, -1.f}, {1.f, 1.f}, 0.f, {0.f, 0.f}, {1.f, 1.f});
            shell.AddComponent<MeshRenderer>().materials = {body};
            GameObject& glass = s.CreateObject("Glass", &shell.transform());
            // Lies slightly nearer to the camera than the body and covers it from x and y 0.6 on,
            // which is texture coordinate 0.8 and above. A tap at (0.9, 0.9) meets the glass
            // first.
            glass.AddComponent<MeshFilter>().mesh =
                Quad({0.6f, 0.6f}, {1.f, 1.f}, -0.1f, {0.f, 0.f}, {1.f, 1.f});
            glass.AddComponent<MeshRenderer>().materials = {std::make_shared<Material>(shaders::kGlass)};
            // A test that wants to tap on another car must switch the active objects itself.
            if (car > 0) car_object.SetActive(false);
            p.CarBodies.push_back(&car_object);
        }
        p.brushCursor = &cursor;
        p.brushContainer = &container;
        p.sceneCamera = camera;
        p.canvasCam = &ortho;
        // White leaves the tint unchanged when the two are multiplied, so a stamp's pixels equal
        // the brush colour.
        p.cursorDecal = Solid(colors::kWhite);
        p.cursorPaint = Solid(colors::kWhite);
        p.canvasTexture = std::make_shared<RenderTexture>(kCanvasPixels, kCanvasPixels, false);
        p.baseMaterial = std::make_shared<Material>(shaders::kUnlit, "CanvasBackground");
        // Two separate textures with equal pixels: tell them apart by pointer, not by colour.
        // Valid decal indices are 0 and 1.
        p.decals = {Solid({1.f, 1.f, 1.f, 1.f}), Solid({1.f, 1.f, 1.f, 1.f})};
        p.CarMaterial = bodies;
        p.MessageText = message;
        p.rotationText = rotation_label;
        p.SaveSlotUItoggle = save_toggle;
        p.LoadSlotUItoggle = load_toggle;
        // The zones are offsets from the canvas centre: this one is texture coordinate (0.15,
        // 0.22).
        p.HoodZone = {-0.35f, -0.28f, 0.f};
        p.LeftZone = {0.f, 0.36f, 0.f};
        p.RightZone = {0.f, 0.08f, 0.f};
        p.FrontZone = {0.4f, -0.17f, 0.f};
        p.BackZone = {0.4f, -0.39f, 0.f};
        p.LiveryFolder = folder;
        configure(p);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
    }
    // Rounds to the nearest frame, so 0.35 s is 21 frames, and a float slightly below a whole
    // number does not lose one.
    void Seconds(float s) { Frame(static_cast<int>(s * 60.f + 0.5f)); }

    // Where texture coordinate `uv` of the body quad shows on the screen.
    glm::vec2 ScreenOf(glm::vec2 uv) const {
        // Undoes the body quad's mapping: uv (0.3, 0.3) is world (-0.4, -0.4) at depth 0. Needs a
        // booted scene for the camera.
        const glm::vec3 p = camera->WorldToScreenPoint({uv.x * 2.f - 1.f, uv.y * 2.f - 1.f, 0.f});
        return {p.x, p.y};
    }
    void Hover(glm::vec2 screen) {
        engine.input().FeedPointerPosition(screen);
        Frame();
    }
    // Moves the pointer there (one frame, so the cursor shows the stamp), then clicks.
    void Tap(glm::vec2 uv) { TapScreen(ScreenOf(uv)); }
    // Press and release get a frame each so that both are seen. A tap therefore takes three
    // frames, 0.05 s, which counts in tests that measure time.
    void TapScreen(glm::vec2 screen) {
        Hover(screen);
        engine.input().FeedMouseButton(0, true);
        Frame();
        engine.input().FeedMouseButton(0, false);
        Frame();
    }

    // The canvas pixel at texture coordinate `uv` (v up), as the car shows it without the cursor.
    Rgba8 LayerAt(glm::vec2 uv) {
        // Rows count from the top, hence 1 - v. Keep u below 1 and v above 0, or the pixel falls
        // outside the layer.
        const Texture& layer = painter->canvas().layer();
        return layer.GetPixel32(static_cast<int>(uv.x * layer.width()),
                                static_cast<int>((1.f - uv.y) * layer.height()));
    }
    int LiveStamps() const {
        int n = 0;
        // A destroyed stamp can still be among the children until the frame ends, so those on
        // their way out are not counted.
        for (Transform* t : painter->brushContainer->transform().children())
            if (!t->gameObject().IsDestroying()) ++n;
        return n;
    }
};

}  // namespace ts::testing_livery
