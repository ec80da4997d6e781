#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and that mesh ray casts hit).

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/render/mesh.h"

namespace ts {

class MeshFilter : public Component {
  public:
    using TrackAs = MeshFilter;

    // Shared between objects showing the same geometry; replace it to change what is drawn.
    std::shared_ptr<Mesh> mesh;

    std::string Describe() const override;
};

}  // namespace ts
