// The shipped start-up with the kit's managers: they start in the splash, so the SDKs are
// up and the analytics facade has its manager when the splash reports its design events;
// they live on into the main scene, whose own copy of them goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "game/flow/splash_controller.h"
#include "kit/analytics/activity_tracker.h"
#include "kit/analytics/af_helper.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/push_controller.h"
#include "kit/utils/kite_services.h"

namespace {

using Game::Scripts::Analytics::ActivityTracker;
using Game::Scripts::Analytics::AFHelper;
using Game::Scripts::Analytics::AnalyticsManager;
using Game::Scripts::Analytics::PushController;
using Strings = std::vector<std::string>;

class ShippedStartUp : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine run;  // the shipped assets
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kite;
    engine::LogCapture log;
    Strings timeline;  // what the SDKs and the analytics log saw, with the scene on show

    ShippedStartUp() {
        run.prefs = &prefs;
        run.AddModule<engine::AudioModule>();
        sdk.Install(run);
        kite = std::make_unique<Kite::ServicesBinding>(run);
    }

    void Start() {
        std::string error;
        ASSERT_TRUE(run.scenes.LoadBuildOrder(&error)) << error;
        ASSERT_TRUE(game::StartGame(run, &error)) << error;
        ASSERT_EQ(run.scenes.SceneNameByBuildIndex(0), "splash");
        run.scenes.LoadScene("splash");
        Note();
    }
    bool IsLoaded(const char* scene) const { return run.scenes.GetSceneByName(scene) != nullptr; }

    // Appends what happened since the last call: SDK events and start-ups, then the
    // analytics facade's design lines, each marked with the scene that was on show.
    void Note() {
        std::string on = IsLoaded("splash") ? "splash: " : "main: ";
        for (; _records < sdk.journal->records.size(); ++_records) {
            const engine::sdk::SdkRecord& r = sdk.journal->records[_records];
            bool startUp = r.name == "StartSdk" || r.name == "Initialize";
            if (r.kind == engine::sdk::RecordKind::Event || startUp)
                timeline.push_back(on + r.backend + " " + r.name);
        }
        for (; _lines < log.lines.size(); ++_lines) {
            const std::string& text = log.lines[_lines].text;
            size_t design = text.find("->Design: ");
            if (design != std::string::npos)
                timeline.push_back(on + "design " + text.substr(design + 10));
        }
    }

  private:
    size_t _records = 0;
    size_t _lines = 0;
};

TEST_F(ShippedStartUp, KitManagersStartInTheSplashAndStayTheOnlyOnes) {
    Start();
    bool managerAtSignal = false;
    for (int frame = 0; frame < 600 && !IsLoaded("main"); ++frame) {
        auto* splash = run.FindObjectOfType<game::SplashController>();
        bool wasReady = splash != nullptr && splash->ready;
        run.Step();
        Note();
        if (splash != nullptr && !wasReady && splash->ready)
            managerAtSignal = static_cast<bool>(AnalyticsManager::Instance());
    }
    ASSERT_TRUE(IsLoaded("main"));
    ASSERT_FALSE(IsLoaded("splash"));
    EXPECT_TRUE(managerAtSignal) << "the facade has its manager when the splash reports";
    run.RunSeconds(2);  // the main scene's copy of the managers wakes, meets the first, goes
    run.SendApplicationQuit();
    Note();

    EXPECT_EQ(timeline, (Strings{
                            "splash: attribution StartSdk",
                            "splash: adverts Initialize",
                            "splash: game_analytics Initialize",
                            "splash: game_analytics Game:FirstGameEnter",
                            "splash: push Initialize",
                            "splash: adverts interstitial_loaded",
                            "splash: adverts rewarded_loaded",
                            "splash: game_analytics ad_rewarded_loaded:",
                            "splash: design OnSDKInitialized",
                            "splash: design KiteSplashLoading",
                            "main: game_analytics Game:PlayerHasLeftTheGame",
                        }));
    auto managers = run.FindObjectsOfType<AnalyticsManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(AnalyticsManager::Instance().Get(), managers[0]);
    EXPECT_EQ(managers[0]->gameObject->GetScene(), &run.scenes.PersistentScene());
    EXPECT_EQ(run.FindObjectsOfType<AFHelper>(true).size(), 1u);
    EXPECT_EQ(run.FindObjectsOfType<ActivityTracker>(true).size(), 1u);
    EXPECT_EQ(run.FindObjectsOfType<PushController>(true).size(), 1u);
    for (const engine::LogLine& line : log.lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
