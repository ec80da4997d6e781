#pragma once
// A tyre mark on the road: while its object moves (SkidMarks drags it along with a sliding wheel)
// it lays a dark ribbon on the ground, one quad per 0.1 m. Once it stops growing it fades and
// removes itself, and a scene keeps only the newest kMaxLiveTrails marks, so a long session holds
// a bounded amount of geometry.
//
// The ribbon lives on its own object at the world origin: the trail's object keeps moving, and the
// marks already laid must stay where they are on the road. Its mesh is a ring of maxSegments + 3
// point slots joined in a loop: a new point overwrites one slot and collapses the next (or two)
// onto their neighbours, so the quads across the gap have no area and no frame rebuilds the rest.

#include <deque>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace ts {

class MeshRenderer;

class SkidTrail : public Component {
  public:
    using TrackAs = SkidTrail;

    static constexpr int kMaxLiveTrails = 64;

    float width = 0.25f;         // m
    float segmentLength = 0.1f;  // m moved before the next quad
    int maxSegments = 256;       // older quads are dropped beyond this
    float fadeDelay = 4.f;       // s without growing before the fade starts
    float fadeTime = 2.f;        // s
    // When set, the ribbon follows this wheel's contact point instead of the object's position
    // (SkidMarks places the trail at the wheel's centre, above the road), across the tyre's own
    // width, and only while the wheel touches the ground. SkidMarks clears it when the skid ends.
    Ref<WheelCollider> wheel;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    int segmentCount() const { return points_.empty() ? 0 : static_cast<int>(points_.size()) - 1; }
    const Mesh* mesh() const { return mesh_.get(); }
    GameObject* ribbon() const { return ribbon_.get(); }

    // The dark translucent material every trail shares.
    static std::shared_ptr<Material> SharedMaterial(Engine& engine);

  private:
    struct Point {
        glm::vec3 position;
        glm::vec3 up;
        glm::vec3 side{0.f};  // across the tyre; none: across the way the trail runs
    };
    // Where the ribbon reaches now; false while its wheel is off the ground.
    bool Here(Point& point) const;
    void Add(const Point& here);
    void StartRing();
    // Writes slot `slot` as point `p` with its sides along `along`, or collapsed onto `collapse_to`.
    void WriteSlot(int slot, const Point& p, const glm::vec3& along);
    void CollapseSlot(int slot, const glm::vec3& onto);
    glm::vec3 LeftOf(const Point& p, const glm::vec3& along) const;

    std::deque<Point> points_;
    std::deque<glm::vec3> left_;  // each point's left edge as written, oldest first (with points_)
    int slots_ = 0;                // ring size of the mesh
    int head_ = 0;                 // the slot of the newest point
    std::shared_ptr<Mesh> mesh_;
    Ref<GameObject> ribbon_;
    MeshRenderer* renderer_ = nullptr;  // on ribbon_, valid while it is
    double last_growth_ = 0.0;
};

}  // namespace ts
