// Projection maths. The view space is the camera's own left-handed frame (X right, Y up,
// Z forward), which maps onto GL's normalised device space without a mirror.
#include "engine/render/camera_math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 PerspectiveMatrix(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearPlane, farPlane);
}

glm::mat4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane) {
    float halfWidth = halfHeight * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

glm::mat4 ViewMatrix(glm::vec3 position, glm::quat rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    return glm::affineInverse(world);
}

CameraProjection::CameraProjection(glm::vec3 position, glm::quat rotation, const CameraLens& lens,
                                   glm::vec2 screenSize, ViewportRect rect)
    : _position(position), _rotation(glm::normalize(rotation)), _lens(lens) {
    _pixelRect = {rect.x * screenSize.x, rect.y * screenSize.y,
                  std::max(1.0f, rect.width * screenSize.x),
                  std::max(1.0f, rect.height * screenSize.y)};
    // Keep the planes usable whatever the data says: near > 0 and far beyond near.
    _lens.nearClipPlane = std::max(_lens.nearClipPlane, 1e-3f);
    _lens.farClipPlane = std::max(_lens.farClipPlane, _lens.nearClipPlane + 1e-3f);
    _lens.fieldOfView = std::clamp(_lens.fieldOfView, 1e-2f, 179.0f);
    _view = ViewMatrix(_position, _rotation);
    _projection = _lens.orthographic ? OrthographicMatrix(_lens.orthographicSize, Aspect(),
                                                          _lens.nearClipPlane, _lens.farClipPlane)
                                     : PerspectiveMatrix(_lens.fieldOfView, Aspect(),
                                                         _lens.nearClipPlane, _lens.farClipPlane);
    _viewProjection = _projection * _view;
    _inverseViewProjection = glm::inverse(_viewProjection);
}

float CameraProjection::Aspect() const {
    return _pixelRect.z / _pixelRect.w;
}

glm::vec3 CameraProjection::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec4 clip = _viewProjection * glm::vec4(world, 1);
    float depth = (_view * glm::vec4(world, 1)).z;
    // A point behind a perspective camera divides by a negative w: x and y come out
    // mirrored, as the usual convention has it, and z tells the caller it is behind.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

glm::vec3 CameraProjection::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {_pixelRect.x + v.x * _pixelRect.z, _pixelRect.y + v.y * _pixelRect.w, v.z};
}

glm::vec3 CameraProjection::ViewportToWorldPoint(glm::vec3 viewport) const {
    Ray ray = ViewportPointToRay(glm::vec2(viewport));
    // z is the distance along the camera's forward axis, not along the ray.
    float along = glm::dot(ray.direction, Forward());
    if (_lens.orthographic) {
        glm::vec3 onNear = ray.origin - Forward() * _lens.nearClipPlane;
        return onNear + Forward() * viewport.z;
    }
    return _position + ray.direction * (viewport.z / along);
}

glm::vec3 CameraProjection::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({(screen.x - _pixelRect.x) / _pixelRect.z,
                                 (screen.y - _pixelRect.y) / _pixelRect.w, screen.z});
}

Ray CameraProjection::ViewportPointToRay(glm::vec2 viewport) const {
    glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPoint = _inverseViewProjection * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = _inverseViewProjection * glm::vec4(ndc, 1, 1);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Ray CameraProjection::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(
        {(screen.x - _pixelRect.x) / _pixelRect.z, (screen.y - _pixelRect.y) / _pixelRect.w});
}

}  // namespace engine
