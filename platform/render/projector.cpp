/*
 * Places a projected picture in the world as view, projection and texture matrices or as a flat
 * quad. Each result is worked out afresh from the owner's transform and the public fields, so a
 * change to either shows on the next call.
 */
#include "platform/render/projector.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/transform.h"

namespace ts {

glm::mat4 Projector::ViewMatrix() const {
    const Transform& t = transform();
    // The inverse of the object's pose: the translation applies first, then the conjugate undoes
    // the unit rotation. Scale is left out, so scaling the object does not stretch the picture.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(glm::mat4(1.f), -t.position());
}

glm::mat4 Projector::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
}

glm::mat4 Projector::TextureMatrix() const {
    // Clip space -1..1 to 0..1 on every axis.
    glm::mat4 bias =
        glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
    return bias * ProjectionMatrix() * ViewMatrix();
}

std::array<glm::vec3, 4> Projector::GroundQuad() const {
    const Transform& t = transform();
    const float d = groundDistance;
    // Half the picture's height at distance d: 60 degrees and d = 2 give 2 * tan(30 degrees),
    // about 1.15. Orthographic size ignores d.
    const float h = orthographic ? orthographicSize : d * std::tan(glm::radians(fieldOfView) * 0.5f);
    const float w = h * aspectRatio;
    const glm::vec3 centre = t.position() + t.forward() * d;
    const glm::vec3 right = t.right() * w, up = t.up() * h;
    return {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
}

bool Projector::addsNothing() const {
    if (!material) return true;
    const Color c = material->GetColor(props::kColor, colors::kWhite);
    return c.a <= 0.f || (c.r <= 0.f && c.g <= 0.f && c.b <= 0.f);
}

std::string Projector::Describe() const {
    return material ? (material->name.empty() ? material->shader() : material->name) : "no material";
}

}  // namespace ts
