// The cargo kinds on the real truck 3: each sets down on the bed between the rims and
// settles there (its colliders match what it looks like); each carries on both sides at
// least as many anchors as the truck has rope ends there, every anchor on its own side of
// the load and with its circle, so every rope end can be tied; and the hook's ray finds
// each under its lifting point while it waits, and not once it is picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/data/scene_builder.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_object.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using game::Hook;
using game::PickableObject;

constexpr const char* kKinds[] = {"cargo/crate",         "cargo/container", "cargo/pipe_bundle",
                                  "cargo/barrel_pallet", "cargo/logs",      "cargo/machine"};
constexpr float kRimInside = 1.05f;  // m from the bed's middle to the inner face of a rim
constexpr float kBedHalfLength = 1.925f;

class YardCargo : public trucktest::TruckTest, public ::testing::WithParamInterface<const char*> {
  public:
    // The cargo KIND set on the truck's bed as a level's start without the crane does.
    PickableObject* SetOnTruck(const char* kind) {
        engine::GameObject* root = engine::SceneBuilder::InstantiatePrefab(*run, kind);
        EXPECT_NE(root, nullptr) << kind;
        PickableObject* cargo = root != nullptr ? root->GetComponent<PickableObject>() : nullptr;
        EXPECT_NE(cargo, nullptr) << kind << " carries no PickableObject";
        if (cargo == nullptr)
            return nullptr;
        root->transform->SetPosition(truck->objectHolder->Position());
        root->transform->SetRotation(truck->objectHolder->Rotation());
        cargo->StartRopeModuleDirect();
        truck->EnableTruckSecuringPart(cargo);
        return cargo;
    }
    // The body's loading box in the truck's axes: its lowest point and the farthest it
    // reaches sideways and along the bed.
    struct Extent {
        float bottom, halfWidth, halfLength;
    };
    Extent LoadBox(const PickableObject& cargo) const {
        const auto* box = dynamic_cast<const engine::BoxCollider*>(cargo.modelCollider.Get());
        EXPECT_NE(box, nullptr) << "the loading collider is a box";
        if (box == nullptr)
            return {};
        const glm::vec3 centre =
            truck->transform->InverseTransformPoint(box->transform->TransformPoint(box->center));
        return {centre.y - box->size.y / 2, std::abs(centre.x) + box->size.x / 2,
                std::abs(centre.z - BedCentre().z) + box->size.z / 2};
    }
    glm::vec3 BedCentre() const {
        return truck->transform->InverseTransformPoint(truck->objectHolder->Position());
    }
};

TEST_P(YardCargo, SettlesOnTheBedBetweenTheRims) {
    const char* kind = GetParam();
    ASSERT_TRUE(Load());
    PickableObject* cargo = SetOnTruck(kind);
    ASSERT_NE(cargo, nullptr);
    const float bedTop = BedCentre().y;
    const Extent placed = LoadBox(*cargo);
    EXPECT_NEAR(placed.bottom, bedTop, 0.02f) << "the load box starts at the bed";
    EXPECT_LT(placed.halfWidth, kRimInside);
    EXPECT_LT(placed.halfLength, kBedHalfLength);
    run->RunSeconds(1.5f);  // settled, then frozen
    ASSERT_TRUE(cargo->_rigidbody);
    EXPECT_TRUE(cargo->_rigidbody->isKinematic);
    const Extent settled = LoadBox(*cargo);
    EXPECT_NEAR(settled.bottom, bedTop, 0.05f) << "it neither sinks nor jumps";
    EXPECT_LT(settled.halfWidth, kRimInside);
}

TEST_P(YardCargo, HasAnAnchorWithItsCircleForEveryRopeEndOnBothSides) {
    const char* kind = GetParam();
    ASSERT_TRUE(Load());
    PickableObject* cargo = SetOnTruck(kind);
    ASSERT_NE(cargo, nullptr);
    struct Side {
        engine::GameObject* group;
        size_t ropeEnds;
        float sign;  // -1: the left of the truck
    };
    const Side sides[] = {
        {cargo->ropeHooksPlacerLeft.Get(), truck->currentTruckDetail.ropeHooksLeft.size(), -1},
        {cargo->ropeHooksPlacerRight.Get(), truck->currentTruckDetail.ropeHooksRight.size(), 1}};
    for (const Side& side : sides) {
        ASSERT_NE(side.group, nullptr);
        const std::vector<Hook*> anchors = side.group->GetComponentsInChildren<Hook>(true);
        EXPECT_GE(anchors.size(), side.ropeEnds) << side.group->Path();
        for (const Hook* anchor : anchors) {
            SCOPED_TRACE(anchor->gameObject->Path());
            EXPECT_TRUE(anchor->circle);
            ASSERT_TRUE(anchor->hookLocation);
            const glm::vec3 at =
                truck->transform->InverseTransformPoint(anchor->hookLocation->Position());
            EXPECT_GT(at.x * side.sign, 0.6f) << "on its own side, at the load's flank";
            EXPECT_GT(at.y, BedCentre().y) << "above the bed";
        }
    }
}

// Waiting on the yard, the kind is what the hook's downward ray finds under its lifting point
// (a collider of its body on the cargo layer, tagged "Pickable"); once picked, the ray looks
// past it.
TEST_P(YardCargo, TheHookRayFindsItUnderItsLiftingPointUntilItIsPicked) {
    ASSERT_TRUE(Load());
    engine::GameObject* root = engine::SceneBuilder::InstantiatePrefab(*run, GetParam());
    ASSERT_NE(root, nullptr);
    root->transform->SetPosition({6, 0, 0});
    auto* cargo = root->GetComponent<PickableObject>();
    ASSERT_NE(cargo, nullptr);
    ASSERT_TRUE(cargo->hookTarget);
    run->Step();
    const uint32_t hookLayers = (1u << PickableObject::kCargoLayer) | (1u << 9) | (1u << 10);
    auto castDown = [&](engine::RaycastHit* hit) {
        engine::Physics::SyncTransforms(*run);
        return engine::Physics::Raycast(*run, cargo->hookTarget->Position() + glm::vec3(0, 5, 0),
                                        {0, -1, 0}, hit, 100, hookLayers);
    };
    engine::RaycastHit hit;
    ASSERT_TRUE(castDown(&hit));
    ASSERT_NE(hit.collider, nullptr);
    engine::GameObject* found = hit.collider->gameObject;
    EXPECT_TRUE(found->transform->IsChildOf(cargo->myObject->transform)) << found->Path();
    EXPECT_EQ(found->tag, "Pickable") << found->Path();
    EXPECT_EQ(found->Layer(), PickableObject::kCargoLayer) << found->Path();

    cargo->Picked();
    const bool again = castDown(&hit);
    EXPECT_FALSE(again && hit.collider->transform->IsChildOf(root->transform))
        << "the carried cargo is still in the ray: " << hit.collider->gameObject->Path();
}

INSTANTIATE_TEST_SUITE_P(Kinds, YardCargo, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = std::string(info.param).substr(6);  // "cargo/"
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
