// The application loop over its backends: headless runs with frame limits and an
// offscreen screenshot at the end, windowed runs through SDL (on the offscreen driver in
// tests), and a clean failure when no window can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;

// Records what the loop delivers to a behaviour, so a test can tell how many frames ran and
// whether the quit notice came.
class Counter : public Behaviour {
  public:
    int frames = 0;
    bool quit = false;
    void Update() override { ++frames; }
    void OnApplicationQuit() override { quit = true; }
};

class AppLoop : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared: the scene needs the engine, and the
    // counter needs both.
    Engine engine;
    Scene& scene = engine.scenes.CreateScene("loop");
    Counter* counter = engine.CreateGameObject("Counter", scene)->AddComponent<Counter>();
    std::string dir = cqtest::MakeTempDir("app_loop");

    void TearDown() override {
        // TearDown runs before the members are destroyed, so the scenes are unloaded while the
        // engine is still whole.
        engine.scenes.UnloadAll();
        std::filesystem::remove_all(dir);
    }
    // The camera looks at the origin from 6 units back and 1 up. The box keeps its default
    // position, which puts it in the middle of the picture. Only tests that look at drawing call
    // this.
    void AddScene() {
        GameObject* cam = engine.CreateGameObject("Camera", scene);
        cam->transform->SetPosition({0, 1, -6});
        cam->transform->LookAt({0, 0, 0});
        cam->AddComponent<Camera>();
        auto* box = engine.CreateGameObject("Box", scene)->AddComponent<MeshRenderer>();
        box->SetSharedMaterial(Material::Make("red", {0.9f, 0.1f, 0.1f, 1}));
    }
};

TEST_F(AppLoop, HeadlessRunsTheFramesAskedFor) {
    AppOptions options;
    options.headless = true;
    options.frames = 12;
    EXPECT_EQ(RunApp(engine, options), 0);
    EXPECT_EQ(counter->frames, 12);
    EXPECT_TRUE(counter->quit) << "the quit notice is sent";
    EXPECT_EQ(engine.GetOrAddModule<RenderModule>().GetRenderer(), nullptr)
        << "no GL without a screenshot";
}

TEST_F(AppLoop, HeadlessSecondsAreGameTime) {
    AppOptions options;
    options.headless = true;
    options.seconds = 0.5f;
    EXPECT_EQ(RunApp(engine, options), 0);
    // Half a second at 60 frames per second of game time is 30 frames, however long the run really
    // takes.
    EXPECT_EQ(counter->frames, 30);
}

TEST_F(AppLoop, HeadlessScreenshotWritesTheLastFrame) {
    AddScene();
    AppOptions options;
    options.headless = true;
    options.frames = 3;
    options.headlessScreenSize = {108, 234};
    options.screenshotPath = dir + "/shot.png";
    EXPECT_EQ(RunApp(engine, options), 0);
    Bitmap image;
    std::string error;
    ASSERT_TRUE(ReadPng(options.screenshotPath, &image, &error)) << error;
    EXPECT_EQ(image.width, 108);
    EXPECT_EQ(image.height, 234);
    // Half of 108 x 234, the centre of the picture, where the camera is aimed.
    glm::u8vec4 middle = image.At(54, 117);
    // The limits are loose because lighting changes the material's exact colour; they only tell
    // red from the background or from a grey box.
    EXPECT_GT(middle.r, 100);
    EXPECT_LT(middle.g, 60) << "the red box is in the middle";
    EXPECT_EQ(engine.GetOrAddModule<RenderModule>().FramesDrawn(), 1)
        << "headless draws only the frame it captures";
}

TEST_F(AppLoop, AScreenshotThatCannotBeWrittenFailsTheRun) {
    LogCapture log;
    AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.headlessScreenSize = {32, 32};
    // The temporary folder exists but the folders under it do not, so the frame can be drawn and
    // only the writing fails. That must turn into exit code 1 and an error that names the path.
    options.screenshotPath = dir + "/no/such/folder/shot.png";
    EXPECT_EQ(RunApp(engine, options), 1);
    EXPECT_TRUE(log.ContainsError("no/such/folder/shot.png"));
}

TEST_F(AppLoop, WindowedRunsPresentEveryFrame) {
    // The tests' SDL_VIDEODRIVER=offscreen stands in for a display.
    AddScene();
    WindowSettings window;
    window.width = 54;
    window.height = 117;
    window.vsync = false;
    // The test makes the backend itself and passes it in, so that it can ask afterwards how many
    // frames were presented.
    SdlBackend backend(window);
    AppOptions options;
    options.frames = 4;
    EXPECT_EQ(RunApp(engine, backend, options), 0);
    EXPECT_EQ(backend.FramesPresented(), 4);
    EXPECT_EQ(engine.GetOrAddModule<RenderModule>().FramesDrawn(), 4);
    EXPECT_EQ(engine.input.screenSize, glm::vec2(54, 117)) << "the drawable size";
}

TEST_F(AppLoop, NoDisplayIsACleanFailure) {
    // With no driver forced and no display, SDL would fall back to an invisible window.
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string, because the pointer from getenv may no longer be valid once the
    // environment is changed.
    std::string keep = saved != nullptr ? saved : "";
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    std::string keepDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    LogCapture log;
    AppOptions options;
    options.frames = 1;
    // Neither headless nor given a backend, so the loop has to try for a window by itself.
    int code = RunApp(engine, options);
    // The environment belongs to the whole process. Without this, later windowed tests would run
    // without the offscreen driver.
    if (!keep.empty())
        setenv("SDL_VIDEODRIVER", keep.c_str(), 1);
    if (!keepDisplay.empty())
        setenv("DISPLAY", keepDisplay.c_str(), 1);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.ContainsError("No display is available"));
    EXPECT_TRUE(log.ContainsError("--headless"));
    // The failure comes before the first frame, so no behaviour has been updated.
    EXPECT_EQ(counter->frames, 0);
}

}  // namespace
