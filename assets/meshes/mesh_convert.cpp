/*
 * Joins the pieces into one set of vertex arrays and gives each piece its own index list, which
 * becomes the submesh of the same number.
 */
#include "assets/meshes/mesh_convert.h"

namespace ts {

std::shared_ptr<Mesh> ToMesh(std::string name, std::span<const MeshData* const> submeshes) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    size_t total = 0;
    for (const MeshData* part : submeshes) total += part->positions.size();
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    positions.reserve(total);
    normals.reserve(total);
    uvs.reserve(total);
    std::vector<std::vector<uint32_t>> lists;
    lists.reserve(submeshes.size());
    for (const MeshData* part : submeshes) {
        const auto base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), part->positions.begin(), part->positions.end());
        normals.insert(normals.end(), part->normals.begin(), part->normals.end());
        // The uv array must stay as long as the positions, so a piece whose uvs don't match its
        // vertex count is padded with zeros; otherwise the pieces after it would read shifted uvs.
        if (part->uvs.size() == part->positions.size())
            uvs.insert(uvs.end(), part->uvs.begin(), part->uvs.end());
        else
            uvs.resize(positions.size(), glm::vec2(0.f));
        std::vector<uint32_t> list;
        list.reserve(part->indices.size());
        // Indices count from the piece's own first vertex; after a piece of 24 vertices, index 0
        // of the next becomes 24.
        for (uint32_t i : part->indices) list.push_back(base + i);
        lists.push_back(std::move(list));
    }
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uvs));
    mesh->SetSubMeshCount(static_cast<int>(lists.size()));
    for (size_t s = 0; s < lists.size(); ++s) mesh->SetTriangles(std::move(lists[s]), static_cast<int>(s));
    return mesh;
}

std::shared_ptr<Mesh> ToMesh(std::string name, const MeshData& mesh) {
    const MeshData* one[] = {&mesh};
    return ToMesh(std::move(name), one);
}

}  // namespace ts
