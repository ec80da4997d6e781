#pragma once
// Pictures for the world: tiling surfaces (256 x 256, wrap Repeat), sky gradients and the
// reflection cubemaps.
//   Windows        a facade tile of 4 x 4 windows, walls white (tinted by the material colour),
//                  some windows lit
//   Asphalt, Grass, Concrete, GarageFloor (tiles), Water
//   Kerb           red and white blocks along u (128 x 32)
//   NeonGlow       a soft white disc fading out (128 x 128, clear edges): the underglow projector
//   SkyDay, SkyDusk    16 x 256 vertical gradients, zenith at the top
// Cubemaps DayCube and DuskCube: 64 pixels a face, sky above the horizon with the sun's glow, ground
// below.

#include "platform/render/cubemap.h"
#include "platform/render/texture.h"

namespace ts {

enum class SurfaceTexture {
    Windows,
    Asphalt,
    Grass,
    Concrete,
    GarageFloor,
    Water,
    Kerb,
    NeonGlow,
    SkyDay,
    SkyDusk
};
inline constexpr int kSurfaceTextureCount = 10;

const char* SurfaceTextureName(SurfaceTexture which);
Texture MakeSurfaceTexture(SurfaceTexture which);
// The size MakeSurfaceTexture draws `which` at, without drawing it.
void SurfaceTextureSize(SurfaceTexture which, int* width, int* height);
// dusk = false: midday sky; true: low orange sun.
Cubemap MakeSkyCubemap(bool dusk, int face_size = 64);

}  // namespace ts
