// A headless engine for tests, with its own empty scene.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace cqtest {

class EngineTest : public ::testing::Test {
  public:
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("test");

    engine::GameObject* Make(const char* name, engine::Transform* parent = nullptr) {
        return parent != nullptr ? engine.CreateGameObject(name, parent)
                                 : engine.CreateGameObject(name, scene);
    }
};

}  // namespace cqtest
