/*
 * Turns paints and facade colour numbers into shared materials. A paint is looked up as a plain
 * recipe whose name forms the cache key, and Resources makes the material the first time that key
 * is asked for. Since the pieces share the result, changing a returned material changes the look
 * of the other objects that use it.
 */
#include "assets/meshes/world_materials.h"

#include <string>

#include "assets/meshes/asset_textures.h"

namespace ts {

namespace {

// The pointers refer to string literals in RecipeOf, so a Recipe owns nothing and can be passed by
// value. A null `texture` leaves the plain colour, and a black `emission` means no glow.
struct Recipe {
    const char* name;
    Color color;
    float gloss;
    float metal;
    const char* texture;  // generated picture, or null
    Color emission;
    const char* shader;
};

Recipe RecipeOf(WorldPaint paint) {
    const Color none(0.f, 0.f, 0.f, 1.f);
    // There is no default case, so compilers can warn when a new WorldPaint has no recipe; values
    // outside the enum reach the return at the end. A new recipe needs a name of its own, since
    // the name is the cache key.
    switch (paint) {
        case WorldPaint::Asphalt:
            return {"Asphalt", {1, 1, 1, 1}, 0.15f, 0.f, "Env/Asphalt", none, "Standard"};
        case WorldPaint::LaneWhite:
            return {"LaneWhite", {0.95f, 0.95f, 0.92f, 1}, 0.3f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::LaneYellow:
            return {"LaneYellow", {0.95f, 0.75f, 0.1f, 1}, 0.3f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Kerb:
            return {"Kerb", {1, 1, 1, 1}, 0.2f, 0.f, "Env/Kerb", none, "Standard"};
        case WorldPaint::Concrete:
            return {"Concrete", {1, 1, 1, 1}, 0.1f, 0.f, "Env/Concrete", none, "Standard"};
        case WorldPaint::Grass:
            return {"Grass", {1, 1, 1, 1}, 0.05f, 0.f, "Env/Grass", none, "Standard"};
        case WorldPaint::Water:
            // Water and Glass are the two recipes with an alpha below 1, and both use the "Glass"
            // shader.
            return {"Water", {0.35f, 0.6f, 0.75f, 0.8f}, 0.95f, 0.f, "Env/Water", none, "Glass"};
        case WorldPaint::GarageFloor:
            return {"GarageFloor", {1, 1, 1, 1}, 0.55f, 0.f, "Env/GarageFloor", none, "Standard"};
        case WorldPaint::GarageWall:
            // Shares its picture with Concrete; the grey colour and higher gloss tell the two
            // apart.
            return {"GarageWall", {0.62f, 0.64f, 0.68f, 1}, 0.2f, 0.f, "Env/Concrete", none, "Standard"};
        case WorldPaint::Metal:
            return {"Metal", {0.7f, 0.72f, 0.75f, 1}, 0.7f, 0.9f, nullptr, none, "Standard"};
        case WorldPaint::DarkMetal:
            return {"DarkMetal", {0.18f, 0.19f, 0.2f, 1}, 0.5f, 0.6f, nullptr, none, "Standard"};
        case WorldPaint::Rubber:
            return {"Rubber", {0.06f, 0.06f, 0.065f, 1}, 0.15f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Glass:
            return {"Glass", {0.15f, 0.2f, 0.26f, 0.55f}, 0.95f, 0.f, nullptr, none, "Glass"};
        case WorldPaint::Lamp:
            return {"Lamp", {1, 0.97f, 0.85f, 1}, 0.5f, 0.f, nullptr, {1.f, 0.92f, 0.7f, 1}, "Standard"};
        case WorldPaint::Bark:
            return {"Bark", {0.33f, 0.22f, 0.14f, 1}, 0.1f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Leaves:
            return {"Leaves", {0.25f, 0.5f, 0.2f, 1}, 0.1f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Pine:
            return {"Pine", {0.12f, 0.34f, 0.18f, 1}, 0.1f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::ConeOrange:
            return {"ConeOrange", {1.f, 0.42f, 0.05f, 1}, 0.4f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::White:
            return {"White", {0.92f, 0.92f, 0.9f, 1}, 0.4f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Red:
            return {"Red", {0.78f, 0.1f, 0.08f, 1}, 0.5f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Yellow:
            return {"Yellow", {0.95f, 0.75f, 0.1f, 1}, 0.5f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Blue:
            return {"Blue", {0.12f, 0.3f, 0.7f, 1}, 0.5f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Hull:
            return {"Hull", {0.9f, 0.9f, 0.92f, 1}, 0.6f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::Wood:
            return {"Wood", {0.55f, 0.4f, 0.25f, 1}, 0.2f, 0.f, nullptr, none, "Standard"};
        case WorldPaint::CheckpointGlow:
            return {"CheckpointGlow", {0.1f, 0.9f, 1.f, 1},  0.5f,      0.f,
                    nullptr,          {0.1f, 0.85f, 1.f, 1}, "Standard"};
    }
    return {"White", {1, 1, 1, 1}, 0.4f, 0.f, nullptr, none, "Standard"};
}

}  // namespace

std::shared_ptr<Material> WorldMaterial(Resources& resources, WorldPaint paint) {
    const Recipe r = RecipeOf(paint);
    const std::string key = std::string("Material/World/") + r.name;
    // The lambda captures `r` and `key` by reference, so it has to run before this function
    // returns and must not be stored.
    return resources.GetOrAdd<Material>(key, [&] {
        auto m = std::make_shared<Material>(r.shader, key);
        m->SetColor(r.color);
        m->SetFloat(props::kGlossiness, r.gloss);
        m->SetFloat(props::kMetallic, r.metal);
        // Looked up inside the lambda, so the picture is asked for when the material is made and
        // not on later calls.
        if (r.texture) m->SetMainTexture(AssetTexture(resources, r.texture));
        // Alpha is left out of the sum because `none` has alpha 1 and would otherwise count as
        // glowing.
        if (r.emission.r + r.emission.g + r.emission.b > 0.f) m->SetColor(props::kEmissionColor, r.emission);
        return m;
    });
}

std::shared_ptr<Material> FacadeMaterial(Resources& resources, int colour_index) {
    static const Color walls[kFacadeColourCount] = {{0.85f, 0.8f, 0.7f, 1},  {0.7f, 0.45f, 0.35f, 1},
                                                    {0.55f, 0.6f, 0.65f, 1}, {0.9f, 0.88f, 0.85f, 1},
                                                    {0.45f, 0.5f, 0.42f, 1}, {0.8f, 0.65f, 0.45f, 1}};
    // The % operator keeps the sign of its left side, so a second step brings negatives into
    // range: -1 gives -1 + 6 = 5, and 8 gives 2 + 6 = 8, then 2.
    const int i = ((colour_index % kFacadeColourCount) + kFacadeColourCount) % kFacadeColourCount;
    // Built from the wrapped index, so colours 2 and 8 share one material.
    const std::string key = "Material/World/Facade" + std::to_string(i);
    return resources.GetOrAdd<Material>(key, [&] {
        auto m = std::make_shared<Material>(shaders::kStandard, key);
        m->SetColor(walls[i]);
        m->SetFloat(props::kGlossiness, 0.3f);
        m->SetMainTexture(AssetTexture(resources, "Env/Windows"));
        return m;
    });
}

}  // namespace ts
