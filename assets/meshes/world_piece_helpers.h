#pragma once
// Shared by the world builders: one object per mesh, meshes cached by name.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "assets/meshes/mesh_data.h"
#include "assets/meshes/world_materials.h"
#include "platform/engine/scene.h"

namespace ts::world {

// A child object drawing the cached mesh "World/<key>" (made by `make`, one MeshData per
// submesh) with the given materials.
GameObject& Piece(Scene& scene, Transform* parent, const char* name, const std::string& key,
                  const std::function<std::vector<MeshData>()>& make,
                  std::initializer_list<WorldPaint> paints);
GameObject& Piece(Scene& scene, Transform* parent, const char* name, const std::string& key,
                  const std::function<std::vector<MeshData>()>& make,
                  std::vector<std::shared_ptr<Material>> materials);

void AddBox(MeshData& mesh, const glm::vec3& size, const glm::vec3& center,
            const glm::vec3& euler = glm::vec3(0.f), float uv_per_meter = 0.f);

}  // namespace ts::world
