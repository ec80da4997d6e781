#pragma once
// Switches between alternative set-ups of a scene (day, dusk ...), each with its own reflection
// cubemap for a scene that reflects a fixed picture (EnvironmentSource::Cubemap); bound to one
// button per variant.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/cubemap.h"

namespace ts {

class ChangeEnvironment : public Component {
  public:
    std::vector<Ref<GameObject>> environment;  // one object per variant
    // Same indexing: makes (or finds) the variant's cubemap. Asked only while the scene reflects
    // EnvironmentSource::Cubemap; the sky and the studio are drawn by the renderer, and a cubemap
    // nobody shows is not made.
    std::vector<std::function<std::shared_ptr<Cubemap>()>> Reflection;

    // An index outside the variants changes nothing (a stray button must not blank the scene).
    void ChangeEnvironmentVoid(int i);

    int current() const { return current_; }
    std::string Describe() const override;

  private:
    int current_ = -1;
};

}  // namespace ts
