// A text floating in the 3D world, made in code: a world-space canvas (faceCamera on by
// default) holding one centred Text that fills it. The game's rising texts ("+250" where a
// bundle was taken), the label over a cargo item and a marker over a truck are this, or the
// same built in scene data. Tween the returned canvas object's position to make it rise,
// its scale to make it pop, and destroy it when done.
//
//   WorldLabelSettings s;
//   s.text = "+250";
//   s.position = bundle->Position() + glm::vec3(0, 1, 0);
//   WorldLabel label = CreateWorldLabel(engine, s);
//   Tween::Move(label.canvas->transform, s.position + glm::vec3(0, 1.5f, 0), 1);
//   engine.Destroy(label.canvas, 1);
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Text;
class Transform;

struct WorldLabelSettings {
    std::string name = "WorldLabel";
    std::string text;
    glm::vec3 position{0};        // world position of the label's centre (or local, under parent)
    Transform* parent = nullptr;  // null: a root object of the active scene
    glm::vec2 size{400, 100};     // canvas units
    float metresPerUnit = 0.01f;  // the canvas's scale: 400 x 100 units are 4 m x 1 m
    float fontSize = 60;          // canvas units: glyphs are drawn at this many pixels
    glm::vec4 color{1, 1, 1, 1};
    std::string font;  // empty: the default UI font
    bool faceCamera = true;
    bool alwaysOnTop = false;
    bool raycastTarget = false;  // a label that catches pointers (add a Button to use them)
    int sortOrder = 0;
};

struct WorldLabel {
    GameObject* canvas = nullptr;  // the world-space canvas object: move, scale, destroy it
    Text* text = nullptr;
};

// Builds it at once, switched on; a bad size or scale is reported and replaced by the
// defaults so the label still shows.
WorldLabel CreateWorldLabel(Engine& engine, const WorldLabelSettings& settings);

}  // namespace engine
