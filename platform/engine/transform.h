#pragma once
// Position, rotation and scale of a GameObject, with its place in the hierarchy.
//
// Space: +X right, +Y up, +Z forward (left-handed). Angles are degrees. Euler angles apply
// Z first, then X, then Y, so rotation = Ry * Rx * Rz and "about the local Y axis" is literal.

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace ts {

class GameObject;

enum class Space { Self, World };

// Quaternion from Euler degrees in the engine's order (Z, then X, then Y).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler degrees in 0..360 from a quaternion, the inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    // Local values are relative to the parent.
    const glm::vec3& localPosition() const { return local_position_; }
    const glm::quat& localRotation() const { return local_rotation_; }
    const glm::vec3& localScale() const { return local_scale_; }
    glm::vec3 localEulerAngles() const { return QuatToEuler(local_rotation_); }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    void SetLocalScale(const glm::vec3& s);

    // World values.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& euler_degrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& world_up = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose unless world_position_stays is false. Refuses to parent under a descendant.
    void SetParent(Transform* parent, bool world_position_stays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Bumped whenever this transform or an ancestor moves: lets users cache world data.
    uint64_t version() const;

private:
    void Changed();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.f};
    glm::quat local_rotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 local_scale_{1.f};
    uint64_t local_version_ = 0;
};

}  // namespace ts
