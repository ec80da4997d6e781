#pragma once
// Draws the still parts of a model (a car: body, kit parts, lamps, plates, interior) as one mesh
// with one submesh per material, instead of one draw per part and material. It sits on a child
// of the model's root and watches the tree below that root every LateUpdate: a part switched on
// or off, a material replaced, a mesh changed or a part moved rebuilds the merge; a change inside
// a shared material (paint colour, livery) needs no rebuild.
//
// Parts that move on their own (wheels, for `moving`) are merged again each frame they move, near
// the camera, into a mesh of their own on a "MergedWheels" child (one draw per material for all four
// wheels, their vertices placed on the CPU), so a car's wheels cost as many draws as one wheel.
// Beyond `farDistance` the model is one draw, a lower level of detail: the wheels join in the pose
// they had then, and each material's colour is baked into its vertices under one material with
// the paint's gloss (textures and glow are not seen at that size). Further off still that mesh is
// coarsened in steps (`CoarseStep`, `ClusterVertices`) so its detail stays about a pixel across
// and a distant car costs a few thousand triangles, not its full model. Transparent parts (glass) always draw
// themselves, sorted. Only while a renderer draws the frames (headless runs merge nothing). A
// model whose parts keep moving every frame is given up on (every part
// draws itself again) rather than rebuilt each frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

namespace ts {

class MergedParts : public MeshRenderer {
  public:
    std::function<bool(const GameObject&)> moving;
    float farDistance = 30.f;  // metres from the main camera, times the quality level's lodBias
    // Near, see-through parts join the merge too, one draw per material, unsorted among themselves:
    // for a model that is see-through as a whole (a ghost car), which would otherwise draw each part.
    bool mergeTransparent = false;

    // Adds a "MergedParts" child (with its MeshFilter) to `root`.
    static MergedParts& AddTo(GameObject& root, std::function<bool(const GameObject&)> moving = {});

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool far() const { return far_; }
    // The far mesh's coarsening at `distance` metres: 0 none, then 1, 2, 3 from 40, 80 and 160 m,
    // with a margin around each step so a car there does not flip between two. `current` is the
    // step in use.
    static int CoarseStep(float distance, int current);
    // Grid cube of a coarsening step, metres: about a pixel at its start distance at 720 lines.
    static float CoarseCell(int step);
    int coarseStep() const { return coarse_; }
    bool givenUp() const { return given_up_; }
    int rebuilds() const { return rebuilds_; }
    int mergedRenderers() const { return static_cast<int>(taken_.size()); }
    // The moving parts' merge (null when the model was not set up by AddTo) and how often it was made.
    MeshRenderer* movingMerge() const { return moving_merge_.get(); }
    int movingRenderers() const { return static_cast<int>(moving_taken_.size()); }
    int movingRebuilds() const { return moving_rebuilds_; }

  private:
    struct Part {
        MeshRenderer* renderer;
        glm::mat4 toMerged;
    };
    void Walk(GameObject& object, const glm::mat4& merged_from_world, bool far, bool in_moving,
              std::vector<Part>& parts, uint64_t& hash);
    void WalkMoving(GameObject& object, const glm::mat4& merged_from_world, std::vector<Part>& parts,
                    uint64_t& hash);
    void Rebuild(const std::vector<Part>& parts);
    void RebuildMoving(const std::vector<Part>& parts);
    void Release();
    void ReleaseMoving();

    std::vector<Ref<MeshRenderer>> taken_;
    Ref<MeshRenderer> moving_merge_;
    std::vector<Ref<MeshRenderer>> moving_taken_;
    uint64_t moving_signature_ = 0;
    int moving_rebuilds_ = 0;
    std::shared_ptr<Material> far_material_;
    uint64_t signature_ = 0;
    bool far_ = false;
    int coarse_ = 0;
    bool given_up_ = false;
    int rebuilds_ = 0;
    int rebuilt_in_a_row_ = 0;
    int64_t last_rebuild_frame_ = -2;
};

}  // namespace ts
