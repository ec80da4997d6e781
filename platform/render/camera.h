#pragma once
// A view into the scene, drawn into the screen (within its viewport rect) or into a RenderTexture.
//
// Coordinate systems:
//   view space      left-handed: x right, y up, z forward (the camera looks along +z)
//   clip space      OpenGL's: x, y, z in -1..1 after the divide (near plane at z = -1)
//   viewport        0..1, origin at the bottom left of the camera's rect (y up)
//   screen pixels   origin at the top left of the screen (or target texture), y down, as the
//                   pointer and the UI see them

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/color.h"
#include "platform/render/ray.h"
#include "platform/render/render_texture.h"

namespace ts {

class ImageEffect;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A rectangle in 0..1 of the target: x, y from the bottom left.
struct ViewportRect {
    float x = 0.f;
    float y = 0.f;
    float width = 1.f;
    float height = 1.f;
    bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
  public:
    using TrackAs = Camera;

    bool orthographic = false;
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float orthographicSize = 5.f;  // half the view's height in world units
    ViewportRect rect;
    // Cameras draw in increasing depth; those with a targetTexture draw before the screen's.
    float depth = 0.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    std::shared_ptr<RenderTexture> targetTexture;
    uint32_t cullingMask = 0xffffffffu;  // bit n: objects on layer n are drawn
    // Off for cheap views (mirrors, minimaps) that should skip the quality level's multisampling.
    bool allowMsaa = true;
    bool allowHdr = false;

    // Size in pixels of what this camera draws into: the target texture, else the screen.
    glm::vec2 TargetSize() const;
    // The viewport rect in screen pixels (origin top left, y down), clipped to the target.
    glm::vec4 PixelRect() const;  // x, y, width, height
    // Width / height of the pixel rect (1 for an empty rect).
    float aspect() const;

    // World to view (left-handed, no scale): the inverse of the camera's position and rotation.
    glm::mat4 ViewMatrix() const;
    // View to OpenGL clip space for this camera's aspect (or the one given).
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect_ratio) const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // A ray from the near plane through a screen pixel (top left origin, y down), in world space.
    Ray ScreenPointToRay(glm::vec2 screen_px) const;
    // A ray through a viewport point (0..1, y up).
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    // Screen pixels (top left origin, y down) and, in z, the distance in front of the camera along
    // its forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Viewport (0..1, y up) and the same z.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The point at viewport (x, y) and `z` world units in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec2 ScreenToViewportPoint(glm::vec2 screen_px) const;
    glm::vec2 ViewportToScreenPoint(glm::vec2 viewport) const;

    // The enabled image effects on this object, in component order.
    std::vector<ImageEffect*> ActiveImageEffects() const;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* Main(Scene& scene);
    // Enabled cameras on active objects, in drawing order: cameras with a target texture first,
    // then by depth, creation order among equals.
    static std::vector<Camera*> AllInDrawOrder(Scene& scene);
    // The same over the active scene and the objects that survive loads.
    static std::vector<Camera*> AllInDrawOrder(Engine& engine);

    std::string Describe() const override;
};

}  // namespace ts
