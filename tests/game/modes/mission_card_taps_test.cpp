// Mission cards tapped in the real menu (the main scene from the splash, headless, through
// pointer input): a locked card and a card tapped while the unlock run plays start
// nothing; an open card starts its mission behind the transition.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/ui_mode_selection.h"
#include "tests/game/flow/menu_fixture.h"

namespace {

class MissionCardTaps : public menutest::MenuTest {
  public:
    // Missions 0..NEXT-1 completed, NEXT the one to play.
    void StoreProgress(int next) {
        for (int i = 0; i < next; ++i) {
            prefs.SetInt("MissionUnlock" + std::to_string(i), 1);
            prefs.SetInt("MissionPlayedOnce" + std::to_string(i), 1);
            prefs.SetInt("MissionStars" + std::to_string(i), 2);
        }
        prefs.SetInt("CurrentClassicMissionNo", next);
        prefs.SetInt("firstTimeOpen", next);
    }
    bool Started() const { return game::GameDataManager::CurrentClassicMission() != nullptr; }
    // Runs until the level scene SCENE has loaded in place of the garage.
    bool LevelLoads(const std::string& scene) {
        return player.RunUntil([&] { return IsLoaded(scene) && !Transitioning(); }, 5,
                               scene + " loaded from its card");
    }
};

TEST_F(MissionCardTaps, ALockedCardStartsNothingAndAnOpenOneItsMission) {
    StoreProgress(2);  // the menu's player: a new one is met by the garage's welcome
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(TapWhenReady("ClassicCard"));
    engine.RunSeconds(0.5f);
    ASSERT_TRUE(player.Tap(Widget("MissionCard04")));
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(Started()) << "a locked mission was started";
    EXPECT_FALSE(Transitioning());
    EXPECT_TRUE(WidgetShown("ClassicLevels"));

    ASSERT_TRUE(player.Tap(Widget("MissionCard03")));
    ASSERT_TRUE(Started());
    EXPECT_EQ(game::GameDataManager::CurrentClassicMission(),
              &game::GameDataManager::AllClassicMissions()[2]);
    EXPECT_TRUE(LevelLoads("mission_03"));
}

// After the furthest mission was completed the list reveals the next one; a tap on an open
// card during that run is ignored, and the same tap after it starts the mission.
TEST_F(MissionCardTaps, TapsDuringTheUnlockRunAreIgnored) {
    StoreProgress(11);  // the last mission: the list ends there, so open cards are in view
    ASSERT_TRUE(Launch());
    game::UIModeSelection::NewClassicMissionAnimation = true;
    ASSERT_TRUE(TapWhenReady("ClassicCard"));
    ASSERT_TRUE(game::UIModeSelection::BlockClick) << "the unlock run plays";
    ASSERT_TRUE(player.Tap(Widget("MissionCard11")));
    EXPECT_TRUE(game::UIModeSelection::BlockClick) << "the tap came within the run";
    engine.Step();
    EXPECT_FALSE(Started()) << "a card took a tap during the unlock run";

    ASSERT_TRUE(player.RunUntil([] { return !game::UIModeSelection::BlockClick; }, 2,
                                "the end of the unlock run"));
    ASSERT_TRUE(player.Tap(Widget("MissionCard11")));
    ASSERT_TRUE(Started());
    EXPECT_EQ(game::GameDataManager::CurrentClassicMission(),
              &game::GameDataManager::AllClassicMissions()[10]);
    EXPECT_TRUE(LevelLoads("mission_11"));
}

}  // namespace
