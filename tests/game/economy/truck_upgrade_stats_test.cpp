// A bought level changes the truck that drives: the game's own truck prefabs on the flat
// yard, driven with the keyboard as a desktop player drives and hit by real Bullet contacts,
// with the levels stored as the upgrade screen stores them. Level 0 is each truck's tuning
// from before upgrades existed, so missions drive as they did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/economy/truck_upgrade.h"
#include "game/truck/ai_truck.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using game::TruckUpgrade;

std::string LevelKey(const std::string& stat, const std::string& truckType) {
    return "UpgradeTruck->" + stat + "->Level" + truckType;
}

class UpgradedTruck : public trucktest::TruckTest {
  public:
    static constexpr float kRoadEnd = 280;  // m ahead of the start; the yard ends at 300

    TruckUpgrade* upgrade = nullptr;

    bool Drive(const char* prefab) {
        if (!Load({.truck = prefab}))
            return false;
        upgrade = truck->gameObject->GetComponent<TruckUpgrade>();
        EXPECT_NE(upgrade, nullptr) << prefab << " carries no TruckUpgrade";
        if (upgrade == nullptr)
            return false;
        HandOver();
        return true;
    }

    engine::VehicleController& Controller() { return *truck->GetVehicleController(); }
    float Speed() { return glm::length(truck->GetRigidBody()->Velocity()); }

    // Full throttle straight ahead for SECONDS, or until the truck nears the yard's end: the
    // highest speed over the ground reached (m/s).
    float TopSpeedReached(float seconds) {
        run->input.QueueKey(engine::Key::Up, true);
        float top = 0;
        for (float t = 0; t < seconds && truck->transform->Position().z < kRoadEnd; t += 0.1f) {
            run->RunSeconds(0.1f);
            glm::vec3 velocity = truck->GetRigidBody()->Velocity();
            velocity.y = 0;
            top = std::max(top, glm::length(velocity));
        }
        run->input.QueueKey(engine::Key::Up, false);
        return top;
    }

    // Brings the truck to a standstill where it is and lets it settle.
    void StopInPlace() {
        engine::Rigidbody* body = truck->GetRigidBody();
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
        run->RunSeconds(1.5f);
    }

    // Full left lock at a walking pace of SPEED (m/s), the gas pressed and let go as a
    // careful driver does: the width of the circle the truck drives once it has settled
    // into the turn (m).
    float TurningCircle(float speed) {
        run->input.QueueKey(engine::Key::Left, true);
        glm::vec2 low(1e9f), high(-1e9f);
        bool gas = false;
        for (float t = 0; t < 14; t += 0.05f) {
            const bool wanted = Speed() < speed;
            if (wanted != gas)
                run->input.QueueKey(engine::Key::Up, wanted);
            gas = wanted;
            run->RunSeconds(0.05f);
            if (t < 4)
                continue;  // up to speed and into the turn
            const glm::vec3 at = truck->transform->Position();
            low = glm::min(low, glm::vec2(at.x, at.z));
            high = glm::max(high, glm::vec2(at.x, at.z));
        }
        run->input.QueueKey(engine::Key::Up, false);
        run->input.QueueKey(engine::Key::Left, false);
        return std::max(high.x - low.x, high.y - low.y);
    }
};

struct SpeedCase {
    const char* name;
    const char* prefab;
    const char* truckType;
    int level;
    float tunedTopSpeed;  // the truck's top speed before upgrades (level 0)
};

class TopSpeed : public UpgradedTruck, public ::testing::WithParamInterface<SpeedCase> {};

// The truck reaches the top speed of its stored level, and no more: level 0 is the old
// tuning and every level above it is faster.
TEST_P(TopSpeed, FullThrottleReachesTheSpeedLevelsTopSpeed) {
    const SpeedCase& c = GetParam();
    prefs.SetInt(LevelKey("Speed", c.truckType), c.level);
    ASSERT_TRUE(Drive(c.prefab));
    EXPECT_EQ(upgrade->speedLvl, c.level);
    ASSERT_GT(upgrade->speeds.size(), 5u) << "five levels to buy above level 0";
    EXPECT_FLOAT_EQ(upgrade->speeds[0], c.tunedTopSpeed);
    const float expected = upgrade->speeds[static_cast<size_t>(c.level)];
    EXPECT_FLOAT_EQ(Controller().maxSpeed, expected);

    const float reached = TopSpeedReached(30);
    EXPECT_GT(reached, expected * 0.95f) << "full throttle on a long straight reaches it";
    EXPECT_LT(reached, expected + 0.5f) << "and the controller holds the truck to it";
    if (c.level > 0) {
        EXPECT_GT(reached, c.tunedTopSpeed + 0.5f) << "a bought level is clearly faster";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TopSpeed,
    ::testing::Values(SpeedCase{"Truck1Level0", "trucks/truck_1", "Truck1", 0, 14},
                      SpeedCase{"Truck1Level1", "trucks/truck_1", "Truck1", 1, 14},
                      SpeedCase{"Truck1Level5", "trucks/truck_1", "Truck1", 5, 14},
                      SpeedCase{"Truck3Level0", "trucks/truck_3", "Truck3", 0, 15},
                      SpeedCase{"Truck3Level5", "trucks/truck_3", "Truck3", 5, 15}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// A steering level gives more lock: at the same pace and full left lock the truck goes
// round a smaller circle once the level is bought.
TEST_F(UpgradedTruck, ASteeringLevelTurnsTighter) {
    ASSERT_TRUE(Drive("trucks/truck_2"));
    EXPECT_FLOAT_EQ(Controller().maxSteerAngle, 33) << "level 0 is truck 2's old lock";
    const float tuned = TurningCircle(5);

    StopInPlace();
    for (int i = 0; i < 3; ++i)
        upgrade->UpgradeSteering();
    EXPECT_FLOAT_EQ(Controller().maxSteerAngle, upgrade->steeringAngles[3]);
    const float upgraded = TurningCircle(5);
    EXPECT_LT(upgraded, tuned * 0.9f) << "tuned " << tuned << " m, upgraded " << upgraded << " m";
}

class Durability : public UpgradedTruck, public ::testing::WithParamInterface<int> {};

// One counted hit adds the durability level's damage, less at every level.
TEST_P(Durability, AHitCostsTheLevelsDamage) {
    const int level = GetParam();
    prefs.SetInt(LevelKey("Durability", "Truck3"), level);
    ASSERT_TRUE(Drive("trucks/truck_3"));
    Ram(1.0f);  // touches without counting, and arms hits a second later
    Rearm();
    ASSERT_TRUE(truck->CanHit());
    Ram(8.0f);
    const float expected = upgrade->durabilityPowers[static_cast<size_t>(level)];
    EXPECT_FLOAT_EQ(truck->GetDamage(), expected);
    if (level == 0) {
        EXPECT_FLOAT_EQ(expected, 10) << "level 0 is the old damage per hit";
    } else {
        EXPECT_LT(expected, upgrade->durabilityPowers[static_cast<size_t>(level) - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Durability, ::testing::Values(0, 1, 3, 5));

struct StoredCase {
    const char* name;
    bool asText;    // a text entry instead of a whole number
    int stored;     // the stored whole number
    int level;      // the level the truck drives at
    bool reported;  // one error line naming the key
};

class StoredLevel : public UpgradedTruck, public ::testing::WithParamInterface<StoredCase> {};

// Stored levels come from outside the game's code (an old version, a hand-edited store):
// one out of range or of the wrong type is clamped with one line and the truck drives on.
TEST_P(StoredLevel, IsClampedWithOneLine) {
    const StoredCase& c = GetParam();
    const std::string key = LevelKey("Speed", "Truck3");
    if (c.asText)
        prefs.SetString(key, "fast");
    else
        prefs.SetInt(key, c.stored);
    engine::LogCapture log;
    ASSERT_TRUE(Drive("trucks/truck_3"));
    EXPECT_EQ(upgrade->speedLvl, c.level);
    EXPECT_FLOAT_EQ(Controller().maxSpeed, upgrade->speeds[static_cast<size_t>(c.level)]);
    EXPECT_EQ(log.Count(key), c.reported ? 1 : 0);
    if (c.reported) {
        EXPECT_TRUE(log.ContainsError("\"" + key + "\" holds"));
    }
    // The next purchase stores a good level again.
    upgrade->UpgradeSpeed();
    EXPECT_EQ(prefs.GetInt(key, -1), std::min(c.level + 1, 5));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredLevel,
                         ::testing::Values(StoredCase{"InRange", false, 2, 2, false},
                                           StoredCase{"Negative", false, -3, 0, true},
                                           StoredCase{"AboveTheLast", false, 40, 5, true},
                                           StoredCase{"Text", true, 0, 0, true}),
                         [](const ::testing::TestParamInfo<StoredCase>& info) {
                             return std::string(info.param.name);
                         });

// Each purchase raises the level by one, stores it and puts it on the truck at once; the
// last level stays the last.
TEST_F(UpgradedTruck, UpgradesStopAtTheLastLevelAndAreStored) {
    ASSERT_TRUE(Drive("trucks/truck_4"));
    const int last = static_cast<int>(upgrade->speeds.size()) - 1;
    for (int i = 0; i < last + 2; ++i) {
        upgrade->UpgradeSpeed();
        upgrade->UpgradeSteering();
        upgrade->UpgradeDurability();
    }
    EXPECT_EQ(upgrade->speedLvl, last);
    EXPECT_EQ(prefs.GetInt(LevelKey("Speed", "Truck4")), last);
    EXPECT_EQ(prefs.GetInt(LevelKey("Steering", "Truck4")), last);
    EXPECT_EQ(prefs.GetInt(LevelKey("Durability", "Truck4")), last);
    EXPECT_FLOAT_EQ(Controller().maxSpeed, upgrade->speeds.back());
    EXPECT_FLOAT_EQ(Controller().maxSteerAngle, upgrade->steeringAngles.back());
    Ram(1.0f);
    Rearm();
    Ram(8.0f);
    EXPECT_FLOAT_EQ(truck->GetDamage(), upgrade->durabilityPowers.back());
    EXPECT_EQ(prefs.GetInt(LevelKey("Speed", "Truck1"), -1), -1) << "other trucks keep theirs";
}

// The upgrade screen keeps the trucks it does not show switched off, so a purchase can reach
// a truck that has not had its first frame: it starts from the stored level, never from 0.
TEST_F(UpgradedTruck, AnUpgradeBeforeTheTrucksFirstFrameStartsFromItsStoredLevel) {
    prefs.SetInt(LevelKey("Speed", "Truck2"), 3);
    nlohmann::json scene = trucktest::YardScene({.truck = "trucks/truck_2"});
    scene["objects"].back()["active"] = false;
    WriteScene("yard", scene.dump());
    WriteGameData(gameData);
    std::string error;
    ASSERT_TRUE(game::StartGame(*run, &error)) << error;
    ASSERT_TRUE(run->scenes.LoadScene("yard"));
    run->Step();
    upgrade = run->FindObjectOfType<TruckUpgrade>(true);
    ASSERT_NE(upgrade, nullptr);
    upgrade->UpgradeSpeed();
    EXPECT_EQ(prefs.GetInt(LevelKey("Speed", "Truck2")), 4);

    upgrade->gameObject->SetActive(true);
    run->Step();
    EXPECT_EQ(upgrade->speedLvl, 4);
    EXPECT_FLOAT_EQ(upgrade->GetTruckScript()->GetVehicleController()->maxSpeed,
                    upgrade->speeds[4]);
}

// The race opponent is a truck prefab too, but it tunes its own top speed: the player's
// bought levels are not its.
TEST_F(UpgradedTruck, TheRaceOpponentKeepsItsOwnTopSpeed) {
    prefs.SetInt(LevelKey("Speed", "Truck1"), 5);
    nlohmann::json scene = trucktest::YardScene({.truck = "trucks/truck_1"});
    scene["objects"].back()["components"] = {{{"type", "WaypointDriver"}}, {{"type", "AITruck"}}};
    WriteScene("yard", scene.dump());
    WriteGameData(gameData);
    std::string error;
    ASSERT_TRUE(game::StartGame(*run, &error)) << error;
    ASSERT_TRUE(run->scenes.LoadScene("yard"));
    run->RunSeconds(0.5f);
    const game::AITruck* opponent = run->FindObjectOfType<game::AITruck>();
    ASSERT_NE(opponent, nullptr);
    EXPECT_FLOAT_EQ(opponent->vehicleController->maxSpeed, opponent->TopSpeed());
    EXPECT_LT(opponent->TopSpeed(), 20);
}

// The unlock flag is stored per truck type and cached.
TEST_F(UpgradedTruck, UnlockingIsStoredPerTruck) {
    prefs.SetInt("TruckUpgrade+Unlock_Truck5", 1);
    ASSERT_TRUE(Drive("trucks/truck_2"));
    EXPECT_FALSE(upgrade->IsUnlocked());
    EXPECT_GT(upgrade->GetUnlockAmount(), 0);
    upgrade->SetUnlocked();
    EXPECT_TRUE(upgrade->IsUnlocked());
    EXPECT_EQ(prefs.GetInt("TruckUpgrade+Unlock_Truck2"), 1);
    EXPECT_EQ(prefs.GetInt("TruckUpgrade+Unlock_Truck4"), 0);
}

// The double-speed reward doubles the level's top speed, and a later purchase keeps it.
TEST_F(UpgradedTruck, DoubleSpeedDoublesTheLevelsTopSpeed) {
    prefs.SetInt(LevelKey("Speed", "Truck3"), 1);
    ASSERT_TRUE(Drive("trucks/truck_3"));
    upgrade->SetSpeed2X();
    EXPECT_FLOAT_EQ(Controller().maxSpeed, 2 * upgrade->speeds[1]);
    upgrade->UpgradeSpeed();
    EXPECT_FLOAT_EQ(Controller().maxSpeed, 2 * upgrade->speeds[2]);
    EXPECT_GT(TopSpeedReached(30), upgrade->speeds[2] * 1.3f);
}

// The upgrade's hop: the truck's body leaves the ground a little and lands again.
TEST_F(UpgradedTruck, JumpOnUpgradeHopsTheTruck) {
    ASSERT_TRUE(Drive("trucks/truck_1"));
    run->RunSeconds(1);
    const float rest = truck->transform->Position().y;
    upgrade->JumpOnUpgrade();
    float highest = rest;
    for (int i = 0; i < 30; ++i) {
        run->Step();
        highest = std::max(highest, truck->transform->Position().y);
    }
    EXPECT_GT(highest, rest + 0.005f);
    run->RunSeconds(2);
    EXPECT_NEAR(truck->transform->Position().y, rest, 0.02f);
}

// Stat lists that cannot be indexed, or damage below zero, are refused when the truck's
// data loads, naming the field.
TEST_F(UpgradedTruck, EmptyStatListsAreRefusedAtLoad) {
    nlohmann::json scene = trucktest::YardScene({});
    scene["objects"].back()["overrides"] = {
        {"",
         {{"TruckUpgrade",
           {{"steeringAngles", nlohmann::json::array()}, {"durabilityPowers", {10, -1}}}}}}};
    WriteScene("yard", scene.dump());
    WriteGameData(gameData);
    std::string error, refused;
    ASSERT_TRUE(game::StartGame(*run, &error)) << error;
    engine::LogCapture log;
    run->scenes.onLoadRefused = [&](const std::string&, const std::string& reason) {
        refused += reason;
    };
    run->scenes.LoadScene("yard");
    run->Step();
    EXPECT_NE(refused.find("TruckUpgrade.steeringAngles: is empty"), std::string::npos) << refused;
    EXPECT_TRUE(log.ContainsError("TruckUpgrade.durabilityPowers[1]: -1 is not"));
    EXPECT_EQ(run->FindObjectOfType<TruckUpgrade>(), nullptr);
}

}  // namespace
