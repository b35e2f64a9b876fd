// A small garage of our own for the upgrade screen: the shipped ui/truck_upgrades prefab on a
// garage-like canvas (1080 x 2340, following the width), two shipped trucks (truck_1 and
// truck_2, parked kinematic) as its truck list, the flying cash with a counter to land on, on
// a started game in normal play (classic mission 2) with the kit's managers and the
// scriptable adverts. Tests open the screen and buy through the pointer input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/sdk/test_adverts.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/economy/button_info_upgrade.h"
#include "game/economy/collect_anim.h"
#include "game/economy/truck_upgrade.h"
#include "game/economy/truck_upgrade_manager.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"

namespace upgradetest {

inline constexpr const char* kRoot = "GarageCanvas/TruckUpgrades";
inline constexpr const char* kOpen = "GarageCanvas/TruckUpgrades/UpgradeButton";
inline constexpr const char* kPanel = "GarageCanvas/TruckUpgrades/UpgradesPanel";
inline constexpr const char* kClose = "GarageCanvas/TruckUpgrades/UpgradesPanel/Header/CloseButton";
inline constexpr const char* kExtraCash =
    "GarageCanvas/TruckUpgrades/UpgradesPanel/ExtraCashButton";

// The stats as the screen lists them: the row's name, the button's id, the truck's key.
struct Stat {
    const char* row;
    const char* truckKey;  // "UpgradeTruck->" + this + "->Level" + T
};
inline constexpr Stat kSpeed{"Speed", "Speed"};
inline constexpr Stat kSteering{"Steering", "Steering"};
inline constexpr Stat kDurability{"Durability", "Durability"};

inline std::string ButtonPath(const Stat& stat) {
    return std::string(kPanel) + "/StatsPanel/" + stat.row + "Row/UpgradeButton";
}

inline std::vector<std::string> Lines(const engine::LogCapture& log, engine::LogLevel level) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.lines)
        if (line.level == level)
            lines.push_back(line.text);
    return lines;
}

class UpgradeScreenTest : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs;
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;
    cqtest::Player player{engine};

    engine::Canvas* canvas = nullptr;
    game::TruckUpgradeManager* manager = nullptr;
    game::CollectAnim* anim = nullptr;
    std::vector<engine::GameObject*> trucks;

    // STOREPATH: a store file of the test's own (the kill tests reopen it), or in memory.
    explicit UpgradeScreenTest(const std::string& storePath = engine::PlayerPrefs::kInMemory) {
        std::string error;
        if (!prefs.Open(storePath, &error))
            ADD_FAILURE() << error;
        engine.prefs = &prefs;
        sdk.Install(engine);
    }

    void SetUp() override {
        kit = std::make_unique<Kite::ServicesBinding>(engine);
        std::string error;
        ASSERT_TRUE(game::StartGame(engine, &error)) << error;
        ASSERT_NE(engine::SceneBuilder::InstantiatePrefab(engine, "kit/kite_managers"), nullptr);
        if (!prefs.HasKey("CurrentClassicMissionNo"))
            prefs.SetInt("CurrentClassicMissionNo", 2);  // normal play: past the welcome
        BuildGarage();
        engine.RunSeconds(0.5f);  // the first rewarded advert loads
    }

    void BuildGarage() {
        engine::GameObject* root = engine.CreateGameObject("GarageCanvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1080, 2340};
        canvas->matchWidthOrHeight = 0;
        for (const char* prefab : {"trucks/truck_1", "trucks/truck_2"}) {
            engine::GameObject* truck = engine::SceneBuilder::InstantiatePrefab(engine, prefab);
            ASSERT_NE(truck, nullptr) << prefab;
            if (auto* body = truck->GetComponent<engine::Rigidbody>())
                body->isKinematic = true;  // parked in the showroom
            trucks.push_back(truck);
        }
        engine::GameObject* screen =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/truck_upgrades", root->transform);
        ASSERT_NE(screen, nullptr);
        manager = screen->GetComponent<game::TruckUpgradeManager>();
        ASSERT_NE(manager, nullptr);
        for (engine::GameObject* truck : trucks)
            manager->trucks.emplace_back(truck);

        engine::GameObject* a =
            engine::SceneBuilder::InstantiatePrefab(engine, "ui/collect_anim", root->transform);
        ASSERT_NE(a, nullptr);
        anim = a->GetComponent<game::CollectAnim>();
        engine::GameObject* counter = engine.CreateGameObject("CashCounter", root->transform);
        auto* rect = counter->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->sizeDelta = {90, 90};
        rect->SetAnchoredPosition({-60, -60});
        anim->endTarget = counter->transform;
        engine.Step();
    }

    // The object at PATH (under kRoot), shown or not.
    engine::GameObject* At(const std::string& path) const {
        const std::string root = std::string(kRoot) + "/";
        if (manager == nullptr || path.rfind(root, 0) != 0)
            return nullptr;
        engine::Transform* found = manager->transform->Find(path.substr(root.size()));
        return found != nullptr ? found->gameObject : nullptr;
    }

    game::ButtonInfoUpgrade* Button(const Stat& stat) const {
        engine::GameObject* object = At(ButtonPath(stat));
        return object != nullptr ? object->GetComponent<game::ButtonInfoUpgrade>() : nullptr;
    }

    engine::GameObject* Part(const Stat& stat, const char* child) const {
        return At(ButtonPath(stat) + "/" + child);
    }

    std::string CostText(const Stat& stat) const {
        engine::GameObject* price = At(ButtonPath(stat) + "/CashThings/Price");
        return price != nullptr ? price->GetComponent<engine::Text>()->text : "";
    }

    std::string LevelText(const Stat& stat) const {
        engine::GameObject* level =
            At(std::string(kPanel) + "/StatsPanel/" + stat.row + "Row/Level");
        return level != nullptr ? level->GetComponent<engine::Text>()->text : "";
    }

    // The filled marks of STAT's row, and how many marks show.
    int FilledMarks(const Stat& stat) const { return CountMarks(stat, true); }
    int ShownMarks(const Stat& stat) const { return CountMarks(stat, false); }

    std::string Label(const char* name) const {
        engine::GameObject* label = At(std::string(kPanel) + "/Header/LevelBar/" + name);
        return label != nullptr ? label->GetComponent<engine::Text>()->text : "";
    }

    std::string BalanceText() const {
        engine::GameObject* cash = At(std::string(kPanel) + "/Header/Balance/Cash");
        return cash != nullptr ? cash->GetComponent<engine::Text>()->text : "";
    }

    bool PanelShown() const {
        engine::GameObject* panel = At(kPanel);
        return panel != nullptr && panel->ActiveInHierarchy();
    }

    // The player opens the screen with the garage's upgrade button.
    void Open() {
        ASSERT_TRUE(player.Tap(kOpen));
        engine.Step();
        ASSERT_TRUE(PanelShown());
    }

    // Taps STAT's button and lets its 2 s cool-down run out.
    void Buy(const Stat& stat) {
        ASSERT_TRUE(player.Tap(ButtonPath(stat)));
        engine.RunSeconds(game::ButtonInfoUpgrade::kCoolDownSeconds + 0.1f);
    }

    int TruckLevel(const Stat& stat, const char* truckType) const {
        return prefs.GetInt(std::string("UpgradeTruck->") + stat.truckKey + "->Level" + truckType,
                            0);
    }

    int RewardedShows() const {
        int shows = 0;
        for (const std::string& call : sdk.Calls("adverts"))
            shows += call == "ShowRewardedAd" ? 1 : 0;
        return shows;
    }

    static int Cash() { return game::GameDataManager::GameData()->GameCash(); }
    static void SetCash(int value) { game::GameDataManager::SetCashDirectly(value); }

  private:
    int CountMarks(const Stat& stat, bool filled) const {
        engine::GameObject* marks =
            At(std::string(kPanel) + "/StatsPanel/" + stat.row + "Row/LevelMarks");
        if (marks == nullptr)
            return -1;
        int count = 0;
        for (int i = 0; i < marks->transform->ChildCount(); ++i) {
            engine::Transform* mark = marks->transform->GetChild(i);
            if (!mark->gameObject->ActiveInHierarchy())
                continue;
            if (!filled || mark->GetChild(0)->gameObject->ActiveSelf())
                ++count;
        }
        return count;
    }
};

}  // namespace upgradetest
