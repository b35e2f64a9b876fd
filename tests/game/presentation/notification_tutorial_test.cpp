// The one notice the game raises: the first press of a driving pedal in a real level, with
// the onboarding running, shows "Tutorial Completed" once and stores that it was shown.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "game/presentation/notification_controller.h"
#include "tests/game/flow/mission_fixture.h"

namespace {

class TutorialNotice : public missiontest::MissionTest {
  public:
    // The messages of the bars on screen.
    std::vector<std::string> BarsShown() const {
        std::vector<std::string> shown;
        const game::NotificationController* notices = game::NotificationController::instance.Get();
        if (notices == nullptr)
            return shown;
        for (const auto& child : notices->gameObject->Children()) {
            const auto* bar = child->GetComponent<game::NotificationBarScript>();
            if (bar != nullptr && child->ActiveInHierarchy() && !child->IsDestroyed())
                shown.push_back(bar->Msg());
        }
        return shown;
    }
    // The shown bar, slid in, covers none of the HUD's shown pieces.
    void ExpectClearOfTheHud() {
        engine.RunSeconds(0.5f);
        const game::NotificationController* notices = game::NotificationController::instance.Get();
        ASSERT_NE(notices, nullptr);
        const engine::GameObject* bar = notices->gameObject->Children().back().get();
        const engine::UiRect shown = bar->GetComponent<engine::RectTransform>()->ScreenRect();
        for (const char* piece :
             {"HomeButton", "RestartButton", "SkipButton", "Speed2xButton", "HookCounter",
              "StarCounter", "DistanceBar", "HealthBar", "DriveCanvas/DriveControls"}) {
            engine::GameObject* object = engine.Find(Hud(piece));
            if (object == nullptr || !object->ActiveInHierarchy())
                continue;
            const engine::UiRect rect = object->GetComponent<engine::RectTransform>()->ScreenRect();
            const bool apart = rect.Max().x <= shown.x || shown.Max().x <= rect.x ||
                               rect.Max().y <= shown.y || shown.Max().y <= rect.y;
            EXPECT_TRUE(apart) << "the notice covers " << piece;
        }
    }
    bool PressGas() {
        if (!Shown(Hud(missiontest::kGasPedal)) &&
            !player.Tap(Hud(missiontest::kWheelSchemeButton)))
            return false;
        return player.Hold(Hud(missiontest::kGasPedal), 0.3f);
    }
};

TEST_F(TutorialNotice, TheFirstPedalPressOfALevelShowsItOnceAndNeverAgain) {
    // A new player's first mission: the cargo starts on the truck, the ropes come first.
    ASSERT_TRUE(LoadOnMainScene());
    engine.RunSeconds(0.6f);
    ASSERT_TRUE(TieAll());
    ASSERT_TRUE(player.Tap(Hud(missiontest::kDriveButton)));
    EXPECT_TRUE(BarsShown().empty());
    EXPECT_FALSE(prefs.HasKey("TutorialCompleted"));

    ASSERT_TRUE(PressGas());
    EXPECT_EQ(BarsShown(), std::vector<std::string>{"Tutorial Completed"});
    EXPECT_EQ(prefs.GetInt("TutorialCompleted", 0), 1);
    ExpectClearOfTheHud();

    engine.RunSeconds(2.5f);
    EXPECT_TRUE(BarsShown().empty()) << "the bar goes by itself";
    ASSERT_TRUE(PressGas());
    engine.Step();
    EXPECT_TRUE(BarsShown().empty()) << "the stored key keeps it from showing again";
    EXPECT_TRUE(game::NotificationController::instance->allNotificationBarScripts.empty());
}

}  // namespace
