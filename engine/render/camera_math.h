// Camera projections in our left-handed, Y-up, Z-forward space, and the conversions
// between world, viewport and screen points. No GL here: cameras project in headless runs
// too (UI markers, pointer rays).
//
// Screen points are pixels from the bottom-left corner of the screen, with z the distance
// in front of the camera along its forward axis, in metres. Viewport points are the same
// with x and y normalised to 0..1 over the camera's viewport rectangle.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Normalised viewport rectangle of a camera on the screen (x, y from the bottom-left).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

struct CameraLens {
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the vertical extent, metres (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

// Everything needed to project: where the camera is, its lens and the pixel rectangle it
// draws into.
class CameraProjection {
  public:
    CameraProjection() = default;
    CameraProjection(glm::vec3 position, glm::quat rotation, const CameraLens& lens,
                     glm::vec2 screenSize, ViewportRect rect = {});

    const glm::mat4& View() const { return _view; }
    const glm::mat4& Projection() const { return _projection; }
    const glm::mat4& ViewProjection() const { return _viewProjection; }
    glm::vec3 Position() const { return _position; }
    glm::vec3 Forward() const { return _rotation * glm::vec3(0, 0, 1); }
    const CameraLens& Lens() const { return _lens; }
    // The pixel rectangle on the screen: x, y of the bottom-left corner, width, height.
    glm::vec4 PixelRect() const { return _pixelRect; }
    float Aspect() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

  private:
    glm::vec3 _position{0};
    glm::quat _rotation{1, 0, 0, 0};
    CameraLens _lens;
    glm::vec4 _pixelRect{0, 0, 1, 1};
    glm::mat4 _view{1};
    glm::mat4 _projection{1};
    glm::mat4 _viewProjection{1};
    glm::mat4 _inverseViewProjection{1};
};

// Projection matrices for GL clip space (depth -1..1) looking down +Z.
glm::mat4 PerspectiveMatrix(float fovDegrees, float aspect, float nearPlane, float farPlane);
glm::mat4 OrthographicMatrix(float halfHeight, float aspect, float nearPlane, float farPlane);
// World-to-camera matrix of a camera at `position` turned by `rotation`.
glm::mat4 ViewMatrix(glm::vec3 position, glm::quat rotation);

}  // namespace engine
