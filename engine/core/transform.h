// Transform: position, rotation and scale of an object relative to its parent, with the
// world pose cached and recomputed only after a change up the hierarchy.
// Conventions: Y up, Z forward, X right (left-handed); Euler angles in degrees applied
// in the order Z, X, Y.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/component.h"

namespace engine {

glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);  // each angle in [0, 360)

class Transform final : public Component {
  public:
    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 value);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat value);
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 value);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 value);
    glm::quat Rotation() const;
    void SetRotation(glm::quat value);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    glm::vec3 TransformDirection(glm::vec3 direction) const;  // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
    glm::vec3 TransformVector(glm::vec3 vector) const;  // rotation and scale

    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void Translate(glm::vec3 offset, bool worldSpace = false);
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);

    Transform* Parent() const;
    // Keeps the world pose by default; refuses a parent inside its own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root() const;
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or a path "Arm/Hook" of names below this transform.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;

    // Set on every change of this transform or an ancestor; readers clear it.
    bool hasChanged = true;

  private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Recompute() const;

    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    mutable glm::mat4 _localToWorld{1};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable bool _dirty = true;
};

}  // namespace engine
