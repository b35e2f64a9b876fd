// An engine with helpers that build physics objects from components, and a behaviour that
// logs the contact callbacks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace cqtest {

// Counts contact callbacks; keeps the last collision record and the fixed step of each call.
class ContactLog : public engine::Behaviour {
  public:
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    engine::Collision lastCollision;
    engine::Collision enterCollision;
    std::vector<engine::ContactPoint> enterContacts;
    std::vector<engine::ContactPoint> lastContacts;
    engine::Collider* lastOther = nullptr;
    std::vector<std::string> journal;  // "enter@12", "stay@13", ...
    std::function<void(ContactLog&)> onEnter;

    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisionEnter;
        Keep(c);
        enterCollision = lastCollision;
        enterContacts = lastContacts;
        Note("enter");
        if (onEnter)
            onEnter(*this);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        ++collisionStay;
        Keep(c);
        Note("stay");
    }
    void OnCollisionExit(const engine::Collision& c) override {
        ++collisionExit;
        Keep(c);
        Note("exit");
    }
    void OnTriggerEnter(engine::Collider* other) override {
        ++triggerEnter;
        lastOther = other;
        Note("enter");
        if (onEnter)
            onEnter(*this);
    }
    void OnTriggerStay(engine::Collider* other) override {
        ++triggerStay;
        lastOther = other;
        Note("stay");
    }
    void OnTriggerExit(engine::Collider* other) override {
        ++triggerExit;
        lastOther = other;
        Note("exit");
    }

  private:
    void Keep(const engine::Collision& c) {
        lastCollision = c;
        lastContacts.assign(c.contacts, c.contacts + c.contactCount);
        lastCollision.contacts = nullptr;
    }
    void Note(const char* what) {
        const int step = static_cast<int>(std::lround(GetEngine().time.fixedTime / 0.02f));
        journal.push_back(std::string(what) + "@" + std::to_string(step));
    }
};

class PhysicsScene : public EngineTest {
  public:
    engine::GameObject* Ground(float size = 100) {
        engine::GameObject* ground = Make("Ground");
        ground->tag = "Ground";
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {size, 1, size};
        // Fields set after AddComponent: the module picks them up before the next step.
        return ground;
    }

    // A box; with MASS > 0 it also gets a Rigidbody.
    engine::GameObject* Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                            float mass = 1, engine::Transform* parent = nullptr) {
        engine::GameObject* box = Make(name, parent);
        box->transform->SetPosition(position);
        if (mass > 0)
            box->AddComponent<engine::Rigidbody>()->mass = mass;
        box->AddComponent<engine::BoxCollider>()->size = size;
        return box;
    }

    engine::PhysicsModule& Physics() { return engine.GetOrAddModule<engine::PhysicsModule>(); }
    void Steps(int fixedSteps) {
        // Frames of 1/60 s: 3 frames hold 2.5 fixed steps, so run by fixed time.
        const double target = engine.time.fixedTime + fixedSteps * 0.02 - 1e-4;
        while (engine.time.fixedTime < target)
            engine.Step();
    }
};

}  // namespace cqtest
