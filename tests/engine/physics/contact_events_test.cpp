/*
 * Checks the contact events that the physics world offers after each step, with no game objects on
 * top. A pair gives one Enter, a Stay on each step in between and one Exit; removing a shape drops
 * its pairs with no Exit. Events describe the latest step alone, so tests read them straight after
 * stepping, through Record or by following an event's firstContact into Contacts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/physics/world_fixture.h"

namespace engine::testing {
namespace {

using Contacts = WorldFixture;

// Per step: how many enter / stay / exit events of the given kind.
struct StepEvents {
    int enter = 0, stay = 0, exit = 0;
};

// Steps the world and tallies the events of each step, leaving out those of the other kind
// (trigger or solid). The counts cover all pairs together, so a scene needs a single pair for them
// to tell its story. The callback, if given, runs before each step with that step's index.
std::vector<StepEvents> Record(PhysicsWorld& world, int steps, bool trigger,
                               const std::function<void(int)>& beforeStep = {}) {
    std::vector<StepEvents> out;
    for (int i = 0; i < steps; ++i) {
        if (beforeStep)
            beforeStep(i);
        world.Step();
        StepEvents e;
        for (const ContactEvent& event : world.Events()) {
            if (event.trigger != trigger)
                continue;
            if (event.phase == ContactPhase::Enter)
                ++e.enter;
            if (event.phase == ContactPhase::Stay)
                ++e.stay;
            if (event.phase == ContactPhase::Exit)
                ++e.exit;
        }
        out.push_back(e);
    }
    return out;
}

// Exactly one enter, then a stay on every step up to exactly one exit, then nothing.
void ExpectEnterStayExit(const std::vector<StepEvents>& steps, const char* name) {
    int enterStep = -1, exitStep = -1, enters = 0, exits = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        enters += steps[i].enter;
        exits += steps[i].exit;
        if (steps[i].enter)
            enterStep = static_cast<int>(i);
        if (steps[i].exit)
            exitStep = static_cast<int>(i);
    }
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its other
    // cases.
    ASSERT_EQ(enters, 1) << name;
    ASSERT_EQ(exits, 1) << name;
    // Demands at least one step between enter and exit; otherwise the check for stays would have
    // nothing to prove.
    ASSERT_GT(exitStep, enterStep + 1) << name;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        // Both ends are excluded: a step that reports the enter or the exit must not report a stay
        // as well.
        const bool inside = i > enterStep && i < exitStep;
        EXPECT_EQ(steps[i].stay, inside ? 1 : 0) << name << " step " << i;
    }
}

// One pairing of trigger and visitor. A static owner makes the trigger the still body and the
// visitor the mover; with any other owner the trigger moves and the visitor stands still.
struct TriggerCase {
    const char* name;
    BodyType triggerOwner;  // the body that carries the trigger shape
    BodyType visitorType;
    bool visitorIsTrigger;
};

TEST_F(Contacts, TriggerReportsEnterOnceStayEveryStepExitOnce) {
    const TriggerCase cases[] = {
        {"dynamic body through a static trigger", BodyType::Static, BodyType::Dynamic, false},
        {"kinematic body through a static trigger", BodyType::Static, BodyType::Kinematic, false},
        {"trigger on a dynamic body over a static box", BodyType::Dynamic, BodyType::Static, false},
        {"trigger on a dynamic body through a static trigger", BodyType::Dynamic, BodyType::Static,
         true},
    };
    for (const TriggerCase& c : cases) {
        // Each case has a world of its own, so no pair from an earlier case gets into the counts.
        PhysicsWorld local;
        local.SetGravity({0, 0, 0});
        // The mover travels along x at 5 m/s through the still one, 2 m wide.
        const bool triggerMoves = c.triggerOwner != BodyType::Static;
        BodyDesc still;
        still.type = triggerMoves ? c.visitorType : c.triggerOwner;
        const BodyId stillBody = local.CreateBody(still);
        ShapeDesc stillShape;
        stillShape.size = {2, 2, 2};
        // When the trigger is the mover, the still shape is solid or a second trigger, as the case
        // says; otherwise it is the trigger under test.
        stillShape.isTrigger = triggerMoves ? c.visitorIsTrigger : true;
        local.AddShape(stillBody, stillShape);

        BodyDesc mover;
        mover.type = triggerMoves ? c.triggerOwner : c.visitorType;
        // The shapes overlap while the mover is between x = -1.25 and 1.25. At 0.1 m a step it
        // enters after about 27 steps and leaves after about 53, well within the 100 recorded.
        mover.position = {-4, 0, 0};
        const BodyId moverBody = local.CreateBody(mover);
        ShapeDesc moverShape;
        moverShape.size = {0.5f, 0.5f, 0.5f};
        moverShape.isTrigger = triggerMoves;
        local.AddShape(moverBody, moverShape);
        local.SetLinearVelocity(moverBody, {5, 0, 0});

        const auto steps = Record(local, 100, true, [&](int i) {
            if (mover.type == BodyType::Kinematic) {
                // A kinematic body is moved by targets and not by its velocity. Moving 0.1 m a
                // step matches the 5 m/s of the dynamic cases, and i + 1 makes the first step move
                // already.
                local.MoveKinematic(moverBody, {-4 + 0.1f * (i + 1), 0, 0}, glm::quat(1, 0, 0, 0));
            }
        });
        ExpectEnterStayExit(steps, c.name);
    }
}

TEST_F(Contacts, StaticTriggerIgnoresStaticWorld) {
    // The two shapes overlap from the start, but neither body can move, so the pair must produce
    // no events at all.
    AddBox({0, 0, 0}, {2, 2, 2}, BodyType::Static, 1, true);
    AddBox({0.5f, 0, 0}, {1, 1, 1}, BodyType::Static);
    Simulate(0.5f);
    EXPECT_TRUE(world.Events().empty());
}

TEST_F(Contacts, SleepingBodyInsideATriggerNeverLeaves) {
    AddGround();
    AddBox({0, 1, 0}, {3, 2, 3}, BodyType::Static, 1, true);
    const BodyId box = AddBox({0, 0.6f, 0}, {1, 1, 1});
    int exits = 0;
    // Exits are summed over all 300 steps, so one Exit at the moment the box falls asleep would be
    // caught.
    for (int i = 0; i < 300; ++i) {
        world.Step();
        exits += CountEvents(ContactPhase::Exit, true);
    }
    // Without this check the test could pass with the box still awake, which is not the case it is
    // for.
    EXPECT_TRUE(world.IsSleeping(box));
    EXPECT_EQ(exits, 0);
}

TEST_F(Contacts, RestingBoxReportsCollisionEnterThenStay) {
    const BodyId ground = AddGround();
    const BodyId box = AddBox({0, 1, 0}, {1, 1, 1});
    const auto steps = Record(world, 100, false);
    int enters = 0, exits = 0, firstEnter = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        enters += steps[i].enter;
        exits += steps[i].exit;
        if (steps[i].enter && firstEnter < 0)
            firstEnter = static_cast<int>(i);
    }
    // A single enter also means that the box did not bounce clear of the ground and land again.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(steps.back().stay, 1);
    // The event names both bodies; the normal pushes the box up.
    const ContactEvent& e = world.Events().front();
    EXPECT_TRUE((e.bodyA == box && e.bodyB == ground) || (e.bodyA == ground && e.bodyB == box));
    ASSERT_GT(e.contactCount, 0u);
    const glm::vec3 normal = world.Contacts()[e.firstContact].normal;
    // Either body may be listed as A. The normal points from B towards A, so its sign is turned
    // when the box is B.
    EXPECT_NEAR(e.bodyA == box ? normal.y : -normal.y, 1.0f, 1e-3f);
}

struct HitCase {
    const char* name;
    ShapeKind kind;
    BodyType target;
};

TEST_F(Contacts, HitAtFiveMetresASecondReportsThatRelativeSpeed) {
    const HitCase cases[] = {
        {"box into a static wall", ShapeKind::Box, BodyType::Static},
        {"sphere into a static wall", ShapeKind::Sphere, BodyType::Static},
        {"box into a resting box", ShapeKind::Box, BodyType::Dynamic},
        {"box into a kinematic wall", ShapeKind::Box, BodyType::Kinematic},
    };
    for (const HitCase& c : cases) {
        PhysicsWorld local;
        local.SetGravity({0, 0, 0});
        BodyDesc wall;
        wall.type = c.target;
        // The wall's near face is at x = 2.5, so the mover, reaching 0.5 ahead, touches it with
        // its centre at x = 2.
        wall.position = {3, 0, 0};
        const BodyId wallBody = local.CreateBody(wall);
        ShapeDesc wallShape;
        wallShape.size = {1, 3, 3};
        local.AddShape(wallBody, wallShape);
        BodyDesc mover;
        const BodyId moverBody = local.CreateBody(mover);
        ShapeDesc moverShape;
        moverShape.kind = c.kind;
        // Size serves the box and radius the sphere. Both give a half width of 0.5, so the
        // expected numbers hold for either kind.
        moverShape.size = {1, 1, 1};
        moverShape.radius = 0.5f;
        local.AddShape(moverBody, moverShape);
        local.SetLinearVelocity(moverBody, {5, 0, 0});
        bool seen = false;
        // Stops after the step that reports the hit, so the checks run once per case.
        for (int i = 0; i < 100 && !seen; ++i) {
            local.Step();
            for (const ContactEvent& e : local.Events()) {
                if (e.phase != ContactPhase::Enter)
                    continue;
                seen = true;
                // The speed reported is the one at impact; the mover's own speed after the step
                // would already show the bounce or stop.
                EXPECT_NEAR(glm::length(e.relativeVelocity), 5.0f, 0.5f) << c.name;
                ASSERT_GT(e.contactCount, 0u) << c.name;
                const WorldContact& p = local.Contacts()[e.firstContact];
                EXPECT_NEAR(p.point.x, 2.5f, 0.15f) << c.name;
                // From the wall towards the mover.
                const float towardsMover = e.bodyA == moverBody ? p.normal.x : -p.normal.x;
                EXPECT_NEAR(towardsMover, -1.0f, 1e-2f) << c.name;
            }
        }
        EXPECT_TRUE(seen) << c.name;
        // The hit stopped or bounced the mover: no tunnelling through.
        glm::vec3 p;
        local.GetPose(moverBody, &p, nullptr);
        // A dynamic target may be pushed along and the mover may follow it, so the limit holds
        // only for walls that stay put: contact at 2 plus 0.1 of overlap.
        if (c.target != BodyType::Dynamic) {
            EXPECT_LT(p.x, 2.1f) << c.name;
        }
    }
}

TEST_F(Contacts, DisablingAShapeEndsItsPairsRemovingOneDropsThem) {
    AddGround();
    const BodyId a = AddBox({0, 0.5f, 0}, {1, 1, 1});
    // lastShape changes with each AddBox, so it must be copied before the next box is added.
    const ShapeId shapeA = lastShape;
    AddBox({3, 0.5f, 0}, {1, 1, 1});
    const ShapeId shapeB = lastShape;
    Simulate(0.2f);
    ASSERT_EQ(CountEvents(ContactPhase::Stay, false), 2);

    // Disabling keeps the shape in the world, so its pair with the ground still ends with an Exit
    // on the next step.
    world.SetShapeEnabled(shapeA, false);
    world.Step();
    EXPECT_EQ(CountEvents(ContactPhase::Exit, false), 1);
    world.SetShapeEnabled(shapeA, true);
    // The box spent a step without support, so it is put back at its resting height to meet the
    // ground afresh.
    world.SetPose(a, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    world.Step();
    EXPECT_EQ(CountEvents(ContactPhase::Enter, false), 1);

    world.RemoveShape(shapeB);
    world.Step();
    // The removed shape is gone without an Exit. The one Stay left is box a on the ground.
    EXPECT_EQ(CountEvents(ContactPhase::Exit, false), 0);
    EXPECT_EQ(CountEvents(ContactPhase::Stay, false), 1);
}

TEST_F(Contacts, ChildShapesOfOneBodyReportPerShape) {
    AddGround();
    BodyDesc desc;
    // The shapes are 0.5 high, so this leaves a gap of 0.01 and both land almost at once.
    desc.position = {0, 0.26f, 0};
    const BodyId body = world.CreateBody(desc);
    ShapeDesc left;
    left.size = {0.5f, 0.5f, 0.5f};
    left.localPosition = {-1, 0, 0};
    ShapeDesc right = left;
    right.localPosition = {1, 0, 0};
    const ShapeId l = world.AddShape(body, left);
    const ShapeId r = world.AddShape(body, right);
    Simulate(0.5f);
    bool sawLeft = false, sawRight = false;
    for (const ContactEvent& e : world.Events()) {
        // A shape may be on either side of the event, so both sides are compared. Events for the
        // body as a whole would leave one of the two unseen.
        sawLeft |= e.shapeA == l || e.shapeB == l;
        sawRight |= e.shapeA == r || e.shapeB == r;
    }
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
}

}  // namespace
}  // namespace engine::testing
