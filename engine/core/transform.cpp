/*
 * Keeps each object's local position, rotation and scale, and derives its world matrix and
 * rotation from them on demand. Setters write local values and mark the transform and its subtree
 * dirty; the next world read recomputes through the parents. World setters first convert their
 * value into the parent's space and then use the local setters. The hierarchy itself lives in
 * GameObject, so parents, children and sibling order are read and changed through it.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

glm::quat EulerToQuat(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

namespace {
// Brings an angle into 0 up to 360: -90 becomes 270 and 450 becomes 90. Values within rounding
// distance of a full turn become 0, so an unrotated axis does not read as 359.9999.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    if (wrapped >= 359.9995f || wrapped == 0)
        wrapped = 0;  // also turns -0 into 0
    return wrapped;
}
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; for R = Ry * Rx * Rz: R(1,2) = -sin x, R(1,0) = cos x sin z,
    // R(1,1) = cos x cos z, R(0,2) = sin y cos x, R(2,2) = cos y cos x.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Past this limit, about 89.7 degrees of pitch, cos x is almost 0. Both arguments of each
    // atan2 below would then be close to 0 and the angles mostly rounding noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
    // Set before the early return, so a change is noted even when the transform is already dirty.
    hasChanged = true;
    if (_dirty)
        return;  // a dirty transform's subtree is dirty already
    _dirty = true;
    for (const auto& child : gameObject->_children)
        child->transform->MarkDirty();
}

// Scale applies first, then rotation, then translation: with scale 2 and position x = 5, the local
// point x = 1 lands at 7. Reading the parent cleans it first, so a clean transform has only clean
// ancestors, which is what lets MarkDirty stop early. Rotation is tracked apart from the matrix,
// whose axes also carry scale.
void Transform::Recompute() const {
    glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) *
                      glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1), _localScale);
    if (Transform* parent = Parent()) {
        _localToWorld = parent->LocalToWorldMatrix() * local;
        _worldRotation = parent->Rotation() * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty)
        Recompute();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Inverted anew on each call, so a caller converting many points does better to keep the
    // result.
    return glm::inverse(LocalToWorldMatrix());
}

void Transform::SetLocalPosition(glm::vec3 value) {
    _localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat value) {
    // Normalizing keeps rounding errors from building up over repeated Rotate calls and distorting
    // the matrix.
    _localRotation = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 value) {
    _localScale = value;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 value) {
    Transform* parent = Parent();
    // Under an unrotated, unscaled parent at x = 10, a world x of 12 is stored as local 2.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(value) : value);
}

glm::quat Transform::Rotation() const {
    if (_dirty)
        Recompute();
    return _worldRotation;
}

void Transform::SetRotation(glm::quat value) {
    Transform* parent = Parent();
    // The world rotation is parent times local, so the parent's inverse goes on the left to leave
    // the local part.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * value : value);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

// Multiplies scales per axis up the chain, 2 under 3 giving 6, and ignores rotation. Under a
// rotated parent with uneven scale it is therefore only an approximation.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 scale = _localScale;
    for (Transform* p = Parent(); p != nullptr; p = p->Parent())
        scale *= p->_localScale;
    return scale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const {
    // Uses rotation alone, so the length is kept. TransformVector goes through the matrix with w =
    // 0, which drops the translation but keeps the scale.
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0));
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 direction = worldPoint - Position();
    float length = glm::length(direction);
    if (length < 1e-6f)
        return;  // looking at itself: no direction to take
    direction /= length;
    glm::vec3 up = worldUp;
    // An up vector almost parallel to the view, within about 0.8 degrees, cannot fix the roll.
    // Looking straight down with Y as up therefore takes Z instead.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f)
        up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Transform::Translate(glm::vec3 offset, bool worldSpace) {
    // A local offset is turned by the rotation but not scaled, so its length is in world units
    // either way.
    SetPosition(Position() + (worldSpace ? offset : TransformDirection(offset)));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    glm::quat delta = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (worldSpace) {
        SetRotation(delta * Rotation());
    } else {
        SetLocalRotation(_localRotation * delta);
    }
}

Transform* Transform::Parent() const {
    GameObject* parent = gameObject->_parent;
    return parent != nullptr ? parent->transform : nullptr;
}

Transform* Transform::Root() const {
    const Transform* node = this;
    while (Transform* parent = node->Parent())
        node = parent;
    return const_cast<Transform*>(node);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node != nullptr; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == Parent())
        return;
    // IsChildOf also counts the transform itself, so parenting to itself is refused here too.
    // Either case would make a loop that the walks up the parents never leave.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + gameObject->Name() +
                        "' cannot become a child of its own descendant '" +
                        parent->gameObject->Name() + "'");
        return;
    }
    // Read before Reparent, because these values depend on the old chain of parents.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    GameObject::Reparent(*gameObject, parent != nullptr ? parent->gameObject : nullptr);
    if (worldPositionStays) {
        Transform* newParent = Parent();
        _localPosition =
            newParent != nullptr ? newParent->InverseTransformPoint(worldPosition) : worldPosition;
        _localRotation = newParent != nullptr ? glm::inverse(newParent->Rotation()) * worldRotation
                                              : worldRotation;
        glm::vec3 parentScale = newParent != nullptr ? newParent->LossyScale() : glm::vec3(1);
        // A world scale of 6 under a parent scale of 3 is stored as 2. The lower bound avoids
        // dividing by a parent scale of zero.
        _localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    // MarkDirty stops at a transform that is already dirty. Clearing the flag first makes it walk
    // the children, whose cached matrices may still follow the old parent.
    _dirty = false;
    MarkDirty();
}

int Transform::ChildCount() const {
    return static_cast<int>(gameObject->_children.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject->_children;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Debug::LogError("GetChild: index " + std::to_string(index) + " is out of range for '" +
                        gameObject->Name() + "' (" + std::to_string(children.size()) +
                        " children)");
        return nullptr;
    }
    return children[index]->transform;
}

// Walks one name per level: "Arm/Hand" takes the child Arm, then its child Hand. The first match
// that is not destroyed is taken without trying later siblings of the same name. A missing step
// gives null, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : node->gameObject->_children) {
            if (!child->_destroyed && child->Name() == name) {
                next = child->transform;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    GameObject* parent = gameObject->_parent;
    // An object without a parent is counted among the roots it belongs with.
    const auto& siblings = parent != nullptr ? parent->_children : GameObject::RootsOf(*gameObject);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == gameObject)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject::MoveSibling(*gameObject, index);
}

void Transform::SetAsLastSibling() {
    // The index lies beyond any real sibling count, so this relies on MoveSibling treating one
    // that is too large as the last place.
    GameObject::MoveSibling(*gameObject, 1 << 30);
}

}  // namespace engine
