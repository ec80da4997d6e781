#pragma once
// Glides the camera pivot between preset local positions chosen by buttons, easing towards the
// chosen one every frame (it never quite arrives), and back to where it stood when the scene began.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace ts {

class MoveCameraPivot : public Component {
  public:
    Ref<GameObject> CameraPivot;     // the object whose local position glides
    glm::vec3 InitialPosition{0.f};  // the pivot's local position when the component starts
    std::vector<glm::vec3> Positions;
    glm::vec3 _Position{0.f};  // the local position aimed at
    float Smooth = 0.5f;       // share of the remaining way covered per second

    void Start() override;
    void Update() override;

    // An index outside Positions is refused with a log line; the pivot keeps its aim.
    void MoveCamPivot(int i);
    void MoveCamPivotInizial();
};

}  // namespace ts
