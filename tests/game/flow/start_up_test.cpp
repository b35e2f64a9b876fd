// Start-up: the splash bar and its events, the bare start-scene loader, and the shipped
// game from the executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/test_sdk.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/image.h"
#include "game/data/game_data_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/splash_controller.h"
#include "game/flow/ui_loading.h"
#include "kit/utils/kite_services.h"
#include "support/run_process.h"
#include "tests/game/game_fixture.h"

namespace {

// A main scene of many roots, so that its asynchronous load spreads over several frames.
std::string BigMainScene() {
    // Gives 300 childless roots, Thing0 to Thing299, as scene text.
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 300; ++i)
        objects.push_back({{"name", "Thing" + std::to_string(i)}});
    return nlohmann::json{{"objects", objects}}.dump();
}

// Adds the test SDK and the kit's services to the game fixture. Members are destroyed in reverse
// order, so the kit binding goes before the SDK, and both go before the engine they were given.
class StartUp : public gametest::GameTest {
  public:
    engine::sdk::TestSdk sdk;
    std::unique_ptr<Kite::ServicesBinding> kite;

    StartUp() {
        sdk.Install(*run);
        kite = std::make_unique<Kite::ServicesBinding>(*run);
        // Takes the place of the empty main scene, whose load would have too few objects to spread
        // over frames.
        WriteScene("main", BigMainScene());
    }
    // Puts the given scene first and main second: "splash" gives ["splash", "main"], so main is
    // the next scene for a loader that goes by the build order. The order is read before the first
    // scene loads. No frame is run here, so a test can start capturing the log before the scene's
    // first frame.
    void UseBuildOrder(const std::string& first) {
        assets.Write("build.json", "{\"scenes\": [\"" + first + "\", \"main\"]}");
        std::string error;
        ASSERT_TRUE(run->scenes.LoadBuildOrder(&error)) << error;
        StartWith();
        run->scenes.LoadScene(first);
    }
    // Positions in the log of the lines naming each design event.
    static std::vector<std::string> DesignEvents(const engine::LogCapture& log) {
        // Holds the event names in log order, one entry for each matching line, so a test can
        // check both the order and that nothing was sent twice.
        std::vector<std::string> events;
        for (const engine::LogLine& line : log.lines) {
            for (const char* name : {"OnSDKInitialized", "KiteSplashLoading"})
                if (line.text.find(std::string("->Design: ") + name) != std::string::npos)
                    events.push_back(name);
        }
        return events;
    }
};

TEST_F(StartUp, SplashBarFillsToHalfThenFollowsTheLoadUntilMainReplacesIt) {
    // The image starts at 0.7, a value the bar should not have at the end of the fake progress, so
    // a match with Fill() shows that the controller drives the image.
    WriteScene("splash", R"({"objects": [
        {"name": "Splash", "components": [{"type": "SplashController", "_fillImage": "bar"}]},
        {"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform"},
                {"type": "Image", "imageType": "Filled", "fillAmount": 0.7}]}]}]})");
    UseBuildOrder("splash");
    engine::LogCapture log;
    run->Step();
    auto* splash = run->FindObjectOfType<game::SplashController>();
    ASSERT_NE(splash, nullptr);

    // Fake progress: one frame's duration per frame, until the bar is at half.
    const float frame = engine::Engine::kHeadlessFrameTime;
    float last = splash->Fill();
    EXPECT_NEAR(last, frame, 1e-5f);
    int frames = 1;
    // The limit of 100 frames turns a splash that never gets ready into a failed assertion instead
    // of an endless loop.
    while (!splash->ready && frames < 100) {
        run->Step();
        ++frames;
        // The frame that turns ready on is left out, since its step need not be exactly one
        // frame's duration.
        if (!splash->ready) {
            EXPECT_NEAR(splash->Fill() - last, frame, 1e-5f) << "frame " << frames;
        }
        last = splash->Fill();
    }
    ASSERT_TRUE(splash->ready);
    auto* bar = run->Find("Bar")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bar->FillAmount(), splash->Fill()) << "the image shows the bar";
    EXPECT_GE(last, 0.5f);
    // Steps are one frame long, so the bar can pass half only by a little; two frames is the
    // allowance.
    EXPECT_LT(last, 0.5f + 2 * frame);
    EXPECT_EQ(DesignEvents(log),
              (std::vector<std::string>{"OnSDKInitialized", "KiteSplashLoading"}));

    // The real load: each frame adds half of its progress, so the bar reaches 1 before the
    // many-rooted main scene is in.
    bool fullBeforeDone = false;
    // The frame count carries on from the first loop, so 200 limits both phases together.
    while (IsLoaded("splash") && frames < 200) {
        float before = splash->Fill();
        run->Step();
        ++frames;
        // The splash object goes with its scene, so its pointer must not be read after this frame.
        if (!IsLoaded("splash"))
            break;
        EXPECT_GE(splash->Fill(), before);
        EXPECT_LE(splash->Fill(), 1.0f);
        // Remembers whether any frame showed a full bar while main was still loading; later frames
        // cannot clear it.
        fullBeforeDone |= splash->Fill() == 1.0f && !IsLoaded("main");
    }
    EXPECT_TRUE(fullBeforeDone);
    EXPECT_FALSE(IsLoaded("splash"));
    EXPECT_TRUE(IsLoaded("main"));
    EXPECT_EQ(run->scenes.SceneCount(), 1);
    // The same capture has run since before the first frame, so a repeat during the real load
    // would make this more than 2.
    EXPECT_EQ(DesignEvents(log).size(), 2u) << "each event once per start";
}

TEST_F(StartUp, SplashSwitchesCrashCaptureOffAtQuit) {
    WriteScene("splash", R"({"objects": [{"name": "Splash", "components": [
        {"type": "SplashController"}]}]})");
    UseBuildOrder("splash");
    run->Step();
    // Capture has to be on first, or finding it off after the quit would prove nothing.
    EXPECT_TRUE(sdk.crashReporter->ExceptionCapture());
    run->SendApplicationQuit();
    EXPECT_FALSE(sdk.crashReporter->ExceptionCapture());
}

TEST_F(StartUp, StartSceneLoaderLoadsTheNextSceneWithoutABarOrEvents) {
    WriteScene("start", R"({"objects": [{"name": "Loader", "components": [
        {"type": "StartSceneLoader"}]}]})");
    UseBuildOrder("start");
    engine::LogCapture log;
    // Half a second gives the load of the 300 roots several frames to finish.
    run->RunSeconds(0.5f);
    EXPECT_FALSE(IsLoaded("start"));
    EXPECT_TRUE(IsLoaded("main"));
    engine::GameObject* loader = run->Find("Loader");
    ASSERT_NE(loader, nullptr) << "kept alive across the load";
    // Being in the persistent scene is why the loader is still found after its own scene has gone.
    EXPECT_EQ(loader->GetScene(), &run->scenes.PersistentScene());
    EXPECT_TRUE(DesignEvents(log).empty());
    // The loader, not a splash, has to handle the quit here, and it does so after its scene was
    // replaced.
    run->SendApplicationQuit();
    EXPECT_FALSE(sdk.crashReporter->ExceptionCapture());
}

TEST_F(StartUp, SplashOutsideTheBuildOrderSaysSoAndStays) {
    WriteScene("splash", R"({"objects": [{"name": "Splash", "components": [
        {"type": "SplashController"}]}]})");
    StartWith();
    run->scenes.LoadScene("splash");  // no build order read: the splash has no index
    engine::LogCapture log;
    // At one frame's duration a frame the bar needs about half a second to reach half, so one
    // second goes well past the point where the next scene is wanted.
    run->RunSeconds(1);
    EXPECT_TRUE(log.ContainsError("not in the build order"));
    EXPECT_TRUE(IsLoaded("splash"));
}

// Removes the folder in its destructor, so it is cleaned up even when a fatal assertion leaves the
// test early.
struct TempDir {
    std::string path = cqtest::MakeTempDir("cq-game");
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(ShippedGame, OpensTheSplashThenTheMainSceneWithItsManagers) {
    TempDir dir;
    std::string dump = dir.path + "/dump.json";
    // Runs the real executable as its own process. The preference file sits in the new folder, so
    // the game starts as on a first play, and the events and the final state come back through
    // files there.
    cqtest::ProcessResult result =
        cqtest::RunCranequay({"--headless", "--frames", "120", "--prefs", dir.path + "/p.db",
                              "--events", dir.path + "/events.jsonl", "--dump", dump});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The log, in order: the splash, its two design events, then the main scene.
    size_t at = 0;
    for (const char* line : {"scene loaded: splash", "Design: OnSDKInitialized",
                             "Design: KiteSplashLoading", "scene loaded: main"}) {
        // Each search starts where the last match was found, so a line that appears only earlier
        // in the log fails the test.
        size_t found = result.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " (in order) in:\n" << result.output;
        at = found;
    }
    // The kit's managers report from the splash on, once each, though the main scene
    // carries a copy of them too.
    std::vector<nlohmann::json> events;
    std::ifstream eventsFile(dir.path + "/events.jsonl");
    // The events file holds one JSON object a line.
    for (std::string line; std::getline(eventsFile, line);)
        events.push_back(nlohmann::json::parse(line));
    std::vector<std::string> names;
    for (const nlohmann::json& event : events)
        names.push_back(event["event"].get<std::string>());
    // The advert units fill half a second after the managers start.
    ASSERT_EQ(names, (std::vector<std::string>{
                         "Game:FirstGameEnter", "interstitial_loaded", "rewarded_loaded",
                         "ad_rewarded_loaded:", "Game:PlayerHasLeftTheGame"}));
    // Reading the first event is in range because the fatal check above fixed the list at five
    // names.
    EXPECT_LT(events[0]["time"].get<double>(), 0.5) << "sent before the splash bar is at half";
    nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    std::vector<std::string> scenes;
    // Scenes without objects are left out, so the list names just those that hold something.
    for (const auto& scene : state["scenes"])
        if (!scene["objects"].empty())
            scenes.push_back(scene["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"main", "garage", "DontDestroyOnLoad"}))
        << "the splash is gone, the main scene with the menu's garage backdrop and the "
           "kept-alive loader, transition and kit managers remain";
    // The quotes are part of the search, so only the whole string matches and not a longer name
    // that contains it.
    EXPECT_NE(state.dump().find("\"GameManager\""), std::string::npos);
    EXPECT_NE(state.dump().find("\"SoundManager\""), std::string::npos);
}

TEST(ShippedMainScene, IsALitQuaySeenByTheMainCameraAndHidesAsOne) {
    // Declared before the engine so that it outlives it: the engine keeps only a pointer to the
    // store.
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    prefs.SetInt("CurrentClassicMissionNo", 2);  // the menu's player, not the garage's welcome
    engine::Engine run;                          // the shipped assets
    run.prefs = &prefs;
    run.AddModule<engine::AudioModule>();
    engine::sdk::TestSdk sdk;
    sdk.Install(run);
    Kite::ServicesBinding kite(run);  // the main scene carries the kit's managers
    // Capturing starts before StartGame, so the check at the end covers errors from start-up as
    // well.
    engine::LogCapture log;
    ASSERT_TRUE(game::StartGame(run, nullptr));
    run.scenes.LoadScene("main");
    run.Step();
    // The menu hides the dressing under its start-up loading and shows it at the end; its
    // garage backdrop is taken off again, so only the main scene's own objects are seen.
    ASSERT_NE(game::UiLoading::Instance.Get(), nullptr);
    // At most 600 frames; the loop ends as soon as the loading is done.
    for (int frame = 0; frame < 60 * 10 && game::UiLoading::Instance->IsLoading(); ++frame)
        run.Step();
    // The garage's own renderers and lights would otherwise be counted along with the quay's.
    game::GameDataManager::LoadGarageScene(false);
    run.Step();

    engine::GameObject* dressing = run.Find("MainSceneThings");
    ASSERT_NE(dressing, nullptr);
    engine::Camera* camera = engine::Camera::Main(run);
    ASSERT_NE(camera, nullptr);
    // The camera must hang under the dressing, since that is what makes it go dark with the rest
    // below.
    EXPECT_TRUE(camera->transform->IsChildOf(dressing->transform));
    auto lights = run.FindObjectsOfType<engine::Light>();
    EXPECT_TRUE(std::any_of(lights.begin(), lights.end(), [](engine::Light* light) {
        return light->lightType == engine::LightType::Directional;
    })) << "a sun";
    EXPECT_NE(run.FindObjectOfType<engine::RenderSettings>(), nullptr);
    for (const char* part : {"Water", "QuayEdge", "Containers", "ParkedCrane", "Trucks"})
        EXPECT_NE(run.Find(std::string("MainSceneThings/") + part), nullptr) << part;
    EXPECT_GT(run.FindObjectsOfType<engine::MeshRenderer>().size(), 30u);

    game::GameManager::Instance->EnableMainSceneThings(false);
    // The search passes over hidden objects, so an empty result means that no renderer in the
    // scene sits outside the dressing.
    EXPECT_TRUE(run.FindObjectsOfType<engine::MeshRenderer>().empty());
    EXPECT_EQ(engine::Camera::Main(run), nullptr);
    EXPECT_NE(run.Find("SoundManager"), nullptr) << "the managers stay";
    // Goes through the whole run, the hiding included, and prints the text of any error it finds.
    for (const engine::LogLine& line : log.lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
