#pragma once
// Every generated picture by name. Pictures are made on first use and kept in the engine's
// Resources (type Texture, or Cubemap for the sky cubes), so asking twice returns the same one.
//
//   Livery/<name>      Plain, Stripes, Flames, Camouflage, Checks, RaceNumber, Zigzag, Fade,
//                      Sponsor, Lightning (livery_textures.h; body atlas layout in body_atlas.h)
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

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object_templates.h"
#include "platform/render/cubemap.h"
#include "platform/render/texture.h"

namespace ts {

// Null, with a log line, for a name that is not in the list above.
std::shared_ptr<Texture> AssetTexture(Resources& resources, std::string_view name);
std::shared_ptr<Cubemap> AssetCubemap(Resources& resources, std::string_view name);
// Every texture name of the list above (cubemaps excluded).
std::vector<std::string> AssetTextureNames();
// Makes every picture now (a loading step, or tests).
void RegisterTextures(Resources& resources);
// Makes those of `names` that `resources` does not hold yet, several at once on worker threads
// (each picture is drawn by a pure function), and adds them in the order given. Unknown names
// are skipped with a log line, as AssetTexture does.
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
