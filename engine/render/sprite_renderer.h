// SpriteRenderer: a sprite drawn as a quad in the world at its object's transform, tinted,
// optionally turned to face the camera (billboard). Its size in metres comes from the
// sprite's pixels and pixels-per-unit unless `size` is set.
//
// Scene data: {"type": "SpriteRenderer", "sprite": "coin", "color": "#FFFFFF",
//              "size": [1, 1], "billboard": true}
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/draw_list.h"
#include "engine/render/material_ref.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderModule;

class SpriteRenderer : public Behaviour {
  public:
    SpriteRef sprite;
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 size{0};  // metres; zero: from the sprite
    bool billboard = false;
    bool flipX = false;
    bool flipY = false;
    MaterialRef material;  // none: unlit and alpha blended with the sprite's texture

    // The quad's size in metres, before the object's scale.
    glm::vec2 WorldSize() const;
    // Adds this frame's quad for a camera turned by `cameraRotation`.
    void AppendGeometry(const glm::quat& cameraRotation, DrawList& list);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<SpriteRenderer>& r);

  private:
    RenderModule* _module = nullptr;
};

}  // namespace engine
