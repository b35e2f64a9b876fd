// Tying the crate down by hand: a rope end dragged with a finger onto a free anchor snaps on
// and is attached (anchor taken, ring and circle shrink away, the attach effect, sound and
// haptic); released off target or over a taken anchor it springs back to where it started.
// The ring follows the rope end on screen and its tint tells whether it reaches.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "tests/game/crane/securing_fixture.h"

namespace {

using securingtest::kLeftAnchors;
using securingtest::kLeftEnds;
using securingtest::SecuringTest;

const std::string kEnd1 = std::string(kLeftEnds) + "RopeEnd1";
const std::string kEnd2 = std::string(kLeftEnds) + "RopeEnd2";
const std::string kEnd3 = std::string(kLeftEnds) + "RopeEnd3";
const std::string kFront = std::string(kLeftAnchors) + "HookLeftFront";
const std::string kMiddle = std::string(kLeftAnchors) + "HookLeftMiddle";
const std::string kBack = std::string(kLeftAnchors) + "HookLeftBack";

class SecuringDrag : public SecuringTest {};

TEST_F(SecuringDrag, ARopeEndDroppedOnAFreeAnchorSnapsOnAndIsAttached) {
    ASSERT_TRUE(Secure());
    game::Rope* end = End(kEnd1);
    game::Hook* anchor = Anchor(kFront);
    ASSERT_TRUE(end && anchor);
    EXPECT_TRUE(anchor->circle->gameObject->ActiveInHierarchy()) << "the left side is offered";
    ASSERT_TRUE(DragOnto(kEnd1, kFront));
    EXPECT_TRUE(end->isAttached);
    EXPECT_FALSE(anchor->isEmpty);
    EXPECT_EQ(end->transform->Parent(), anchor->transform);
    EXPECT_LT(glm::distance(end->transform->Position(), anchor->hookLocation->Position()), 1e-3f);
    EXPECT_FALSE(end->IsEnabled());
    EXPECT_FALSE(end->dragHandle->IsEnabled());
    EXPECT_FALSE(end->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_TRUE(end->rope->tearingEnabled);
    run->RunSeconds(0.3f);
    EXPECT_NEAR(anchor->circle->transform->LocalScale().x, 0, 1e-4f);
    EXPECT_NEAR(end->ringInCanvas->transform->LocalScale().x, 0, 1e-4f);
    EXPECT_EQ(Attached(), 1);
    EXPECT_EQ(Spawned("RopeConnectEffect"), 1);
}

}  // namespace
