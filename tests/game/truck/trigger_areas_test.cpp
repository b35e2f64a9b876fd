// The trigger areas on real Bullet triggers: the finishes of the three modes and the camera
// zones report a vehicle once per entry however many of its colliders come in, the bonus
// finish wants the truck, the race finish tells the player's truck from the computer's, and
// the crane parking spot counts the tyres inside (the real trucks' wheels among them).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/data/game_run.h"
#include "game/truck/ai_truck.h"
#include "game/truck/camera_changer_trigger.h"
#include "game/truck/crane_parking_latch.h"
#include "game/truck/trigger_point_script.h"
#include "game/truck/truck_script.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::CameraChangerTrigger;
using game::TriggerPointScript;
using PointType = TriggerPointScript::TriggerType;
using ZoneType = CameraChangerTrigger::TriggerType;

// The area is 10 long, so it spans z 15 to 25; kOutside lies 30 metres short of its near edge.
constexpr glm::vec3 kArea{0, 0, 20};  // every area's centre, on the ground
constexpr glm::vec3 kOutside{0, 0, -15};

// Builds a flat yard in which areas and visitors are made in code, moved by Slide and judged by
// one shared counter, `reached`. Both Point and Zone add to that counter, so a test with several
// areas destroys each before making the next.
class TriggerAreas : public cqtest::EngineTest {
  public:
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    int reached = 0;

    // The preferences are attached before GameRun is bound. The ground box is 1 thick and centred
    // at -0.5, which puts its top at y = 0.
    TriggerAreas() {
        engine.prefs = &prefs;
        game::GameRun::Bind(engine);  // the computer truck reads the race number
        GameObject* ground = Make("Ground");
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    }

    // A trigger box 12 wide, 4 high and 10 long at kArea.
    GameObject* Area(const char* name) {
        GameObject* area = Make(name);
        area->transform->SetPosition(kArea);
        auto* box = area->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {12, 4, 10};
        box->center = {0, 2, 0};
        return area;
    }
    // The area is off while the component is added, so its type and listener are in place by the
    // time it becomes active.
    TriggerPointScript* Point(PointType type) {
        GameObject* area = Area("Finish");
        area->SetActive(false);
        auto* point = area->AddComponent<TriggerPointScript>();
        point->triggerType = type;
        point->OnReachAction.AddListener([this] { ++reached; });
        area->SetActive(true);
        return point;
    }
    CameraChangerTrigger* Zone(ZoneType type) {
        GameObject* area = Area("CameraZone");
        auto* zone = area->AddComponent<CameraChangerTrigger>();
        zone->triggerType = type;
        zone->OnReachAction.AddListener([this] { ++reached; });
        return zone;
    }

    // A real truck, held kinematic so the test moves it where it wants.
    GameObject* Truck(const char* prefab = "trucks/truck_2") {
        // Kinematic, so gravity and contacts don't push it off the path Slide gives it. The steps
        // after the move let physics take up the new position before a test starts counting.
        GameObject* truck = engine::SceneBuilder::InstantiatePrefab(engine, prefab);
        EXPECT_NE(truck, nullptr) << prefab;
        EXPECT_NE(truck->GetComponent<game::TruckScript>(), nullptr) << prefab;
        truck->GetComponent<engine::Rigidbody>()->isKinematic = true;
        truck->transform->SetPosition(kOutside);
        engine.Step(3);
        return truck;
    }
    // A body of one box collider: a crate, or (with an AITruck) the computer's truck.
    GameObject* Box(const char* name) {
        // Two high and centred one above the ground, so the box just reaches y = 0.
        GameObject* box = Make(name);
        box->transform->SetPosition(kOutside + glm::vec3(0, 1, 0));
        box->AddComponent<engine::BoxCollider>()->size = {2, 2, 4};
        box->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return box;
    }
    GameObject* Rival() {
        GameObject* rival = Box("Rival");
        rival->AddComponent<game::AITruck>();
        return rival;
    }
    // A loose tyre: a trigger sphere tagged "tyre" on a body of its own.
    GameObject* Tyre(float x) {
        // With radius 0.45 at height 0.5 the sphere clears the ground by 0.05. X sets its lane, so
        // several tyres can stand side by side.
        GameObject* tyre = Make("Tyre");
        tyre->tag = "tyre";
        tyre->transform->SetPosition({x, 0.5f, kOutside.z});
        auto* sphere = tyre->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.45f;
        sphere->isTrigger = true;
        tyre->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return tyre;
    }

    // Moves OBJECT's root to TO in STEPS even moves, a physics step or more each, so its
    // colliders cross the area's edge one after another as a driven truck's do.
    void Slide(GameObject* object, glm::vec3 to, int steps = 24) {
        // The start is read once, so the moves are equal: 35 metres in 24 moves is about 1.46
        // metres each, far less than the area's length of 10, and no collider can jump across it.
        const glm::vec3 from = object->transform->Position();
        for (int i = 1; i <= steps; ++i) {
            object->transform->SetPosition(glm::mix(from, to, static_cast<float>(i) / steps));
            engine.Step(2);
        }
        // Extra steps after the last move, so contacts made at the destination are reported before
        // the caller checks.
        engine.Step(2);
    }
    // Keeps the vehicle's own height, since kArea lies at ground level; x goes to 0, the middle of
    // the area.
    void DriveIn(GameObject* vehicle) {
        Slide(vehicle, kArea + glm::vec3(0, vehicle->transform->Position().y, 0));
    }
    void DriveOut(GameObject* vehicle) {
        Slide(vehicle, kOutside + glm::vec3(0, vehicle->transform->Position().y, 0));
    }
};

TEST_F(TriggerAreas, AFinishReportsTheTruckOncePerEntry) {
    Point(PointType::TruckParking);
    GameObject* truck = Truck();
    DriveIn(truck);
    EXPECT_EQ(reached, 1) << "frame, cab, bed and wheels came in: one truck";
    // The truck rests inside for two seconds, long enough to show that continued contact adds no
    // report.
    engine.RunSeconds(2);
    EXPECT_EQ(reached, 1) << "standing inside is not arriving again";
    DriveOut(truck);
    EXPECT_EQ(reached, 1);
    DriveIn(truck);
    EXPECT_EQ(reached, 2) << "a new entry is reported again";
}

TEST_F(TriggerAreas, ATruckDrivenOverTheFinishArrivesOnce) {
    Point(PointType::TruckParking);
    GameObject* truck = Truck();
    auto* script = truck->GetComponent<game::TruckScript>();
    // From here the truck is driven by the queued keys, not by Slide, so its wheels and body cross
    // the edge as physics carries them.
    script->ReadyForDriveOnly();  // the player's truck, on its wheels
    engine.RunSeconds(1);
    engine.input.QueueKey(engine::Key::Up, true);
    // The frame limit ends the loop if the truck never gets there. Its goal is z = 32, 7 metres
    // past the far edge at 25, so the rear has room to clear the area too.
    for (int frame = 0; frame < 60 * 12 && truck->transform->Position().z < kArea.z + 12; ++frame)
        engine.Step();
    engine.input.QueueKey(engine::Key::Up, false);
    ASSERT_GT(truck->transform->Position().z, kArea.z + 12) << "driven right through";
    EXPECT_EQ(reached, 1);
    // Reversing to z = 20 puts the truck's origin back at the centre; the second report shows that
    // the first exit was noticed.
    engine.input.QueueKey(engine::Key::Down, true);  // brake and back into it
    for (int frame = 0; frame < 60 * 15 && truck->transform->Position().z > kArea.z; ++frame)
        engine.Step();
    engine.input.QueueKey(engine::Key::Down, false);
    engine.RunSeconds(1);
    EXPECT_EQ(reached, 2) << "it left and came back";
}

// Sends the same three visitors through one area of each type in turn. Each visitor drives out
// before the next drives in, so a report can be put down to one visitor.
TEST_F(TriggerAreas, EachFinishReactsToItsOwnVehicles) {
    struct Case {
        PointType type;
        int truck, rival, crate;  // reports for each visitor
        const char* what;
    };
    const Case cases[] = {
        {PointType::TruckParking, 1, 0, 0, "the classic finish wants the player's truck"},
        {PointType::TruckParkingBonus, 1, 0, 0, "the bonus finish too, and nothing else"},
        {PointType::TruckParkingPvP, 1, 1, 0, "the race finish takes either truck"},
        {PointType::None, 0, 0, 0, "an area with no type does nothing"},
    };
    GameObject* truck = Truck();
    GameObject* rival = Rival();
    GameObject* crate = Box("Crate");
    for (const Case& c : cases) {
        TriggerPointScript* point = Point(c.type);
        // A fresh capture for each area, so the log counts below cover just that type's three
        // visits.
        engine::LogCapture log;
        const std::pair<GameObject*, int> visits[] = {
            {truck, c.truck}, {rival, c.rival}, {crate, c.crate}};
        for (const auto& [visitor, expected] : visits) {
            // Reset for each visitor, because the table gives expected reports per visitor and not
            // running totals.
            reached = 0;
            DriveIn(visitor);
            engine.RunSeconds(0.5f);
            DriveOut(visitor);
            EXPECT_EQ(reached, expected) << c.what << ": " << visitor->Name();
        }
        const bool race = c.type == PointType::TruckParkingPvP;
        // One truck and one rival visit each area, so the race finish logs each message once; the
        // crate adds to neither.
        EXPECT_EQ(log.Count("Check Trruck"), race ? 1 : 0) << c.what;
        EXPECT_EQ(log.Count("Check AI"), race ? 1 : 0) << c.what;
        // The next area stands in the same place and feeds the same counter, so this one has to be
        // gone first.
        engine.Destroy(point->gameObject);
        engine.Step();
    }
}

TEST_F(TriggerAreas, ATruckPutAwayInsideArrivesAgainWhenItComesBack) {
    Point(PointType::TruckParking);
    GameObject* truck = Truck();
    DriveIn(truck);
    ASSERT_EQ(reached, 1);
    // An area that waited for exits would still hold this truck as inside and would miss its
    // second arrival.
    truck->SetActive(false);  // its pairs end without an exit
    engine.Step(3);
    // Moved while inactive, so it reappears outside and has to cross the edge again to be counted.
    truck->transform->SetPosition(kOutside);
    truck->SetActive(true);
    engine.Step(3);
    DriveIn(truck);
    EXPECT_EQ(reached, 2);
}

// The expected numbers are totals over two passes: the truck's zone reports 1 + 1 = 2. A report
// per collider would give more, and a zone that never forgot its visitor would stop at 1.
TEST_F(TriggerAreas, ACameraZoneReportsItsVehicleOncePerEntry) {
    struct Case {
        ZoneType type;
        int truck, crate;
        const char* what;
    };
    const Case cases[] = {
        {ZoneType::ForTruck, 2, 0, "the truck's zone: twice in, twice reported"},
        {ZoneType::ForCrane, 0, 0, "the crane's zone ignores the truck"},
        {ZoneType::None, 0, 0, "a zone with no type does nothing"},
    };
    GameObject* truck = Truck();
    GameObject* crate = Box("Crate");
    for (const Case& c : cases) {
        CameraChangerTrigger* zone = Zone(c.type);
        const std::pair<GameObject*, int> visits[] = {{truck, c.truck}, {crate, c.crate}};
        for (const auto& [visitor, expected] : visits) {
            reached = 0;
            for (int pass = 0; pass < 2; ++pass) {
                DriveIn(visitor);
                engine.RunSeconds(0.5f);
                DriveOut(visitor);
            }
            EXPECT_EQ(reached, expected) << c.what << ": " << visitor->Name();
        }
        engine.Destroy(zone->gameObject);
        engine.Step();
    }
}

// Follows the list of tyres through entries, an exit and a tyre switched off inside. The list
// keeps the order of entry, so its ends show which tyre came or went.
TEST_F(TriggerAreas, TheParkingSpotCountsTheTyresInside) {
    TriggerPointScript* spot = Point(PointType::CraneParking);
    std::vector<GameObject*> tyres;
    // The lanes are x = -4, -2, 0, 2 and 4, all within the area's 12 metre width.
    for (int i = 0; i < 5; ++i)
        tyres.push_back(Tyre(-4.0f + 2.0f * i));
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 p = tyres[i]->transform->Position();
        Slide(tyres[i], {p.x, p.y, kArea.z}, 8);
        EXPECT_EQ(spot->tyres.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(spot->tyres.back().Get(), tyres[i]);
    }
    // Removing tyre 0 leaves 1, 2, 3, 4, so tyre 1 moves to the front.
    Slide(tyres[0], {-4, 0.5f, kOutside.z}, 8);
    EXPECT_EQ(spot->tyres.size(), 4u) << "one rolled out";
    EXPECT_EQ(spot->tyres.front().Get(), tyres[1]);
    EXPECT_FALSE(spot->IsCraneParked()) << "four tyres, but no crane among them";
    EXPECT_EQ(reached, 0);

    // Tyre 1 drops out and tyre 0 returns, leaving 2, 3, 4, 0. Had the inactive tyre stayed on the
    // list, the size would be 5.
    tyres[1]->SetActive(false);  // switched off inside: no exit comes
    engine.Step(3);
    Slide(tyres[0], {-4, 0.5f, kArea.z}, 8);
    EXPECT_EQ(spot->tyres.size(), 4u) << "the one switched off is no longer counted";
    for (const auto& tyre : spot->tyres)
        EXPECT_NE(tyre.Get(), tyres[1]);
}

// Checks the wheels of the prefabs themselves, once with four and once with six. Truck 2 brings
// exactly four tyres and still must not count as parked, so the number alone doesn't decide it.
TEST_F(TriggerAreas, ARealTrucksWheelsAreItsTyres) {
    struct Case {
        const char* prefab;
        size_t wheels;
    };
    for (const Case& c : {Case{"trucks/truck_2", 4}, Case{"trucks/truck_3", 6}}) {
        TriggerPointScript* spot = Point(PointType::CraneParking);
        GameObject* truck = Truck(c.prefab);
        DriveIn(truck);
        EXPECT_EQ(spot->tyres.size(), c.wheels) << c.prefab;
        for (const auto& tyre : spot->tyres)
            EXPECT_TRUE(tyre->CompareTag("tyre"));
        EXPECT_FALSE(spot->IsCraneParked()) << "a truck is not the crane";
        DriveOut(truck);
        EXPECT_EQ(spot->tyres.size(), 0u) << c.prefab;
        EXPECT_EQ(reached, 0);
        // The truck and the spot both go before the next case, which would otherwise have two
        // spots in the same place.
        engine.Destroy(truck);
        engine.Destroy(spot->gameObject);
        engine.Step();
    }
}

// Update answers true just on the step that enters the parked state, while Parked tells whether
// the state holds now: a crane present and exactly four tyres.
TEST(CraneParking, ParksOnceWhenTheFourthTyreComesInWithTheCrane) {
    struct Step {
        bool crane;
        int tyres;
        bool parks;
        const char* what;
    };
    // The rows are one continuous sequence, not separate cases. Going 4, 4, 5, 4 with the crane
    // inside gives true, false, false, true: the fifth tyre ends the parking, and returning to
    // four starts a new one.
    const Step steps[] = {
        {true, 1, false, "the crane's first tyre"},
        {true, 3, false, "three keep it waiting"},
        {true, 4, true, "the fourth parks it"},
        {true, 4, false, "standing parked: once, not every step"},
        {true, 5, false, "a fifth tyre is not parked"},
        {true, 4, true, "back to four: parked again"},
        {false, 4, false, "the crane gone"},
        {false, 0, false, "and its tyres"},
        {false, 4, false, "four tyres without a crane"},
        {true, 4, true, "the crane comes in on them"},
    };
    // One latch serves all the rows, since each answer depends on the state the row before left
    // behind.
    game::CraneParkingLatch latch;
    for (const Step& s : steps) {
        EXPECT_EQ(latch.Update(s.crane, s.tyres), s.parks) << s.what;
        EXPECT_EQ(latch.Parked(), s.crane && s.tyres == 4) << s.what;
    }
}

}  // namespace
