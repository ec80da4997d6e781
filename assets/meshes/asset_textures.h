#pragma once
// Every generated picture by name. Pictures are kept in the engine's Resources (type Texture, or
// Cubemap for the sky cubes), so asking twice returns the same one. Those of a known size (all
// but the cursors and the clear windscreen) are handed out at once with their pixels
// deferred: they are made when something first reads them (the GPU upload when first shown, a
// test), read from the picture cache when it holds them, and written there once drawn.
//
//   Livery/<name>      Plain, Stripes, Flames, Camouflage, Checks, RaceNumber, Zigzag, Fade,
//                      Sponsor, Lightning (livery_textures.h; body atlas layout in body_atlas.h)
//   LiverySwatch/<name> the same liveries at the garage buttons' size (kLiverySwatchPixels)
//   Plate/<name>       Euro, Classic, State, Yellow, Racing (plate_textures.h)
//   Windshield/None    clear: the windscreen without a decal
//   Windshield/<name>  Torque, SunStrip, Street, Logo, Turbo, Checker
//   Decal/<name>       Star, Flame, Digit0 .. Digit9, Arrow, Heart, Skull, Bolt, Wings, Crown,
//                      Target, Shield, Stripes (decal_textures.h)
//   Icon/<name>        Bumper, RearBumper, Skirt, Hood, Roof, Spoiler, Wheel, Paint, Engine,
//   Category/<name>    Turbo, Brake, Clutch, N2O, Suspension, Livery, Back, Buy, Lock
//                      (icon_textures.h)
//   Cursor/<name>      Arrow, Hand, UiHand: pointer pictures (cursor_textures.h)
//   Env/<name>         Windows, Asphalt, Grass, Concrete, GarageFloor, Water, Kerb, NeonGlow,
//                      SkyDay, SkyDusk (environment_textures.h)
//   Env/DayCube, Env/DuskCube   reflection and sky cubemaps

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object_templates.h"
#include "platform/render/cubemap.h"
#include "platform/render/texture.h"

namespace ts {

// Keeps generated pictures in `folder` (the save folder's "Cache") from now on; empty keeps none.
void UsePictureCache(Resources& resources, const std::filesystem::path& folder);
// Null, with a log line, for a name that is not in the list above.
std::shared_ptr<Texture> AssetTexture(Resources& resources, std::string_view name);
// A picture of a known size that is not in the list above, made the same way: `make` runs when it
// is first read (or earlier on a background worker when `ahead` is set). Kept in `resources` under
// `name`, and in the picture cache under `cache_key`: the name and whatever else decides its pixels.
std::shared_ptr<Texture> DeferredPicture(Resources& resources, std::string_view name, std::string_view cache_key,
                                         int width, int height, std::function<Texture()> make, bool ahead);
std::shared_ptr<Cubemap> AssetCubemap(Resources& resources, std::string_view name);
// Every texture name of the list above (cubemaps excluded).
std::vector<std::string> AssetTextureNames();
// Makes every picture now (tests).
void RegisterTextures(Resources& resources);
// Adds those of `names` that `resources` does not hold yet and has background workers make the
// deferred ones in the order given, ahead of their first use, so none is drawn inside a frame;
// returns at once. Unknown names are skipped with a log line, as AssetTexture does.
void PrepareTextures(Resources& resources, const std::vector<std::string>& names);

// Ordered lists for the garage screens' picture arrays.
std::vector<std::shared_ptr<Texture>> LiveryTextures(Resources& resources);
std::vector<std::shared_ptr<Texture>> PlateTextures(Resources& resources);
// Entry 0 is Windshield/None, then the banners in order.
std::vector<std::shared_ptr<Texture>> WindshieldDecalTextures(Resources& resources);
std::vector<std::shared_ptr<Texture>> DecalTextures(Resources& resources);
// One picture per body-kit category in slot order: front bumper, rear bumper, side skirt, hood,
// roof, spoiler, wheels.
std::vector<std::shared_ptr<Texture>> BodyKitCategoryPictures(Resources& resources);

}  // namespace ts
