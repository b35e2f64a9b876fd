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

struct Raised {
    const char* name;
    const char* popup;
    bool cash;  // not enough cash, else no advert to show
};

class GarageWarning : public GarageTest, public ::testing::WithParamInterface<Raised> {};

TEST_P(GarageWarning, BuzzesShowsForAWhileAndStartsOverWhenRaisedAgain) {
    const Raised c = GetParam();
    ASSERT_TRUE(OpenGarage(2));
    game::GarageController* shown = game::GarageController::Instance.Get();
    ASSERT_NE(shown, nullptr);
    auto raise = [&] {
        if (c.cash)
            shown->EnableCashNotEnough();
        else
            shown->EnableAdNotAvailable();
    };
    auto alpha = [&]() -> float {
        engine::GameObject* popup = Shown(c.popup);
        const auto* group = popup ? popup->GetComponent<engine::CanvasGroup>() : nullptr;
        return group != nullptr ? group->alpha : -1;
    };
    EXPECT_EQ(alpha(), 0) << "hidden until raised";
    const size_t haptics = sdk.haptics->requests.size();
    raise();
    ASSERT_EQ(sdk.haptics->requests.size(), haptics + 1);
    EXPECT_EQ(sdk.haptics->requests.back().preset, engine::sdk::HapticPreset::Warning);
    engine.RunSeconds(0.4f);
    EXPECT_EQ(alpha(), 1);
    engine.RunSeconds(1);
    EXPECT_EQ(alpha(), 1) << "still there to be read";

    raise();  // again while it shows: it stays the full time from now
    engine.RunSeconds(1.4f);
    EXPECT_EQ(alpha(), 1);
    engine.RunSeconds(1);
    EXPECT_EQ(alpha(), 0) << "gone by itself";
    // Never in the way of the garage's own buttons.
    EXPECT_TRUE(TapGarage("ExitButton"));
}

INSTANTIATE_TEST_SUITE_P(Both, GarageWarning,
                         ::testing::Values(Raised{"NotEnoughCash", "NotEnoughCash", true},
                                           Raised{"AdNotAvailable", "AdNotAvailable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
