// SpriteRenderer: a sprite drawn as a quad in the world at its object's transform, tinted,
// optionally turned to face the camera (billboard). The sprite is one of the sprite
// catalogue's (the icons the UI uses too) or a PNG file under the assets folder. Its size
// in metres is the sprite's pixels over pixelsPerUnit unless `size` is set; the pivot
// (0..1 across the quad) sits on the object's position.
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

namespace engine {

class RenderModule;
struct UiSprite;

class SpriteRenderer : public Behaviour {
  public:
    std::string sprite;  // a catalogue sprite's name, or a PNG such as "sprites/arrow.png"
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 size{0};  // metres; zero: from the sprite
    float pixelsPerUnit = 100;
    glm::vec2 pivot{0.5f, 0.5f};
    bool billboard = false;
    bool flipX = false;
    bool flipY = false;
    MaterialRef material;  // none: unlit and alpha blended with the sprite's texture

    // The sprite drawn (null when the name is empty).
    const UiSprite* GetSprite();
    // The quad's size in metres, before the object's scale.
    glm::vec2 WorldSize();
    // Adds this frame's quad for a camera turned by `cameraRotation`.
    void AppendGeometry(const glm::quat& cameraRotation, DrawList& list);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<SpriteRenderer>& r);

  private:
    RenderModule* _module = nullptr;
    const UiSprite* _resolved = nullptr;
    std::string _resolvedName;
    int _catalogVersion = -1;
};

}  // namespace engine
