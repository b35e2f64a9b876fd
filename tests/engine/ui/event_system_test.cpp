// Pointer events through the engine's own input: taps, blocking, pass-through and the
// world behind the UI.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using uitest::kCenter;

// Drives taps, presses and drags through the engine's input queue and checks which UI control or
// world object receives them. Buttons made by the fixture count their clicks in a test's local
// int, so a test queues pointer events, steps the engine so they are handled, then compares
// counts. A parameterised test switches off one permission at a time. For touches that reach the
// world, a picker replaces the ray cast and a component on the picked object's parent records the
// events.
class EventSystemTest : public uitest::UiTest {};

TEST_F(EventSystemTest, TapFiresClickOnce) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {200, 100}, &clicks);
    Tap(kCenter);
    EXPECT_EQ(clicks, 1);
    engine.Step(5);
    EXPECT_EQ(clicks, 1);
    // The button is 200 wide and so reaches 100 from the centre; 150 lies outside it.
    Tap(kCenter + glm::vec2(150, 0));  // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressAndReleaseOverSeveralFramesClicks) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {200, 100}, &clicks);
    engine.input.QueuePointerDown(0, kCenter);
    engine.Step(3);
    // Three frames of holding must not count as a click; only the release completes one.
    EXPECT_EQ(clicks, 0);
    // The pointer has moved by 5 in each direction, still within the button's half size of 100 by
    // 50, so press and release share a target.
    engine.input.QueuePointerUp(0, kCenter + glm::vec2(5, 5));
    engine.Step(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleasingAwayFromTheButtonDoesNotClick) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {200, 100}, &clicks);
    // The button's half height is 50, so a release 300 above the centre is well clear of it.
    Drag(kCenter, kCenter + glm::vec2(0, 300));
    EXPECT_EQ(clicks, 0);
}

struct BlockCase {
    const char* what;
    bool interactable;
    bool enabled;
    bool groupInteractable;
    bool groupBlocks;
    // Expected number of clicks from one tap; it is 1 only in the row where the four flags are
    // true.
    int clicks;
};

class ButtonStateTest : public uitest::UiTest, public ::testing::WithParamInterface<BlockCase> {};

// The group sits on the panel and the button is the panel's child, so the two group rows show that
// a parent's flags reach down to the button. Each failing row clears a single flag, which ties the
// lost click to that flag.
TEST_P(ButtonStateTest, ClicksOnlyWhenEverythingAllowsIt) {
    const BlockCase& c = GetParam();
    GameObject* panel = MakeRect("Panel", {0, 0}, {1080, 1920});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->interactable = c.groupInteractable;
    group->blocksRaycasts = c.groupBlocks;
    int clicks = 0;
    engine::Button* button = MakeButton("Play", {0, 0}, {200, 100}, &clicks, panel);
    button->interactable = c.interactable;
    button->SetEnabled(c.enabled);
    Tap(kCenter);
    EXPECT_EQ(clicks, c.clicks) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonStateTest,
    ::testing::Values(BlockCase{"all allowed", true, true, true, true, 1},
                      BlockCase{"button not interactable", false, true, true, true, 0},
                      BlockCase{"button component disabled", true, false, true, true, 0},
                      BlockCase{"group not interactable", true, true, false, true, 0},
                      BlockCase{"group blocks no raycasts", true, true, true, false, 0}));

TEST_F(EventSystemTest, NonInteractableButtonStillBlocksWhatIsBelow) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0}, {400, 400}, &below);
    // Made after "Below" and smaller than it, so the centre is covered by both. Refusing the click
    // must not hand the tap on to the button underneath.
    MakeButton("Above", {0, 0}, {200, 100}, &above)->interactable = false;
    Tap(kCenter);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0);
}

TEST_F(EventSystemTest, GroupThatBlocksNothingLetsTheTouchThroughToTheUiBelow) {
    int below = 0;
    MakeButton("Below", {0, 0}, {400, 400}, &below);
    GameObject* overlay = MakeCanvas("Overlay", 5);
    engine::Image* cover = MakeImage("Cover", {0, 0}, {1080, 1920}, overlay);
    Tap(kCenter);
    EXPECT_EQ(below, 0) << "an opaque overlay on a higher canvas catches the tap";
    // Added between the two taps, so the only thing that changes is whether the cover catches
    // pointers; the count below goes from 0 to 1.
    cover->gameObject->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Tap(kCenter);
    EXPECT_EQ(below, 1);
}

TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    int first = 0, second = 0, top = 0;
    MakeButton("First", {0, 0}, {200, 100}, &first);
    MakeButton("Second", {0, 0}, {200, 100}, &second);
    Tap(kCenter);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    GameObject* high = MakeCanvas("High", 10);
    MakeButton("Top", {0, 0}, {200, 100}, &top, high);
    // Raising the first canvas above it puts its buttons back on top.
    Tap(kCenter);
    EXPECT_EQ(top, 1);
    // 20 beats the 10 of the "High" canvas. Within the raised canvas the later sibling still wins,
    // so it is "second" that goes from 1 to 2.
    canvas->GetComponent<engine::Canvas>()->sortOrder = 20;
    Tap(kCenter);
    EXPECT_EQ(second, 2);
}

TEST_F(EventSystemTest, ImagesThatAreNotRaycastTargetsDoNotCatchPointers) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {200, 100}, &clicks);
    // Made after the button with the same rectangle, so it lies on top and would take the tap if
    // it were a raycast target.
    MakeImage("Label", {0, 0}, {200, 100})->raycastTarget = false;
    Tap(kCenter);
    EXPECT_EQ(clicks, 1);
}

// A world object that records what reaches it.
class WorldTarget : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
  public:
    int downs = 0, ups = 0, clicks = 0;
    glm::vec3 lastPoint{0};
    void OnPointerDown(const engine::PointerEventData& e) override {
        ++downs;
        // Copied out because the test compares the point after the tap is over.
        lastPoint = e.worldHit.point;
        EXPECT_TRUE(e.overWorld);
    }
    void OnPointerUp(const engine::PointerEventData&) override { ++ups; }
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
};

// Stands in for the physics ray cast: the left half of the screen shows the rope end.
class HalfScreenPicker : public engine::WorldPicker {
  public:
    // What a hit reports. The test sets it before the first tap and the picker does not own it.
    GameObject* object = nullptr;
    bool Pick(glm::vec2 p, engine::WorldPointerHit* hit) override {
        // 540 is half of the 1080 wide screen; from there rightwards nothing is hit.
        if (p.x >= 540)
            return false;
        hit->object = object;
        // Makes a point that can be traced back to the touch: (200, 300) on screen becomes (2, 0,
        // 3), and the test checks the 2.
        hit->point = glm::vec3(p.x / 100, 0, p.y / 100);
        hit->distance = 10;
        return true;
    }
};

TEST_F(EventSystemTest, UiOverTheWorldBlocksWorldTouches) {
    GameObject* ropeEnd = Make("RopeEnd");
    GameObject* ring = Make("Ring", ropeEnd->transform);  // handlers are found up the parents
    auto* target = ropeEnd->AddComponent<WorldTarget>();
    HalfScreenPicker picker;
    picker.object = ring;
    // The picker is a local of this test, so the event system is given a null picker again before
    // the test ends; otherwise it would keep a pointer to a dead object.
    ui.Events().SetWorldPicker(&picker);

    glm::vec2 world(200, 300);
    Tap(world);
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->clicks, 1);
    EXPECT_FLOAT_EQ(target->lastPoint.x, 2.0f);

    // A HUD panel over the same spot takes the touch; the world gets nothing.
    MakeImage("Hud", world - kCenter, {300, 300});
    // Pressed and released in separate steps, because the two queries below are about a pointer
    // that is still down.
    engine.input.QueuePointerDown(0, world);
    engine.Step(1);
    EXPECT_TRUE(ui.Events().IsPointerOverUI(0));
    EXPECT_TRUE(ui.Events().IsPointerPressingUI(0));
    engine.input.QueuePointerUp(0, world);
    engine.Step(1);
    // Both counts are still those of the first tap, so neither the press nor the release over the
    // panel leaked to the world.
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->ups, 1);

    // Where no UI and no world object is, nothing is hit.
    Tap({900, 300});
    EXPECT_EQ(target->downs, 1);
    ui.Events().SetWorldPicker(nullptr);
}

TEST_F(EventSystemTest, SeveralPointersPressDifferentButtonsAtOnce) {
    int gas = 0, left = 0;
    engine::Button* gasButton = MakeButton("Gas", {300, -700}, {200, 200}, &gas);
    engine::Button* leftButton = MakeButton("Left", {-300, -700}, {200, 200}, &left);
    // The offsets repeat the positions given to the buttons, so each pointer lands on the middle
    // of its own button.
    engine.input.QueuePointerDown(0, kCenter + glm::vec2(300, -700));
    engine.Step(1);
    engine.input.QueuePointerDown(1, kCenter + glm::vec2(-300, -700));
    engine.Step(1);
    EXPECT_TRUE(gasButton->IsPressed());
    EXPECT_TRUE(leftButton->IsPressed());
    // Lifting pointer 1 must end only its own press: "Left" clicks, while "Gas" stays pressed by
    // pointer 0 and has no click yet.
    engine.input.QueuePointerUp(1, kCenter + glm::vec2(-300, -700));
    engine.Step(1);
    EXPECT_TRUE(gasButton->IsPressed());
    EXPECT_FALSE(leftButton->IsPressed());
    EXPECT_EQ(left, 1);
    EXPECT_EQ(gas, 0);
}

TEST_F(EventSystemTest, HandlerThatDestroysItsButtonIsSafe) {
    int clicks = 0;
    engine::Button* button = MakeButton("Close", {0, 0}, {200, 100}, &clicks);
    // Fetched up front and captured by value, so the listener does not have to go through the
    // button it destroys.
    GameObject* object = button->gameObject;
    button->onClick.AddListener([this, object] { engine.Destroy(object); });
    Tap(kCenter);
    EXPECT_EQ(clicks, 1);
    // The button is gone by now, so a second tap at the same place finds nothing to click and the
    // count stays at 1.
    Tap(kCenter);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

CQ_REGISTER_COMPONENT(WorldTarget)
