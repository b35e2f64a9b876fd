// The shipped main scene with its notification controller, the recording haptics stand-in
// and a look at which bars are on screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/sdk/test_sdk.h"
#include "game/presentation/notification_controller.h"
#include "tests/game/shipped_game_fixture.h"

namespace noticetest {

class NotificationTest : public gametest::ShippedGameTest {
  public:
    game::NotificationController* notices = nullptr;

    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(LoadSceneAlone("main"));
        engine.Step();  // the sound manager's first frame reads the haptics switch
        notices = game::NotificationController::instance.Get();
        ASSERT_NE(notices, nullptr) << "the main scene carries the notification controller";
        sdk.haptics->requests.clear();
    }

    // The messages of the bars on screen, in drawing order (the newest on top, last).
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& child : notices->gameObject->Children()) {
            const auto* bar = child->GetComponent<game::NotificationBarScript>();
            if (bar != nullptr && child->ActiveInHierarchy() && !child->IsDestroyed())
                shown.push_back(bar->Msg());
        }
        return shown;
    }
    long SoftPulses() const {
        const auto& requests = sdk.haptics->requests;
        return std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.kind == engine::sdk::HapticRequest::Kind::Pulse &&
                   request.preset == engine::sdk::HapticPreset::SoftImpact;
        });
    }
};

using Bars = std::vector<std::string>;

}  // namespace noticetest
