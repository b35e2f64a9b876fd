// UI authored in scene and prefab files: fields load, authored events reach their
// targets, and the shipped example prefab works under a canvas.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/ui/text.h"
#include "support/temp_assets.h"
#include "ui_fixture.h"

namespace {

using uitest::kCenter;

// A scene component with methods that authored UI events call.
class MenuScript : public engine::Behaviour {
  public:
    int plays = 0;
    // The slider in the test sends values from 0 to 1, so -1 means that SetVolume was not called.
    float volume = -1;
    std::string opened;
    void Play() { ++plays; }
    void SetVolume(float value) { volume = value; }
    void Open(std::string panel) { opened = panel; }
    // Ties the strings that a scene's "method" entries use to the member functions. The three
    // cover a call without a value, one given the widget's float and one given the authored "arg"
    // string.
    static void Reflect(engine::Reflector<MenuScript>& r) {
        r.Method("Play", &MenuScript::Play)
            .Method("SetVolume", &MenuScript::SetVolume)
            .Method("Open", &MenuScript::Open);
    }
};

class SceneDataTest : public uitest::UiTest {
  public:
    cqtest::TempAssets assets;
};

TEST_F(SceneDataTest, AuthoredClickCallsTheNamedMethod) {
    assets.Write("scenes/menu.json", R"({"objects": [
      {"id": "menu", "components": [{"type": "MenuScript"}]},
      {"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortOrder": 3}],
       "children": [
         {"id": "play", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 120],
             "anchoredPosition": [0, 300]},
            {"type": "Image", "color": "#33AA55"},
            {"type": "Button", "onClick": [
               {"target": "menu", "component": "MenuScript", "method": "Play"},
               {"target": "menu", "component": "MenuScript", "method": "Open", "arg": "Garage"}]}]},
         {"id": "music", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 60]},
            {"type": "Image"},
            {"type": "Slider", "value": 0.25, "onValueChanged": [{"target": "menu", "component": "MenuScript", "method": "SetVolume"}]}]}
       ]}
    ]})");
    // A second engine, apart from the fixture's, loads from the temporary directory. Input and
    // frames for this scene must go through game, so the fixture's Tap, which drives the other
    // engine, is no use here.
    engine::Engine game(engine::EngineSettings{assets.Dir(), 1});
    // At this size canvas units are pixels. The play button, anchored to the middle of the bottom
    // edge and raised by 300, is therefore centred at (540, 300), where the tap goes.
    game.input.screenSize = {1080, 1920};
    game.scenes.LoadScene("menu");
    game.Step(1);
    auto* menu = game.FindObjectOfType<MenuScript>();
    ASSERT_NE(menu, nullptr);
    auto* play = game.Find("canvas/play");
    ASSERT_NE(play, nullptr);
    EXPECT_NEAR(play->GetComponent<engine::RectTransform>()->ScreenRect().Center().y, 300.0f,
                0.01f);
    game.input.QueueTap({540, 300});
    game.Step(1);
    // One click runs both authored entries: Play raises the count and Open receives "Garage".
    EXPECT_EQ(menu->plays, 1);
    EXPECT_EQ(menu->opened, "Garage");
    // The slider passes its value to a method that takes a float.
    game.input.QueuePointerDown(0, {540 + 150, 960});
    // The slider is 600 wide and centred, so its track starts at x 240 and a press at 690 gives
    // 450 / 600 = 0.75. The press alone sets the value, with no move or release.
    game.Step(1);
    EXPECT_NEAR(menu->volume, 0.75f, 1e-3f);
}

TEST_F(SceneDataTest, BadUiDataIsRefusedWithTheFieldNamed) {
    assets.Write("prefabs/bad.json", R"({"root": {"components": [
      {"type": "RectTransform", "anchoredPosition": [1, 2, 3]},
      {"type": "Image", "imageType": "Tiled"}]}})");
    engine::Engine game(engine::EngineSettings{assets.Dir(), 1});
    // The check gathers errors from both components instead of stopping at the first, and they
    // come in the order of the components.
    std::vector<std::string> errors = engine::SceneBuilder::CheckPrefab(game, "bad");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("anchoredPosition"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("imageType"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("Sliced"), std::string::npos) << "lists the known values";
}

TEST_F(SceneDataTest, ShippedButtonPrefabWorksUnderACanvas) {
    EXPECT_TRUE(engine::SceneBuilder::CheckPrefab(engine, "ui/button").empty());
    engine::GameObject* button =
        engine::SceneBuilder::InstantiatePrefab(engine, "ui/button", canvas->transform);
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    Tap(kCenter);
    EXPECT_EQ(clicks, 1);
    auto* label = button->GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "PLAY");
    // The label's size is held to a range, 24 to 64, so the prefab's text may be fitted without
    // breaking the test.
    EXPECT_LE(label->AppliedFontSize(), 64.0f);
    EXPECT_GE(label->AppliedFontSize(), 24.0f);
}

TEST_F(SceneDataTest, InstantiatedCopiesKeepTheirAnchoredPlace) {
    engine::GameObject* icon = MakeRect("Coin", {100, 200}, {64, 64});
    auto* rect = icon->GetComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    // Set again once the anchors are at the parent's bottom-left corner, so that (100, 200) is
    // measured from there and not from the centre.
    rect->SetAnchoredPosition({100, 200});
    engine.Step(1);
    engine::GameObject* copy = engine.Instantiate(*icon, canvas->transform);
    auto* copyRect = copy->GetComponent<engine::RectTransform>();
    EXPECT_EQ(copyRect->AnchoredPosition(), glm::vec2(100, 200));
    // Moved through its Transform at once (as the reward icons are): the move sticks.
    copy->transform->SetPosition({500, 600, 0});
    // The frame's layout must keep the copy at (500, 600) and not return it to its anchored (100,
    // 200).
    engine.Step(1);
    EXPECT_NEAR(copyRect->ScreenRect().Center().x, 500.0f, 1e-3f);
    EXPECT_NEAR(copyRect->ScreenRect().Center().y, 600.0f, 1e-3f);
}

}  // namespace

// Lets the scene text create the component by the name in "type". It stands outside the unnamed
// namespace, whose members are still visible here.
CQ_REGISTER_COMPONENT(MenuScript)
