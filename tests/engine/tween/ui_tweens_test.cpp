// Tweens of UI values, in code and as authored animations.
#include "engine/tween/ui_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_runner.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Runs UI tweens against one panel that carries a rect, an image and a canvas group, made anew for
// each test. UiTween calls start tweens directly, while TweenAnimation components hold the same
// kind of tween as data and start it by id. Both rely on the TweenRunner added here to advance.
class UiTweenTest : public cqtest::EngineTest {
  protected:
    UiTweenTest() {
        engine.AddModule<TweenRunner>();
        panel = Make("panel");
        rect = panel->AddComponent<RectTransform>();
        image = panel->AddComponent<Image>();
        group = panel->AddComponent<CanvasGroup>();
    }
    GameObject* panel;
    RectTransform* rect;
    Image* image;
    CanvasGroup* group;
};

TEST_F(UiTweenTest, AnchoredPositionFillAndAlphaReachTheirEnds) {
    image->SetFillAmount(1);
    UiTween::AnchorPos(rect, glm::vec2(0, -250), 0.5f);
    UiTween::Fill(image, 0.25f, 0.4f);
    UiTween::Fade(group, 0, 0.2f);
    UiTween::Color(image, glm::vec4(0, 1, 0, 1), 0.2f);
    engine.RunSeconds(0.6f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -250, 1e-3f);
    EXPECT_NEAR(image->FillAmount(), 0.25f, 1e-5f);
    EXPECT_NEAR(group->alpha, 0, 1e-5f);
    EXPECT_EQ(image->color, glm::vec4(0, 1, 0, 1));
    // They belong to their components.
    UiTween::Fill(image, 1, 1);
    EXPECT_EQ(Tween::Kill(image), 1);
}

TEST_F(UiTweenTest, AuthoredSlideRestartsFromItsFirstPosition) {
    // The fields are filled in while the panel is inactive, so the component is fully set up
    // before it first becomes active.
    panel->SetActive(false);
    auto* slide = panel->AddComponent<TweenAnimation>();
    slide->id = "SlideComplete";
    slide->animationType = TweenAnimationType::AnchorPos;
    slide->endValue = glm::vec3(0, 500, 0);
    slide->duration = 0.5f;
    slide->autoPlay = false;
    panel->SetActive(true);
    // Placed after activation and before the first restart, so the slide starts from -800.
    rect->SetAnchoredPosition(glm::vec2(0, -800));
    EXPECT_TRUE(TweenAnimation::RestartOn(panel, "SlideComplete"));
    engine.RunSeconds(0.6f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 500, 1e-3f);
    // The panel now rests at 500. A restart must return to the remembered -800; starting from the
    // current place would leave it at 500.
    TweenAnimation::RestartOn(panel, "SlideComplete");
    engine.Step();
    EXPECT_LT(rect->AnchoredPosition().y, -700);  // slides in again from below
}

TEST_F(UiTweenTest, AFadeWithNothingToFadeIsReported) {
    GameObject* bare = Make("bare");
    bare->SetActive(false);
    auto* fade = bare->AddComponent<TweenAnimation>();
    fade->id = "ModeUIAnimTween";
    fade->animationType = TweenAnimationType::Fade;
    bare->SetActive(true);
    // Capture starts after activation, so the error has to come from the frame itself. The bare
    // object has neither component that a fade could act on.
    LogCapture log;
    engine.Step();
    EXPECT_TRUE(log.ContainsError("Fade animation needs a CanvasGroup or a graphic"));
    EXPECT_FALSE(fade->IsPlaying());
}

}  // namespace
}  // namespace engine
