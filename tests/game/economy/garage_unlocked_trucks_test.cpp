// The garage's count of unlocked trucks and its shown-truck index: both clamped to the
// trucks there are, and a stored count from outside (too big, negative, text, a decimal)
// read clamped with one log line instead of breaking the showroom.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "game/economy/garage_controller.h"
#include "tests/game/shipped_game_fixture.h"

namespace {

using game::GarageController;
using gametest::ShippedGameTest;

// Checks that truck indices stay within 0 to 5 on every route tried here: written through the
// controller, read back from a preference set directly, or chosen as the shown truck. The tests
// use this key to reach the stored value behind the controller's back, both to see what a write
// really left there and to plant values the controller would not have stored itself.
constexpr const char* kKey = "UnlockedTrucks";

struct Written {
    int value;
    int stored;
};

class UnlockedTrucksWrite : public ShippedGameTest,
                            public ::testing::WithParamInterface<Written> {};

TEST_P(UnlockedTrucksWrite, IsStoredClampedToTheTrucksThereAre) {
    GarageController::SetUnlockedTrucks(GetParam().value);
    // The fallback of -100 matches no expected value, so a key that was never written fails
    // instead of passing for 0.
    EXPECT_EQ(prefs.GetInt(kKey, -100), GetParam().stored);
    EXPECT_EQ(GarageController::UnlockedTrucks(), GetParam().stored);
}

// Both sides of the range are covered up to the integer limits: 7 and INT_MAX are stored as 5, -1
// and INT_MIN as 0.
INSTANTIATE_TEST_SUITE_P(Values, UnlockedTrucksWrite,
                         ::testing::Values(Written{0, 0}, Written{3, 3}, Written{5, 5},
                                           Written{7, 5}, Written{-1, 0}, Written{INT_MAX, 5},
                                           Written{INT_MIN, 0}));

struct Stored {
    const char* name;
    std::variant<std::monostate, int, float, std::string> value;
    int read;
    bool logged;
};

class UnlockedTrucksStored : public ShippedGameTest,
                             public ::testing::WithParamInterface<Stored> {};

TEST_P(UnlockedTrucksStored, IsReadClampedAndABadValueIsLoggedOnce) {
    const Stored& s = GetParam();
    // At most one of these branches runs. For monostate none does, which leaves the key absent.
    if (const int* i = std::get_if<int>(&s.value))
        prefs.SetInt(kKey, *i);
    if (const float* f = std::get_if<float>(&s.value))
        prefs.SetFloat(kKey, *f);
    if (const std::string* t = std::get_if<std::string>(&s.value))
        prefs.SetString(kKey, *t);
    // The capture opens after the value is planted, so it holds only what the reads log.
    engine::LogCapture log;
    EXPECT_EQ(GarageController::UnlockedTrucks(), s.read);
    // The second read must give the same answer without adding a log line, which is why a bad
    // value still counts 1 below.
    EXPECT_EQ(GarageController::UnlockedTrucks(), s.read);
    EXPECT_EQ(log.Count("\"UnlockedTrucks\" holds"), s.logged ? 1 : 0);
    if (s.logged) {
        EXPECT_TRUE(log.ContainsError("not a truck index 0..5"));
    }
    // The next unlock stores a sound value over it.
    GarageController::SetUnlockedTrucks(1);
    EXPECT_EQ(GarageController::UnlockedTrucks(), 1);
}

// A number out of range goes to the nearer end, but a value of the wrong type reads as 0 whatever
// it says: the text "3" does not become 3, nor 2.5 become 2.
INSTANTIATE_TEST_SUITE_P(Values, UnlockedTrucksStored,
                         ::testing::Values(Stored{"Absent", std::monostate{}, 0, false},
                                           Stored{"Two", 2, 2, false}, Stored{"Five", 5, 5, false},
                                           Stored{"Huge", 2000000000, 5, true},
                                           Stored{"Negative", -3, 0, true},
                                           Stored{"Text", std::string("lots"), 0, true},
                                           Stored{"NumberAsText", std::string("3"), 0, true},
                                           Stored{"Decimal", 2.5f, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedGameTest, TheShownTruckIsClampedBothWays) {
    for (const auto& [value, shown] : {std::pair{2, 2}, {9, 5}, {-4, 0}, {5, 5}}) {
        GarageController::SetCurrentSelectedTruck(value);
        EXPECT_EQ(GarageController::CurrentSelectedTruck(), shown) << "set to " << value;
    }
}

}  // namespace
