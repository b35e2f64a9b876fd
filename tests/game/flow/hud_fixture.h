// mission_01 for the HUD's tests, on the game's own assets: alone (as `--scene` runs it,
// waiting for the tap) or, for a player who has finished no mission, on top of the main
// scene (securing starts by itself, the crane gone). The kit's managers run as the splash
// starts them, adverts among them. A test plays it through the pointer input: taps on the
// HUD's widgets and rope ends dragged onto the cargo's anchors.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_start.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/truck/truck_script.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"
#include "tests/game/anchor_on_screen.h"
#include "tests/game/flow/menu_start.h"

namespace hudtest {

inline constexpr const char* kScene = "mission_01";
inline constexpr const char* kTap = "ClassicLevel/GameplayHUD/TapToStart";
inline constexpr const char* kHome = "ClassicLevel/GameplayHUD/HomeButton";
inline constexpr const char* kRestart = "ClassicLevel/GameplayHUD/RestartButton";
inline constexpr const char* kSide = "ClassicLevel/GameplayHUD/ChangeSideButton";
inline constexpr const char* kDrive = "ClassicLevel/GameplayHUD/DriveButton";
inline constexpr const char* kHooks = "ClassicLevel/GameplayHUD/HookCounter";
inline constexpr const char* kHealth = "ClassicLevel/GameplayHUD/HealthBar";
inline constexpr const char* kDistance = "ClassicLevel/GameplayHUD/DistanceBar";
inline constexpr const char* kDriveCanvas = "ClassicLevel/GameplayHUD/DriveCanvas";
inline constexpr const char* kControls = "ClassicLevel/GameplayHUD/ControlSelection";
inline constexpr const char* kSkip = "ClassicLevel/GameplayHUD/SkipButton";
inline constexpr const char* kSpeed2x = "ClassicLevel/GameplayHUD/Speed2xButton";
inline constexpr const char* kLeft = "ClassicLevel/GameplayHUD/DriveCanvas/DriveControls/Left";
inline constexpr const char* kRight = "ClassicLevel/GameplayHUD/DriveCanvas/DriveControls/Right";

class HudTest : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> run;
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    std::unique_ptr<cqtest::Player> player;
    std::string refused;

    game::GameController* level = nullptr;
    game::Gameplay_UiManager* hud = nullptr;
    game::TruckScript* truck = nullptr;
    game::PickableObject* cargo = nullptr;

    HudTest() {
        run = std::make_unique<engine::Engine>();
        run->prefs = &prefs;
        sdk.Install(*run);
        run->AddModule<engine::AudioModule>();  // the sound manager plays through it
        kit = std::make_unique<Kite::ServicesBinding>(*run);
        player = std::make_unique<cqtest::Player>(*run);
    }

    // Starts the game (with the kit's managers, as the splash starts them) and loads the
    // level: alone, or on top of the main scene (by default for a player who has finished
    // no mission).
    // The first frame has run when it returns.
    void Load() { Load(prefs.GetInt("firstTimeOpen", 0) == 0); }
    void Load(bool onMainScene) {
        std::string error;
        ASSERT_TRUE(game::StartGame(*run, &error)) << error;
        ASSERT_NE(engine::SceneBuilder::InstantiatePrefab(*run, "kit/kite_managers"), nullptr);
        run->scenes.onLoadRefused = [this](const std::string&, const std::string& reason) {
            refused = reason;
        };
        if (onMainScene) {
            ASSERT_TRUE(run->scenes.LoadScene("main"));
            run->Step();
            ASSERT_TRUE(menutest::StartFromTheMenu(*run, 0));
        } else {
            ASSERT_TRUE(run->scenes.LoadScene(kScene));
            run->Step();
        }
        ASSERT_EQ(refused, "");
        FindPieces();
        run->Step();  // the HUD's and the controller's first frame
    }

    void FindPieces() {
        level = game::GameController::instance.Get();
        hud = game::Gameplay_UiManager::Instance.Get();
        truck = run->FindObjectOfType<game::TruckScript>();
        cargo = run->FindObjectOfType<game::PickableObject>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(cargo, nullptr);
    }

    bool Shown(const char* path) { return run->Find(path) != nullptr; }
    std::string HookCount() {
        return run->Find(std::string(kHooks) + "/Count")->GetComponent<engine::Text>()->text;
    }
    float HealthFill() { return hud->healthBarFiller->FillAmount(); }
    float DistanceShown() { return hud->distanceBarSlider->Value(); }

    // A player who has finished no mission: the level starts in securing by itself, the
    // cargo on the truck and the crane gone.
    void StartSecuring() {
        ASSERT_EQ(prefs.GetInt("firstTimeOpen", 0), 0);
        ASSERT_TRUE(player->RunUntil([&] { return truck->myPickableObject.Get() != nullptr; }, 2,
                                     "securing"));
        ASSERT_TRUE(level->gameStarted);
        run->RunSeconds(2);  // the cargo settles on the bed and the side camera on the truck
    }

    // The free anchor of the cargo's offered side nearest to END on screen.
    game::Hook* FreeAnchorFor(const game::Rope& end) {
        return gametest::NearestFreeAnchorOnScreen(*run, *cargo, end);
    }

    // Drags the rope end END onto a free anchor as a finger would and waits for the snap.
    void Tie(game::Rope& end) {
        game::Hook* anchor = FreeAnchorFor(end);
        ASSERT_NE(anchor, nullptr) << "no free anchor for " << end.gameObject->Path();
        const glm::vec3 at =
            engine::Camera::Main(*run)->WorldToScreenPoint(anchor->hookModel->Position());
        ASSERT_TRUE(player->Drag(end.gameObject->Path(), glm::vec2(at), 12));
        ASSERT_TRUE(player->RunUntil([&] { return end.isAttached; }, 2,
                                     end.gameObject->Path() + " tied on"));
    }

    // The rope ends of one side of the truck: 0 left (offered first), 1 right.
    std::vector<game::Rope*> Side(int side) {
        std::vector<game::Rope*> ends;
        const auto& refs = side == 0 ? truck->currentTruckDetail.ropeHooksLeft
                                     : truck->currentTruckDetail.ropeHooksRight;
        for (const engine::Ref<game::Rope>& end : refs)
            ends.push_back(end.Get());
        return ends;
    }

    // Securing through the HUD: one side tied, the other side offered by the change-side
    // button and tied, then the drive button.
    void SecureAndDrive() {
        StartSecuring();
        for (game::Rope* end : Side(0))
            Tie(*end);
        ASSERT_TRUE(player->Tap(kSide));
        run->RunSeconds(2);
        for (game::Rope* end : Side(1))
            Tie(*end);
        ASSERT_TRUE(Shown(kDrive));
        ASSERT_TRUE(player->Tap(kDrive));
        run->Step();
    }
};

}  // namespace hudtest
