// A headless yard with one of the game's real trucks: the game's own truck prefabs copied
// into the run's assets, a flat ground, the level's named effects and the haptics, and the
// truck set up as a classic level does (InitTruck) before it is handed to the player.
// Hits are made by real Bullet contacts: a block shot at the truck at a chosen speed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/sdk/test_sdk.h"
#include "game/crane/pickable_model.h"
#include "game/truck/truck_script.h"
#include "tests/game/game_fixture.h"

namespace trucktest {

// What the yard holds besides the truck.
struct Yard {
    const char* truck = "trucks/truck_3";
    bool night = false;    // a LightningSetting with its night theme on
    bool lighting = true;  // any LightningSetting at all
    float wallAhead = 0;   // metres to a wall in front of the truck; 0 for none
};

inline nlohmann::json YardScene(const Yard& yard) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"name", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {300, 1, 600}}}}}});
    objects.push_back(
        {{"id", "effects"},
         {"name", "Effects"},
         {"components",
          {{{"type", "ParticleManager"},
            {"particleContainer",
             {{{"name", "HitCar"}, {"particle", "hit_car"}},
              {{"name", "TruckBlast"}, {"particle", "truck_blast"}},
              {{"name", "TruckOverloaded"}, {"particle", "truck_overloaded"}}}}}}},
         {"children",
          {{{"id", "hit_car"}, {"name", "HitCarEffect"}, {"active", false}},
           {{"id", "truck_blast"}, {"name", "TruckBlastEffect"}, {"active", false}},
           {{"id", "truck_overloaded"}, {"name", "TruckOverloadedEffect"}, {"active", false}}}}});
    objects.push_back({{"name", "Sound"},
                       {"components",
                        {{{"type", "SoundManager"}, {"sounds", json::array()}},
                         {{"type", "Miral_HapticFeedBack"}}}}});
    if (yard.lighting)
        objects.push_back(
            {{"name", "Lighting"},
             {"components", {{{"type", "LightningSetting"}, {"nightTheme", yard.night}}}}});
    if (yard.wallAhead > 0)
        objects.push_back({{"name", "Wall"},
                           {"position", {0, 1.5, yard.wallAhead}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {20, 3, 1}}}}}});
    objects.push_back({{"prefab", yard.truck}, {"id", "truck"}, {"name", "Truck"}});
    return {{"objects", objects}};
}

class TruckTest : public gametest::GameTest {
  public:
    engine::sdk::TestSdk sdk;
    game::TruckScript* truck = nullptr;
    nlohmann::json gameData = gametest::GoodGameData(kMissions);

    TruckTest() {
        // The real trucks and effects, as the game ships them, with the trucks' skin pictures.
        for (const char* folder : {"/prefabs", "/textures"})
            std::filesystem::copy(std::string(CQ_ASSETS_DIR) + folder, assets.Dir() + folder,
                                  std::filesystem::copy_options::recursive);
        sdk.Install(*run);
        run->AddModule<engine::AudioModule>();  // the yard's SoundManager plays through it
    }

    // Starts the game, loads the yard and sets the truck up for loading. Fails the test
    // (returns false) when the yard or the truck is missing.
    bool Load(const Yard& yard = {}) {
        WriteScene("yard", YardScene(yard).dump());
        WriteGameData(gameData);
        std::string error;
        EXPECT_TRUE(game::StartGame(*run, &error)) << error;
        run->scenes.LoadScene("yard");
        run->Step();
        truck = run->FindObjectOfType<game::TruckScript>();
        EXPECT_NE(truck, nullptr) << yard.truck << " carries no TruckScript";
        if (truck == nullptr)
            return false;
        truck->InitTruck();
        run->RunSeconds(1);  // settled on its wheels
        return true;
    }

    // The drive hand-over, then time for the engine to start.
    void HandOver() {
        truck->ReadyForDriveOnly();
        run->RunSeconds(1);
    }

    // A block shot at the truck's left side at SPEED (m/s), without gravity, so the contact's
    // relative speed is SPEED; gone again after the contact.
    engine::GameObject* Ram(float speed, const char* tag = "Untagged", bool cargo = false) {
        engine::Scene& scene = *run->scenes.GetActiveScene();
        engine::GameObject* block = run->CreateGameObject("Block", scene);
        block->tag = tag;
        const glm::vec3 side = truck->transform->Position() + glm::vec3(-1.8f, 1.9f, 1.9f);
        block->transform->SetPosition(side);
        block->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        auto* body = block->AddComponent<engine::Rigidbody>();
        body->mass = 50;
        body->useGravity = false;
        if (cargo)
            block->AddComponent<game::PickableModel>();
        body->SetVelocity({speed, 0, 0});
        run->RunSeconds(0.4f);
        run->Destroy(block);
        run->Step();
        return block;
    }

    // Waits out the re-arm delay after a contact.
    void Rearm() { run->RunSeconds(game::Vehicle::kRearmDelay + 0.2f); }

    // How many copies of the yard's effect NAME are playing.
    int Spawned(const std::string& name) {
        int count = 0;
        for (const auto& root : run->scenes.GetActiveScene()->Roots())
            count += root->Name() == name + "(Clone)" && root->ActiveInHierarchy() ? 1 : 0;
        return count;
    }
    int FailureHaptics() const {
        int count = 0;
        for (const auto& request : sdk.haptics->requests)
            count += request.preset == engine::sdk::HapticPreset::Failure ? 1 : 0;
        return count;
    }
};

}  // namespace trucktest
