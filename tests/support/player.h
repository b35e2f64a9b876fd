// A level test kit: a player's hands on a headless run. Taps, drags and holds go in as
// pointers through Input, so the event system, the UI and the world picker handle them
// exactly as a finger's; targets are named by their path ("Canvas/Shop/Buy", "Truck/Hook").
// Each action first checks that a finger at that point would reach the named object (or a
// part of it, or the widget it is part of) first, and fails the test naming what is in
// the way if not:
//
//   cqtest::Player player(engine);
//   player.Tap("Canvas/PlayButton");
//   player.Drag("RopeEnd", "Truck/Hook");
//   ASSERT_TRUE(player.RunUntil([&] { return level->isComplete; }, 10, "the level completes"));
//
// UI objects are touched at the centre of their rectangle, world objects at their
// collider's centre seen through the UI system's projection (the main camera in a run).
// Actions return false (after adding a test failure) when they could not be carried out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"

namespace cqtest {

class Player {
  public:
    explicit Player(engine::Engine& engine, int pointerId = 0)
        : _engine(engine), _pointer(pointerId) {}

    // Press and release on PATH, a frame apart.
    bool Tap(std::string_view path);
    // Press on FROM, move over FRAMES frames to TO (an object or a screen point), release.
    bool Drag(std::string_view from, std::string_view to, int frames = 10);
    bool Drag(std::string_view from, glm::vec2 to, int frames = 10);
    // Press on PATH, keep the finger there for SECONDS of real time, release.
    bool Hold(std::string_view path, float seconds);
    // Runs frames until CONDITION holds; past SECONDS of game time it fails the test with
    // "<what> did not happen within <seconds> s".
    bool RunUntil(const std::function<bool()>& condition, float seconds, std::string_view what);

    // Where a finger would touch PATH, after checking it is the object hit there.
    bool ScreenPointOf(std::string_view path, glm::vec2* point);

  private:
    bool Fail(const std::string& message);
    // The screen point of a UI or world object, before any check of what is in front.
    bool Aim(engine::GameObject& target, glm::vec2* point, std::string* problem);

    engine::Engine& _engine;
    int _pointer;
};

}  // namespace cqtest
