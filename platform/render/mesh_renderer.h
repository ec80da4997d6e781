#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's materials.

#include "platform/render/mesh_filter.h"
#include "platform/render/renderer.h"

namespace ts {

class MeshRenderer : public Renderer {
  public:
    RendererKind kind() const override { return RendererKind::Mesh; }
    // The MeshFilter on this object, or null.
    MeshFilter* filter() const;
    // The mesh drawn, or null.
    Mesh* mesh() const;
    Bounds LocalBounds() const override;
    // How many of the mesh's first submeshes cast the shadow (all when negative): a merge puts
    // the parts that cast (a tyre) before those that need not (the rim inside it).
    int shadowSubmeshes = -1;
};

}  // namespace ts
