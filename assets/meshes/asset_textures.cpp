#include "assets/meshes/asset_textures.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "assets/meshes/cursor_textures.h"
#include "assets/meshes/decal_textures.h"
#include "assets/meshes/environment_textures.h"
#include "assets/meshes/icon_textures.h"
#include "assets/meshes/livery_textures.h"
#include "assets/meshes/plate_textures.h"
#include "platform/core/log.h"

namespace ts {

namespace {

// The maker of a named picture, or an empty function.
std::function<Texture()> MakerFor(std::string_view name) {
    auto with_prefix = [&](std::string_view prefix, std::string_view* rest) {
        if (name.substr(0, prefix.size()) != prefix) return false;
        *rest = name.substr(prefix.size());
        return true;
    };
    std::string_view rest;
    if (with_prefix("Livery/", &rest)) {
        for (int i = 0; i < kLiveryCount; ++i)
            if (rest == LiveryName(i)) return [i] { return MakeLivery(i); };
    } else if (with_prefix("Plate/", &rest)) {
        for (int i = 0; i < kPlateCount; ++i)
            if (rest == PlateName(i)) return [i] { return MakePlate(i); };
    } else if (with_prefix("Windshield/", &rest)) {
        if (rest == "None") return [] { return MakeClearWindshield(); };
        for (int i = 0; i < kWindshieldDecalCount; ++i)
            if (rest == WindshieldDecalName(i)) return [i] { return MakeWindshieldDecal(i); };
    } else if (with_prefix("Decal/", &rest)) {
        for (int i = 0; i < kDecalCount; ++i)
            if (rest == DecalName(i)) return [i] { return MakeDecal(i); };
    } else if (with_prefix("Icon/", &rest)) {
        for (int i = 0; i < kIconCount; ++i)
            if (rest == IconName(i)) return [i] { return MakeIcon(i); };
    } else if (with_prefix("Category/", &rest)) {
        for (int i = 0; i < kIconCount; ++i)
            if (rest == IconName(i)) return [i] { return MakeCategoryPicture(i); };
    } else if (with_prefix("Cursor/", &rest)) {
        for (int i = 0; i < kCursorCount; ++i)
            if (rest == CursorName(i)) return [i] { return MakeCursor(i); };
    } else if (with_prefix("Env/", &rest)) {
        for (int i = 0; i < kSurfaceTextureCount; ++i) {
            auto which = static_cast<SurfaceTexture>(i);
            if (rest == SurfaceTextureName(which)) return [which] { return MakeSurfaceTexture(which); };
        }
    }
    return {};
}

std::vector<std::shared_ptr<Texture>> List(Resources& resources, std::string_view prefix, int count,
                                           const char* (*name_of)(int)) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < count; ++i) out.push_back(AssetTexture(resources, std::string(prefix) + name_of(i)));
    return out;
}

}  // namespace

std::shared_ptr<Texture> AssetTexture(Resources& resources, std::string_view name) {
    if (auto found = resources.Load<Texture>(name)) return found;
    std::function<Texture()> make = MakerFor(name);
    if (!make) {
        Log::Warn(Str("no generated texture named '", name, "'"));
        return nullptr;
    }
    return resources.GetOrAdd<Texture>(name, [&] { return std::make_shared<Texture>(make()); });
}

std::shared_ptr<Cubemap> AssetCubemap(Resources& resources, std::string_view name) {
    if (name != "Env/DayCube" && name != "Env/DuskCube") {
        Log::Warn(Str("no generated cubemap named '", name, "'"));
        return nullptr;
    }
    const bool dusk = name == "Env/DuskCube";
    return resources.GetOrAdd<Cubemap>(name, [&] { return std::make_shared<Cubemap>(MakeSkyCubemap(dusk)); });
}

std::vector<std::string> AssetTextureNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kLiveryCount; ++i) names.push_back(std::string("Livery/") + LiveryName(i));
    for (int i = 0; i < kPlateCount; ++i) names.push_back(std::string("Plate/") + PlateName(i));
    names.push_back("Windshield/None");
    for (int i = 0; i < kWindshieldDecalCount; ++i)
        names.push_back(std::string("Windshield/") + WindshieldDecalName(i));
    for (int i = 0; i < kDecalCount; ++i) names.push_back(std::string("Decal/") + DecalName(i));
    for (int i = 0; i < kIconCount; ++i) names.push_back(std::string("Icon/") + IconName(i));
    for (int i = 0; i < kIconCount; ++i) names.push_back(std::string("Category/") + IconName(i));
    for (int i = 0; i < kCursorCount; ++i) names.push_back(std::string("Cursor/") + CursorName(i));
    for (int i = 0; i < kSurfaceTextureCount; ++i)
        names.push_back(std::string("Env/") + SurfaceTextureName(static_cast<SurfaceTexture>(i)));
    return names;
}

void PrepareTextures(Resources& resources, const std::vector<std::string>& names) {
    struct Job {
        const std::string* name;
        std::function<Texture()> make;
        std::shared_ptr<Texture> made;
    };
    std::vector<Job> jobs;
    for (const std::string& name : names) {
        if (resources.Load<Texture>(name)) continue;
        std::function<Texture()> make = MakerFor(name);
        if (!make) {
            Log::Warn(Str("no generated texture named '", name, "'"));
            continue;
        }
        jobs.push_back({&name, std::move(make), nullptr});
    }
    // A few workers take the next picture until none is left; the calling thread is one of them.
    constexpr unsigned kMostWorkers = 4;
    const unsigned workers =
        std::min<unsigned>({kMostWorkers, std::max(1u, std::thread::hardware_concurrency()),
                            static_cast<unsigned>(jobs.size())});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) jobs[i].made = std::make_shared<Texture>(jobs[i].make());
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < workers; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    for (Job& job : jobs) resources.GetOrAdd<Texture>(*job.name, [&] { return std::move(job.made); });
}

void RegisterTextures(Resources& resources) {
    PrepareTextures(resources, AssetTextureNames());
    AssetCubemap(resources, "Env/DayCube");
    AssetCubemap(resources, "Env/DuskCube");
}

std::vector<std::shared_ptr<Texture>> LiveryTextures(Resources& resources) {
    return List(resources, "Livery/", kLiveryCount, LiveryName);
}
std::vector<std::shared_ptr<Texture>> PlateTextures(Resources& resources) {
    return List(resources, "Plate/", kPlateCount, PlateName);
}
std::vector<std::shared_ptr<Texture>> WindshieldDecalTextures(Resources& resources) {
    std::vector<std::shared_ptr<Texture>> out = {AssetTexture(resources, "Windshield/None")};
    for (auto& t : List(resources, "Windshield/", kWindshieldDecalCount, WindshieldDecalName))
        out.push_back(t);
    return out;
}
std::vector<std::shared_ptr<Texture>> DecalTextures(Resources& resources) {
    return List(resources, "Decal/", kDecalCount, DecalName);
}
std::vector<std::shared_ptr<Texture>> BodyKitCategoryPictures(Resources& resources) {
    std::vector<std::shared_ptr<Texture>> out;
    for (const char* name : {"Bumper", "RearBumper", "Skirt", "Hood", "Roof", "Spoiler", "Wheel"})
        out.push_back(AssetTexture(resources, std::string("Category/") + name));
    return out;
}

}  // namespace ts
