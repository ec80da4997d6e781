/*
 * Looks up the mesh through the object's MeshFilter on each call, so a replaced mesh shows at
 * once.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine/game_object.h"

namespace ts {

MeshFilter* MeshRenderer::filter() const {
    return GetComponent<MeshFilter>();
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter();
    return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::LocalBounds() const {
    Mesh* m = mesh();
    return m ? m->bounds() : Bounds{};
}

}  // namespace ts
