/*
 * Stores a local pose per transform and works out world values on demand by walking up the parent
 * chain, with no cached matrix. Setters that take world values convert them into the parent's
 * space and end in the local setters, where Changed stamps a new version. The links between parent
 * and children are plain pointers, so SetParent and the destructor have to update both ends.
 * EulerToQuat and QuatToEuler must keep the same turn order, since each undoes the other.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"

namespace ts {
namespace {
// fmod keeps the sign, so -30 stays -30 and gains a full turn to become 330.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f) d += 360.f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float; this brings it
    // back to 0.
    if (d >= 360.f) d -= 360.f;
    return d;
}
// Shared by all transforms, so a later change gets a higher number than an earlier one. With a
// counter per object, a parent going from 3 to 4 would stay hidden behind a child at 10, because
// version() takes the largest in the chain.
uint64_t g_version_counter = 1;
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can leave the sine just outside -1..1, where asin returns NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.7 degrees of pitch, the elements read here shrink towards 0 and atan2 would
    // be working on rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At X = 90 only the difference between Y and Z survives: (90, 30, 10) comes back as (90,
        // 20, 0), which is the same rotation.
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Children are not destroyed: they become roots, and their local values then read as world values.
Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : children_) child->parent_ = nullptr;
}

void Transform::Changed() { local_version_ = ++g_version_counter; }

uint64_t Transform::version() const {
    uint64_t v = local_version_;
    for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->local_version_);
    return v;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    local_position_ = p;
    Changed();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Renormalizing here stops rounding error from building up when Rotate multiplies onto the
    // stored value frame after frame.
    local_rotation_ = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    local_scale_ = s;
    Changed();
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), local_position_) * glm::mat4_cast(local_rotation_) *
                      glm::scale(glm::mat4(1.f), local_scale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a nonzero scale on each axis up the chain, since a flattened matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(local_position_, 1.f)) : local_position_;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a turned
// child sits under a parent scaled unevenly.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_; }

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for local.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // The offset is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& euler_degrees, Space space) {
    glm::quat q = EulerToQuat(euler_degrees);
    // Multiplying on the right turns about the transform's own axes; on the left, about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(local_rotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    if (glm::length(axis) < 1e-6f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        SetLocalRotation(local_rotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the pivot: at (1, 0, 0), 90 degrees about Y through the origin leads
    // to (0, 0, -1). The rotation then turns by the same q, so the same side keeps facing the
    // pivot.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 f = target - position();
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 up = world_up;
    // Within about 0.8 degrees of the up vector the cross product below nearly vanishes, so
    // looking straight up or down with the default up uses +Z instead.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Left-handed basis: right = up x forward.
    glm::vec3 r = glm::normalize(glm::cross(up, f));
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
    if (parent == parent_) return;
    // Parenting under itself or a descendant would form a loop, and the walks up the chain would
    // not end.
    if (parent && (parent == this || parent->IsChildOf(*this))) return;
    // World values must be read before the relinking, as they depend on the old parent.
    glm::vec3 world_pos = position();
    glm::quat world_rot = rotation();
    glm::vec3 world_scale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (world_position_stays) {
        SetPosition(world_pos);
        SetRotation(world_rot);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        // A world scale of 2 under a parent scaled by 4 becomes 0.5 locally; a zero parent axis
        // keeps the world value to avoid dividing by 0.
        SetLocalScale(glm::vec3(ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                                ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                                ps.z != 0 ? world_scale.z / ps.z : world_scale.z));
    } else {
        Changed();
    }
    owner_->HierarchyChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Each part is matched against direct children only, and the first child of that name is taken
// without trying later ones. "Body/Wheel" finds Body here, then Wheel among its children; an empty
// path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index refers to the list without this transform: in A, B,
    // C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace ts
