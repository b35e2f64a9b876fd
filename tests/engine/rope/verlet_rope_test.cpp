// The rope component in the frame loop: length cursor driven by a tween, attachments
// retargeted at run time, holding a linked object, tearing, bad lengths.
#include "engine/rope/verlet_rope.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/rope/rope_body_link.h"
#include "engine/rope/rope_cursor.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Pushes its object by `velocity` every physics step, as gravity or a blast would.
struct Pusher : Behaviour {
    // At the default 10 m/s, an object that nothing holds drops 20 m in 2 s.
    glm::vec3 velocity{0, -10, 0};
    void FixedUpdate() override {
        // Moves the transform directly at a constant speed, with no body or force involved.
        // Whatever holds the object has to correct its position again after each push.
        transform->SetPosition(transform->Position() + velocity * GetEngine().time.deltaTime);
    }
};

class RopeTest : public cqtest::EngineTest {
  protected:
    // Runs after the base fixture is constructed, so the engine can already make objects. The arm
    // sits at height 20, and the distances in the tests below are measured from it.
    RopeTest() {
        arm = Make("arm")->transform;
        arm->SetPosition(glm::vec3(0, 20, 0));
    }
    // A null `end` leaves the lower end free. The length is passed on unchecked, which the test
    // for bad lengths relies on.
    VerletRope* MakeRope(float length, Transform* end = nullptr) {
        // Built inactive, as scene data does, so the rope wakes with its fields set.
        GameObject* object = Make("rope");
        object->SetActive(false);
        auto* rope = object->AddComponent<VerletRope>();
        rope->restLength = length;
        rope->startAttachment = arm;
        rope->endAttachment = end;
        object->SetActive(true);
        return rope;
    }
    GameObject* MakeHook(bool linked) {
        GameObject* hook = Make("hook");
        // Starts 3 m below the arm, so a 5 m rope is slack at first and the hook has 2 m to fall
        // before it is caught.
        hook->transform->SetPosition(glm::vec3(0, 17, 0));
        hook->AddComponent<Pusher>();
        if (linked) {
            hook->AddComponent<RopeBodyLink>();
        }
        return hook;
    }
    float Drop(const VerletRope* rope) const {
        // Reads the solver's own end particle, so it also works for a rope with nothing attached
        // there.
        return glm::length(rope->Solver().EndPosition(RopeEnd::End) - arm->Position());
    }

    Transform* arm = nullptr;
};

TEST_F(RopeTest, ACursorPayingOutTwoUnitsMakesTheRopeTwoUnitsLonger) {
    VerletRope* rope = MakeRope(5);
    auto* cursor = rope->gameObject->AddComponent<RopeCursor>();
    // Lets the rope come to rest, so that `before` is a settled length.
    engine.RunSeconds(2);
    const float before = Drop(rope);
    // As the crane does it: a float tween from the rest length to 2 more over 1 s.
    const float l0 = rope->RestLength();
    // ChangeLength takes the new total length, not a difference: the tween hands it values from l0
    // up to l0 + 2.
    Tween::Float(cursor, l0, l0 + 2, 1, [cursor](float v) { cursor->ChangeLength(v); });
    // One second for the tween and two for the rope to settle.
    engine.RunSeconds(3);
    EXPECT_NEAR(rope->RestLength(), l0 + 2, 1e-4f);
    EXPECT_NEAR(Drop(rope) - before, 2, 0.05f);
    // And hauled back in.
    Tween::Float(cursor, l0 + 2, l0, 1, [cursor](float v) { cursor->ChangeLength(v); });
    engine.RunSeconds(3);
    EXPECT_NEAR(rope->RestLength(), l0, 1e-4f);
    // Returning to the first drop shows that paying out and hauling in the same amount leaves no
    // length gained or lost.
    EXPECT_NEAR(Drop(rope), before, 0.05f);
}

TEST_F(RopeTest, AttachmentsCanBeRetargetedAtRunTime) {
    Transform* ringA = Make("ringA")->transform;
    ringA->SetPosition(glm::vec3(2, 18, 0));
    Transform* cargo = Make("cargo")->transform;
    cargo->SetPosition(glm::vec3(-3, 17, 1));
    // Both targets are within the rope's 6 m of the arm, about 2.8 m and 4.4 m away, so the rope
    // is slack and the end can sit exactly on each of them.
    VerletRope* rope = MakeRope(6, ringA);
    engine.Step(10);
    EXPECT_EQ(rope->Solver().EndPosition(RopeEnd::End), ringA->Position());
    // Assigning the field is enough on a rope already running; no rebuild is needed.
    rope->endAttachment = cargo;  // the truck binds its ropes to the cargo
    engine.Step(3);
    EXPECT_EQ(rope->Solver().EndPosition(RopeEnd::End), cargo->Position());
    rope->SetAttachment(RopeEnd::End, nullptr);
    engine.RunSeconds(1);
    // Let go: it swings down from the cargo, held only by the arm.
    const glm::vec3 end = rope->Solver().EndPosition(RopeEnd::End);
    EXPECT_GT(glm::length(end - cargo->Position()), 1);
    // The free end may swing anywhere, but no further from the arm than the rope's length.
    EXPECT_LE(glm::length(end - arm->Position()), 6 + 1e-3f);
}

TEST_F(RopeTest, AHookCannotFallFurtherThanTheRopeAllows) {
    GameObject* hook = MakeHook(true);
    VerletRope* rope = MakeRope(5, hook->transform);
    // At 10 m/s the hook uses up its 2 m of slack in 0.2 s, so for the rest of the time it is
    // being pushed against the rope's limit.
    engine.RunSeconds(2);
    EXPECT_LE(glm::length(hook->transform->Position() - arm->Position()), 5 + 1e-3f);
    // The lower bound shows that the hook reaches the end of the rope and is not stopped short of
    // it.
    EXPECT_GT(glm::length(hook->transform->Position() - arm->Position()), 4.9f);
    // Paying out lets it down by as much.
    rope->SetRestLength(7);
    engine.RunSeconds(1);
    EXPECT_NEAR(glm::length(hook->transform->Position() - arm->Position()), 7, 1e-3f);
}

// A hook with a real dynamic body, pulled down by gravity.
struct PhysicsHook {
    // Neither pointer owns anything; the objects belong to the engine and go through its Destroy.
    GameObject* object;
    Rigidbody* body;
};

PhysicsHook MakeBodyHook(GameObject* hook, bool kinematic) {
    hook->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* body = hook->AddComponent<Rigidbody>();
    // The blast test multiplies its impulse by this same mass, so change both together.
    body->mass = 20;
    body->isKinematic = kinematic;
    // Added last, once the body exists and has its mass and kinematic flag.
    hook->AddComponent<RopeBodyLink>();
    return {hook, body};
}

TEST_F(RopeTest, ADynamicBodyHangsAtTheRopesLengthAndPaysOutWithIt) {
    GameObject* object = Make("hook");
    object->transform->SetPosition(glm::vec3(0, 17, 0));
    PhysicsHook hook = MakeBodyHook(object, false);
    VerletRope* rope = MakeRope(5, hook.object->transform);
    engine.RunSeconds(3);
    const float hanging = glm::length(hook.object->transform->Position() - arm->Position());
    // Allows 2 cm over the length, where the hook moved by its transform gets 1 mm, since here the
    // physics simulation moves the body.
    EXPECT_LE(hanging, 5.02f);
    EXPECT_GT(hanging, 4.9f);
    // Correcting only the position would let gravity keep adding speed while the body seemed to
    // hang still, so the velocity is checked as well.
    EXPECT_LT(glm::length(hook.body->Velocity()), 0.5f);  // resting, not falling
    rope->SetRestLength(7);
    engine.RunSeconds(2);
    EXPECT_NEAR(glm::length(hook.object->transform->Position() - arm->Position()), 7, 0.03f);
}

TEST_F(RopeTest, AKinematicBodyIsNotHeldButPullsTheRope) {
    GameObject* object = Make("hook");
    object->transform->SetPosition(glm::vec3(0, 17, 0));
    PhysicsHook hook = MakeBodyHook(object, true);
    VerletRope* rope = MakeRope(5, hook.object->transform);
    engine.Step(5);
    // This is 10 m below the arm, twice the rope's length.
    hook.object->transform->SetPosition(glm::vec3(0, 10, 0));  // glides past the rope's reach
    engine.Step(5);
    // Exact comparison: a kinematic body is moved by its owner, so the link must not shift it at
    // all, and the rope's end follows it instead.
    EXPECT_EQ(hook.object->transform->Position(), glm::vec3(0, 10, 0));
    EXPECT_EQ(rope->Solver().EndPosition(RopeEnd::End), glm::vec3(0, 10, 0));
}

TEST_F(RopeTest, ABlastTearsOnlyRopesWithTearingOn) {
    for (bool tearing : {false, true}) {
        GameObject* object = Make("cargo");
        object->transform->SetPosition(glm::vec3(0, 17, 0));
        PhysicsHook cargo = MakeBodyHook(object, false);
        VerletRope* rope = MakeRope(4, cargo.object->transform);
        // Set after the rope has been woken, so this also relies on the tearing fields being read
        // while it runs.
        rope->tearingEnabled = tearing;
        rope->tearResistanceMultiplier = 50;
        engine.RunSeconds(1);
        // An impulse of 500 times the mass of 20 changes the speed by 500 m/s upwards, whatever
        // way the body was moving.
        cargo.body->AddForce(glm::vec3(0, 500, 0) * 20.0f, ForceMode::Impulse);
        engine.RunSeconds(1);
        EXPECT_EQ(rope->IsTorn(), tearing);
        const float reach = glm::length(cargo.object->transform->Position() - arm->Position());
        if (tearing) {
            EXPECT_GT(reach, 8) << "thrown clear once the rope let go";
        } else {
            EXPECT_LE(reach, 4.05f);
        }
        // Both objects are removed, and a step is run, before the next round puts a new body in
        // the same place on the same arm.
        engine.Destroy(object);
        engine.Destroy(rope->gameObject);
        engine.Step();
    }
}

TEST_F(RopeTest, WithoutALinkTheRopeDoesNotHoldTheObject) {
    GameObject* hook = MakeHook(false);
    MakeRope(5, hook->transform);
    engine.RunSeconds(2);
    // Free travel is 3 + 10 * 2 = 23 m from the arm, well past the limit tested. Attaching a rope
    // only makes its end follow the object; RopeBodyLink is what holds the object back.
    EXPECT_GT(glm::length(hook->transform->Position() - arm->Position()), 10);
}

struct TearCase {
    const char* name;
    bool tearing;
    float multiplier;
    bool tears;
};

// RopeTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RopeTearing : public RopeTest, public testing::WithParamInterface<TearCase> {};

TEST_P(RopeTearing, TearsOnlyWithTearingOn) {
    GameObject* cargo = MakeHook(true);
    // That is 25 m/s, up and sideways. Unhindered, the cargo would be nearly 48 m from the arm
    // after 2 s, so the 8 m check clearly separates a torn rope from one that holds.
    cargo->GetComponent<Pusher>()->velocity = glm::vec3(15, 20, 0);  // thrown by a blast
    VerletRope* rope = MakeRope(4, cargo->transform);
    rope->tearingEnabled = GetParam().tearing;
    rope->tearResistanceMultiplier = GetParam().multiplier;
    engine.RunSeconds(2);
    EXPECT_EQ(rope->IsTorn(), GetParam().tears);
    const float reach = glm::length(cargo->transform->Position() - arm->Position());
    if (GetParam().tears) {
        EXPECT_GT(reach, 8);  // nothing holds it any more
    } else {
        EXPECT_LE(reach, 4 + 1e-3f);
    }
}

// The second row has a threshold so low that nearly any stretch would pass it, which shows that
// the switch is what decides.
INSTANTIATE_TEST_SUITE_P(Table, RopeTearing,
                         testing::Values(TearCase{"Off", false, 50, false},
                                         TearCase{"OffEvenWhenWeak", false, 1, false},
                                         TearCase{"OnAndWeak", true, 50, true}),
                         [](const testing::TestParamInfo<TearCase>& i) { return i.param.name; });

TEST_F(RopeTest, ZeroRestLengthIsReportedOnceAndNothingBreaks) {
    LogCapture log;
    VerletRope* rope = MakeRope(0);
    // The error comes from waking the rope inside MakeRope, before any frame has run.
    EXPECT_TRUE(log.ContainsError("rest length is 0"));
    EXPECT_FALSE(rope->IsBuilt());
    // Cleared so that the empty log after ten steps proves the error is not repeated each frame.
    log.Clear();
    engine.Step(10);
    EXPECT_EQ(rope->RestLength(), 0);
    EXPECT_TRUE(rope->Positions().empty());
    EXPECT_TRUE(log.lines.empty());

    // Set up in code on a live object, then rebuilt from its fields.
    auto* late = Make("late")->AddComponent<VerletRope>();
    // On a rope that is already awake, this length takes effect at the Rebuild below.
    late->restLength = -1;
    log.Clear();
    late->Rebuild();
    EXPECT_TRUE(log.ContainsError("rest length is -1"));
    EXPECT_FALSE(late->IsBuilt());
    // A failed build is not final: correcting the field and rebuilding gives a working rope.
    late->restLength = 2;
    late->Rebuild();
    EXPECT_NEAR(late->RestLength(), 2, 1e-4f);

    VerletRope* good = MakeRope(3);
    // Unlike a bad length at build time, which leaves no rope at all, a bad length on a running
    // rope is refused and the old 3 m stays.
    EXPECT_FALSE(good->SetRestLength(0));
    EXPECT_FALSE(good->SetRestLength(-2));
    EXPECT_TRUE(log.ContainsError("length 0 refused"));
    EXPECT_NEAR(good->RestLength(), 3, 1e-4f);
    // The rope must also keep simulating properly after the refusals, not just report the right
    // length.
    engine.Step(10);
    for (const glm::vec3& p : good->Positions()) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

}  // namespace
}  // namespace engine
