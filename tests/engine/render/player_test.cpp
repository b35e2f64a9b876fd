// The level test kit against a small scene with a real camera: taps reach a button through
// the event system, a world crate is dragged through the physics picker, holds last as
// long as asked, and what goes wrong fails the test with a message saying what happened.
#include "support/player.h"

#include <memory>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/touch_drag.h"
#include "support/temp_assets.h"

namespace {

// Like a rope end: a touch switches its drag on, letting go switches it off.
class Grab : public engine::Behaviour,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler {
  public:
    void OnPointerDown(const engine::PointerEventData&) override {
        // The scene text gives the crate a TouchDrag that starts disabled, so it follows the
        // finger only between this call and OnPointerUp. Both handlers need a TouchDrag on the
        // same object, as the result of GetComponent is used directly.
        GetComponent<engine::TouchDrag>()->SetEnabled(true);
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        GetComponent<engine::TouchDrag>()->SetEnabled(false);
    }
};

// How long the last press on its object lasted, in real seconds.
class PressTimer : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
  public:
    // Stays -1 until the first press; each new press overwrites it, so held describes the latest
    // press only.
    float pressedAt = -1;
    float held = 0;
    void OnPointerDown(const engine::PointerEventData&) override {
        // Both ends of the press are read from the unscaled clock, so the time scale of the game
        // does not stretch or shrink the result.
        pressedAt = GetEngine().time.unscaledTime;
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        held = GetEngine().time.unscaledTime - pressedAt;
    }
};

// A portrait screen: a camera looking at a crate, a play button at the bottom and a
// panel over a second button at the top.
constexpr const char* kYard = R"({"objects": [
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"id": "crate", "name": "Crate", "position": [0, 2, 0], "components": [
        {"type": "BoxCollider"}, {"type": "TouchDrag", "enabled": false}, {"type": "Grab"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [
        {"id": "play", "name": "Play", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
             "sizeDelta": [400, 160], "anchoredPosition": [0, 200]},
            {"type": "Image"}, {"type": "Button"}, {"type": "PressTimer"}]},
        {"id": "shop", "name": "Shop", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
             "sizeDelta": [300, 120], "anchoredPosition": [0, -200]},
            {"type": "Image"}, {"type": "Button"}]},
        {"id": "panel", "name": "Panel", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
             "sizeDelta": [0, 600], "anchoredPosition": [0, -300]},
            {"type": "Image", "color": "#00000080"}]}]}
]})";

// Each test gets a fresh engine with the yard scene already running and a Player driving it. Tests
// act through the player and then read the result from the scene's own components.
class PlayerKit : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both files must be on disk before LoadBuildOrder and LoadScene look for them in the
        // assets folder.
        assets.Write("build.json", R"({"scenes": ["yard"]})");
        assets.Write("scenes/yard.json", kYard);
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        run = std::make_unique<engine::Engine>(settings);
        // Set before the scene loads, so the canvas and the camera see a portrait screen from
        // their first frame.
        run->input.screenSize = {1080, 1920};
        ASSERT_TRUE(run->scenes.LoadBuildOrder(nullptr));
        ASSERT_TRUE(run->scenes.LoadScene("yard"));
        run->Step(2);
        player = std::make_unique<cqtest::Player>(*run);
    }
    // The path must name an object in kYard, because the result of Find is used without a check.
    engine::Button* ButtonAt(const char* path) {
        return run->Find(path)->GetComponent<engine::Button>();
    }

    // Members are destroyed in reverse order: the player goes before the engine it was built on,
    // and the engine before the assets folder it was pointed at.
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> run;
    std::unique_ptr<cqtest::Player> player;
};

TEST_F(PlayerKit, ATapClicksTheButtonNamedByItsPath) {
    int clicks = 0;
    ButtonAt("Canvas/Play")->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(player->Tap("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    // A second tap shows that the first one let go properly: a press left hanging would not give a
    // second click.
    EXPECT_TRUE(player->Tap("Canvas/Play"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(PlayerKit, AHoldLastsAsLongAsAsked) {
    EXPECT_TRUE(player->Hold("Canvas/Play", 1.5f));
    // The press starts and ends on frames, so the time held may miss 1.5 s by up to one frame at
    // 60 a second, about 0.017 s.
    EXPECT_NEAR(run->Find("Canvas/Play")->GetComponent<PressTimer>()->held, 1.5f, 1.0f / 60);
}

TEST_F(PlayerKit, ADragCarriesAWorldColliderToWhereTheFingerLetsGo) {
    auto* camera = run->Find("Main Camera")->GetComponent<engine::Camera>();
    glm::vec2 start;
    // An ASSERT, since start has no value of its own and the target below is worked out from it.
    ASSERT_TRUE(player->ScreenPointOf("Crate", &start));
    // The crate stands straight ahead of the camera in x, so it starts at 540 and is dropped at
    // 840, still inside the 1080 wide screen.
    const glm::vec2 end = start + glm::vec2(300, -250);
    EXPECT_TRUE(player->Drag("Crate", end));
    const glm::vec3 seen = camera->WorldToScreenPoint(run->Find("Crate")->transform->Position());
    EXPECT_NEAR(seen.x, end.x, 1);
    EXPECT_NEAR(seen.y, end.y, 1);
    // One screen point stands for a whole line of world points, so the two checks above would
    // still pass if the crate had slid nearer or farther. This one pins the depth.
    EXPECT_NEAR(run->Find("Crate")->transform->Position().z, 0, 1e-3f) << "at its own depth";
    // Grab switches the drag off only in OnPointerUp, so this shows that the release reached the
    // crate too.
    EXPECT_FALSE(run->Find("Crate")->GetComponent<engine::TouchDrag>()->IsEnabled());
}

TEST_F(PlayerKit, WhatCannotBeTouchedFailsNamingWhy) {
    int clicks = 0;
    ButtonAt("Canvas/Shop")->onClick.AddListener([&] { ++clicks; });
    // The macro passes only if the tap raises exactly one nonfatal failure containing this text.
    // The panel comes after the shop in the canvas and reaches over it: with centred pivots it
    // spans 0 to 600 below the top edge, the shop 140 to 260.
    EXPECT_NONFATAL_FAILURE(player->Tap("Canvas/Shop"), "touches 'Canvas/Panel' first (UI)");
    EXPECT_EQ(clicks, 0) << "a covered button is not pressed";
    EXPECT_NONFATAL_FAILURE(player->Tap("Canvas/Shopp"), "no active object 'Canvas/Shopp'");
    // The canvas has a RectTransform, and so a place on the screen, but no Image of its own that a
    // touch could hit.
    EXPECT_NONFATAL_FAILURE(player->Tap("Canvas"), "on 'Canvas' touches nothing");
    // The camera sits at z -10 and the crate was in front of it at z 0, so z -20 is ten units
    // behind it.
    run->Find("Crate")->transform->SetPosition({0, 0, -20});
    run->Step(2);
    EXPECT_NONFATAL_FAILURE(player->Tap("Crate"), "cannot touch 'Crate': it is behind the camera");
    EXPECT_NONFATAL_FAILURE(player->Tap("Main Camera"),
                            "it has neither a RectTransform nor a collider");
}

TEST_F(PlayerKit, RunUntilWaitsForTheConditionOrFailsSayingWhatDidNotHappen) {
    // SetUp has already run two frames, so the wait is measured from here and not from zero.
    const float start = run->time.time;
    EXPECT_TRUE(
        player->RunUntil([&] { return run->time.time - start >= 0.5f; }, 2, "half a second"));
    EXPECT_NEAR(run->time.time - start, 0.5f, 1.0f / 60);
    EXPECT_NONFATAL_FAILURE(player->RunUntil([] { return false; }, 0.25f, "the truck leaving"),
                            "the truck leaving did not happen within 0.25 s of game time");
    // Game time stands still at scale 0, so a limit counted in game time alone would never run
    // out.
    run->time.timeScale = 0;  // paused: still ends
    EXPECT_NONFATAL_FAILURE(player->RunUntil([] { return false; }, 0.01f, "a paused wait"),
                            "a paused wait did not happen");
}

}  // namespace

// kYard asks for Grab and PressTimer by type name, and the loader can make them only once they are
// registered.
CQ_REGISTER_COMPONENT(Grab)
CQ_REGISTER_COMPONENT(PressTimer)
