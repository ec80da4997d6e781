#pragma once
// Surface properties of a collider. Contacts combine the two sides: friction multiplies,
// bounciness takes the larger.

namespace ts {

struct PhysicMaterial {
    float friction = 0.6f;   // Coulomb coefficient, 0 = ice
    float bounciness = 0.f;  // 0 = no bounce, 1 = elastic
    bool operator==(const PhysicMaterial&) const = default;
};

}  // namespace ts
