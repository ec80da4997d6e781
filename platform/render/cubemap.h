#pragma once
// Six square faces for the sky and reflections, in the order +X, -X, +Y, -Y, +Z, -Z. Each face is
// the picture seen from the centre of the cube looking out along its axis, rows top first like
// any Texture. Its right and up directions (as a camera turned that way would have them):
//   +X: right -Z, up +Y      -X: right +Z, up +Y
//   +Z: right +X, up +Y      -Z: right -X, up +Y
//   +Y: right +X, up -Z      -Y: right +X, up +Z
// (looking up from the default camera, the top of the picture points back, and looking down it
// points forward). A GPU backend maps world directions onto its own cube convention.

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/render/texture.h"

namespace ts {

enum class CubeFace { PositiveX = 0, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

class Cubemap {
  public:
    std::string name;
    std::array<Texture, 6> faces;

    Cubemap() = default;
    Cubemap(int size, Color fill = colors::kBlack);

    int size() const { return faces[0].width(); }
    Texture& face(CubeFace f) { return faces[static_cast<int>(f)]; }
    const Texture& face(CubeFace f) const { return faces[static_cast<int>(f)]; }
    // Changes whenever any face changes.
    uint64_t version() const;
    // The colour seen along a world direction (nearest face, bilinear within it).
    Color Sample(const glm::vec3& direction) const;
};

}  // namespace ts
