// The garage's two warnings (not enough cash, no advert to show) that its screens raise: a
// warning haptic, and the pop-up fades in, stays to be read and fades away, taking no taps;
// raised again while it shows, it starts over.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdk/test_sdk.h"
#include "engine/ui/canvas_group.h"
#include "garage_fixture.h"

namespace {

using garagetest::GarageTest;

struct Warning {
    const char* name;
    const char* popup;
    void (game::GarageController::*raise)();
};

class GarageWarning : public GarageTest, public ::testing::WithParamInterface<Warning> {
  public:
    float Alpha() {
        engine::GameObject* popup = Shown(GetParam().popup);
        const auto* group = popup ? popup->GetComponent<engine::CanvasGroup>() : nullptr;
        return group != nullptr ? group->alpha : -1;
    }
    void Raise() { (garage->*GetParam().raise)(); }
};

TEST_P(GarageWarning, BuzzesShowsForAWhileAndStartsOverWhenRaisedAgain) {
    ASSERT_TRUE(OpenGarage(2));
    EXPECT_EQ(Alpha(), 0) << "hidden until raised";
    const size_t haptics = sdk.haptics->requests.size();
    Raise();
    ASSERT_EQ(sdk.haptics->requests.size(), haptics + 1);
    EXPECT_EQ(sdk.haptics->requests.back().preset, engine::sdk::HapticPreset::Warning);
    engine.RunSeconds(0.4f);
    EXPECT_EQ(Alpha(), 1);
    engine.RunSeconds(1);
    EXPECT_EQ(Alpha(), 1) << "still there to be read";

    Raise();  // again while it shows: it stays the full time from now
    engine.RunSeconds(1.4f);
    EXPECT_EQ(Alpha(), 1);
    engine.RunSeconds(1);
    EXPECT_EQ(Alpha(), 0) << "gone by itself";
    // Never in the way of the garage's own buttons.
    EXPECT_TRUE(TapGarage("ExitButton"));
}

INSTANTIATE_TEST_SUITE_P(Both, GarageWarning,
                         ::testing::Values(Warning{"NotEnoughCash", "NotEnoughCash",
                                                   &game::GarageController::EnableCashNotEnough},
                                           Warning{"AdNotAvailable", "AdNotAvailable",
                                                   &game::GarageController::EnableAdNotAvailable}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
