/*
 * Sums up the mesh in one line for display, falling back to "mesh" when its name is empty.
 */
#include "platform/render/mesh_filter.h"

namespace ts {

std::string MeshFilter::Describe() const {
    if (!mesh) return "no mesh";
    return (mesh->name.empty() ? std::string("mesh") : mesh->name) + " (" +
           std::to_string(mesh->vertexCount()) + " vertices, " + std::to_string(mesh->triangleCount()) +
           " triangles)";
}

}  // namespace ts
