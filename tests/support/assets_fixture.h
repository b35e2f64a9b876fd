// A test whose engine runs on an assets folder of its own: a build order of one empty
// scene, which the test overwrites with the scene it loads, plus any prefabs it writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "support/temp_assets.h"

namespace cqtest {

class AssetsEngineTest : public ::testing::Test {
  public:
    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;

  protected:
    explicit AssetsEngineTest(std::string scene = "yard") : _scene(std::move(scene)) {}

    void SetUp() override;
    void TearDown() override { engine.reset(); }

  private:
    std::string _scene;
};

}  // namespace cqtest
