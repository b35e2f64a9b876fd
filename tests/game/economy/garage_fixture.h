// The garage in the whole game, headless on the shipped assets: the game launched from its
// splash on a store that says how far the player got, then the garage played through
// pointer input only. A new player (classic mission 0 or 1) meets the garage's welcome at
// start-up; a returning one opens the garage with the menu's garage button. Garage widgets
// are found by their object names under "GarageCanvas".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/economy/garage_controller.h"
#include "tests/game/flow/menu_fixture.h"

namespace garagetest {

inline constexpr const char* kGarage = "GarageCanvas";

class GarageTest : public menutest::MenuTest {
  public:
    game::GarageController* garage = nullptr;

    // Launches a player who has reached classic mission MISSIONNO with trucks up to
    // UNLOCKED; a returning player (MISSIONNO 2 and above) then opens the garage from the
    // menu. True once the garage takes taps.
    bool OpenGarage(int missionNo, int unlocked = 0) {
        prefs.SetInt("CurrentClassicMissionNo", missionNo);
        if (unlocked != 0)
            prefs.SetInt("UnlockedTrucks", unlocked);
        if (!Launch())
            return false;
        garage = game::GarageController::Instance.Get();
        if (garage == nullptr) {
            ADD_FAILURE() << "the garage scene holds no GarageController";
            return false;
        }
        if (missionNo >= 2 && !TapWhenReady("GarageButton"))
            return false;
        return player.RunUntil([] { return !Transitioning(); }, 5, "the garage to open");
    }

    // Whether the design event EVENT was reported to analytics.
    bool Reported(std::string_view event) const {
        const std::string line = "->Design: " + std::string(event);
        return std::any_of(log.lines.begin(), log.lines.end(), [&](const engine::LogLine& l) {
            return l.text.size() >= line.size() &&
                   l.text.compare(l.text.size() - line.size(), line.size(), line) == 0;
        });
    }

    // The active object named NAME under the garage canvas ("Panel/Title": the one named
    // Title under the one named Panel), or null.
    engine::GameObject* Shown(std::string_view name) {
        engine::GameObject* at = engine.Find(kGarage);
        while (at != nullptr && !name.empty()) {
            const size_t slash = name.find('/');
            at = Named(*at, name.substr(0, slash));
            name = slash == std::string_view::npos ? "" : name.substr(slash + 1);
        }
        return at;
    }
    bool IsShown(std::string_view name) { return Shown(name) != nullptr; }
    std::string GarageWidget(std::string_view name) {
        engine::GameObject* found = Shown(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no active object named " << name << " under " << kGarage;
            return std::string(kGarage) + "/" + std::string(name);
        }
        return found->Path();
    }
    bool Interactable(std::string_view name) {
        engine::GameObject* found = Shown(name);
        const engine::Button* button = found ? found->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && button->IsInteractable();
    }
    // Waits until the garage's button NAME is shown and takes taps, then taps it.
    bool TapGarage(std::string_view name, float seconds = 10) {
        return TapIn(kGarage, name, seconds);
    }
    // The names of the showcase trucks shown, "Truck1".., in the garage's unlock order.
    std::string ShownTrucks() const {
        std::string shown;
        for (const auto& truck : garage->_trucks)
            if (truck && truck->ActiveInHierarchy())
                shown += (shown.empty() ? "" : " ") + truck->Name();
        return shown;
    }

  private:
    static engine::GameObject* Named(engine::GameObject& at, std::string_view name) {
        if (!at.ActiveInHierarchy())
            return nullptr;
        if (at.Name() == name)
            return &at;
        for (const auto& child : at.Children())
            if (engine::GameObject* found = Named(*child, name))
                return found;
        return nullptr;
    }
};

}  // namespace garagetest
