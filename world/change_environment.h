#pragma once
// Switches between alternative set-ups of a scene (day, dusk ...), each with its own reflection
// cubemap; bound to one button per variant.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/cubemap.h"

namespace ts {

class ChangeEnvironment : public Component {
  public:
    std::vector<Ref<GameObject>> environment;          // one object per variant
    std::vector<std::shared_ptr<Cubemap>> Reflection;  // same indexing

    // An index outside the variants changes nothing (a stray button must not blank the scene).
    void ChangeEnvironmentVoid(int i);

    int current() const { return current_; }
    std::string Describe() const override;

  private:
    int current_ = -1;
};

}  // namespace ts
