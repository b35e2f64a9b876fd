// The garage in normal play: the menu's garage button opens it on the truck of the highest
// unlock, the arrows step between the unlocked trucks only (one truck on the turntable at a
// time), and the exit hands back to the menu's play screen with nothing of the garage left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage_fixture.h"
#include "support/allocation/allocation_counter.h"

namespace {

using garagetest::GarageTest;

// Drives the showroom through its buttons and checks which truck is on show, which arrows take
// taps and what the menu displays around a visit. A Stepping row gives the highest unlocked index,
// which is also where the garage opens, the taps to make from there and the state they should lead
// to. Indices count from zero while truck names count from one, so shown 2 goes with Truck3. The
// remaining tests follow a round trip to the menu and the turntable's steady frames.
struct Stepping {
    const char* name;
    int unlocked;
    std::vector<const char*> taps;  // "PrevButton" / "NextButton", in order
    int shown;
    const char* truck;
    bool prev;
    bool next;
};

class GarageStepping : public GarageTest, public ::testing::WithParamInterface<Stepping> {};

TEST_P(GarageStepping, ArrowsStepBetweenTheUnlockedTrucksOnly) {
    const Stepping& c = GetParam();
    ASSERT_TRUE(OpenGarage(2, c.unlocked));
    EXPECT_TRUE(IsShown("ExitButton"));
    for (const char* tap : c.taps)
        ASSERT_TRUE(TapGarage(tap)) << tap;
    engine.Step();
    EXPECT_EQ(game::GarageController::CurrentSelectedTruck(), c.shown);
    // ShownTrucks joins the names of all active trucks, so equality with one name also proves that
    // no second truck is left on the turntable.
    EXPECT_EQ(ShownTrucks(), c.truck);
    ASSERT_TRUE(IsShown("PrevButton"));
    ASSERT_TRUE(IsShown("NextButton"));
    // At either end the arrow stays visible and only stops taking taps, so being shown and being
    // interactable are checked separately.
    EXPECT_EQ(Interactable("PrevButton"), c.prev);
    EXPECT_EQ(Interactable("NextButton"), c.next);
    EXPECT_FALSE(IsShown("BuyPanel"));
    EXPECT_FALSE(IsShown("RepairingPanel"));
    EXPECT_FALSE(garage->tempTruck->ActiveInHierarchy()) << "the welcome's truck is put away";
}

// BackAndForth, for example, opens on index 2, steps to 1 and 0, then forward to 1: Truck2, with a
// neighbour on both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, GarageStepping,
    ::testing::Values(
        Stepping{"OnlyTheFirstTruck", 0, {}, 0, "Truck1", false, false},
        Stepping{"OpensOnTheHighestUnlock", 2, {}, 2, "Truck3", true, false},
        Stepping{"BackOne", 2, {"PrevButton"}, 1, "Truck2", true, true},
        Stepping{"BackToTheFirst", 2, {"PrevButton", "PrevButton"}, 0, "Truck1", false, true},
        Stepping{
            "BackAndForth", 2, {"PrevButton", "PrevButton", "NextButton"}, 1, "Truck2", true, true},
        Stepping{"EveryTruck", 4, {"PrevButton"}, 3, "Truck4", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageTest, ExitReturnsToThePlayScreenAndTheGarageButtonOpensItAgain) {
    ASSERT_TRUE(OpenGarage(2, 1));
    EXPECT_FALSE(WidgetShown("ClassicCard")) << "the play screen is hidden in the garage";
    EXPECT_FALSE(WidgetShown("TopBar")) << "the top bar's garage button is not offered in it";
    ASSERT_TRUE(TapGarage("ExitButton"));
    ASSERT_TRUE(player.RunUntil([] { return !Transitioning(); }, 5, "the menu to come back"));
    EXPECT_FALSE(IsShown("GarageUi")) << "nothing of the garage is left over the menu";
    EXPECT_TRUE(WidgetShown("ClassicCard"));
    EXPECT_TRUE(WidgetShown("TopBar"));
    EXPECT_EQ(ShownTrucks(), "Truck2") << "the showroom stays the menu's backdrop";

    ASSERT_TRUE(TapWhenReady("GarageButton"));
    ASSERT_TRUE(TapGarage("PrevButton"));
    EXPECT_EQ(ShownTrucks(), "Truck1");
    // OpenGarage's tap and the second opening make two entries. The test ends inside the garage,
    // so there is only one exit.
    EXPECT_EQ(log.Count("->Design: OnGarageEnter"), 2);
    EXPECT_EQ(log.Count("->Design: OnGarageExit"), 1);
}

TEST_F(GarageTest, TheTurntableTurnsTheShownTruckAndItsFramesAllocateNothing) {
    ASSERT_TRUE(OpenGarage(2, 0));
    engine::GameObject* truck = garage->_trucks[0].Get();
    ASSERT_NE(truck, nullptr);
    const glm::vec3 before = truck->transform->Forward();
    engine.RunSeconds(2);
    const glm::vec3 after = truck->transform->Forward();
    // Between two unit vectors a difference of 0.2 is a turn of about 11.5 degrees.
    EXPECT_GT(glm::length(after - before), 0.2f) << "the truck turns on the turntable";
    EXPECT_NEAR(after.y, 0, 1e-3f) << "about the upright axis only";
    // Counting starts only now, so allocations made while opening the garage and during the first
    // two seconds are left out.
    cqtest::CountAllocations allocations;
    engine.Step(60);
    EXPECT_EQ(allocations.Count(), 0) << "the showroom's steady frames";
}

}  // namespace
