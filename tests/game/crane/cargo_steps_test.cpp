// The crate through the steps the crane and the truck take it: waiting for the crane's ray on
// the cargo layer, readied and picked (off that layer, label hidden), set down on the truck
// (its own body and rope link, anchors riding on it, frozen after settling unless the drive
// has begun), the side changes of its anchors, and its ground check that reports once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/rope/rope_body_link.h"
#include "tests/game/crane/securing_fixture.h"

namespace {

using game::PickableObject;

// Takes one crate through its hand-over from crane to truck and checks its parents, layers, bodies
// and visible parts after the calls. LoadWithCrate adds the crate to the truck scene and keeps its
// component in cargo. The tests then call ReadyPickable, Picked, MakeMeTruckChild and
// PlacedOnTruck in that order, or reach the truck through StartRopeModuleDirect. Time passes
// through run, so the delayed freeze can be checked on both sides of its moment. The ground check
// uses no crate and drops a hand-built body instead.
constexpr uint32_t kHookRay = (1u << 8) | (1u << 9) | (1u << 10);

// cargo is null until LoadWithCrate succeeds, so a test asserts that call before it touches the
// crate.
class CargoSteps : public trucktest::TruckTest {
  public:
    PickableObject* cargo = nullptr;

    // The yard with the crate standing on the ground beside the truck, as a crane finds it.
    bool LoadWithCrate() {
        if (!Load())
            return false;
        engine::GameObject* root = engine::SceneBuilder::InstantiatePrefab(*run, "cargo/crate");
        // A prefab that gave no object and one without a PickableObject both end as a null cargo,
        // so one check below covers both.
        cargo = root != nullptr ? root->GetComponent<PickableObject>() : nullptr;
        // EXPECT and a plain return are used because gtest's ASSERT macros need a function
        // returning void.
        EXPECT_NE(cargo, nullptr);
        if (cargo == nullptr)
            return false;
        root->transform->SetPosition({6, 0, 0});
        run->Step();
        return true;
    }
    // What the hook's ray finds straight down from above the crate.
    engine::GameObject* UnderTheHook() {
        // The ray test asks again straight after Picked with no step in between, so the sync comes
        // before the ray.
        engine::Physics::SyncTransforms(*run);
        engine::RaycastHit hit;
        const glm::vec3 above = cargo->myObject->transform->Position() + glm::vec3(0, 5, 0);
        // The ray starts 5 above the crate's origin and is 20 long, so it ends 15 below it. Null
        // means that nothing on layers 8, 9 or 10 was met; objects on other layers do not count.
        if (!engine::Physics::Raycast(*run, above, {0, -1, 0}, &hit, 20, kHookRay))
            return nullptr;
        return hit.collider->gameObject;
    }
    // An unset reference counts as not shown, and an object that is on under a switched-off parent
    // does too.
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->ActiveInHierarchy();
    }
};

TEST_F(CargoSteps, TheHooksRayFindsTheWaitingCrateAndLosesItOncePicked) {
    ASSERT_TRUE(LoadWithCrate());
    engine::GameObject* found = UnderTheHook();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->CompareTag("Pickable"));
    // The ray returns the object that holds the collider, which need not be the crate's root, so
    // the test asks for descent and not for equality.
    EXPECT_TRUE(found->transform->IsChildOf(cargo->transform));
    EXPECT_TRUE(Shown(cargo->pickMeText));
    EXPECT_FALSE(Shown(cargo->holdingRopes));

    cargo->ReadyPickable();
    EXPECT_TRUE(Shown(cargo->holdingRopes));
    EXPECT_FALSE(Shown(cargo->pickMeText));
    cargo->Picked();
    // Layer 0 is bit 0, which kHookRay lacks, so the ray below must come back empty although the
    // crate has not moved.
    EXPECT_EQ(cargo->myObject->Layer(), 0);
    EXPECT_EQ(UnderTheHook(), nullptr) << "the carried crate leaves the hook's ray";
}

TEST_F(CargoSteps, SetDownOnTheTruckItGetsItsOwnBodyAndTheAnchorsRideOnIt) {
    ASSERT_TRUE(LoadWithCrate());
    // The crate is put at the holder's position before it changes parent, so it is already in
    // place when it is set down.
    cargo->transform->SetPosition(truck->objectHolder->Position());
    cargo->ReadyPickable();
    cargo->Picked();
    cargo->MakeMeTruckChild();
    EXPECT_EQ(cargo->transform->Parent(), truck->objectHolder.Get());
    cargo->PlacedOnTruck();
    engine::GameObject* body = cargo->myObject.Get();
    // Body and item end as siblings under the holder. Code that moves the item after this no
    // longer carries the body along.
    EXPECT_EQ(body->transform->Parent(), truck->objectHolder.Get()) << "the body left the item";
    // The anchors hang from the body and not from the item, so they follow it wherever physics
    // takes it.
    EXPECT_EQ(cargo->ropeHooksPlacerLeft->transform->Parent(), body->transform);
    EXPECT_EQ(cargo->ropeHooksPlacerRight->transform->Parent(), body->transform);
    EXPECT_FALSE(Shown(cargo->myHook));
    EXPECT_FALSE(Shown(cargo->holdingRopes));
    ASSERT_TRUE(cargo->_rigidbody);
    EXPECT_EQ(cargo->_rigidbody->gameObject, body);
    EXPECT_FLOAT_EQ(cargo->_rigidbody->mass, cargo->bodyMass);
    EXPECT_NE(body->GetComponent<engine::RopeBodyLink>(), nullptr);
    EXPECT_EQ(cargo->myModel->gameObject->Layer(), PickableObject::kIgnoreRaycastLayer);
    EXPECT_FALSE(cargo->_rigidbody->isKinematic) << "it settles first";
    // The freeze is due 1 s after the set-down; 1.1 s leaves a small margin past it.
    run->RunSeconds(1.1f);
    EXPECT_TRUE(cargo->_rigidbody->isKinematic);
}

// The freeze 1 s after the set-down against the drive set-up in between.
struct FreezeCase {
    const char* name;
    std::optional<float> driveAt;  // s after the set-down; none: no drive
    bool kinematicAfter;           // at 1.5 s
};

// CargoSteps already has gtest's Test as a base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class Freeze : public CargoSteps, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freeze, TheDriveSetUpCancelsTheFreezeStillPending) {
    const FreezeCase& c = GetParam();
    ASSERT_TRUE(LoadWithCrate());
    cargo->transform->SetPosition(truck->objectHolder->Position());
    cargo->StartRopeModuleDirect();
    EXPECT_FALSE(Shown(cargo->pickMeText));
    float now = 0;
    // This asks whether a time is present, not whether it is above zero, so the 0.0 of DriveAtOnce
    // still sets up the drive.
    if (c.driveAt) {
        run->RunSeconds(*c.driveAt);
        now = *c.driveAt;
        cargo->SetForDrive();
        EXPECT_FALSE(cargo->modelCollider->IsEnabled());
        EXPECT_TRUE(cargo->pickableMeshCollider->IsEnabled());
        // In the 1.2 s case the body is already frozen here, so SetForDrive must also undo a
        // freeze and not just cancel a pending one.
        EXPECT_FALSE(cargo->_rigidbody->isKinematic);
    }
    // Each case is judged 1.5 s after the set-down. With the drive at 0.5 s another 1.0 s runs,
    // which passes the moment the freeze was due.
    run->RunSeconds(1.5f - now);
    EXPECT_EQ(cargo->_rigidbody->isKinematic, c.kinematicAfter);
}

INSTANTIATE_TEST_SUITE_P(Orders, Freeze,
                         ::testing::Values(FreezeCase{"NoDrive", std::nullopt, true},
                                           FreezeCase{"DriveBeforeTheFreeze", 0.5f, false},
                                           FreezeCase{"DriveAtOnce", 0.0f, false},
                                           FreezeCase{"DriveAfterTheFreeze", 1.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CargoSteps, TheSidesAlternateLeftFirstAndOnlyTheChosenSidesCirclesShow) {
    ASSERT_TRUE(LoadWithCrate());
    cargo->transform->SetPosition(truck->objectHolder->Position());
    cargo->StartRopeModuleDirect();
    auto shown = [](engine::GameObject* group) {
        int count = 0;
        for (game::Hook* hook : group->GetComponentsInChildren<game::Hook>())
            count += hook->circle->gameObject->ActiveInHierarchy() ? 1 : 0;
        return count;
    };
    engine::GameObject* left = cargo->ropeHooksPlacerLeft.Get();
    engine::GameObject* right = cargo->ropeHooksPlacerRight.Get();
    EXPECT_EQ(shown(left) + shown(right), 0) << "none while the crane has it";
    // The third pass expects left again, which shows that the choice wraps round and does not stop
    // at the right side.
    for (engine::GameObject* expected : {left, right, left}) {
        cargo->ChangeObjectHooksSide();
        EXPECT_EQ(cargo->currentRopePlacer.Get(), expected);
        EXPECT_EQ(shown(expected), 3);
        EXPECT_EQ(shown(expected == left ? right : left), 0);
    }
    cargo->DisableCircles();
    EXPECT_EQ(shown(left) + shown(right), 0);
}

// A body carrying the crate's model dropped onto the yard's floor, again and again.
struct GroundCase {
    const char* name;
    const char* tag;
    int reports;
};

class GroundCheck : public CargoSteps, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundCheck, TheCargoTouchingTheGroundReportsOnce) {
    const GroundCase& c = GetParam();
    // Load alone is enough here, and cargo stays null in this test.
    ASSERT_TRUE(Load());
    engine::Scene& scene = *run->scenes.GetActiveScene();
    engine::GameObject* floor = run->CreateGameObject("Floor", scene);
    floor->tag = c.tag;
    floor->transform->SetPosition({20, 0, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {6, 1, 6};
    engine::GameObject* body = run->CreateGameObject("Cargo", scene);
    body->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    body->AddComponent<engine::Rigidbody>()->mass = 300;
    auto* model = body->AddComponent<game::PickableModel>();
    engine::LogCapture log;
    for (int drop = 0; drop < 3; ++drop) {
        body->transform->SetPosition({20, 3, 0});
        // The speed left from the last fall is cleared, so each drop starts from rest at height 3.
        body->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        run->RunSeconds(1.5f);
    }
    // Three landings on the tagged floor still give one line. With the other tag the count is 0,
    // so the tag decides and not the contact.
    EXPECT_EQ(log.Count("LevelFail"), c.reports);
    EXPECT_EQ(model->HasTouchedGround(), c.reports > 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, GroundCheck,
                         ::testing::Values(GroundCase{"Ground", "Ground", 1},
                                           GroundCase{"AnythingElse", "Untagged", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
