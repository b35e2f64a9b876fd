// The next-truck progress on the result screens' small menu (result_screens_fixture.h): the
// shipped ui/level_complete carries the animated panel and the new-truck pop-up. A
// completion goes through the real progress store (GameDataManager's start and completion
// of a classic mission), then the screen opens as the menu opens it, and the player taps
// "CLAIM" and the pop-up's claim button.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "game/data/game_data_manager.h"
#include "game/economy/garage_controller.h"
#include "game/economy/new_item_unlocked.h"
#include "result_screens_fixture.h"

namespace nexttrucktest {

inline constexpr const char* kPanel = "MenuCanvas/LevelComplete/NextTruckProgress";
inline constexpr const char* kPopup = "MenuCanvas/LevelComplete/NewTruckPopup";
inline constexpr const char* kClaimTruck =
    "MenuCanvas/LevelComplete/NewTruckPopup/Window/ClaimNewTruckButton";

class NextTruckTest : public rewardstest::ResultScreensTest {
  public:
    game::NewItemUnlocked* panel = nullptr;
    engine::GameObject* popup = nullptr;

    void SetUp() override {
        rewardstest::ResultScreensTest::SetUp();
        ASSERT_TRUE(complete->_newItemUnlocked) << "the complete screen has its next-truck panel";
        panel = complete->_newItemUnlocked.Get();
        popup = panel->newObjectUnlockedPanel.Get();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->Path(), kPopup);
    }

    // Records mission MISSION as completed in the progress store, as the menu does before
    // it opens the screen, then opens the screen and waits until its reward panel shows
    // (the bar and any celebration are over) and the count-up has ended.
    void CompleteMission(int mission, int damage = 0) {
        game::GameDataManager::StartClassicMission(mission);
        game::GameDataManager::CompleteClassicMission(3);
        complete->SetCashReward(200);
        complete->LevelCompleted(damage, 3);
        ASSERT_TRUE(player.RunUntil(
            [&] { return complete->_uiParent->ActiveSelf() && complete->_readyToContinue; }, 10,
            "the reward panel shows after the next-truck bar"));
        engine.Step();
    }

    // Takes the plain reward and waits for the cash to land.
    void ClaimReward() {
        ASSERT_TRUE(player.Tap(rewardstest::kClaim));
        ASSERT_TRUE(WaitForCash());
        engine.Step();
    }

    void CloseScreen() {
        complete->gameObject->SetActive(false);
        engine.Step();
    }

    float Fill() const { return panel->fillImage->FillAmount(); }
    std::string CurrentIcon() const { return panel->currentItemImage->SpriteName(); }
    std::string NextIcon() const { return panel->newItemImage->SpriteName(); }
    bool NextShown() const { return panel->newItemImage->gameObject->ActiveSelf(); }
    bool Shown(const engine::Ref<engine::GameObject>& object) const {
        return object && object->ActiveSelf();
    }
    std::string ProgressText() const { return panel->_progressText->text; }
    int SuccessHaptics() const {
        int count = 0;
        for (const engine::sdk::HapticRequest& r : sdk.haptics->requests)
            count += r.preset == engine::sdk::HapticPreset::Success ? 1 : 0;
        return count;
    }

    float StoredLastValue() const { return prefs.GetFloat("lastVal", -100); }
    int StoredCurrentUnlocked() const { return prefs.GetInt("currentUnlocked", -100); }
    int StoredUnlockedTrucks() const { return prefs.GetInt("UnlockedTrucks", -100); }
};

}  // namespace nexttrucktest
