// A physics world with a ground slab and helpers that build bodies in one line.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/physics_world.h"

namespace engine::testing {

// std::isfinite is false for both NaN and infinity, so one bad component is enough to fail the
// whole vector.
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class WorldFixture : public ::testing::Test {
  protected:
    // A 100 x 1 x 100 slab whose top is at y = 0.
    BodyId AddGround() {
        BodyDesc body;
        body.type = BodyType::Static;
        body.position = {0, -0.5f, 0};
        const BodyId id = world.CreateBody(body);
        ShapeDesc shape;
        shape.size = {100, 1, 100};
        world.AddShape(id, shape);
        return id;
    }

    BodyId AddBox(const glm::vec3& position, const glm::vec3& size,
                  BodyType type = BodyType::Dynamic, float mass = 1.0f, bool trigger = false,
                  int layer = 0) {
        BodyDesc body;
        body.type = type;
        body.mass = mass;
        body.position = position;
        // The layer goes on the body and again on the shape below, so the two agree.
        body.layer = layer;
        const BodyId id = world.CreateBody(body);
        ShapeDesc shape;
        shape.size = size;
        shape.isTrigger = trigger;
        shape.layer = layer;
        // Only the body's id is returned, so the shape's handle is kept here. The next AddBox
        // overwrites it: a test that needs it later must copy it first. AddGround leaves it alone.
        lastShape = world.AddShape(id, shape);
        return id;
    }

    void Simulate(float seconds) {
        // Rounded, not cut off: a float quotient just under a whole number would otherwise lose a
        // step. At 0.02 s a step, 1 second gives 50.
        const int steps = static_cast<int>(std::lround(seconds / world.FixedDeltaTime()));
        for (int i = 0; i < steps; ++i)
            world.Step();
    }

    glm::vec3 Position(BodyId body) const {
        glm::vec3 p(0);
        // A null pointer skips the part of the pose that is not wanted.
        world.GetPose(body, &p, nullptr);
        return p;
    }

    int CountEvents(ContactPhase phase, bool trigger) const {
        int n = 0;
        for (const ContactEvent& e : world.Events()) {
            if (e.phase == phase && e.trigger == trigger)
                ++n;
        }
        return n;
    }

    PhysicsWorld world;
    ShapeId lastShape;
};

}  // namespace engine::testing
