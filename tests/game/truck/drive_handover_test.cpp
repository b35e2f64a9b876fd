// The switch from loading to driving on the real trucks: the engine starts half a second
// after the hand-over, truck and trailer go from kinematic to physical, the headlights
// follow the level's night theme, the cargo is parented, held by the ropes and parented
// again, and the player drives the truck with the keyboard into a wall, which hurts.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/rope/verlet_rope.h"
#include "engine/vehicle/vehicle_manager.h"
#include "game/crane/pickable_model.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "support/allocation/allocation_counter.h"
#include "support/player.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using trucktest::TruckTest;
using trucktest::Yard;

class DriveHandOver : public TruckTest {
  public:
    engine::VehicleController& Controller() { return *truck->GetVehicleController(); }
    // A reference that is not set counts as not shown, so a check for hidden also passes when the
    // object is absent.
    bool Shown(const engine::Ref<engine::GameObject>& object) const {
        return object && object->ActiveSelf();
    }
    // A cargo item on the bed, as the crane leaves it: a kinematic body carrying the model.
    game::PickableObject* PlaceCargo() {
        // The item holds the body as a child, and the cargo component on the item points to that
        // body, its model and its rigid body. The truck moves the body between parents, not the
        // item.
        engine::GameObject* item = run->CreateGameObject("Cargo", *run->scenes.GetActiveScene());
        engine::GameObject* body = run->CreateGameObject("Body", item->transform);
        // The box is 1 high, so its underside lies 0.5 below its centre and starts 0.05 above the
        // holder instead of inside the bed.
        body->transform->SetPosition(truck->objectHolder->Position() + glm::vec3(0, 0.55f, 0));
        body->AddComponent<engine::BoxCollider>()->size = {1.2f, 1, 1.2f};
        auto* rigidbody = body->AddComponent<engine::Rigidbody>();
        rigidbody->mass = 300;
        // Kinematic until the drive starts, so the cargo stays where it is put and a later check
        // can see the truck free it.
        rigidbody->isKinematic = true;
        auto* cargo = item->AddComponent<game::PickableObject>();
        cargo->myObject = body;
        cargo->myModel = body->AddComponent<game::PickableModel>();
        cargo->_rigidbody = rigidbody;
        return cargo;
    }
};

TEST_F(DriveHandOver, TheEngineStartsHalfASecondAfterTheHandOver) {
    ASSERT_TRUE(Load());
    EXPECT_FALSE(truck->IsEnabled()) << "the truck is off while it is loaded";
    EXPECT_FALSE(Controller().IsEngineRunning());
    // This way of handing over needs no cargo, unlike ReadyForDrive.
    truck->ReadyForDriveOnly();
    run->RunSeconds(0.4f);
    EXPECT_FALSE(Controller().IsEngineRunning());
    // The two runs bracket the half second: at 0.4 s the engine must still be off, at 0.6 s it
    // must be running.
    run->RunSeconds(0.2f);
    EXPECT_TRUE(Controller().IsEngineRunning());
    EXPECT_TRUE(Shown(truck->frontWheelProjector));
    EXPECT_FALSE(Shown(truck->rearWheelProjector));
    // Each call swaps the front and rear projectors, so a second call comes back to the front one.
    truck->ChangeProjection();
    EXPECT_FALSE(Shown(truck->frontWheelProjector));
    EXPECT_TRUE(Shown(truck->rearWheelProjector));
    truck->ChangeProjection();
    EXPECT_TRUE(Shown(truck->frontWheelProjector));
}

TEST_F(DriveHandOver, TruckAndTrailerGoFromKinematicToPhysicalAndTheTrailerFollows) {
    ASSERT_TRUE(Load({.truck = "trucks/truck_4"}));
    engine::Rigidbody* trailer = truck->trailerRb.Get();
    ASSERT_NE(trailer, nullptr) << "truck 4 tows a trailer";
    EXPECT_TRUE(truck->GetRigidBody()->isKinematic);
    EXPECT_TRUE(trailer->isKinematic);
    EXPECT_FALSE(Controller().canControl);
    EXPECT_FALSE(Shown(truck->statementUI));

    // The truck is frozen before the hand-over on purpose. If the hand-over cleared only the
    // kinematic flag, the body would be physical but still held by its constraints, and the truck
    // could not drive off.
    truck->StopCar(true);
    EXPECT_EQ(truck->GetRigidBody()->constraints, engine::RigidbodyConstraints::FreezeAll);
    HandOver();
    EXPECT_FALSE(truck->GetRigidBody()->isKinematic);
    EXPECT_EQ(truck->GetRigidBody()->constraints, engine::RigidbodyConstraints::None);
    EXPECT_FALSE(trailer->isKinematic);
    EXPECT_TRUE(Controller().canControl);
    EXPECT_EQ(engine::VehicleManager::Of(*run).ActivePlayerVehicle(), &Controller());
    EXPECT_TRUE(Shown(truck->statementUI));

    // The trailer is measured from its own starting point, because it does not start where the
    // truck does.
    const float trailerStart = trailer->transform->Position().z;
    run->input.QueueKey(engine::Key::Up, true);
    run->RunSeconds(4);
    run->input.QueueKey(engine::Key::Up, false);
    EXPECT_GT(truck->transform->Position().z, 10.0f) << "the player drives it";
    EXPECT_GT(trailer->transform->Position().z - trailerStart, 8.0f) << "the trailer follows";

    // Stopping also hides both wheel projectors, whichever was showing.
    truck->StopCar(true);
    EXPECT_FALSE(Shown(truck->frontWheelProjector));
    EXPECT_FALSE(Shown(truck->rearWheelProjector));
}

// The lighting flag says whether the level has lighting at all and night picks its theme;
// highBeamWhenDriving is the expected result after the hand-over.
struct LightCase {
    const char* name;
    bool lighting, night;
    bool highBeamWhenDriving;
};

class Headlights : public DriveHandOver, public ::testing::WithParamInterface<LightCase> {};

TEST_P(Headlights, FollowTheNightTheme) {
    const LightCase& c = GetParam();
    // Started before the load, so an error logged by the truck script while loading fails the test
    // too. This matters most for the level without lighting, which must pass quietly as day.
    engine::LogCapture log;
    ASSERT_TRUE(Load({.night = c.night, .lighting = c.lighting}));
    EXPECT_FALSE(Controller().lowBeamHeadlights->ActiveSelf());
    EXPECT_FALSE(Controller().highBeamHeadlights->ActiveSelf());
    HandOver();
    // The low beam stays off in all three cases; night switches on the high beam alone.
    EXPECT_FALSE(Controller().lowBeamHeadlights->ActiveSelf());
    EXPECT_EQ(Controller().highBeamHeadlights->ActiveSelf(), c.highBeamWhenDriving);
    EXPECT_FALSE(log.ContainsError("TruckScript"));
}

INSTANTIATE_TEST_SUITE_P(Levels, Headlights,
                         ::testing::Values(LightCase{"Night", true, true, true},
                                           LightCase{"Day", true, false, false},
                                           LightCase{"NoLightingMeansDay", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveHandOver, TheCargoIsHeldByTheRopesThenParentedAgainAndTheMarkerShrinksAway) {
    ASSERT_TRUE(Load());
    game::PickableObject* cargo = PlaceCargo();
    truck->EnableTruckSecuringPart(cargo);
    // The hooks are marked attached directly, in place of a player hooking up each rope.
    for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
        end->isAttached = true;
    engine::Transform* body = cargo->myObject->transform;

    truck->ReadyForDrive();
    EXPECT_TRUE(truck->IsEnabled());
    // The body's parent changes three times: the truck at the drive start, none once the ropes
    // take hold, and the truck again after the delay.
    EXPECT_EQ(body->Parent(), truck->transform);
    EXPECT_FALSE(cargo->_rigidbody->isKinematic) << "the cargo rides on its own physics";
    // Letting go of the parent and tying the rope ends to the body belong together: from here the
    // ropes are what links the cargo to the truck.
    truck->AssignRopeTarget();
    EXPECT_EQ(body->Parent(), nullptr);
    for (const engine::Ref<game::Rope>& end : truck->allRopeHooks) {
        EXPECT_EQ(end->rope->endAttachment.Get(), body) << end->gameObject->Path();
        EXPECT_FALSE(end->ringInCanvas->gameObject->ActiveSelf());
    }
    EXPECT_TRUE(truck->currentTruckDetail.ropeHooksLeftParent->ActiveSelf());
    EXPECT_TRUE(truck->currentTruckDetail.ropeHooksRightParent->ActiveSelf());

    // No frame runs between the drive start and here, so 1.9 s is just short of the 2 s delay and
    // the next 0.2 s goes past it.
    run->RunSeconds(1.9f);
    EXPECT_EQ(body->Parent(), nullptr);
    EXPECT_TRUE(Shown(truck->statementUI));
    run->RunSeconds(0.2f);
    EXPECT_EQ(body->Parent(), truck->transform) << "parented again 2 s after the drive start";
    // At 2.5 s in all, the marker has finished shrinking: its scale has reached zero and its
    // object is switched off.
    run->RunSeconds(0.4f);
    EXPECT_FALSE(Shown(truck->statementUI));
    EXPECT_NEAR(truck->statementUI->transform->LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(DriveHandOver, TheTruckKnowsWhileAFingerIsDown) {
    ASSERT_TRUE(Load());
    HandOver();
    EXPECT_FALSE(truck->InputHeld());
    // Queued input is read by the next step, so both the press and the release need one before the
    // truck can report them.
    run->input.QueuePointerDown(0, {500, 900});
    run->Step();
    EXPECT_TRUE(truck->InputHeld());
    run->Step(10);
    EXPECT_TRUE(truck->InputHeld()) << "held, not only pressed";
    run->input.QueuePointerUp(0, {500, 900});
    run->Step();
    EXPECT_FALSE(truck->InputHeld());
}

TEST_F(DriveHandOver, StoppingFreezesTheTruckAndStartingAgainFreesIt) {
    ASSERT_TRUE(Load());
    HandOver();
    truck->StopCar(true);
    EXPECT_EQ(truck->GetRigidBody()->constraints, engine::RigidbodyConstraints::FreezeAll);
    truck->StopCar(false);
    EXPECT_EQ(truck->GetRigidBody()->constraints, engine::RigidbodyConstraints::None);
    // A vehicle without a body (a crane carrier set up without one) ignores it.
    engine::GameObject* bare = run->CreateGameObject("Bare", *run->scenes.GetActiveScene());
    auto* vehicle = bare->AddComponent<game::Vehicle>();
    // With no rigid body to freeze, the call has to return without touching one; reaching the next
    // line is part of the check.
    vehicle->StopCar(true);
    EXPECT_EQ(vehicle->GetRigidBody(), nullptr);
}

TEST_F(DriveHandOver, ASteadyFrameOfDrivingAllocatesNothing) {
    ASSERT_TRUE(Load());
    HandOver();
    run->input.QueueKey(engine::Key::Up, true);
    run->RunSeconds(2);  // warm: the truck rolling, the ropes swinging, the pointer unused
    // The counter is made after two seconds of driving, so one-time allocations from starting up
    // are left out and only the repeated work of a frame is counted.
    cqtest::CountAllocations count;
    run->RunSeconds(1);
    EXPECT_EQ(count.Count(), 0);
    // Guards against an empty pass: a truck standing still might allocate nothing either.
    EXPECT_GT(Controller().Speed(), 3.0f);
}

TEST_F(DriveHandOver, WithoutACargoTheDriveStartIsSaidOnceAndNothingHappens) {
    ASSERT_TRUE(Load());
    engine::LogCapture log;
    truck->ReadyForDrive();
    truck->AssignRopeTarget();
    // The drive start is asked for twice with the rope call in between, and still only one message
    // may appear. The truck must be left as it was, switched off and kinematic.
    truck->ReadyForDrive();
    EXPECT_EQ(log.Count("no cargo is set on the truck"), 1);
    EXPECT_FALSE(truck->IsEnabled());
    EXPECT_TRUE(truck->GetRigidBody()->isKinematic);
}

TEST_F(DriveHandOver, DrivingIntoAWallHurtsTheTruck) {
    ASSERT_TRUE(Load({.wallAhead = 28}));
    HandOver();
    // The first contact after the hand-over only arms hits, however hard it is.
    run->input.QueueKey(engine::Key::Up, true);
    // Hits become armed only a while after the first contact, so the key stays down and the truck
    // keeps pushing at the wall until then.
    ASSERT_TRUE(cqtest::Player(*run).RunUntil([&] { return truck->CanHit(); }, 20,
                                              "the truck meets the wall"));
    EXPECT_FLOAT_EQ(truck->GetDamage(), 0);
    run->input.QueueKey(engine::Key::Up, false);
    const float firstDamage = truck->GetDamage();
    // Back off, then drive in hard.
    run->input.QueueKey(engine::Key::Down, true);
    // Backing away gives the truck room to gather speed; pushing from a standstill at the wall
    // might stay below the speed that counts.
    run->RunSeconds(3);
    run->input.QueueKey(engine::Key::Down, false);
    run->input.QueueKey(engine::Key::Up, true);
    ASSERT_TRUE(cqtest::Player(*run).RunUntil([&] { return truck->GetDamage() > firstDamage; }, 10,
                                              "a hard hit on the wall counts"));
    // The run ends as soon as the damage goes up, so the difference is one hit's 10, before a
    // second could be added.
    EXPECT_FLOAT_EQ(truck->GetDamage() - firstDamage, 10);
}

}  // namespace
