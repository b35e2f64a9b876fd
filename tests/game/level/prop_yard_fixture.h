// The game's road props on the headless truck yard: the real truck 3 (at the origin, facing
// +z) and one or more props of assets/prefabs/props set down ahead of it, driven with the
// keyboard as a desktop player drives. Hits are real Bullet contacts counted by the truck's
// own damage rule.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_controller.h"
#include "kit/utils/kite_services.h"
#include "support/player.h"
#include "tests/game/truck/truck_fixture.h"

namespace proptest {

// What one counted hit costs every truck (their authored damage impact).
inline constexpr float kHitDamage = 10;

// A prop instance: prefab name, its name in the yard, where it stands, its turn about y
// (degrees).
struct Placed {
    const char* prefab;
    const char* name;
    glm::vec3 position{0};
    float yaw = 0;
};

class PropYard : public trucktest::TruckTest {
  public:
    Kite::ServicesBinding kit{*run};  // the level's analytics
    cqtest::Player player{*run};
    game::GameController* level = nullptr;

    // The yard with PROPS under a "Props" root, and with a level controller when LEVEL (so a
    // failure is the level's). Fails the test when the yard does not load.
    bool LoadProps(const std::vector<Placed>& props, bool withLevel = false) {
        nlohmann::json scene = trucktest::YardScene({});
        nlohmann::json children = nlohmann::json::array();
        for (const Placed& p : props)
            children.push_back({{"prefab", p.prefab},
                                {"name", p.name},
                                {"position", {p.position.x, p.position.y, p.position.z}},
                                {"rotation", {0, p.yaw, 0}}});
        scene["objects"].push_back({{"name", "Props"}, {"children", children}});
        if (withLevel)
            scene["objects"].push_back(
                {{"name", "Level"}, {"components", {{{"type", "GameController"}}}}});
        WriteScene("yard", scene.dump());
        WriteGameData(gameData);
        std::string error;
        EXPECT_TRUE(game::StartGame(*run, &error)) << error;
        if (!run->scenes.LoadScene("yard"))
            return false;
        run->Step();
        truck = run->FindObjectOfType<game::TruckScript>();
        EXPECT_NE(truck, nullptr);
        if (truck == nullptr)
            return false;
        if (withLevel) {
            level = game::GameController::instance.Get();
            EXPECT_NE(level, nullptr);
            if (level == nullptr)
                return false;
            run->RunSeconds(0.5f);
            level->StartLevel();  // the tap to start: finds the truck and sets it for loading
        } else {
            truck->InitTruck();
        }
        run->RunSeconds(1);
        HandOver();
        // Hits count once the truck has been touched (in a level, by its cargo set on the
        // bed a second before the drive).
        truck->Invoke("EnableCollision", 0);
        run->Step();
        return true;
    }

    engine::GameObject* Find(const std::string& path) {
        engine::GameObject* object = run->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }

    // Whether the world's ray from ORIGIN along DIRECTION meets a collider of OWNER (or its
    // children) within LENGTH metres.
    bool RayMeets(glm::vec3 origin, glm::vec3 direction, float length,
                  const engine::GameObject& owner) {
        engine::Physics::SyncTransforms(*run);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(*run, origin, glm::normalize(direction), &hit, length))
            return false;
        for (const engine::Transform* t = hit.transform; t != nullptr; t = t->Parent()) {
            if (t == owner.transform)
                return true;
        }
        return false;
    }

    void Hold(engine::Key key, bool down) { run->input.QueueKey(key, down); }

    // Holds the gas and steers with the arrow keys for TARGET (a point on the ground), until
    // DONE holds or SECONDS pass. Lets go of every key at the end.
    void DriveAt(const std::function<glm::vec3()>& target, const std::function<bool()>& done,
                 float seconds) {
        Hold(engine::Key::Up, true);
        int held = 0;  // -1 left, 1 right
        const float until = run->time.time + seconds;
        while (!done() && run->time.time < until) {
            const glm::vec3 at = truck->transform->Position();
            const glm::vec3 forward = truck->transform->Forward();
            const glm::vec3 to = target() - at;
            const float off = std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z);
            const int want = off > 0.05f ? 1 : off < -0.05f ? -1 : 0;
            if (want != held) {
                if (held != 0)
                    Hold(held < 0 ? engine::Key::Left : engine::Key::Right, false);
                if (want != 0)
                    Hold(want < 0 ? engine::Key::Left : engine::Key::Right, true);
                held = want;
            }
            run->Step();
        }
        if (held != 0)
            Hold(held < 0 ? engine::Key::Left : engine::Key::Right, false);
        Hold(engine::Key::Up, false);
        run->Step();
    }
    // Straight on along the truck's start line (x = 0).
    void DriveStraight(const std::function<bool()>& done, float seconds) {
        DriveAt([this] { return glm::vec3(0, 0, truck->transform->Position().z + 12); }, done,
                seconds);
    }
    float Front() const { return truck->transform->Position().z; }
    // Holds the handbrake until the truck stands still, then lets go.
    void Stop() {
        Hold(engine::Key::Space, true);
        player.RunUntil([this] { return glm::length(truck->GetRigidBody()->Velocity()) < 0.2f; }, 6,
                        "the truck stopped");
        Hold(engine::Key::Space, false);
        run->Step();
    }
};

}  // namespace proptest
