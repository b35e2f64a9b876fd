/*
 * Before each test, writes a build order with one empty scene, starts an engine on that folder and
 * loads the scene.
 */
#include "support/assets_fixture.h"

namespace cqtest {

void AssetsEngineTest::SetUp() {
    assets.Write("build.json", "{\"scenes\": [\"" + _scene + "\"]}");
    assets.Write("scenes/" + _scene + ".json", R"({"objects": []})");
    engine::EngineSettings settings;
    settings.assetsDir = assets.Dir();
    engine = std::make_unique<engine::Engine>(settings);
    ASSERT_TRUE(engine->scenes.LoadBuildOrder(nullptr));
}

}  // namespace cqtest
