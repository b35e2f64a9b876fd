// The game's driving controls on a headless run: a screen canvas (uitest::UiTest), an
// in-memory preference store with the game bound to the run, the recording haptics
// stand-in, and the sound and haptics switches of the main scene read (haptics on).
#pragma once

#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/sound_manager.h"
#include "tests/engine/ui/ui_fixture.h"

namespace trucktest {

class DrivingControlsTest : public uitest::UiTest {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::sdk::TestSdk sdk;

    DrivingControlsTest() {
        engine.prefs = &prefs;
        engine.AddModule<engine::AudioModule>();
        sdk.Install(engine);
        game::GameRun::Bind(engine);
        engine::GameObject* sound = Make("SoundManager");
        sound->AddComponent<game::SoundManager>();
        sound->AddComponent<game::Miral_HapticFeedBack>();
        engine.Step();  // the switches are read on the first frame
    }

    const std::vector<engine::sdk::HapticRequest>& Haptics() const { return sdk.haptics->requests; }
};

}  // namespace trucktest
