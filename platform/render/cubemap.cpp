/*
 * Turns a direction into a colour by picking the face of its largest component and reading that
 * face bilinearly, while the version is summed from the faces so direct edits to them count.
 */
#include "platform/render/cubemap.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace ts {

Cubemap::Cubemap(int size, Color fill) {
    for (Texture& f : faces) {
        f.Resize(size, size, fill);
        // Keeps bilinear reads at a face's border from blending in its opposite edge.
        f.wrapMode = WrapMode::Clamp;
    }
}

uint64_t Cubemap::version() const {
    // Face versions only ever grow, so their sum changes whenever any face does.
    uint64_t sum = 0;
    for (const Texture& f : faces) sum += f.version();
    return sum;
}

Color Cubemap::Sample(const glm::vec3& d) const {
    glm::vec3 a = glm::abs(d);
    // A zero vector points at no face and would divide by zero below.
    if (!(a.x > 0.f || a.y > 0.f || a.z > 0.f)) return colors::kClear;
    CubeFace face;
    glm::vec3 right, up;
    float major;
    if (a.x >= a.y && a.x >= a.z) {
        major = a.x;
        face = d.x > 0 ? CubeFace::PositiveX : CubeFace::NegativeX;
        right = d.x > 0 ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1);
        up = {0, 1, 0};
    } else if (a.y >= a.z) {
        major = a.y;
        face = d.y > 0 ? CubeFace::PositiveY : CubeFace::NegativeY;
        right = {1, 0, 0};
        up = d.y > 0 ? glm::vec3(0, 0, -1) : glm::vec3(0, 0, 1);
    } else {
        major = a.z;
        face = d.z > 0 ? CubeFace::PositiveZ : CubeFace::NegativeZ;
        right = d.z > 0 ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
        up = {0, 1, 0};
    }
    // (2, 1, 0) picks +X with major 2: s = 0 and t = 0.5, so the face is read at (0.5, 0.75).
    float s = glm::dot(d, right) / major;  // -1..1
    float t = glm::dot(d, up) / major;
    return this->face(face).GetPixelBilinear(s * 0.5f + 0.5f, t * 0.5f + 0.5f);
}

}  // namespace ts
