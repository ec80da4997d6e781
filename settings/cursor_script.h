#pragma once
// Swaps the pointer image: Over while the pointer is over this object (its collider, seen through
// the main camera), OverUI while over an interface element (OnUIEnter / OnUIExit, bound to the
// elements' pointer events), Default otherwise. Images are texture resource names with their
// hotspot at the top left.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace ts {

class CursorScript : public Component {
  public:
    std::string Default;
    std::string Over;
    std::string OverUI;

    void OnUIEnter();
    void OnUIExit();

    void Start() override;
    void Update() override;
    std::string Describe() const override;

  private:
    void Show(const std::string& image);
    bool PointerOverObject() const;
    bool over_ = false;
    // The pointer and camera as last tested: a ray only when one of them moved.
    glm::vec2 tested_at_{0.f};
    uint64_t tested_camera_ = 0;
};

}  // namespace ts
