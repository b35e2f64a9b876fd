// The play screen drawn for real over the garage backdrop (SDL's offscreen driver, Mesa's
// software GL), in a forked child as the other drawing tests do: the mode panel and the
// classic list, read back from screenshots. CQ_KEEP_PICTURES=1 keeps them for a look.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/app_backend.h"
#include "engine/platform/app_loop.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_start.h"
#include "game/modes/ui_mode_selection.h"
#include "support/temp_assets.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Screen point (origin bottom-left) of the picture.
Rgb At(const engine::Bitmap& image, int x, int y) {
    glm::u8vec4 c = image.At(x, image.height - 1 - y);
    return {c.r, c.g, c.b};
}

bool Blue(Rgb c) {
    return c.b > c.r + 80 && c.b > 180;
}
bool Orange(Rgb c) {
    return c.r > 200 && c.g > 110 && c.b < 130;
}
bool Gold(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 90;
}
bool Dark(Rgb c) {
    return c.r < 70 && c.g < 80 && c.b < 110;
}

::testing::AssertionResult Looks(const engine::Bitmap& image, int x, int y, bool (*is)(Rgb),
                                 const char* what) {
    const Rgb c = At(image, x, y);
    if (is(c))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << c.r << ", " << c.g
                                         << ", " << c.b << " is not " << what;
}

// Draws the screen at SIZE with the next mission NEXT, the mode panel into MODES and the
// classic list into LIST. Runs in the child; returns its exit code.
int DrawScreens(glm::vec2 size, int next, const std::string& modes, const std::string& list) {
    engine::PlayerPrefs prefs(engine::PlayerPrefs::kInMemory);
    for (int i = 0; i < next; ++i) {
        prefs.SetInt("MissionUnlock" + std::to_string(i), 1);
        prefs.SetInt("MissionPlayedOnce" + std::to_string(i), 1);
        prefs.SetInt("MissionStars" + std::to_string(i), 1 + i % 3);
    }
    prefs.SetInt("CurrentClassicMissionNo", next);
    engine::Engine engine;
    engine.prefs = &prefs;
    std::string error;
    if (!game::StartGame(engine, &error))
        return 2;
    engine.scenes.LoadScene("garage");
    engine::AppOptions options;
    options.headless = true;
    options.headlessScreenSize = size;
    options.screenshotPath = modes;  // a run that saves pictures draws offscreen
    std::unique_ptr<engine::AppBackend> backend = engine::MakeBackend(options);
    if (!backend->Init(engine, &error))
        return 3;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(backend->NewFrame(engine));
            backend->Render(engine);
        }
    };
    frames(1);
    engine::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* root =
        engine::SceneBuilder::InstantiatePrefab(engine, "ui/mode_selection", canvas->transform);
    if (root == nullptr)
        return 4;
    frames(30);
    auto& render = engine.GetOrAddModule<engine::RenderModule>();
    if (!render.SaveScreenshot(modes, 1, &error)) {
        std::cerr << error << "\n";
        return 5;
    }
    root->GetComponent<game::UIModeSelection>()->OpenClassicLevel();
    frames(40);
    if (!render.SaveScreenshot(list, 1, &error))
        return 6;
    backend->Shutdown(engine);
    return 0;
}

TEST(PlayScreenRender, CardsShowTheirLockAndTheListItsNextMission) {
    std::string dir = cqtest::MakeTempDir("play_screen");
    const std::string modes = dir + "/modes.png", list = dir + "/list.png";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(DrawScreens({1080, 1920}, 6, modes, list));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the drawing child failed with " << WEXITSTATUS(status);
    // At 1080x1920 canvas units are pixels: the 2x2 cards fill the bottom 940 units.
    engine::Bitmap shot;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(modes, &shot, &error)) << error;
    ASSERT_EQ(shot.width, 1080);
    EXPECT_TRUE(Looks(shot, 80, 850, Blue, "the classic card"));
    EXPECT_TRUE(Looks(shot, 600, 850, Orange, "the race card, unlocked at mission 6"));
    EXPECT_TRUE(Looks(shot, 80, 300, Dark, "the bonus card's lock layer"));
    EXPECT_TRUE(Looks(shot, 600, 300, Dark, "the coming-soon layer"));
    // The list: mission 7's card at the top of the view, lit; mission 8 under it, locked.
    ASSERT_TRUE(engine::ReadPng(list, &shot, &error)) << error;
    EXPECT_TRUE(Looks(shot, 600, 1340, Gold, "the next mission's highlight"));
    EXPECT_TRUE(Looks(shot, 600, 1120, Dark, "a locked mission card"));
    if (!HasFailure() && std::getenv("CQ_KEEP_PICTURES") == nullptr)
        std::filesystem::remove_all(dir);
    else
        std::cout << "pictures kept: " << dir << "\n";
}

}  // namespace
