// The crane_test ground played headless as a person plays it, through the engine's own
// pointer input: START, the cockpit's PICK once the hook is over the container, DROP once it
// is over the truck's drop area, every rope end dragged onto an anchor side after side (TRUCK
// SIDE between), DRIVE, and a hard crash that blasts the truck, tears every rope and throws
// the cargo to the ground. The readout and the buttons follow each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/rope/verlet_rope.h"
#include "engine/ui/text.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/crane_script.h"
#include "game/crane/crane_test_ground.h"
#include "game/crane/hook.h"
#include "game/crane/pick_drop_button.h"
#include "game/crane/pickable_model.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/flow/game_start.h"
#include "game/presentation/particle_manager.h"
#include "game/truck/camera_controller.h"
#include "game/truck/truck_script.h"
#include "support/allocation/allocation_counter.h"
#include "support/player.h"
#include "tests/game/anchor_on_screen.h"

namespace {

using Phase = game::CraneTestGround::Phase;

constexpr const char* kStart = "TestCanvas/StartButton";
constexpr const char* kSide = "TestCanvas/SideButton";
constexpr const char* kDrive = "TestCanvas/DriveButton";
constexpr const char* kHardHits = "TestCanvas/HardHitsButton";
constexpr const char* kGasPedal = "TestCanvas/DriveControls/Gas";

// The game started on its own assets and crane_test loaded, as `--scene crane_test` runs it.
class CraneTestScene : public ::testing::Test {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    cqtest::Player player{engine};
    std::string refused;
    game::CraneTestGround* ground = nullptr;
    game::TruckScript* truck = nullptr;
    game::CraneScript* crane = nullptr;
    game::PickableObject* cargo = nullptr;

    void SetUp() override {
        engine.prefs = &prefs;
        sdk.Install(engine);
        std::string error;
        ASSERT_TRUE(game::StartGame(engine, &error)) << error;
        engine.scenes.onLoadRefused = [this](const std::string&, const std::string& reason) {
            refused = reason;
        };
        ASSERT_TRUE(engine.scenes.LoadScene("crane_test"));
        engine.Step();
        ASSERT_EQ(refused, "");
        ground = engine.FindObjectOfType<game::CraneTestGround>();
        truck = engine.FindObjectOfType<game::TruckScript>();
        crane = engine.FindObjectOfType<game::CraneScript>();
        cargo = engine.FindObjectOfType<game::PickableObject>();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(crane, nullptr);
        ASSERT_NE(cargo, nullptr);
        engine.RunSeconds(0.5f);
    }

    std::string Readout() {
        return engine.Find("TestCanvas/Status/Text")->GetComponent<engine::Text>()->text;
    }
    std::string Headline() {
        const std::string all = Readout();
        return all.substr(0, all.find('\n'));
    }
    bool Shown(const char* path) { return engine.Find(path) != nullptr; }
    static std::string PathOf(const engine::Component* component) {
        return component != nullptr ? component->gameObject->Path() : "";
    }
    // The camera brain's blend to a newly live camera is over.
    void SettleCamera() { engine.RunSeconds(1.5f); }

    // START, then PICK once the hook hangs over the container, then DROP once it hangs over
    // the drop area, all by the player's taps; ends with the cargo on the truck.
    void LoadTheTruck() {
        ASSERT_TRUE(player.Tap(kStart));
        ASSERT_TRUE(
            player.RunUntil([&] { return crane->craneHook->GetDetectedPickable() != nullptr; }, 30,
                            "the hook over the container"));
        SettleCamera();
        game::CraneComponentsController* cockpit = game::CraneComponentsController::instance.Get();
        ASSERT_NE(cockpit, nullptr);
        ASSERT_TRUE(player.Tap(PathOf(cockpit->pickButton.Get())));
        ASSERT_TRUE(player.RunUntil([&] { return ground->CurrentPhase() == Phase::Dropping; }, 30,
                                    "the pick's end"));
        ASSERT_TRUE(
            player.RunUntil([&] { return crane->craneHook->GetDetectedDropArea() != nullptr; }, 30,
                            "the hook over the drop area"));
        EXPECT_NE(Readout().find("PRESS DROP"), std::string::npos) << Readout();
        ASSERT_TRUE(player.Tap(PathOf(cockpit->dropButton.Get())));
        ASSERT_TRUE(player.RunUntil([&] { return ground->CurrentPhase() == Phase::Securing; }, 30,
                                    "the drop's end"));
        engine.Step();  // the readout and the buttons follow on the next frame
    }

    // The free anchor of the cargo's current side nearest to the rope end END on screen.
    game::Hook* FreeAnchorFor(const game::Rope& end) {
        return gametest::NearestFreeAnchorOnScreen(engine, *cargo, end);
    }

    // Drags every offered rope end of SIDE onto a free anchor, one after another.
    void TieSide(const std::vector<engine::Ref<game::Rope>>& side) {
        SettleCamera();
        for (const engine::Ref<game::Rope>& ref : side) {
            game::Rope* end = ref.Get();
            ASSERT_NE(end, nullptr);
            game::Hook* anchor = FreeAnchorFor(*end);
            ASSERT_NE(anchor, nullptr) << "no free anchor left for " << end->gameObject->Path();
            const glm::vec3 at =
                engine::Camera::Main(engine)->WorldToScreenPoint(anchor->hookModel->Position());
            const int before = ground->AttachedRopes();
            ASSERT_TRUE(player.Drag(end->gameObject->Path(), glm::vec2(at), 12));
            ASSERT_TRUE(player.RunUntil([&] { return end->isAttached; }, 2,
                                        end->gameObject->Path() + " tied on"));
            EXPECT_EQ(ground->AttachedRopes(), before + 1);
            EXPECT_FALSE(anchor->isEmpty);
        }
    }
};

TEST_F(CraneTestScene, LoadsWithTheRigTheCargoTheTruckAndOnlyStartOffered) {
    for (const char* path : {"CraneRig/Crane", "Container", "FinishArea", "Walls/CrashBlock",
                             "FeedbackCanvas", kStart})
        EXPECT_NE(engine.Find(path), nullptr) << path;
    EXPECT_FALSE(Shown(kSide));
    EXPECT_FALSE(Shown(kDrive));
    EXPECT_FALSE(Shown("TestCanvas/DriveControls")) << "driving controls wait for the drive";
    EXPECT_EQ(Readout(), "PRESS START\nROPES 0 OF 0   DAMAGE 0");
    game::CameraController* cameras = game::CameraController::instance.Get();
    ASSERT_NE(cameras, nullptr);
    ASSERT_TRUE(cameras->objectLoadCam);
    EXPECT_TRUE(cameras->objectLoadCam->transform->IsChildOf(engine.Find("CraneRig")->transform));
    EXPECT_FALSE(cameras->objectLoadCam->ActiveSelf()) << "the overview shows until START";
    engine::GameObject* yard = engine.Find("Yard");
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(yard->tag, "Ground");
    EXPECT_EQ(yard->Layer(), 10);
    game::ParticleManager* particles = game::ParticleManager::Instance.Get();
    ASSERT_NE(particles, nullptr);
    for (const char* effect : {"HitCar", "TruckBlast", "TruckOverloaded", "RopeConnect"})
        EXPECT_NE(particles->SpawnParticle(effect, {0, 1, 0}, 0.5f), nullptr) << effect;
}

// Enter stands in for START; a second START, and TRUCK SIDE or DRIVE before securing, do
// nothing.
TEST_F(CraneTestScene, EnterStartsAndEarlyPressesOfTheLaterStepsDoNothing) {
    ground->ChangeSide();
    ground->Drive();
    EXPECT_EQ(ground->CurrentPhase(), Phase::Waiting);
    engine.input.QueueKey(engine::Key::Enter, true);
    engine.Step();
    engine.input.QueueKey(engine::Key::Enter, false);
    engine.Step();
    EXPECT_EQ(ground->CurrentPhase(), Phase::Picking);
    EXPECT_FALSE(Shown(kStart));
    EXPECT_TRUE(game::CameraController::instance->objectLoadCam->ActiveSelf());
    EXPECT_FALSE(Shown("Start Camera"));
    ground->StartLoading();
    ground->Drive();
    EXPECT_EQ(ground->CurrentPhase(), Phase::Picking);
    EXPECT_NE(Readout().find("CRANE TURNING TO THE CARGO"), std::string::npos) << Readout();
}

// The readout is written only when a figure changes: steady frames of the ground while it
// waits for START and while the ropes hang waiting to be tied allocate nothing.
TEST_F(CraneTestScene, SteadyFramesOfTheGroundAllocateNothing) {
    {
        engine.RunSeconds(2);
        cqtest::CountAllocations allocations;
        engine.RunSeconds(1);
        EXPECT_EQ(allocations.Count(), 0) << "waiting for START";
    }
    LoadTheTruck();
    engine.RunSeconds(2);  // the side camera's blend and the load's settling are over
    cqtest::CountAllocations allocations;
    engine.RunSeconds(1);
    EXPECT_EQ(allocations.Count(), 0) << "securing";
}

// The whole road by the player's hands, up to the crash.
TEST_F(CraneTestScene, PickDropTieEveryRopeDriveAndCrashUntilTheCargoFalls) {
    LoadTheTruck();
    EXPECT_FALSE(Shown("CraneRig")) << "the rig goes once the cargo is down";
    EXPECT_EQ(truck->myPickableObject.Get(), cargo);
    EXPECT_TRUE(cargo->transform->IsChildOf(truck->transform));
    const int total = ground->TotalRopes();
    ASSERT_EQ(total, static_cast<int>(truck->currentTruckDetail.ropeHooksLeft.size() +
                                      truck->currentTruckDetail.ropeHooksRight.size()));
    EXPECT_EQ(Readout(), "DRAG EACH ROPE END ONTO AN ANCHOR\nROPES 0 OF " + std::to_string(total) +
                             "   DAMAGE 0");
    EXPECT_FALSE(Shown(kSide)) << "offered after the first rope";

    TieSide(truck->currentTruckDetail.ropeHooksLeft);
    EXPECT_TRUE(Shown(kSide));
    EXPECT_FALSE(Shown(kDrive)) << "the right side is not tied yet";
    ASSERT_TRUE(player.Tap(kSide));
    TieSide(truck->currentTruckDetail.ropeHooksRight);
    EXPECT_EQ(ground->AttachedRopes(), total);
    engine.Step();
    ASSERT_TRUE(Shown(kDrive));

    ASSERT_TRUE(player.Tap(kDrive));
    EXPECT_EQ(ground->CurrentPhase(), Phase::Driving);
    EXPECT_FALSE(Shown(kSide));
    EXPECT_TRUE(Shown("TestCanvas/DriveControls"));
    std::vector<engine::VerletRope*> ropes;
    for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
        ropes.push_back(end->rope.Get());
    // The cargo rides on its own body, held by the ropes, as the truck pulls away.
    ASSERT_TRUE(player.Hold(kGasPedal, 2));
    ASSERT_TRUE(cargo->_rigidbody);
    EXPECT_FALSE(cargo->_rigidbody->isKinematic);
    EXPECT_GT(cargo->myObject->transform->Position().y, 1.4f) << "still on the bed";
    EXPECT_FALSE(cargo->myModel->HasTouchedGround());

    // Flat out into the crash block with hard hits (one blasts the truck): the cargo's body
    // is thrown off, every rope tears and the load lands on the yard; the readout says so.
    ASSERT_TRUE(player.Tap(kHardHits));
    for (int push = 0; push < 5 && !truck->HasBlasted(); ++push)
        ASSERT_TRUE(player.Hold(kGasPedal, 2));
    ASSERT_TRUE(truck->HasBlasted()) << "damage " << truck->GetDamage();
    EXPECT_EQ(cargo->myObject->transform->Parent(), nullptr) << "the body leaves the truck";
    engine.Step();
    EXPECT_EQ(Headline(), "FAILED: truck blast");
    ASSERT_TRUE(player.RunUntil([&] { return cargo->myModel->HasTouchedGround(); }, 10,
                                "the cargo on the ground"));
    int torn = 0;
    for (const engine::VerletRope* rope : ropes)
        torn += rope != nullptr && rope->IsTorn() ? 1 : 0;
    EXPECT_EQ(torn, total) << "every rope tears as the load is thrown off";
    engine.Step();
    EXPECT_EQ(Headline(), "FAILED: cargo on the ground");
}

// Every cargo kind goes the crane's whole way: it stands where the container stood, the hook
// finds it, lifts it and sets it down on the truck's bed, between the rims, offered for tying.
class CraneTestSceneCargo : public CraneTestScene,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(CraneTestSceneCargo, TheCraneLoadsItOntoTheTruck) {
    engine::Transform* bay = cargo->transform;
    engine::GameObject* root = engine::SceneBuilder::InstantiatePrefab(engine, GetParam());
    ASSERT_NE(root, nullptr);
    root->transform->SetPosition(bay->Position());
    root->transform->SetRotation(bay->Rotation());
    engine.Destroy(cargo->gameObject);
    cargo = root->GetComponent<game::PickableObject>();
    ASSERT_NE(cargo, nullptr);
    crane->pickableObject = cargo;
    ground->cargo = cargo;
    engine.Step();
    LoadTheTruck();
    EXPECT_EQ(truck->myPickableObject.Get(), cargo);
    engine.RunSeconds(1.5f);  // settled and frozen on the bed
    const glm::vec3 onBed =
        truck->transform->InverseTransformPoint(cargo->myObject->transform->Position());
    EXPECT_LT(std::abs(onBed.x), 0.3f) << "set down in the middle of the bed";
    EXPECT_GT(onBed.y, 1.4f) << "on the bed, not through it";
    EXPECT_LT(onBed.y, 2.6f);
    EXPECT_EQ(cargo->currentRopePlacer.Get(), cargo->ropeHooksPlacerLeft.Get())
        << "the left side is offered first";
}

INSTANTIATE_TEST_SUITE_P(Kinds, CraneTestSceneCargo,
                         ::testing::Values("cargo/crate", "cargo/pipe_bundle",
                                           "cargo/barrel_pallet", "cargo/logs", "cargo/machine"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = std::string(info.param).substr(6);  // "cargo/"
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
