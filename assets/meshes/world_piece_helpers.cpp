/*
 * Makes scene objects that draw cached meshes. Piece gets or builds the mesh under its key, then
 * creates the object and gives it a filter and a renderer; the paint overload first turns its
 * paints into materials and passes them on.
 */
#include "assets/meshes/world_piece_helpers.h"

#include "assets/meshes/mesh_convert.h"
#include "assets/meshes/mesh_shapes.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace ts::world {

GameObject& Piece(Scene& scene, Transform* parent, const char* name, const std::string& key,
                  const std::function<std::vector<MeshData>()>& make,
                  std::vector<std::shared_ptr<Material>> materials) {
    Resources& res = scene.engine().resources();
    // `make` is there for a key not yet cached, so whatever changes the geometry has to change the
    // key too.
    auto mesh = res.GetOrAdd<Mesh>("World/" + key, [&] {
        std::vector<MeshData> parts = make();
        std::vector<const MeshData*> list;
        // The list points into `parts`, which must not grow after this.
        for (const auto& p : parts) list.push_back(&p);
        return ToMesh("World/" + key, list);
    });
    GameObject& go = scene.CreateObject(name, parent);
    go.AddComponent<MeshFilter>().mesh = mesh;
    go.AddComponent<MeshRenderer>().materials = std::move(materials);
    return go;
}

GameObject& Piece(Scene& scene, Transform* parent, const char* name, const std::string& key,
                  const std::function<std::vector<MeshData>()>& make,
                  std::initializer_list<WorldPaint> paints) {
    std::vector<std::shared_ptr<Material>> materials;
    // Order matters: the first paint goes with the first MeshData, and so on.
    for (WorldPaint p : paints) materials.push_back(WorldMaterial(scene.engine().resources(), p));
    return Piece(scene, parent, name, key, make, std::move(materials));
}

void AddBox(MeshData& mesh, const glm::vec3& size, const glm::vec3& center, const glm::vec3& euler,
            float uv_per_meter) {
    mesh.Append(MakeBox(size, uv_per_meter), TranslateRotateScale(center, euler));
}

}  // namespace ts::world
