// mission_01 on the game's own assets, played headless through the engine's pointer input:
// taps on the real widgets and the cockpit's 3D buttons, drags of the rope ends onto the
// anchors' circles as the main camera shows them. The level runs alone (as `--scene`) or on
// top of the main scene (as from the mission list), on an in-memory store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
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
#include "tests/game/flow/menu_start.h"
#include "tests/game/shipped_game_fixture.h"

namespace missiontest {

inline constexpr const char* kMission = "mission_01";
inline constexpr const char* kCraneRig = "ClassicLevel/CraneRig";
inline constexpr const char* kPickButton =
    "ClassicLevel/CraneRig/Crane/Turret/MainArm/Cockpit/ButtonControls/PickButton";
inline constexpr const char* kDropButton =
    "ClassicLevel/CraneRig/Crane/Turret/MainArm/Cockpit/ButtonControls/DropButton";
// The rope ends of mission_01's truck: two a side.
inline const std::vector<std::string> kLeftEnds = {"Truck1/Bed/Securing/RopeHooks/Left/RopeEnd1",
                                                   "Truck1/Bed/Securing/RopeHooks/Left/RopeEnd2"};
inline const std::vector<std::string> kRightEnds = {"Truck1/Bed/Securing/RopeHooks/Right/RopeEnd1",
                                                    "Truck1/Bed/Securing/RopeHooks/Right/RopeEnd2"};

// HUD widgets, below the HUD's root.
inline constexpr const char* kTapToStart = "TapToStart";
inline constexpr const char* kChangeSideButton = "ChangeSideButton";
inline constexpr const char* kDriveButton = "DriveButton";
inline constexpr const char* kRestartButton = "RestartButton";
inline constexpr const char* kGasPedal = "DriveCanvas/DriveControls/Gas";
inline constexpr const char* kWheelSchemeButton = "ControlSelection/WheelScheme";
inline constexpr const char* kBrakePedal = "DriveCanvas/DriveControls/Brake";
inline constexpr const char* kLeftButton = "DriveCanvas/DriveControls/Left";
inline constexpr const char* kRightButton = "DriveCanvas/DriveControls/Right";
inline constexpr int kGasFinger = 0, kSteerFinger = 1;

// The line through mission_01's road: between the cones, right of the barrier, then back
// to the middle past the barrels and the worker into the finish.
inline float CleanLine(float z) {
    return z < 36 ? 0.0f : z < 50 ? 3.0f : 0.0f;
}

class MissionTest : public gametest::ShippedGameTest {
  public:
    engine::LogCapture log;  // design events go to the log
    game::GameController* level = nullptr;
    game::TruckScript* truck = nullptr;
    game::CraneScript* crane = nullptr;
    game::PickableObject* cargo = nullptr;
    std::string refused;

    void SetUp() override {
        ShippedGameTest::SetUp();
        engine.scenes.onLoadRefused = [this](const std::string&, const std::string& reason) {
            refused = reason;
        };
    }

    // mission_01 alone, the way `--scene mission_01` runs it.
    bool LoadAlone() {
        engine.scenes.LoadScene(kMission);
        engine.Step();
        return Found();
    }
    // The main scene, then mission_01 on top of it started from the menu.
    bool LoadOnMainScene() {
        engine.scenes.LoadScene("main");
        engine.Step();
        EXPECT_TRUE(menutest::StartFromTheMenu(engine, 0));
        return Found();
    }

    bool RigShown() {
        engine::GameObject* rig = engine.Find(kCraneRig);
        return rig != nullptr && rig->ActiveInHierarchy();
    }

    // Where the circle of the free anchor ANCHOR shows on screen.
    glm::vec2 CirclePoint(const game::Hook& anchor) {
        const glm::vec3 at =
            engine::Camera::Main(engine)->WorldToScreenPoint(anchor.hookModel->Position());
        return {at.x, at.y};
    }
    // The free anchor nearest the rope end at END among those whose circle is shown.
    game::Hook* NearestFreeAnchor(const std::string& end) {
        engine::GameObject* rope = engine.Find(end);
        if (rope == nullptr)
            return nullptr;
        game::Hook* nearest = nullptr;
        float best = 1e9f;
        for (game::Hook* anchor : engine.FindObjectsOfType<game::Hook>()) {
            const engine::Image* circle = anchor->circle.Get();
            if (!anchor->isEmpty || circle == nullptr || !circle->gameObject->ActiveInHierarchy())
                continue;
            const float distance =
                glm::distance(anchor->hookModel->Position(), rope->transform->Position());
            if (distance < best) {
                best = distance;
                nearest = anchor;
            }
        }
        return nearest;
    }
    // Drags the rope end at END onto the circle of the nearest free anchor, lets go and waits
    // out the snap.
    bool TieDown(const std::string& end) {
        game::Hook* anchor = NearestFreeAnchor(end);
        if (anchor == nullptr) {
            ADD_FAILURE() << "no free anchor is shown for " << end;
            return false;
        }
        const bool dragged = player.Drag(end, CirclePoint(*anchor));
        engine.RunSeconds(0.3f);
        return dragged;
    }
    int Attached() const {
        int count = 0;
        for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
            count += end && end->isAttached ? 1 : 0;
        return count;
    }

    // The path of the HUD widget at RELATIVE below the HUD's root.
    std::string Hud(const std::string& relative) {
        game::Gameplay_UiManager* hud = game::Gameplay_UiManager::Instance.Get();
        EXPECT_NE(hud, nullptr) << "the level has its HUD";
        return hud != nullptr ? hud->gameObject->Path() + "/" + relative : relative;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    // From the tap to the drive on the normal path: the crane picks the cargo and sets it
    // on the truck at the presses of Pick and Drop, the four rope ends are tied and the drive
    // button is tapped.
    bool PlayToTheDrive() {
        engine.RunSeconds(1);
        if (!player.Tap(Hud(kTapToStart)))
            return false;
        game::CraneHook* hook = crane->craneHook.Get();
        if (!player.RunUntil([&] { return hook->GetDetectedPickable() != nullptr; }, 30,
                             "the hook over the cargo"))
            return false;
        engine.RunSeconds(1.5f);  // the crane camera's blend
        if (!player.Tap(kPickButton) ||
            !player.RunUntil([&] { return hook->GetDetectedDropArea() != nullptr; }, 30,
                             "the hook over the truck's drop area"))
            return false;
        engine.RunSeconds(0.5f);
        if (!player.Tap(kDropButton) ||
            !player.RunUntil([&] { return truck->myPickableObject.Get() == cargo; }, 15,
                             "the cargo on the truck"))
            return false;
        if (!TieAll())
            return false;
        return player.Tap(Hud(kDriveButton));
    }

    // Ties the left side's ends, taps the change-side button, ties the right side's.
    bool TieAll() {
        engine.RunSeconds(2);  // the side camera settles
        for (const std::string& end : kLeftEnds) {
            if (!TieDown(end))
                return false;
        }
        if (!player.Tap(Hud(kChangeSideButton)))
            return false;
        engine.RunSeconds(2);
        for (const std::string& end : kRightEnds) {
            if (!TieDown(end))
                return false;
        }
        return Attached() == 4;
    }

    // Drives with the on-screen buttons: one finger holds the gas pedal, another the
    // left or right button while the truck's heading is off the line to the x that ROUTE
    // gives for its z, looking 8 m ahead. Until the level ends or SECONDS pass.
    void Drive(const std::function<float(float z)>& route, float seconds) {
        if (level->HasEnded())
            return;
        // The steering wheel is the scheme of a new player: one tap swaps it for the pedal.
        if (!Shown(Hud(kGasPedal)) && !player.Tap(Hud(kWheelSchemeButton)))
            return;
        glm::vec2 gas{0}, left{0}, right{0};
        if (!player.ScreenPointOf(Hud(kGasPedal), &gas) ||
            !player.ScreenPointOf(Hud(kLeftButton), &left) ||
            !player.ScreenPointOf(Hud(kRightButton), &right))
            return;
        engine.input.QueuePointerDown(kGasFinger, gas);
        int held = 0;  // -1 left, 1 right
        const float until = engine.time.time + seconds;
        while (!level->HasEnded() && engine.time.time < until) {
            const glm::vec3 at = truck->transform->Position();
            const glm::vec3 forward = truck->transform->Forward();
            const float off =
                std::atan2(route(at.z) - at.x, 14.0f) - std::atan2(forward.x, forward.z);
            const int want = off > 0.06f ? 1 : off < -0.06f ? -1 : 0;
            if (want != held) {
                if (held != 0)
                    engine.input.QueuePointerUp(kSteerFinger, held < 0 ? left : right);
                if (want != 0)
                    engine.input.QueuePointerDown(kSteerFinger, want < 0 ? left : right);
                held = want;
            }
            engine.Step();
        }
        if (held != 0)
            engine.input.QueuePointerUp(kSteerFinger, held < 0 ? left : right);
        engine.input.QueuePointerUp(kGasFinger, gas);
        engine.Step();
    }

    int CountOf(const std::string& event) {
        const std::vector<std::string> events = sdk.Events("game_analytics");
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

  protected:
    // The level's pieces, once it is loaded.
    bool Found() {
        EXPECT_EQ(refused, "");
        level = game::GameController::instance.Get();
        truck = engine.FindObjectOfType<game::TruckScript>();
        crane = engine.FindObjectOfType<game::CraneScript>();
        cargo = engine.FindObjectOfType<game::PickableObject>();
        const bool found =
            level != nullptr && truck != nullptr && crane != nullptr && cargo != nullptr;
        EXPECT_TRUE(found) << "mission_01 holds its controller, truck, crane and cargo";
        return found;
    }
};

}  // namespace missiontest
