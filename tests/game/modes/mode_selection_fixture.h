// The play screen (ui/mode_selection) on a headless run of the game as shipped: the real
// designer data (twelve classic missions) and an in-memory store, the screen under a canvas
// of its own, and a finger on the screen. The whole menu around it is the main scene's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/data/scene_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/data/game_data_manager.h"
#include "game/modes/mode_texts.h"
#include "game/modes/ui_mission_card.h"
#include "game/modes/ui_mode_card.h"
#include "game/modes/ui_mode_selection.h"
#include "game/presentation/sound_manager.h"
#include "tests/game/shipped_game_fixture.h"

namespace modestest {

inline constexpr const char* kRoot = "Canvas/ModeSelection/Screen";
inline constexpr const char* kModePanel = "Canvas/ModeSelection/Screen/ModePanel";
inline constexpr const char* kCards = "Canvas/ModeSelection/Screen/ModePanel/Cards/";
inline constexpr const char* kClassicList = "Canvas/ModeSelection/Screen/ClassicLevels";
inline constexpr const char* kBackButton =
    "Canvas/ModeSelection/Screen/ClassicLevels/Header/BackButton";
inline constexpr const char* kListContent =
    "Canvas/ModeSelection/Screen/ClassicLevels/MissionScroll/Content/";
inline constexpr const char* kDetails = "Canvas/ModeSelection/Screen/ClassicLevels/MissionDetails";

class ModeSelectionTest : public gametest::ShippedGameTest {
  public:
    game::UIModeSelection* screen = nullptr;

    void SetUp() override {
        gametest::ShippedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        engine.input.screenSize = {1080, 1920};
        engine::Scene& scene = engine.scenes.CreateScene("menu");
        engine.scenes.SetActiveScene(&scene);
    }

    // Builds the screen on what the store holds now and runs its first frame.
    void Open() {
        engine::GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* root =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/mode_selection", canvas->transform);
        ASSERT_NE(root, nullptr) << "ui/mode_selection did not build";
        screen = root->GetComponent<game::UIModeSelection>();
        ASSERT_NE(screen, nullptr);
        engine.Step();
    }

    // A sound manager with the button click, as the main scene has; call before Open.
    void AddSounds() {
        _audio = &engine.GetOrAddModule<engine::AudioModule>();
        engine::GameObject* object = engine.CreateGameObject("SoundManager");
        object->SetActive(false);  // the list is read when it wakes
        object->AddComponent<game::SoundManager>()->sounds.push_back(
            {"Click", engine::AudioClipRef("button_click"), 0.8f, 64, false});
        object->SetActive(true);
    }
    // Button clicks heard so far.
    int Clicks() {
        int clicks = 0;
        if (_audio != nullptr)
            for (const engine::PlayRecord& record : _audio->NullDevice()->History())
                clicks += record.clip->name == "button_click" ? 1 : 0;
        return clicks;
    }

    game::UIModeCard* ModeCard(const std::string& name) {
        engine::GameObject* card = engine.Find(kCards + name);
        EXPECT_NE(card, nullptr) << "no mode card " << name;
        return card != nullptr ? card->GetComponent<game::UIModeCard>() : nullptr;
    }
    // Mission NO's card (from 0), as the list names it.
    static std::string MissionCardPath(int no) {
        return kListContent + ("MissionCard" + game::TwoDigits(no + 1));
    }
    game::UIMissionCard* MissionCard(int no) {
        engine::GameObject* card = engine.Find(MissionCardPath(no));
        EXPECT_NE(card, nullptr) << "no card for mission " << no;
        return card != nullptr ? card->GetComponent<game::UIMissionCard>() : nullptr;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // The missions 0..NEXT-1 completed in the store, NEXT the one to play.
    void StoreProgress(int next) {
        for (int i = 0; i < next; ++i) {
            prefs.SetInt("MissionUnlock" + std::to_string(i), 1);
            prefs.SetInt("MissionPlayedOnce" + std::to_string(i), 1);
            prefs.SetInt("MissionStars" + std::to_string(i), 3);
        }
        prefs.SetInt("CurrentClassicMissionNo", next);
    }

  private:
    engine::AudioModule* _audio = nullptr;
};

}  // namespace modestest
