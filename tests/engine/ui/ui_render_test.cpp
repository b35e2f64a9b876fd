// The UI drawn for real: the widget gallery prefab rendered offscreen (SDL's offscreen
// driver, Mesa's software GL) and read back from the screenshot. The drawing runs in a
// forked child that leaves with _exit: Mesa's worker threads and the leak checker's exit
// scan do not get along, and this program's other tests never touch GL.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/app_loop.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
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

bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult Looks(const engine::Bitmap& image, int x, int y, Rgb expected) {
    Rgb got = At(image, x, y);
    if (Near(got, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << x << ", " << y << ") got " << got.r << ", " << got.g << ", " << got.b
           << "; wanted " << expected.r << ", " << expected.g << ", " << expected.b;
}

TEST(UiRender, GalleryDrawsItsWidgetsWhereTheLayoutPutsThem) {
    std::string dir = cqtest::MakeTempDir("ui_render");
    std::string path = dir + "/gallery.png";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        {
            engine::Engine engine;
            engine.scenes.CreateScene("gallery");
            engine::GameObject* camera = engine.CreateGameObject("Main Camera");
            camera->tag = "MainCamera";
            camera->AddComponent<engine::Camera>();
            if (engine::SceneBuilder::InstantiatePrefab(engine, "ui/widget_gallery") != nullptr) {
                engine::AppOptions options;
                options.headless = true;
                options.frames = 3;
                options.screenshotPath = path;
                options.headlessScreenSize = {1080, 1920};  // the reference: units are pixels
                code = engine::RunApp(engine, options);
            }
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the drawing child failed";
    engine::Bitmap shot;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(path, &shot, &error)) << error;
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 1920);

    const Rgb orange{255, 179, 0}, green{63, 185, 80};
    // The play button, off its label.
    EXPECT_TRUE(Looks(shot, 320, 715, orange));
    // The health bar: filled 70% from the left.
    EXPECT_TRUE(Looks(shot, 300, 1660, green));
    EXPECT_FALSE(Near(At(shot, 860, 1660), green)) << "past the fill";
    // The radial timer: 62% clockwise from the top fills the right half, not the upper left.
    EXPECT_TRUE(Looks(shot, 985, 1505, orange));
    EXPECT_FALSE(Near(At(shot, 905, 1545), orange));
    // The title's gold word is drawn (rich text), somewhere in the title band.
    int gold = 0;
    for (int x = 40; x < 1040; x += 2)
        for (int y = 1720; y < 1860; y += 2)
            gold += Near(At(shot, x, y), {255, 217, 0}, 40) ? 1 : 0;
    EXPECT_GT(gold, 50);
    if (!HasFailure() && std::getenv("CQ_KEEP_PICTURES") == nullptr)  // kept for a look
        std::filesystem::remove_all(dir);
    else
        std::cout << "picture kept: " << path << "\n";
}

}  // namespace
