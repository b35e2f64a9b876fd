// The display-only next-truck panel in the shipped garage: shown in normal play with the
// stored progress, kept out of the welcome, inside the screen and clear of the garage's own
// buttons, and never writing the store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/garage_controller.h"
#include "game/economy/new_item_unlocked.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"

namespace {

// Loads the garage scene into a test engine with an in-memory store and inspects the next-truck
// panel that the garage controller refers to. A test writes its progress into the store first,
// because OpenGarage starts the game and initialises the controller from there; Widget then
// fetches the panel from the controller. The mission number picks the view: 0 gives the welcome,
// while 3 and 5 give normal play. The layout cases repeat the opening at several screen sizes and
// compare rectangles in screen pixels.
constexpr const char* kWidget = "GarageCanvas/GarageUi/ProgressSlot/NextTruckProgress";

class GarageProgress : public ::testing::Test {
  public:
    // Members are destroyed in reverse order: the services go before the engine they are bound to,
    // and the store outlives the engine that holds a pointer to it.
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kit;

    GarageProgress() {
        engine.prefs = &prefs;
        sdk.Install(engine);
    }

    // Opens the shipped garage as the menu does: the scene, its controller's first frame,
    // then Init, at classic mission number MISSION.
    game::GarageController* OpenGarage(int mission, glm::vec2 screen = {1080, 2340}) {
        prefs.SetInt("CurrentClassicMissionNo", mission);
        kit = std::make_unique<Kite::ServicesBinding>(engine);
        std::string error;
        EXPECT_TRUE(game::StartGame(engine, &error)) << error;
        // Set before the scene loads, so the first frame is already laid out for this screen.
        engine.input.screenSize = screen;
        EXPECT_TRUE(engine.scenes.LoadScene("garage"));
        engine.Step();
        // The controller's object may be switched off in the scene, so a search that ignores the
        // active state backs up the ordinary one, and the object is then switched on.
        engine::GameObject* holder = engine.Find("GarageController");
        if (holder == nullptr)
            holder = FindInactive("GarageController");
        // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
        // returns a pointer, so the failure is recorded here and null is handed back.
        EXPECT_NE(holder, nullptr);
        if (holder == nullptr)
            return nullptr;
        holder->SetActive(true);
        engine.Step();
        // Read after a frame has run with the holder active, which gives the controller the chance
        // to register itself.
        game::GarageController* garage = game::GarageController::Instance.Get();
        EXPECT_NE(garage, nullptr);
        if (garage != nullptr)
            garage->Init();
        engine.Step();
        return garage;
    }

    // The object named NAME anywhere in the scene, switched on or not.
    static engine::GameObject* FindBelow(engine::GameObject* object, const std::string& name) {
        // Depth first, the object itself before its children: the first match wins, and null means
        // that the name is nowhere below.
        if (object->Name() == name)
            return object;
        for (int i = 0; i < object->transform->ChildCount(); ++i)
            if (engine::GameObject* found =
                    FindBelow(object->transform->GetChild(i)->gameObject, name))
                return found;
        return nullptr;
    }
    engine::GameObject* FindInactive(const std::string& name) {
        for (const auto& root : engine.scenes.GetActiveScene()->Roots())
            if (engine::GameObject* found = FindBelow(root.get(), name))
                return found;
        return nullptr;
    }

    // Accepts null so that it can wrap OpenGarage directly; a garage that failed to open then ends
    // at the caller's null check instead of a crash.
    game::NewItemUnlocked* Widget(game::GarageController* garage) {
        if (garage == nullptr || !garage->truckProgression)
            return nullptr;
        return garage->truckProgression->GetComponent<game::NewItemUnlocked>();
    }
};

// With both truck indices at 1 the icons are truck_2 and truck_3, so sprite names run one ahead of
// the stored index. A lastVal of 3 fills the bar to 0.75.
TEST_F(GarageProgress, NormalPlayShowsTheStoredProgressWithoutWritingIt) {
    prefs.SetInt("currentUnlocked", 1);
    prefs.SetInt("UnlockedTrucks", 1);
    prefs.SetFloat("lastVal", 3);
    game::GarageController* garage = OpenGarage(5);
    game::NewItemUnlocked* widget = Widget(garage);
    ASSERT_NE(widget, nullptr) << "truckProgression is the next-truck panel";
    EXPECT_EQ(widget->gameObject->Path(), kWidget);
    EXPECT_FALSE(widget->progress);
    EXPECT_TRUE(widget->gameObject->ActiveInHierarchy());
    EXPECT_NEAR(widget->fillImage->FillAmount(), 0.75f, 1e-4f);
    EXPECT_EQ(widget->currentItemImage->SpriteName(), "truck_2");
    EXPECT_EQ(widget->newItemImage->SpriteName(), "truck_3");
    // The fallback of -1 differs from the stored values, so a deleted key would fail here just
    // like a changed one.
    EXPECT_FLOAT_EQ(prefs.GetFloat("lastVal", -1), 3);
    EXPECT_EQ(prefs.GetInt("currentUnlocked", -1), 1);
}

TEST_F(GarageProgress, TheWelcomeDoesNotShowIt) {
    game::GarageController* garage = OpenGarage(0);
    game::NewItemUnlocked* widget = Widget(garage);
    ASSERT_NE(widget, nullptr);
    // Checked through the hierarchy, because a hidden parent hides the panel even when its own
    // switch is on.
    EXPECT_FALSE(widget->gameObject->ActiveInHierarchy());
}

class GarageProgressLayout : public GarageProgress,
                             public ::testing::WithParamInterface<glm::vec2> {};

TEST_P(GarageProgressLayout, ItFitsTheScreenClearOfTheGaragesButtons) {
    const glm::vec2 screen = GetParam();
    game::NewItemUnlocked* widget = Widget(OpenGarage(3, screen));
    ASSERT_NE(widget, nullptr);
    const engine::UiRect r = widget->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    // Half a pixel of slack absorbs rounding from the canvas scale.
    EXPECT_LE(r.x + r.width, screen.x + 0.5f);
    EXPECT_LE(r.y + r.height, screen.y + 0.5f);
    for (const char* button : {"ExitButton", "PrevButton", "NextButton"}) {
        engine::GameObject* b = engine.Find(std::string("GarageCanvas/GarageUi/") + button);
        ASSERT_NE(b, nullptr) << button;
        const engine::UiRect o = b->GetComponent<engine::RectTransform>()->ScreenRect();
        // Two rectangles overlap when they cross on both axes. The comparisons are strict, so a
        // panel ending at x = 100 beside a button starting at 100 is clear of it.
        const bool overlap = r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                             o.y < r.y + r.height;
        EXPECT_FALSE(overlap) << "the panel covers " << button;
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, GarageProgressLayout,
                         ::testing::Values(glm::vec2{720, 1280}, glm::vec2{1080, 2340},
                                           glm::vec2{1440, 3200}),
                         [](const auto& info) {
                             // The sizes are cast to int because to_string on a float would put a
                             // decimal point in the test name.
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

}  // namespace
