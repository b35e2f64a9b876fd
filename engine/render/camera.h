// Camera: a component that views the scene from its object's transform (looking along
// its forward, +Z). Perspective or orthographic, with a clear mode, a layer mask, a draw
// order (depth) and a normalised viewport rectangle. The projections work in headless
// runs too, against the engine's screen size.
//
// Scene data: {"type": "Camera", "fieldOfView": 55, "clearFlags": "Skybox",
//              "backgroundColor": "#30507A", "cullingMask": -1, "depth": 0}
// The main camera is the first enabled one tagged "MainCamera" (see Camera::Main).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/camera_math.h"
#include "engine/render/scene_view.h"

namespace engine {

class RenderModule;

class Camera : public Behaviour {
  public:
    float fieldOfView = 60;  // vertical, degrees; a camera brain on the object sets it
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in metres
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ClearMode clearFlags = ClearMode::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;        // bit n draws layer n; -1 draws everything
    float depth = 0;             // cameras draw in ascending depth
    glm::vec4 rect{0, 0, 1, 1};  // viewport: x, y, width, height as fractions of the screen

    // The main camera of the engine's scenes, or nullptr.
    static Camera* Main(const Engine& engine);

    CameraProjection Projection() const;
    CameraView View() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<uint32_t>(cullingMask) >> layer & 1u) != 0;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Camera>& r);
    // A lens that cannot project: a field of view outside (0, 180) degrees (perspective), an
    // orthographic size not above 0, clip planes not 0 < near < far, an empty viewport. The
    // loader refuses such data; a camera set up in code logs it when it wakes and draws with
    // the values clamped.
    static void Validate(const Camera& camera, FieldProblems& problems);

  private:
    glm::vec2 ScreenSize() const;

    RenderModule* _module = nullptr;
};

}  // namespace engine
