// Scenes on top of the main scene, and the main scene's managers, played through the
// headless frame loop.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/data/game_data_manager.h"
#include "game/flow/first_level_test.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_loader.h"
#include "game/flow/scene_switcher.h"
#include "tests/game/game_fixture.h"

namespace {

using game::GameDataManager;
using game::SceneSwitcher;

// These tests ask for scene changes through static calls on SceneSwitcher and GameDataManager,
// step the headless engine, and then look at the loaded scenes, the log and the objects. The
// fixture is built afresh for each test, so a test sets up its own scene files and preferences
// before it loads anything. StartWith comes before the first load because it writes the designer
// data and binds the game to the run. The later tests swap in their own scene text to watch how
// components behave on their first frame.
class SceneFlow : public gametest::GameTest {};

TEST_F(SceneFlow, UnloadWithOnlyOneSceneDoesNothing) {
    StartWith();
    LoadMainScene();
    engine::LogCapture log;
    SceneSwitcher::UnLoadSceneOnTop("main");
    // Three frames leave room for an unload that takes effect late, where the other tests need
    // one.
    run->Step(3);
    EXPECT_TRUE(IsLoaded("main"));
    EXPECT_EQ(run->scenes.SceneCount(), 1);
    EXPECT_FALSE(log.Contains("scene unloaded"));
}

TEST_F(SceneFlow, SceneOnTopComesAndGoesBesideTheMainScene) {
    StartWith();
    LoadMainScene();
    SceneSwitcher::LoadSceneOnTop("level_2");
    run->Step();
    EXPECT_TRUE(IsLoaded("main"));
    EXPECT_TRUE(IsLoaded("level_2"));
    SceneSwitcher::UnLoadSceneOnTop("level_2");
    run->Step();
    EXPECT_FALSE(IsLoaded("level_2"));
    EXPECT_TRUE(IsLoaded("main"));
}

TEST_F(SceneFlow, LoadOnTopOfAMissingSceneShowsNothingNew) {
    StartWith();
    LoadMainScene();
    SceneSwitcher::LoadSceneOnTop("no_such_level");
    run->Step();
    EXPECT_EQ(run->scenes.SceneCount(), 1);
}

TEST_F(SceneFlow, GarageUnloadsByItsOwnNameAfterAMissionStarted) {
    StartWith();
    LoadMainScene();
    GameDataManager::LoadGarageScene(true);
    // The name changes in the call itself, before any frame has loaded the scene.
    EXPECT_EQ(GameDataManager::ActiveSceneName(), "garage");
    run->Step();
    ASSERT_TRUE(IsLoaded("garage"));

    // Starting a mission moves the active name to level_1 while the garage is still loaded. An
    // unload that went by the active name would now miss the garage.
    GameDataManager::StartClassicMission(1);
    EXPECT_EQ(GameDataManager::ActiveSceneName(), "level_1");
    GameDataManager::LoadGarageScene(false);
    run->Step();
    EXPECT_FALSE(IsLoaded("garage"));
    EXPECT_EQ(GameDataManager::ActiveSceneName(), "level_1") << "left unchanged by the unload";
}

TEST_F(SceneFlow, ClassicLevelLoadsUnderItsMissionsSceneName) {
    StartWith();
    LoadMainScene();
    // Missions count from 0, so 3 is the last of the fixture's four and its scene is level_3.
    GameDataManager::StartClassicMission(3);
    engine::LogCapture log;
    GameDataManager::LoadClassicLevel(true);
    // The message joins its label and the scene name without a space: "ClassicLevel" + "level_3".
    EXPECT_TRUE(log.ContainsError("ClassicLevellevel_3"));
    run->Step();
    EXPECT_TRUE(IsLoaded("level_3"));
    GameDataManager::LoadClassicLevel(false);
    run->Step();
    EXPECT_FALSE(IsLoaded("level_3"));
    EXPECT_TRUE(IsLoaded("main"));
}

TEST_F(SceneFlow, ModesWithoutAScenePlainlyRefuseToLoad) {
    StartWith();
    LoadMainScene();
    engine::LogCapture log;
    GameDataManager::LoadBonusScene(true);
    run->Step();
    EXPECT_TRUE(log.ContainsError("GameData.json sets no BonusSceneName"));
    EXPECT_EQ(run->scenes.SceneCount(), 1);
}

// The main scene's managers, in a scene file as the game ships them. The loader goes last:
// an object that moves itself out of its scene while the scene wakes makes the engine skip
// the next root (reported; the shipped main scene keeps the same order).
constexpr const char* kMainScene = R"({"objects": [
    {"id": "managers", "name": "Managers", "components": [
        {"type": "GameManager", "_mainSceneThings": "things"}, {"type": "GameDataManager"}]},
    {"id": "things", "name": "MainSceneThings", "children": [{"id": "cam", "name": "Main Camera"}]},
    {"id": "loader", "name": "LevelLoader", "components": [{"type": "LevelLoader"}]}
]})";

TEST_F(SceneFlow, GameManagerShowsTheBalanceAndHidesTheDressing) {
    // Replaces the empty main scene written by the fixture, so it has to come before
    // LoadMainScene.
    WriteScene("main", kMainScene);
    StartWith();
    // The designer data starts the cash at 0, so a shown 1234 can only come from this stored
    // value.
    prefs.SetInt("GameCash", 1234);
    std::vector<int> shown;
    // Registered before the scene loads, or the report on the first frame would be missed.
    // Collecting into a list also shows that it comes exactly once.
    GameDataManager::SetCashDisplay([&](int cash) { shown.push_back(cash); });
    // Set to false first, so that finding it true later proves the game switched it on.
    run->input.simulateMouseWithTouches = false;
    LoadMainScene();

    ASSERT_TRUE(game::GameManager::Instance);
    EXPECT_TRUE(run->input.simulateMouseWithTouches);
    EXPECT_EQ(shown, (std::vector<int>{1234})) << "Init on the first frame";

    engine::GameObject* things = run->Find("MainSceneThings");
    ASSERT_NE(things, nullptr);
    game::GameManager::Instance->EnableMainSceneThings(false);
    EXPECT_FALSE(things->ActiveSelf());
    // A child under a hidden parent is not found by path either, which is why the test holds on to
    // the things pointer.
    EXPECT_EQ(run->Find("MainSceneThings/Main Camera"), nullptr);
    game::GameManager::Instance->EnableMainSceneThings(true);
    EXPECT_TRUE(things->ActiveSelf());
}

TEST_F(SceneFlow, OnlyTheFirstLevelLoaderSurvives) {
    WriteScene("main", kMainScene);
    StartWith();
    LoadMainScene();
    game::LevelLoader* first = game::LevelLoader::instance.Get();
    ASSERT_NE(first, nullptr);
    // Living in the persistent scene is what lets the loader outlast the next load of main.
    EXPECT_EQ(first->gameObject->GetScene(), &run->scenes.PersistentScene());

    // The main scene loaded again brings a second loader, which removes itself.
    LoadMainScene();
    // LoadMainScene has already run one frame; this one lets the second loader's removal finish
    // before the count.
    run->Step();
    EXPECT_EQ(game::LevelLoader::instance.Get(), first);
    EXPECT_EQ(run->FindObjectsOfType<game::LevelLoader>().size(), 1u);
}

class CargoPlacement : public gametest::GameTest {
  public:
    engine::Transform* cargo = nullptr;
    engine::Transform* spot = nullptr;

    // Overwrites the fixture's empty level_0 and runs one frame, so preferences that matter on the
    // first frame must be set before this call. The ids "cargo" and "spot" tie the component's two
    // fields to the objects.
    void LoadLevel() {
        WriteScene("level_0", R"({"objects": [
            {"id": "cargo", "name": "Cargo", "position": [1, 2, 3]},
            {"id": "spot", "name": "PickSpot", "position": [-4, 0.5, 9]},
            {"name": "FirstLevel", "components": [{"type": "FirstLevelTest",
                "pickableObject": "cargo", "pickableObjectLocation": "spot"}]}]})");
        StartWith();
        run->scenes.LoadScene("level_0");
        run->Step();
        cargo = run->Find("Cargo")->transform;
        spot = run->Find("PickSpot")->transform;
    }
};

TEST_F(CargoPlacement, FirstEverPlayKeepsTheCargoWhereTheSceneHasIt) {
    LoadLevel();
    // Two frames more, to show that the cargo is not moved late either.
    run->Step(2);
    EXPECT_EQ(cargo->Position(), glm::vec3(1, 2, 3));
}

TEST_F(CargoPlacement, LaterPlaysMoveTheCargoToThePickSpotOnTheFirstFrame) {
    // A stored 1 stands for an earlier play; without the key the cargo stays at (1, 2, 3), as in
    // the test above.
    prefs.SetInt("firstTimeOpen", 1);
    LoadLevel();
    EXPECT_EQ(cargo->Position(), spot->Position());
}

}  // namespace
