#pragma once
// A hidden SDL window with a GL 3.3 core context (shared by every test of the binary), and an
// engine whose screen matches it with a GlRenderer attached. Scenes are built from small
// generated meshes; Render() draws a frame and returns what the screen shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/backend/gl/gl_renderer.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace ts::testing {

// Null when no GL context can be made here; `why` then says why.
bool EnsureGlContext(std::string* why);

// Axis-aligned box centred on the origin, one normal per face.
std::shared_ptr<Mesh> BoxMesh(glm::vec3 size = glm::vec3(1.f));
std::shared_ptr<Mesh> SphereMesh(float radius = 0.5f, int segments = 32, int rings = 16);
// A square in the XZ plane facing up.
std::shared_ptr<Mesh> GroundMesh(float size);
// A square in the XY plane facing -Z (towards a default camera), uv 0..1 with v up.
std::shared_ptr<Mesh> QuadMesh(float size);

std::shared_ptr<Material> MakeMaterial(std::string_view shader, Color color);

// Mean of the three channels, for "brighter than" checks.
float Luma(const Color& c);

// A camera (tagged MainCamera) at `position` looking at `target`.
Camera& AddCamera(Scene& scene, glm::vec3 position, glm::vec3 target = glm::vec3(0.f));
// A directional light shining along `direction`.
Light& AddSun(Scene& scene, glm::vec3 direction, float intensity = 1.f);
MeshRenderer& AddMesh(Scene& scene, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                      glm::vec3 position = glm::vec3(0.f), std::string name = "Mesh");

class GlTest : public ::testing::Test {
  public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the scene and boots it (one frame is not drawn yet).
    void Boot(std::function<void(Scene&)> build);
    // Draws `frames` frames and returns the screen after the last one.
    Texture Render(int frames = 1);

    RenderSystem& render() { return engine->System<RenderSystem>(); }
    Scene& scene() { return engine->activeScene(); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
};

}  // namespace ts::testing
