#pragma once
// Generator geometry into render meshes: each MeshData becomes one submesh, in order.

#include <memory>
#include <span>
#include <string>

#include "assets/meshes/mesh_data.h"
#include "platform/render/mesh.h"

namespace ts {

// Empty pieces still get their (empty) submesh so submesh i always pairs with material i.
std::shared_ptr<Mesh> ToMesh(std::string name, std::span<const MeshData* const> submeshes);
std::shared_ptr<Mesh> ToMesh(std::string name, const MeshData& mesh);

}  // namespace ts
