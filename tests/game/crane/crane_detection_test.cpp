// The hook's downward ray: the marker where it lands, green over a target and white off it,
// and the report to the crane only within 0.5 m of the target's origin in the horizontal
// plane, at any height. Before the pick it looks for cargo, between pick and drop for the
// drop area (past the cargo hanging from it), after the drop for nothing. The hook is held still
// (kinematic) over each point.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/crane/object_drop_area_script.h"
#include "tests/game/crane/crane_rig_fixture.h"

namespace {

using cranetest::CraneYardTest;

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

struct Spot {
    const char* what;
    glm::vec3 offset;  // from the target's origin; y is the hook's height above it
    bool over;         // the ray lands on the target
    bool reported;     // within 0.5 m horizontally
};

class HookDetection : public CraneYardTest {
  public:
    int reports = 0;

    void SetUp() override {
        ASSERT_TRUE(Load());
        CraneControlsOn();
        hook->EnableMyRigidBody(false);  // held where the test puts it
    }
    void HoldHookAt(glm::vec3 at) {
        hook->transform->SetPosition(at);
        run->Step(3);  // the ray sees the world as the last physics step left it
    }
    glm::vec4 MarkerTint() const {
        return hook->projection->GetChild(0)
            ->gameObject->GetComponent<engine::SpriteRenderer>()
            ->color;
    }
};

const Spot kCargoSpots[] = {
    {"straight above", {0, 4, 0}, true, true},
    {"0.3 m to the side", {0.3f, 4, 0}, true, true},
    {"0.45 m along, high up", {0, 40, 0.45f}, true, true},
    {"0.6 m to the side", {0.6f, 4, 0}, true, false},
    {"1 m along, still over the crate", {0, 4, 1.0f}, true, false},
    {"beside the crate", {2, 4, 0}, false, false},
};

TEST_F(HookDetection, OverTheCargoTheMarkerTurnsGreenAndOnlyWithinHalfAMetreTheCraneHearsOfIt) {
    hook->DetectPickable([this] { ++reports; });
    const glm::vec3 crate = cargo->transform->Position();
    for (const Spot& spot : kCargoSpots) {
        SCOPED_TRACE(spot.what);
        reports = 0;
        HoldHookAt(crate + spot.offset);
        EXPECT_TRUE(hook->projection->gameObject->ActiveSelf());
        EXPECT_NEAR(hook->projection->Position().x, crate.x + spot.offset.x, 1e-3f);
        EXPECT_NEAR(hook->projection->Position().z, crate.z + spot.offset.z, 1e-3f);
        EXPECT_EQ(MarkerTint(), spot.over ? kGreen : kWhite);
        EXPECT_EQ(reports > 0, spot.reported) << reports << " reports";
        if (spot.reported) {
            EXPECT_EQ(reports, 3) << "reported in every frame it holds";
        }
        if (spot.over) {
            EXPECT_EQ(hook->GetDetectedPickable(), cargo);
            EXPECT_EQ(hook->hit.collider.Get(), cargo->modelCollider.Get());
            EXPECT_NEAR(hook->hit.point.y, 1.2f, 1e-3f) << "on the crate's top";
        }
    }
    EXPECT_EQ(hook->GetDetectedPickable(), cargo) << "the last cargo found is kept";
}

TEST_F(HookDetection, BetweenPickAndDropItLooksForTheDropAreaAndTintsItsBox) {
    crane->isPicked = true;
    hook->DetectDroppable([this] { ++reports; });
    int cargoReports = 0;
    hook->DetectPickable([&] { ++cargoReports; });
    game::ObjectDropAreaScript* area = truck->currentTruckDetail.objectDropArea.Get();
    ASSERT_NE(area, nullptr);
    const glm::vec3 at = area->transform->Position();
    const Spot spots[] = {
        {"straight above", {0, 5, 0}, true, true},
        {"0.4 m to the side", {0.4f, 5, 0}, true, true},
        {"0.7 m to the side", {0.7f, 5, 0}, true, false},
        {"1.2 m along the bed", {0, 5, 1.2f}, true, false},
        {"beside the truck", {3, 5, 0}, false, false},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        reports = 0;
        HoldHookAt(at + spot.offset);
        EXPECT_EQ(MarkerTint(), spot.over ? kGreen : kWhite);
        EXPECT_EQ(area->box->color, spot.over ? kGreen : kWhite);
        EXPECT_EQ(reports > 0, spot.reported) << reports << " reports";
    }
    EXPECT_EQ(hook->GetDetectedDropArea(), area);
    // The cargo under the hook now is not what it looks for.
    HoldHookAt(cargo->transform->Position() + glm::vec3(0, 4, 0));
    EXPECT_EQ(cargoReports, 0);
    EXPECT_EQ(MarkerTint(), kWhite);
}

TEST_F(HookDetection, ARayThatHitsNothingLeavesTheMarkerAndTheLastFind) {
    hook->DetectPickable([this] { ++reports; });
    const glm::vec3 crate = cargo->transform->Position();
    HoldHookAt(crate + glm::vec3(0, 4, 0));
    const glm::vec3 marked = hook->projection->Position();
    HoldHookAt(crate + glm::vec3(0, 150, 0));  // the ground is beyond the ray's 100 m
    EXPECT_EQ(hook->projection->Position(), marked);
    EXPECT_EQ(MarkerTint(), kGreen);
    EXPECT_EQ(hook->GetDetectedPickable(), cargo);
    EXPECT_EQ(reports, 3) << "no report without a hit";
}

TEST_F(HookDetection, AfterTheDropTheMarkerFollowsButNothingIsFoundAndAStoppedHookHidesIt) {
    crane->isPicked = true;
    crane->isDropped = true;
    hook->DetectPickable([this] { ++reports; });
    hook->DetectDroppable([this] { ++reports; });
    game::ObjectDropAreaScript* area = truck->currentTruckDetail.objectDropArea.Get();
    HoldHookAt(area->transform->Position() + glm::vec3(0, 5, 0));
    EXPECT_NEAR(hook->projection->Position().x, area->transform->Position().x, 1e-3f);
    EXPECT_EQ(hook->GetDetectedDropArea(), nullptr);
    EXPECT_EQ(MarkerTint(), kWhite);
    HoldHookAt(cargo->transform->Position() + glm::vec3(0, 4, 0));
    EXPECT_EQ(hook->GetDetectedPickable(), nullptr);
    EXPECT_EQ(reports, 0);
    hook->working = false;
    run->Step();
    EXPECT_FALSE(hook->projection->gameObject->ActiveSelf())
        << "a hook that is not working hides its marker";
}

TEST_F(HookDetection, TheCargoHangingFromTheHookDoesNotHideTheDropArea) {
    crane->isPicked = true;
    hook->DetectDroppable([this] { ++reports; });
    game::ObjectDropAreaScript* area = truck->currentTruckDetail.objectDropArea.Get();
    const glm::vec3 over = area->transform->Position() + glm::vec3(0, 5, 0);
    HoldHookAt(over);
    // The crate hangs under the hook with its colliders still on the cargo layer.
    cargo->transform->SetPosition(over - glm::vec3(0, 1.8f, 0));
    hook->MakeMyChild(cargo->transform);
    for (engine::Collider* collider : cargo->GetComponentsInChildren<engine::Collider>())
        collider->gameObject->SetLayer(8);
    HoldHookAt(over);
    ASSERT_EQ(cargo->modelCollider->AttachedRigidbody(), hook->Body());
    EXPECT_EQ(hook->GetDetectedDropArea(), area);
    EXPECT_GT(reports, 0);
    EXPECT_LT(hook->projection->Position().y, cargo->transform->Position().y)
        << "the marker is on the bed, not the crate";
}

}  // namespace
