/*
 * Builds small scenes of game objects, runs them through the engine and checks that components and
 * the simulated world agree on poses, contact callbacks, ray casts and changes made at run time.
 * Tests make objects with the fixture's helpers, advance the engine by steps of 0.02 s, then read
 * transforms, bodies or a ContactLog. A changed field reaches the world on the next step or an
 * explicit sync, so most tests put a step between a change and its check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/scene_fixture.h"

namespace {

using cqtest::ContactLog;
using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;

using Components = cqtest::PhysicsScene;

// The ground's top is at y = 0, so a box one metre high rests with its centre at 0.5. Five seconds
// leave time to land, settle and fall asleep.
TEST_F(Components, DroppedBoxComesToRestOnTheGround) {
    Ground();
    GameObject* box = Box("Box", {0, 4, 0});
    engine.RunSeconds(5);
    auto* body = box->GetComponent<Rigidbody>();
    EXPECT_NEAR(box->transform->Position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(body->Velocity()), 0.05f);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(Components, TriggerReportsEnterOnceStayEveryStepExitOnce) {
    GameObject* zone = Make("Zone");
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->size = {2, 2, 2};
    trigger->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* mover = Box("Mover", {-4, 0, 0}, glm::vec3(0.5f));
    auto* body = mover->GetComponent<Rigidbody>();
    body->useGravity = false;
    auto* moverLog = mover->AddComponent<ContactLog>();
    // At 5 m/s the mover covers 0.1 m a step. It overlaps the zone from x = -1.25 to 1.25 (half
    // sizes 1 and 0.25), about 25 steps, and is well clear by step 100.
    body->SetVelocity({5, 0, 0});
    Steps(100);
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    EXPECT_EQ(moverLog->triggerEnter, 1);  // both sides hear of it
    EXPECT_EQ(moverLog->triggerExit, 1);
    EXPECT_EQ(zoneLog->lastOther, mover->GetComponent<BoxCollider>());
    // Enter, then a stay on every step in between, then the exit.
    const auto& j = zoneLog->journal;
    ASSERT_GE(j.size(), 3u);
    EXPECT_EQ(j.front().substr(0, 5), "enter");
    EXPECT_EQ(j.back().substr(0, 4), "exit");
    // A journal entry carries its step number after the '@'. Neighbouring entries must be exactly
    // one step apart, so both a skipped stay and two events on one step fail.
    auto stepOf = [](const std::string& s) { return std::stoi(s.substr(s.find('@') + 1)); };
    for (size_t i = 1; i < j.size(); ++i)
        EXPECT_EQ(stepOf(j[i]), stepOf(j[i - 1]) + 1) << j[i];
    // The enter and the exit are the two entries that are not stays.
    EXPECT_EQ(zoneLog->triggerStay, static_cast<int>(j.size()) - 2);
    EXPECT_EQ(zoneLog->collisionEnter, 0);  // a trigger never collides
}

TEST_F(Components, CallbacksReachTheBodysObjectFromAChildCollider) {
    Ground();
    GameObject* truck = Make("Truck");
    truck->transform->SetPosition({0, 2, 0});
    truck->AddComponent<Rigidbody>()->mass = 100;
    auto* truckLog = truck->AddComponent<ContactLog>();
    // Mass 0 makes a box without a Rigidbody of its own, so the bed's collider belongs to the
    // truck's body. The position is in world space although a parent is given: the bed sits at the
    // truck's origin.
    GameObject* bed = Box("Bed", {0, 2, 0}, {2, 0.5f, 3}, 0, truck->transform);
    auto* bedLog = bed->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(truckLog->collisionEnter, 1);
    EXPECT_EQ(bedLog->collisionEnter, 1);
    EXPECT_EQ(truckLog->lastCollision.gameObject->Name(), "Ground");
    // The ground has no Rigidbody, so the collision names its object but no body.
    EXPECT_EQ(truckLog->lastCollision.rigidbody, nullptr);
    EXPECT_EQ(bed->GetComponent<BoxCollider>()->AttachedRigidbody(),
              truck->GetComponent<Rigidbody>());
    // Half the bed's height of 0.5, because the bed is centred on the truck's origin.
    EXPECT_NEAR(truck->transform->Position().y, 0.25f, 0.03f);
}

TEST_F(Components, WallHitAtFiveMetresASecondReportsThatRelativeSpeed) {
    GameObject* wall = Box("Wall", {4, 0, 0}, {1, 4, 4}, 0);
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0, 0, 0});
    box->GetComponent<Rigidbody>()->useGravity = false;
    auto* log = box->AddComponent<ContactLog>();
    // The wall's near face is at x = 3.5 and the box reaches 0.5 ahead of its centre, so they
    // touch when the box is at x = 3, after about 30 of the 50 steps.
    box->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    Steps(50);
    ASSERT_EQ(log->collisionEnter, 1);
    EXPECT_NEAR(glm::length(log->enterCollision.relativeVelocity), 5.0f, 0.5f);
    EXPECT_NEAR(log->enterCollision.relativeVelocity.x, -5.0f,
                0.5f);  // the wall's, seen from the box
    // Each side gets the other's velocity minus its own: 0 - 5 = -5 for the box, 5 - 0 = 5 for the
    // wall. The normals are mirrored in the same way.
    EXPECT_NEAR(wallLog->enterCollision.relativeVelocity.x, 5.0f, 0.5f);
    EXPECT_EQ(wallLog->collisionEnter, 1);
    EXPECT_EQ(log->enterCollision.gameObject, wall);
    ASSERT_FALSE(log->enterContacts.empty());
    EXPECT_NEAR(log->enterContacts[0].normal.x, -1.0f, 1e-2f);  // pushes the box back
    EXPECT_NEAR(wallLog->enterContacts[0].normal.x, 1.0f, 1e-2f);
    EXPECT_EQ(log->enterContacts[0].thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(log->enterContacts[0].otherCollider, wall->GetComponent<BoxCollider>());
    // Contact begins at 3.0, and the extra 0.1 allows for one step of overlap.
    EXPECT_LT(box->transform->Position().x, 3.1f);
}

TEST_F(Components, DisabledBehavioursStillHearCollisions) {
    Ground();
    GameObject* box = Box("Box", {0, 1, 0});
    auto* log = box->AddComponent<ContactLog>();
    // Disabling the behaviour does not stop its collision callbacks; the box still lands once
    // within the 40 steps.
    log->SetEnabled(false);
    Steps(40);
    EXPECT_EQ(log->collisionEnter, 1);
}

TEST_F(Components, RaycastFindsTheNearestColliderSkippingLayerTwoAndTriggers) {
    // Four boxes stand in a row along the ray. The first is passed over for its layer and the
    // second for being a trigger, so the third is the first that counts, with its front face at 6
    // - 0.5 = 5.5.
    GameObject* hidden = Box("Hidden", {0, 0, 2}, glm::vec3(1), 0);
    hidden->SetLayer(engine::kIgnoreRaycastLayer);
    GameObject* zone = Box("Zone", {0, 0, 4}, glm::vec3(1), 0);
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* target = Box("Target", {0, 0, 6});
    target->GetComponent<Rigidbody>()->useGravity = false;
    Box("Far", {0, 0, 8}, glm::vec3(1), 0);
    // Fields set after AddComponent reach the world on the next step, or when asked.
    engine::Physics::SyncTransforms(engine);

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider, target->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, target->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, target->transform);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);

    struct Case {
        const char* name;
        uint32_t mask;
        engine::QueryTriggerInteraction triggers;
        const char* expected;
    };
    // Each case changes what the same ray may hit. All layers let in the box at 2, the default
    // mask with triggers on reaches the zone at 4, and layer 9 holds nothing, which is written as
    // an empty name.
    const Case cases[] = {
        {"layer 2 when asked for", engine::kAllLayers, engine::QueryTriggerInteraction::Ignore,
         "Hidden"},
        {"triggers when asked for", engine::kDefaultRaycastLayers,
         engine::QueryTriggerInteraction::Collide, "Zone"},
        {"only what the mask names", 1u << 9, engine::QueryTriggerInteraction::Ignore, ""},
    };
    for (const Case& c : cases) {
        engine::RaycastHit h;
        // This overload takes a transform in place of the engine and searches the scene that
        // transform lives in.
        const bool found = engine::Physics::Raycast(*target->transform, {0, 0, 0}, {0, 0, 1}, &h,
                                                    100, c.mask, c.triggers);
        // The collider is read only after a hit; a miss compares as an empty name.
        EXPECT_EQ(found ? h.collider->gameObject->Name() : std::string(), c.expected) << c.name;
    }
    // Even the nearest box starts at 1.5, beyond the limit of 1.
    EXPECT_FALSE(engine::Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, &hit, 1.0f));
}

TEST_F(Components, ReparentingABodyKeepsItsWorldPose) {
    Ground();
    GameObject* holder = Make("Holder");
    holder->transform->SetPosition({10, 3, -2});
    // The holder is turned as well as moved, so keeping the world pose needs a new local position
    // and a new local rotation.
    holder->transform->SetEulerAngles({0, 90, 0});
    GameObject* cargo = Box("Cargo", {1, 0.5f, 1});
    Steps(25);
    const glm::vec3 before = cargo->transform->Position();
    const glm::quat rotation = cargo->transform->Rotation();
    auto* body = cargo->GetComponent<Rigidbody>();
    // While kinematic, the body takes its pose from the transform instead of falling, which lets
    // the parent carry it.
    body->isKinematic = true;
    cargo->transform->SetParent(holder->transform, true);
    Steps(5);
    EXPECT_NEAR(glm::length(cargo->transform->Position() - before), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_GT(std::abs(glm::dot(cargo->transform->Rotation(), rotation)), 0.9999f);
    // The body follows its new parent.
    holder->transform->SetPosition({12, 3, -2});
    Steps(2);
    // The holder moved by 2 along world x without turning, so the cargo moves by the same 2
    // whatever the holder's rotation.
    EXPECT_NEAR(cargo->transform->Position().x, before.x + 2, 1e-3f);
    glm::vec3 simulated;
    // Reads the pose from the simulation itself, to show that the body moved and not just the
    // transform.
    Physics().World().GetPose(body->Body(), &simulated, nullptr);
    EXPECT_NEAR(glm::length(simulated - cargo->transform->Position()), 0.0f, 1e-3f);
    // Lifted, let go and set free: it drops from where it is.
    holder->transform->SetPosition({12, 5, -2});
    Steps(2);
    cargo->transform->SetParent(nullptr, true);
    // The holder rose from 3 to 5, so the cargo is let go 2 m higher than it began. Ten steps are
    // 0.2 s, in which ordinary gravity gives a drop of about 0.2 m, twice what the last check
    // asks.
    body->isKinematic = false;
    const glm::vec3 released = cargo->transform->Position();
    EXPECT_NEAR(released.y, before.y + 2, 1e-3f);
    Steps(10);
    EXPECT_NEAR(cargo->transform->Position().x, released.x, 1e-3f);
    EXPECT_LT(cargo->transform->Position().y, released.y - 0.1f);
}

TEST_F(Components, RigidbodyAddedAtRunTimeTakesTheObjectsColliders) {
    GameObject* crate = Box("Crate", {0, 5, 0}, glm::vec3(1), 0);
    Make("Lid", crate->transform)->AddComponent<BoxCollider>()->size = {1, 0.1f, 1};
    Steps(5);
    // Without a Rigidbody on the object or above it, a collider has no body to name.
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    auto* body = crate->AddComponent<Rigidbody>();
    // No step comes between adding the body and these checks: the crate's collider and the child
    // lid's must both know the new body at once.
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
    EXPECT_EQ(
        crate->transform->GetChild(0)->gameObject->GetComponent<BoxCollider>()->AttachedRigidbody(),
        body);
    // Half a second of free fall is about 1.2 m, which takes the crate from 5 to below 4.
    Steps(25);
    EXPECT_LT(crate->transform->Position().y, 4.0f);  // it falls now
}

TEST_F(Components, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    GameObject* pusher = Box("Pusher", {-3, 0.5f, 0});
    pusher->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* box = Box("Box", {0, 0.5f, 0});
    for (int i = 0; i < 90; ++i) {
        // The pusher advances 0.05 m a step and touches the box when its centre reaches x = -1, at
        // i = 40. It ends at 1.45, so the box must have been shoved along and not passed through.
        pusher->transform->SetPosition({-3 + 0.05f * static_cast<float>(i), 0.5f, 0});
        engine.Step();
    }
    EXPECT_GT(box->transform->Position().x, 0.3f);
}

TEST_F(Components, ConstantForceAndFrozenAxes) {
    GameObject* rocket = Box("Rocket", {0, 0, 0});
    auto* body = rocket->GetComponent<Rigidbody>();
    body->useGravity = false;
    rocket->AddComponent<engine::ConstantForce>()->force = {2, 0, 0};
    Steps(50);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 0.05f);  // 2 N on 1 kg for 1 s
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
    // One step lets the new constraints reach the body before the reference position is taken. The
    // force keeps acting through the 20 steps that follow, so holding still is the work of the
    // constraints.
    Steps(1);
    const glm::vec3 frozen = rocket->transform->Position();
    Steps(20);
    EXPECT_NEAR(glm::length(rocket->transform->Position() - frozen), 0.0f, 1e-5f);
    body->constraints = engine::RigidbodyConstraints::None;
    // The force was never removed, so freeing the axes is enough to set the rocket moving again.
    Steps(10);
    EXPECT_GT(rocket->transform->Position().x, frozen.x);
}

TEST_F(Components, StaticColliderMovedByCodeFollows) {
    GameObject* post = Box("Post", {0, 0, 5}, glm::vec3(1), 0);
    Steps(1);
    // The post has no Rigidbody, so only its transform tells the world that it moved. A stale pose
    // would give a distance of 4.5 instead of 9 - 0.5 = 8.5.
    post->transform->SetPosition({0, 0, 9});
    Steps(1);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine, {0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(Components, DestroyingAndDisablingInsideCallbacksIsSafe) {
    Ground();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i) {
        // The boxes stand 2 m apart, so each touches only the ground, 0.1 m below it.
        GameObject* box = Box("Box", {2.0f * i, 0.6f, 0});
        auto* log = box->AddComponent<ContactLog>();
        // The index is captured by value because the callback runs during later steps, when the
        // loop variable is gone. Even boxes destroy themselves and odd ones disable their collider
        // and object, all while contacts are being delivered.
        log->onEnter = [&, i](ContactLog& self) {
            if (i % 2 == 0) {
                engine.Destroy(self.gameObject);
            } else {
                self.GetComponent<BoxCollider>()->SetEnabled(false);
                self.gameObject->SetActive(false);
            }
        };
        boxes.push_back(box);
    }
    engine::LogCapture log;
    Steps(50);
    EXPECT_FALSE(log.ContainsError(""));
    // Find returns neither the destroyed boxes nor the deactivated ones, so null shows that all
    // four callbacks ran.
    EXPECT_EQ(engine.Find("Box"), nullptr);
}

TEST_F(Components, BadSizesAndMassesAreReportedOnceAndKeptOutOfTheWorld) {
    // The capture must be open before the first bad value is set, or its message would be missed.
    engine::LogCapture log;
    GameObject* flat = Box("Flat", {0, 2, 0}, {1, 0, 1}, 0);
    Steps(10);
    // The size stays bad for ten steps but is reported once, and the collider has no shape
    // meanwhile.
    EXPECT_EQ(log.Count("box size (1, 0, 1) must be above zero"), 1);
    EXPECT_TRUE(log.Contains("'Flat'"));
    EXPECT_FALSE(flat->GetComponent<BoxCollider>()->Shape());
    // A corrected size is picked up on the next step and the shape is built then, with no need to
    // add the collider again.
    flat->GetComponent<BoxCollider>()->size = {1, 1, 1};
    Steps(1);
    EXPECT_TRUE(flat->GetComponent<BoxCollider>()->Shape());

    GameObject* heavy = Box("Heavy", {3, 2, 0});
    heavy->GetComponent<Rigidbody>()->mass = 0;
    Steps(20);
    EXPECT_EQ(log.Count("mass 0 must be above zero for a body that is not kinematic"), 1);
    // A body with mass 0 must not turn its pose into infinity or NaN.
    EXPECT_TRUE(std::isfinite(heavy->transform->Position().y));
    heavy->GetComponent<Rigidbody>()->isKinematic = true;  // a kinematic body needs no mass
    Steps(5);
    // Counts the wording that both messages share: one for the size and one for the mass, with
    // nothing added by the kinematic body.
    EXPECT_EQ(log.Count("must be above zero"), 2);
}

TEST_F(Components, MeshCollidersConvexAndStatic) {
    GameObject* ramp = Make("Ramp");
    auto* mesh = ramp->AddComponent<engine::MeshCollider>();
    // Four corners and two triangles sharing the edge from 0 to 2 make a flat square, 10 m wide,
    // at y = 0.
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* rock = Make("Rock");
    rock->transform->SetPosition({0, 3, 0});
    rock->AddComponent<Rigidbody>();
    auto* hull = rock->AddComponent<engine::MeshCollider>();
    hull->convex = true;
    // The moving body gets a convex hull, which is given by points alone. Its three base points
    // lie 0.5 below the origin, so the rock comes to rest at y = 0.5.
    hull->vertices = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}};
    engine.RunSeconds(3);
    EXPECT_NEAR(rock->transform->Position().y, 0.5f, 0.05f);
}

}  // namespace
