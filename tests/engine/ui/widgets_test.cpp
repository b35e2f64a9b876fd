// Sliders, scroll views, toggles and filled images driven by injected pointers.
#include <gtest/gtest.h>

#include "engine/ui/fill_geometry.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using uitest::kCenter;

// Runs widgets through whole frames: a fixture builds them under the canvas, pointers are queued
// in screen pixels, a step delivers them, and the checks read values, rects, listener records or
// the draw list. Pointer input needs a step before its effect is read, while setters such as
// SetValue and SetFillAmount are checked at once. A drag left unreleased keeps pointer 0 down, so
// a test can go on with the same gesture. The radial fill tests need no engine and call the
// geometry functions directly.
class SliderTest : public uitest::UiTest {
  public:
    engine::Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    // The values handed to onValueChanged, oldest first.
    std::vector<float> changes;

    // A 600 x 60 slider centred on the screen: its track runs from x 240 to 840.
    SliderTest() {
        GameObject* root = MakeRect("Slider", {0, 0}, {600, 60});
        root->AddComponent<engine::Image>();
        GameObject* fillArea = MakeRect("FillArea", {0, 0}, {600, 60}, root);
        // The fill needs no size of its own: the slider moves its anchors, so a value of 0.75 puts
        // anchorMax.x at 0.75 of the fill area.
        fill = MakeRect("Fill", {0, 0}, {0, 0}, fillArea)->GetComponent<RectTransform>();
        GameObject* handleArea = MakeRect("HandleArea", {0, 0}, {600, 60}, root);
        handle = MakeRect("Handle", {0, 0}, {40, 40}, handleArea)->GetComponent<RectTransform>();
        handle->gameObject->AddComponent<engine::Image>();
        slider = root->AddComponent<engine::Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, DragSetsTheValueAndClampsAtTheEnds) {
    // Ends at x 690, which is 450 of the track's 600 pixels, or 0.75. The finger stays down for
    // the moves below.
    Drag(kCenter, kCenter + glm::vec2(150, 0), 5, 0, false);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-3f);
    engine.input.QueuePointerMove(0, kCenter + glm::vec2(900, 0));  // far past the end
    engine.Step(1);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    engine.input.QueuePointerMove(0, kCenter - glm::vec2(900, 0));
    engine.Step(1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    engine.input.QueuePointerUp(0, kCenter - glm::vec2(900, 0));
    engine.Step(2);
    // The handle sits at the value: its centre is on the track's left end.
    EXPECT_NEAR(handle->ScreenRect().Center().x, 240.0f, 0.5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 0.0f);
}

TEST_F(SliderTest, ValuesFromCodeClampToTheRange) {
    struct Case {
        float min, max, set, expected;
        bool whole;
    };
    // With whole numbers 2.6 rounds to the nearest, 3. NaN must end at 0; it needs care because
    // comparisons with NaN are false, so a plain clamp can let it through.
    const Case cases[] = {
        {0, 1, 1.7f, 1, false}, {0, 1, -3, 0, false},  {2, 10, 5.5f, 5.5f, false},
        {2, 10, 0, 2, false},   {0, 4, 2.6f, 3, true}, {0, 1, NAN, 0, false},
    };
    for (const Case& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        // The limits go in first because the value is clamped to the range in force. The slider
        // may still hold a value outside it, such as the 0 left by the second case when 2..10
        // arrives.
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(SliderTest, WithoutMoveOnPressAPressKeepsTheValueAndADragMovesItByTheTravel) {
    slider->moveOnPress = false;
    slider->SetValue(0.25f);
    // Drops anything reported by the SetValue above, so that an empty list below speaks for the
    // press alone.
    changes.clear();
    // Pressed far from the handle (at 0.75 of the track): nothing moves ...
    Drag(kCenter + glm::vec2(150, 0), kCenter + glm::vec2(150, 0), 1, 0, false);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_TRUE(changes.empty());
    // ... and 60 px of travel (a tenth of the track) moves the value by a tenth.
    engine.input.QueuePointerMove(0, kCenter + glm::vec2(210, 0));
    engine.Step(1);
    EXPECT_NEAR(slider->Value(), 0.35f, 1e-3f);
    // Travel from the press is now 750 pixels, or 1.25 of the track. Added to 0.25 that makes 1.5,
    // beyond the maximum.
    engine.input.QueuePointerMove(0, kCenter + glm::vec2(900, 0));
    engine.Step(1);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "still clamped";
    engine.input.QueuePointerUp(0, kCenter + glm::vec2(900, 0));
    engine.Step(1);
}

TEST_F(SliderTest, NotInteractableIgnoresDrags) {
    slider->interactable = false;
    Drag(kCenter, kCenter + glm::vec2(200, 0));
    // A slider that took this drag would end at 500 / 600, about 0.83.
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

class ScrollTest : public uitest::UiTest {
  public:
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
    // Shared by all ten items, so it tells that some item was clicked but not which.
    int itemClicks = 0;

    // A 400 x 400 viewport over a 1000-high list of ten 100-high items (top first).
    ScrollTest() {
        GameObject* view = MakeRect("View", {0, 0}, {400, 400});
        view->AddComponent<engine::Image>();
        // Keeps taps outside the view from reaching the items that hang below it, as the tap test
        // checks.
        view->AddComponent<engine::Mask>();
        GameObject* list = MakeRect("Content", {0, 0}, {0, 1000}, view);
        content = list->GetComponent<RectTransform>();
        // Stretched across the view's width and hung from its top edge, the content has an
        // anchored y equal to the distance scrolled: 0 at the top and 1000 - 400 = 600 at the
        // bottom.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 10; ++i) {
            engine::Button* item = MakeButton("Item", {0, 0}, {400, 100}, &itemClicks, list);
            RectTransform* rect = item->gameObject->GetComponent<RectTransform>();
            rect->anchorMin = rect->anchorMax = {0.5f, 1};
            rect->pivot = {0.5f, 1};
            // Item i starts 100 * i below the content's top, so item 3 reaches the top of the view
            // at a scroll of 300.
            rect->SetAnchoredPosition({0, -100.0f * i});
            items.push_back(rect);
        }
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        // Clamped and without inertia, the content stays where the finger leaves it, which allows
        // exact checks. Tests of the spring and the glide change these settings themselves.
        scroll->movementType = engine::MovementType::Clamped;
        scroll->inertia = false;
        engine.Step(1);
    }
};

TEST_F(ScrollTest, DragMovesTheContentAndStopsAtTheEnds) {
    // The normalized position counts from the bottom: 1 is the top of the list and 0 its end.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    Drag(kCenter, kCenter + glm::vec2(0, 300));
    EXPECT_NEAR(content->AnchoredPosition().y, 300.0f, 0.5f);
    EXPECT_EQ(itemClicks, 0) << "a drag over the items is not a tap on one";
    // The content is already at 300, so this drag asks for 1800 and is held at 600.
    Drag(kCenter, kCenter + glm::vec2(0, 1500));
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 0.5f) << "clamped at the bottom";
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    Drag(kCenter, kCenter - glm::vec2(0, 1500));
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f) << "clamped at the top";
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollTest, ElasticOverscrollSpringsBack) {
    scroll->movementType = engine::MovementType::Elastic;
    // Pulls the content down from the top of the list. The finger stays down so that the stretch
    // can be read before the spring acts.
    Drag(kCenter, kCenter - glm::vec2(0, 300), 10, 0, false);
    float stretched = content->AnchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -300.0f) << "rubber band: less than the finger moved";
    engine.input.QueuePointerUp(0, kCenter - glm::vec2(0, 300));
    engine.Step(90);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollTest, FlickGlidesOnAfterRelease) {
    scroll->inertia = true;
    // Covers 300 pixels in four frames, 75 each, and leaves another 300 of scroll range for the
    // glide.
    Drag(kCenter - glm::vec2(0, 150), kCenter + glm::vec2(0, 150), 4);
    float released = content->AnchoredPosition().y;
    engine.Step(20);
    float later = content->AnchoredPosition().y;
    EXPECT_GT(later, released + 10.0f);
    engine.Step(300);
    EXPECT_LE(content->AnchoredPosition().y, 600.5f);
    // Compared with zero this leaves practically no slack: the glide has to stop, not merely
    // become slow.
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0.0f);
}

TEST_F(ScrollTest, TapOnAnItemStillClicksIt) {
    Tap(kCenter + glm::vec2(0, 150));  // the first item spans y 1060..1160
    EXPECT_EQ(itemClicks, 1);
    // This is y 710, under the view's lower edge at 760. The fifth item spans 660..760 there and
    // would take the tap without the mask.
    Tap(kCenter + glm::vec2(0, -250));  // below the viewport: masked away
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollTest, NormalizedPositionAndSnapping) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 0.5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 300.0f, 0.5f);
    scroll->SnapTo(items[3], 0);
    EXPECT_NEAR(content->AnchoredPosition().y, 300.0f, 0.5f);
    scroll->SnapTo(items[9], 0);  // cannot bring the last item to the top: clamped
    EXPECT_NEAR(content->AnchoredPosition().y, 600.0f, 0.5f);
    // The second argument is the time the move takes. The content travels from 600 to 100 and must
    // be under way after 15 frames and there after 45, so the counts depend on the length of a
    // step.
    scroll->SnapTo(items[1], 0.5f);
    engine.Step(15);
    float halfway = content->AnchoredPosition().y;
    EXPECT_LT(halfway, 600.0f);
    EXPECT_GT(halfway, 100.0f);
    engine.Step(30);
    EXPECT_NEAR(content->AnchoredPosition().y, 100.0f, 0.5f);
}

}  // namespace

namespace {

class ToggleTest : public uitest::UiTest {};

TEST_F(ToggleTest, TapFlipsAndShowsTheCheckMark) {
    GameObject* box = MakeRect("Sound", {0, 0}, {120, 120});
    box->AddComponent<engine::Image>();
    engine::Image* check = MakeImage("Check", {0, 0}, {80, 80}, box);
    // The mark covers the middle of the box, where the taps land, so it is left out of hit testing
    // and the box takes them.
    check->raycastTarget = false;
    auto* toggle = box->AddComponent<engine::Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle starts on, which is why the first tap reports false and the second true.
    EXPECT_TRUE(toggle->IsOn());
    Tap(kCenter);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->IsEnabled());
    Tap(kCenter);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->IsEnabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

class FillTest : public uitest::UiTest {};

TEST_F(FillTest, FillAmountClampsToZeroToOne) {
    engine::Image* bar = MakeImage("Health", {0, 0}, {400, 40});
    bar->type = engine::ImageType::Filled;
    // Both ends hold for values outside 0 to 1, and NaN counts as empty.
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}, {1, 1}};
    for (auto [set, expected] : cases) {
        bar->SetFillAmount(set);
        EXPECT_FLOAT_EQ(bar->FillAmount(), expected) << set;
    }
}

TEST_F(FillTest, HorizontalFillDrawsThatShareOfTheBar) {
    engine::Image* bar = MakeImage("Health", {0, 0}, {400, 40});
    bar->type = engine::ImageType::Filled;
    bar->SetFillAmount(0.25f);
    engine.Step(1);
    const auto& commands = ui.DrawList().Commands();
    // Stops the test before commands[0] is read from an empty list.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].rect.width, 100.0f);
    // The bar's left edge is at x 340 on the screen, so -200 shows that the rect is given relative
    // to the bar's centre.
    EXPECT_FLOAT_EQ(commands[0].rect.x, -200.0f);  // from the left edge
    bar->fillOrigin = 1;
    bar->SetFillAmount(0);
    engine.Step(1);
    EXPECT_TRUE(ui.DrawList().Commands().empty()) << "an empty bar draws nothing";
}

TEST_F(FillTest, SlicedBarsGrowWithTheirEndsWholeAndPlainBarsAreCut) {
    engine::UiSprite pill;
    pill.name = "pill";
    pill.size = {64, 32};
    pill.border = {16, 0, 16, 0};
    // Added under the name that SetSprite asks for below.
    ui.sprites.Add(pill);
    engine::Image* bar = MakeImage("Fuel", {0, 0}, {400, 40});
    bar->SetSprite("pill");
    bar->type = engine::ImageType::Filled;
    bar->SetFillAmount(0.5f);
    struct Case {
        bool fillSliced;
        engine::UiDrawKind kind;
        float uRight;  // where the texture stops
    };
    for (Case c : {Case{false, engine::UiDrawKind::Quad, 0.5f},
                   Case{true, engine::UiDrawKind::Sliced, 1.0f}}) {
        // Both ways give a bar 400 * 0.5 = 200 wide. The plain one stops the texture at 0.5, while
        // the sliced one squeezes the whole picture into the shorter rect and keeps its 16-unit
        // ends.
        bar->fillSliced = c.fillSliced;
        engine.Step(1);
        const auto& commands = ui.DrawList().Commands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, c.kind) << c.fillSliced;
        EXPECT_FLOAT_EQ(commands[0].rect.width, 200.0f);
        EXPECT_FLOAT_EQ(commands[0].uv.z, c.uRight) << "a cut bar shows half its picture";
    }
    // The loop ends on the sliced case, so the list still holds that command, with the sprite's
    // border carried over unchanged.
    EXPECT_EQ(ui.DrawList().Commands()[0].border, glm::vec4(16, 0, 16, 0));
}

TEST(RadialFill, SweptAreaFollowsTheAmountOnASquare) {
    engine::UiRect square{-50, -50, 100, 100};
    // An eighth turn runs from an edge middle to a corner and covers a triangle of 50 * 50 / 2 =
    // 1250, which is 0.125 of the square's 10000.
    const float amounts[] = {0.125f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            for (float amount : amounts) {
                // The caller owns the buffer, sized for the largest sweep; RadialFill returns how
                // many vertices it wrote.
                engine::UiVertex vertices[engine::kMaxRadialVertices];
                engine::FillSettings fill{engine::FillMethod::Radial360, origin, clockwise, amount};
                int count = engine::RadialFill(square, {0, 0, 1, 1}, fill, vertices);
                // A square's sweep from an edge middle covers area in step with the angle.
                EXPECT_NEAR(engine::TriangleArea(vertices, count), 10000.0f * amount, 1.0f)
                    << "origin " << origin << " amount " << amount;
            }
        }
    }
    engine::UiVertex vertices[engine::kMaxRadialVertices];
    // An amount above 1 gives the full square, and the negative one below gives no vertices at
    // all.
    engine::FillSettings over{engine::FillMethod::Radial360, 0, true, 3.0f};
    EXPECT_NEAR(
        engine::TriangleArea(vertices, engine::RadialFill(square, {0, 0, 1, 1}, over, vertices)),
        10000.0f, 1.0f);
    engine::FillSettings none{engine::FillMethod::Radial360, 0, true, -1.0f};
    EXPECT_EQ(engine::RadialFill(square, {0, 0, 1, 1}, none, vertices), 0);
}

TEST(RadialFill, ClockwiseFromTheBottomGoesLeftFirst) {
    engine::UiRect square{-50, -50, 100, 100};
    engine::UiVertex vertices[engine::kMaxRadialVertices];
    engine::FillSettings fill{engine::FillMethod::Radial360, 0, true, 0.25f};
    int count = engine::RadialFill(square, {0, 0, 1, 1}, fill, vertices);
    // Without this an empty result would pass, since the loop below would check nothing.
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i)
        EXPECT_LE(vertices[i].position.x, 1e-3f)
            << "a quarter clockwise from the bottom is the lower left";
}

}  // namespace
