// A headless crane yard: the game's crane rig, a crate beside it and truck 3 farther out with
// its drop area shown, on a ground the hook's marker lands on, seen through a main camera that
// takes the crane camera. The test plays the level's part: it switches the crane's controls
// on, shows the cockpit and sets the crane for the pick, and when the pick ends for the drop.
// Presses go in through the engine's pointer input onto the cockpit's 3D buttons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdk/test_sdk.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_parts_controller.h"
#include "game/crane/crane_script.h"
#include "game/crane/pick_drop_button.h"
#include "game/crane/pickable_object.h"
#include "game/truck/truck_script.h"
#include "support/player.h"
#include "tests/game/game_fixture.h"

namespace cranetest {

inline constexpr const char* kPickButton =
    "CraneRig/Crane/Turret/MainArm/Cockpit/ButtonControls/PickButton";
inline constexpr const char* kDropButton =
    "CraneRig/Crane/Turret/MainArm/Cockpit/ButtonControls/DropButton";

// Where things stand in the yard (metres). The crane's slewing ring is at (0, z 1.8).
struct YardLayout {
    glm::vec3 crate{-7, 0, 1.8f};
    glm::vec3 truck{9.5f, 0, 2.9f};
    nlohmann::json armOverrides = nlohmann::json::object();  // CranePartsController fields
};

inline nlohmann::json CraneYardScene(const YardLayout& yard) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"name", "Ground"},
                       {"tag", "Ground"},
                       {"layer", 10},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}});
    objects.push_back({{"name", "Sound"},
                       {"components",
                        {{{"type", "SoundManager"}, {"sounds", json::array()}},
                         {{"type", "Miral_HapticFeedBack"}}}}});
    objects.push_back(
        {{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", {0, 6, -10}},
         {"components", {{{"type", "Camera"}}, {{"type", "CameraBrain"}, {"blendTime", 0.5}}}}});
    json rig = {{"prefab", "crane/crane_rig"}, {"name", "CraneRig"}};
    if (!yard.armOverrides.empty())
        rig["overrides"] = {{"Crane/Arms", {{"CranePartsController", yard.armOverrides}}}};
    objects.push_back(rig);
    objects.push_back({{"prefab", "cargo/crate"},
                       {"name", "Crate"},
                       {"position", {yard.crate.x, yard.crate.y, yard.crate.z}}});
    objects.push_back({{"prefab", "trucks/truck_3"},
                       {"name", "Truck"},
                       {"position", {yard.truck.x, yard.truck.y, yard.truck.z}}});
    return {{"objects", objects}};
}

class CraneYardTest : public gametest::GameTest {
  public:
    engine::sdk::TestSdk sdk;
    game::CraneScript* crane = nullptr;
    game::CranePartsController* arms = nullptr;
    game::CraneHook* hook = nullptr;
    game::CraneComponentsController* cockpit = nullptr;
    game::TruckScript* truck = nullptr;
    game::PickableObject* cargo = nullptr;
    float pickedAt = -1;   // game time the pick's end callback ran
    float droppedAt = -1;  // and the drop's
    int pickEnds = 0, dropEnds = 0;

    CraneYardTest() {
        std::filesystem::copy(std::string(CQ_ASSETS_DIR) + "/prefabs", assets.Dir() + "/prefabs",
                              std::filesystem::copy_options::recursive);
        sdk.Install(*run);
        run->AddModule<engine::AudioModule>();
    }

    // Starts the game and loads the yard; the truck waits for its load as in a level.
    bool Load(const YardLayout& yard = {}) {
        WriteScene("crane_yard", CraneYardScene(yard).dump());
        WriteGameData(gametest::GoodGameData(kMissions));
        std::string error;
        EXPECT_TRUE(game::StartGame(*run, &error)) << error;
        run->scenes.LoadScene("crane_yard");
        run->Step();
        crane = run->FindObjectOfType<game::CraneScript>();
        truck = run->FindObjectOfType<game::TruckScript>();
        cargo = run->FindObjectOfType<game::PickableObject>();
        cockpit = game::CraneComponentsController::instance.Get();
        EXPECT_NE(crane, nullptr) << "the yard has no crane";
        EXPECT_NE(truck, nullptr) << "the yard has no truck";
        EXPECT_NE(cargo, nullptr) << "the yard has no cargo";
        EXPECT_NE(cockpit, nullptr) << "the rig has no cockpit controller";
        if (crane == nullptr || truck == nullptr || cargo == nullptr || cockpit == nullptr)
            return false;
        arms = crane->cranePartsController.Get();
        hook = crane->craneHook.Get();
        truck->InitTruck();
        truck->ReadyForLoading();
        run->RunSeconds(1);  // the carrier settles on its wheels, the hook on its rope
        return arms != nullptr && hook != nullptr;
    }

    float Now() const { return run->time.time; }

    // What the level does when play starts: the crane's controls and cockpit on.
    void CraneControlsOn() {
        crane->EnableCraneControls();
        cockpit->EnableCraneComponents(true);
    }

    // What the level does next: the crane set for the pick; when the pick ends, the Drop
    // button shown and the crane set for the drop onto the truck.
    void SetForPick() {
        crane->SetCraneForPick([this] {
            pickedAt = Now();
            ++pickEnds;
            cockpit->EnableDropButton(true);
            crane->SetCraneForDrop(truck, [this] {
                droppedAt = Now();
                ++dropEnds;
            });
        });
    }

    // Runs frames of FRAME seconds until CONDITION holds or SECONDS of game time pass.
    bool RunUntil(const std::function<bool()>& condition, float seconds, float frame = 1.0f / 60) {
        const float end = Now() + seconds;
        while (Now() < end) {
            if (condition())
                return true;
            run->Frame(frame);
        }
        return condition();
    }

    // The cockpit's button at PATH (the Drop button waits hidden until the pick is done).
    game::PickDropButton* Button(const char* path) const {
        const std::string_view root = "CraneRig/";
        engine::GameObject* rig = run->Find(root.substr(0, root.size() - 1));
        engine::Transform* button =
            rig != nullptr ? rig->transform->Find(std::string_view(path).substr(root.size()))
                           : nullptr;
        return button != nullptr ? button->gameObject->GetComponent<game::PickDropButton>()
                                 : nullptr;
    }

    int ContinuousHapticsStarted() const {
        int count = 0;
        for (const auto& request : sdk.haptics->requests)
            count += request.kind == engine::sdk::HapticRequest::Kind::Continuous ? 1 : 0;
        return count;
    }
    int SoftImpacts() const {
        int count = 0;
        for (const auto& request : sdk.haptics->requests)
            count += request.kind == engine::sdk::HapticRequest::Kind::Pulse &&
                             request.preset == engine::sdk::HapticPreset::SoftImpact
                         ? 1
                         : 0;
        return count;
    }
};

}  // namespace cranetest
