// The vehicle's damage model on real contacts: what a hit counts, the re-arm delay, the
// cargo and the worker, the no-damage entitlement, the smoke stages, the blast (once) and
// the star rating.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/rope/verlet_rope.h"
#include "game/crane/pickable_object.h"
#include "game/economy/iap_controller.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using game::StarsForDamage;
using game::TruckScript;
using trucktest::TruckTest;

class DamageModel : public TruckTest {
  public:
    // A failed load is returned rather than asserted here, so that the calling test can stop with
    // ASSERT_TRUE before it touches a truck that is not there.
    bool Drive() {
        if (!Load())
            return false;
        HandOver();
        return true;
    }
    // One contact that counts nothing but arms hits a second later.
    void Arm() {
        // The speed is below what counts as a hit, so the damage stays as it was while the contact
        // still starts the re-arm delay.
        Ram(1.0f);
        Rearm();
        // A fatal assertion leaves only this helper, not the test that called it, so the test goes
        // on after a failure here.
        ASSERT_TRUE(truck->CanHit());
    }
    // Returns the index of the one visible stage, or -1 when none is shown.
    int ShownSmokeStage() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < truck->smokeParticles.size(); ++i) {
            if (truck->smokeParticles[i]->ActiveSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        }
        return count > 1 ? -2 : shown;  // -2: more than one stage at once
    }
};

struct HitCase {
    const char* name;
    float speed;  // m/s of the contact
    const char* tag;
    bool cargo;     // the block carries the cargo's model
    bool noDamage;  // "NoDamage" owned
    bool armed;     // hits armed by an earlier contact
    float damage;   // expected afterwards
    int hitEffects;
    int failureHaptics;
};

// A counted hit costs 10 unless a test changes the impact. Owning no-damage removes the cost but
// keeps the hit effect. A worker gives the failure haptic even at a slow speed and with no-damage
// owned, but like the other hits only once hits are armed.
const HitCase kHits[] = {
    {"slow contact", 1.0f, "Untagged", false, false, true, 0, 0, 0},
    {"hard hit", 5.0f, "Untagged", false, false, true, 10, 1, 0},
    {"hard hit before hits are armed", 5.0f, "Untagged", false, false, false, 0, 0, 0},
    {"hard hit by the cargo", 5.0f, "Untagged", true, false, true, 0, 0, 0},
    {"hard hit with no-damage owned", 5.0f, "Untagged", false, true, true, 0, 1, 0},
    {"slow worker", 1.0f, "worker", false, false, true, 0, 0, 1},
    {"slow worker with no-damage owned", 1.0f, "worker", false, true, true, 0, 0, 1},
    {"slow worker before hits are armed", 1.0f, "worker", false, false, false, 0, 0, 0},
};

class Hits : public DamageModel, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hits, CountAsTheRulesSay) {
    const HitCase& c = GetParam();
    ASSERT_TRUE(Drive());
    // The entitlement is set through a static call and does not belong to this truck, so each case
    // sets it, true or false, and none depends on what another left behind.
    game::IAPController::SetNoDamage(c.noDamage);
    if (c.armed)
        Arm();
    // The capture starts after arming, so the log count covers only the contact under test.
    engine::LogCapture log;
    Ram(c.speed, c.tag, c.cargo);
    EXPECT_FLOAT_EQ(truck->GetDamage(), c.damage);
    EXPECT_EQ(Spawned("HitCarEffect"), c.hitEffects);
    EXPECT_EQ(FailureHaptics(), c.failureHaptics);
    EXPECT_EQ(log.Count("Damage10"), c.damage > 0 ? 1 : 0);
    // A single counted hit brings up the first stage, index 0; without damage no smoke is shown.
    EXPECT_EQ(ShownSmokeStage(), c.damage > 0 ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Hits, ::testing::ValuesIn(kHits),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != 0; ++c) {
                                 // GoogleTest does not accept spaces or dashes in a parameter
                                 // name, so "slow contact" becomes "slowcontact". The cast matters
                                 // because isalnum is undefined for negative char values.
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

TEST_F(DamageModel, ASecondHitWithinASecondIsNotCountedOneAfterItIs) {
    ASSERT_TRUE(Drive());
    Arm();
    Ram(5.0f);
    EXPECT_FLOAT_EQ(truck->GetDamage(), 10);
    // A counted hit disarms the truck again, so the delay applies after each hit and not just
    // after the first contact.
    EXPECT_FALSE(truck->CanHit());
    Ram(5.0f);  // 0.5 s after the counted one
    EXPECT_FLOAT_EQ(truck->GetDamage(), 10);
    Rearm();
    Ram(5.0f);
    EXPECT_FLOAT_EQ(truck->GetDamage(), 20);
}

TEST_F(DamageModel, ASwitchedOffTruckTakesNoDamageAndIsNotArmedByContacts) {
    ASSERT_TRUE(Load());
    engine::LogCapture log;
    Ram(5.0f);  // still loading: the truck script is off
    EXPECT_EQ(log.Count("is switched off: the contact is ignored"), 1);
    Rearm();
    // The delay has passed and hits are still not armed, so the ignored contact did not start it.
    // That is why the contact after the hand-over is again a first one.
    EXPECT_FALSE(truck->CanHit());
    HandOver();
    Ram(5.0f);  // the first contact while driving only arms
    EXPECT_FLOAT_EQ(truck->GetDamage(), 0);
}

TEST_F(DamageModel, SmokeStagesGoFromLightToHeavyOneAtATime) {
    ASSERT_TRUE(Drive());
    ASSERT_EQ(truck->smokeParticles.size(), 3u);
    EXPECT_EQ(ShownSmokeStage(), -1);
    Arm();
    // Three stages serve four hits: the damage of 10, 20 and 30 shows stages 0, 1 and 2, and at 40
    // the index stays on the last stage instead of running past the end.
    for (int expected : {0, 1, 2, 2}) {
        Ram(5.0f);
        EXPECT_EQ(ShownSmokeStage(), expected);
        Rearm();
    }
}

TEST_F(DamageModel, ASingleSmokeStageIsNeverShown) {
    ASSERT_TRUE(Drive());
    // Two hits follow, so the damage does go up to 20 while the only stage left stays hidden.
    truck->smokeParticles.resize(1);
    Arm();
    Ram(5.0f);
    Rearm();
    Ram(5.0f);
    EXPECT_FLOAT_EQ(truck->GetDamage(), 20);
    EXPECT_FALSE(truck->smokeParticles[0]->ActiveSelf());
}

TEST_F(DamageModel, ReachingExactlyOneHundredBlastsOnceHowEverOftenItIsHitAfter) {
    ASSERT_TRUE(Drive());
    // Four hits of 25 land on 100 exactly, with no rounding in a float, so the test tells "at
    // least 100" from "more than 100".
    truck->SetDamageImpact(25);
    Arm();
    engine::LogCapture log;
    for (int hit = 1; hit <= 3; ++hit) {
        Ram(5.0f);
        Rearm();
    }
    EXPECT_FLOAT_EQ(truck->GetDamage(), 75);
    EXPECT_FALSE(truck->HasBlasted());
    EXPECT_EQ(Spawned("TruckBlastEffect"), 0);
    Ram(5.0f);
    EXPECT_FLOAT_EQ(truck->GetDamage(), 100);
    EXPECT_TRUE(truck->HasBlasted());
    EXPECT_EQ(Spawned("TruckBlastEffect"), 1);
    // Ordinary hits give no failure haptic, so this one comes from the blast.
    EXPECT_EQ(FailureHaptics(), 1);
    EXPECT_EQ(log.Count("Blast"), 1);
    for (int after = 0; after < 2; ++after) {
        Rearm();
        Ram(5.0f);
    }
    // Damage keeps adding up after the blast, 100 + 2 * 25, and is not capped at 100. Only the
    // effects of the blast are held to one time.
    EXPECT_FLOAT_EQ(truck->GetDamage(), 150);
    EXPECT_EQ(Spawned("TruckBlastEffect"), 1) << "a destroyed truck does not blast again";
    EXPECT_EQ(FailureHaptics(), 1);
    EXPECT_EQ(log.Count("Blast"), 1);
}

// The cargo riding on its own body (as for the drive) is thrown off, and every rope of the
// level tears easily from then on.
TEST_F(DamageModel, TheBlastThrowsTheCargoOffAndLetsTheRopesTear) {
    ASSERT_TRUE(Drive());
    engine::Scene& scene = *run->scenes.GetActiveScene();
    // The crate is the cargo item and the body its child; the collider, the rigid body and the
    // model all sit on the child, which is the part the blast throws.
    engine::GameObject* crate = run->CreateGameObject("Crate", scene);
    engine::GameObject* body = run->CreateGameObject("Body", crate->transform);
    body->transform->SetPosition(truck->transform->Position() + glm::vec3(0, 2.2f, -1.1f));
    body->AddComponent<engine::BoxCollider>()->size = {1.4f, 1, 2};
    auto* rigidbody = body->AddComponent<engine::Rigidbody>();
    rigidbody->mass = 5;
    body->AddComponent<game::PickableModel>();
    auto* cargo = crate->AddComponent<game::PickableObject>();
    cargo->myObject = body;
    cargo->_rigidbody = rigidbody;
    // The rope is tied to neither truck nor cargo, so it can only change if the blast reaches
    // ropes through the scene.
    auto* rope = run->CreateGameObject("Rope", scene)->AddComponent<engine::VerletRope>();
    truck->myPickableObject = cargo;
    run->RunSeconds(0.5f);  // settled on the bed

    truck->SetDamageImpact(100);
    Arm();
    // Measured after arming, so any shift from the slow contact is already part of the resting
    // height.
    const float restingHeight = body->transform->Position().y;
    Ram(5.0f);
    ASSERT_TRUE(truck->HasBlasted());
    EXPECT_EQ(body->transform->Parent(), nullptr) << "the body leaves the cargo item";
    EXPECT_TRUE(rope->tearingEnabled);
    EXPECT_FLOAT_EQ(rope->tearResistanceMultiplier, game::PickableObject::kBlastTearResistance);
    EXPECT_GT(body->transform->Position().y, restingHeight + 0.2f) << "thrown up";
}

TEST(StarRating, BordersOfTheDamageFigure) {
    const struct {
        float damage;
        int stars;
    } cases[] = {{0, 3}, {19.9f, 3}, {20, 2}, {49.9f, 2}, {50, 1}, {100, 1}, {-0.1f, 1}};
    // The borders belong to the worse rating: 19.9 still gives 3 stars and 20 gives 2. A figure
    // below zero falls through to 1 star, not to 3.
    for (const auto& c : cases)
        EXPECT_EQ(StarsForDamage(c.damage), c.stars) << c.damage;
}

struct StarCase {
    float impact;  // the damage of the one hit
    int stars;
};

class Stars : public DamageModel, public ::testing::WithParamInterface<StarCase> {};

TEST_P(Stars, TheTrucksStarsFollowItsDamageAtTheBorders) {
    ASSERT_TRUE(Drive());
    EXPECT_EQ(truck->GetStars(), 3);
    // The impact is replaced so that one hit brings the damage straight to the border. Arming adds
    // nothing, so the total equals the impact.
    truck->SetDamageImpact(GetParam().impact);
    Arm();
    Ram(5.0f);
    EXPECT_FLOAT_EQ(truck->GetDamage(), GetParam().impact);
    EXPECT_EQ(truck->GetStars(), GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(Borders, Stars,
                         ::testing::Values(StarCase{19.9f, 3}, StarCase{20, 2}, StarCase{49.9f, 2},
                                           StarCase{50, 1}));

}  // namespace
