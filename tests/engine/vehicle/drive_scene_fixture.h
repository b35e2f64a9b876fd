// Runs the drive_test scene headless, with helpers that hold keys the way a player does.
#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"

namespace cqtest {

class DriveScene : public ::testing::Test {
  public:
    engine::Engine engine;
    engine::VehicleController* truck = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine.scenes.LoadScene("drive_test"));
        engine.Step();  // the load happens at the start of a frame
        engine::GameObject* object = engine.Find("Truck3");
        ASSERT_NE(object, nullptr);
        truck = object->GetComponent<engine::VehicleController>();
        ASSERT_NE(truck, nullptr);
        HandOver(*truck);
    }

    // The scene leaves its truck to its Drive button (the game's hand-over); these tests
    // drive the controller itself, so they give it the keys and start its engine.
    static void HandOver(engine::VehicleController& vehicle) {
        engine::VehicleManager::Of(vehicle.GetEngine()).SetActivePlayerVehicle(&vehicle);
        vehicle.SetCanControl(true);
        vehicle.StartEngine();
    }

    void Hold(engine::Key key, bool down = true) { engine.input.QueueKey(key, down); }
    void Release(engine::Key key) { engine.input.QueueKey(key, false); }
    // Runs with KEYS held for SECONDS, then lets go of them.
    void Drive(float seconds, std::initializer_list<engine::Key> keys = {}) {
        for (engine::Key key : keys)
            Hold(key);
        engine.RunSeconds(seconds);
        for (engine::Key key : keys)
            Release(key);
    }
    glm::vec3 Position() const { return truck->transform->Position(); }
    // Degrees about the vertical: 0 along +Z, positive towards +X.
    float Heading() const {
        const glm::vec3 f = truck->transform->Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

}  // namespace cqtest
