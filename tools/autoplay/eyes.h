// Eyes: what the player sees on the screen. Where a widget or a 3D object shows (the UI's
// rectangles, the main camera's projection), whether a finger there would reach it first
// (the same choice a real press makes), and whether it is shown at all. Reading only:
// nothing here acts on the game.
#pragma once

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace autoplay {

class Eyes {
  public:
    explicit Eyes(engine::Engine& engine) : _engine(engine) {}

    static bool Shown(const engine::GameObject* object);
    // The centre of a shown widget's rectangle, when it lies on the screen.
    bool WidgetPoint(const engine::GameObject* widget, glm::vec2* at) const;
    // WORLD through the main camera, when it is in front of it and on the screen.
    bool WorldPoint(glm::vec3 world, glm::vec2* at) const;
    // The centre of the first collider on OBJECT or below it, through the main camera.
    bool ColliderPoint(const engine::GameObject* object, glm::vec2* at) const;
    // True when a press at AT would reach TARGET first (itself, a part of it, or what it is
    // part of).
    bool Reaches(glm::vec2 at, const engine::GameObject* target) const;
    // A widget's or an object's point where a finger reaches it, in one look.
    bool TouchPoint(const engine::GameObject* target, glm::vec2* at) const;
    // A button that would take a tap now: shown, interactable, its own picture drawn and
    // taking touches (a locked card's is switched off), and reached first at its centre.
    bool Tappable(const engine::GameObject* button, glm::vec2* at) const;

    // The root object named NAME of any loaded scene, shown or not, or null: a look of the
    // roots only, which allocates nothing (the engine's Find of a bare name searches every
    // object when no root has it).
    static engine::GameObject* FindRoot(const engine::Engine& engine, std::string_view name);
    // The object named NAME at or below ROOT, shown or not (a screen is found before it
    // opens). A search of the tree: for when a screen turns up, not for every look.
    static engine::GameObject* FindBelow(engine::GameObject* root, std::string_view name);
    // The whole number a text shows, read past digit grouping ("1,234", "1 234"): false
    // when it shows no digits or more than a number holds.
    static bool ReadNumber(const engine::GameObject* text, int* value);

  private:
    bool OnScreen(glm::vec2 at) const;

    engine::Engine& _engine;
};

}  // namespace autoplay
