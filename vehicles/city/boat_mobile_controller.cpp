/*
 * Each physics step rebuilds the move direction from the latest stick values and the view of the
 * camera found at start.
 */
#include "vehicles/city/boat_mobile_controller.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace ts {

void BoatMobileController::Start() {
    if (Camera* main = Camera::Main(scene())) camera_ = &main->gameObject();
}

void BoatMobileController::FixedUpdate() {
    if (!camera_) {
        move_ = VInput * glm::vec3{0.f, 0.f, 1.f} + HInput * glm::vec3{1.f, 0.f, 0.f};
        return;
    }
    const Transform& t = camera_->transform();
    glm::vec3 ahead = t.forward();
    ahead.y = 0.f;
    // A camera looking straight down has no horizontal heading; zero avoids normalizing a vector
    // of no length.
    ahead = glm::length(ahead) > 1e-5f ? glm::normalize(ahead) : glm::vec3{0.f};
    move_ = VInput * ahead + HInput * t.right();
}

std::string BoatMobileController::Describe() const {
    return Str("input ", HInput, " ", VInput);
}

}  // namespace ts
