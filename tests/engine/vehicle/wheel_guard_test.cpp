// A wheel set up badly in code (scene data is refused at load) is reported once and left
// out of the simulation; the body it hangs on keeps a sound pose.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_collider.h"

namespace {

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(WheelGuard, AWheelWithNoRadiusIsReportedOnceAndTheBodyStaysSound) {
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("flat");
    engine::GameObject* ground = engine.CreateGameObject("Ground", scene);
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {50, 1, 50};

    engine::GameObject* cart = engine.CreateGameObject("Cart", scene);
    cart->SetActive(false);
    cart->transform->SetPosition({0, 1.5f, 0});
    cart->AddComponent<engine::Rigidbody>()->mass = 300;
    cart->AddComponent<engine::BoxCollider>()->size = {1.5f, 0.5f, 3};
    const glm::vec3 corners[] = {
        {-0.8f, 0, 1.2f}, {0.8f, 0, 1.2f}, {-0.8f, 0, -1.2f}, {0.8f, 0, -1.2f}};
    std::vector<engine::WheelCollider*> wheels;
    for (const glm::vec3& corner : corners) {
        engine::GameObject* wheel = engine.CreateGameObject("Wheel", cart->transform);
        wheel->transform->SetLocalPosition(corner);
        wheels.push_back(wheel->AddComponent<engine::WheelCollider>());
    }
    wheels[0]->radius = 0;

    engine::LogCapture log;
    cart->SetActive(true);
    engine.RunSeconds(3);
    EXPECT_EQ(log.Count("wheel radius 0 must be above zero"), 1);
    EXPECT_TRUE(log.Contains("'Cart/Wheel'"));
    EXPECT_FALSE(wheels[0]->IsGrounded());
    EXPECT_TRUE(wheels[1]->IsGrounded());
    EXPECT_TRUE(Finite(cart->transform->Position()));
    EXPECT_TRUE(Finite(wheels[0]->State().position));

    wheels[0]->radius = 0.4f;  // fixed in code: the wheel joins from the next step
    engine.RunSeconds(1);
    EXPECT_TRUE(wheels[0]->IsGrounded());
    EXPECT_EQ(log.Count("must be above zero"), 1);
}

}  // namespace
