// The desktop advert card is drawn over everything on the screen: the 3D view and the
// game's own canvases, whatever their sort order.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/sdk/desktop_sdk.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "gl_context.h"
#include "support/temp_assets.h"

namespace {

using namespace engine;

// Builds the worst case for the advert card, a coloured scene under a full-size game panel with a
// very high sort order, then shows a rewarded advert and samples pixels. Loading, waiting, showing
// and stepping come in that order before the picture is taken. The scene is green and the panel
// red, so a pixel that is dark or near white can only come from the card's own layer.
class AdvertCardRender : public cqtest::RenderEngineTest {};

TEST_F(AdvertCardRender, TheCardCoversTheSceneAndEveryCanvas) {
    std::string dir = cqtest::MakeTempDir("ad_card_render");
    sdk::DesktopSdkOptions options{dir + "/events.jsonl", false};
    options.adverts = sdk::DesktopAdvertsMode::Screen;
    std::string error;
    auto backends = sdk::MakeDesktopSdk(options, engine.time, &error);
    ASSERT_TRUE(backends) << error;
    // The reference is to the adverts object itself, not to the pointer holding it, so it stays
    // usable after the backends are moved into the module below.
    sdk::Adverts& ads = *backends->adverts;
    engine.AddModule<sdk::SdkServices>(std::move(*backends));

    GameObject* cam = Make("Camera", {0, 0, -5});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = ClearMode::SolidColor;
    camera->backgroundColor = {0, 0.6f, 0, 1};  // green scene
    GameObject* canvas = Make("GameCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->sortOrder = 30000;
    GameObject* panel = engine.CreateGameObject("Panel", canvas->transform);
    panel->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
    panel->AddComponent<Image>()->color = {1, 0, 0, 1};  // a red game panel on top of it

    ads.Initialize();
    ads.LoadRewardedAd("cq-test-rewarded");
    engine.RunSeconds(0.6f);
    ads.ShowRewardedAd("cq-test-rewarded", {}, {});
    engine.Step(2);
    Bitmap picture = Picture();
    cqtest::KeepPicture(picture, "advert_card");

    auto at = [&](glm::vec2 fraction) {
        // Scaling by size minus one keeps a fraction of 1 inside the picture: at 270 by 585, {0.5,
        // 0.56} reads column 134, row 327.
        return picture.At(static_cast<int>(fraction.x * (picture.width - 1)),
                          static_cast<int>(fraction.y * (picture.height - 1)));
    };
    glm::u8vec4 corner = at({0.03f, 0.03f});  // the backdrop
    // The bare scene would give about 153 in green and the bare panel 255 in red, both far above
    // this sum.
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << "dark, neither red nor green";
    glm::u8vec4 card = at({0.5f, 0.56f});  // between the lines of text on the card
    EXPECT_GT(card.r, 200);
    EXPECT_GT(card.g, 200);
    EXPECT_GT(card.b, 200);
    EXPECT_GT(cqtest::DistinctColors(picture), 4) << "texts and a button on the card";
    engine.scenes.UnloadAll();
    std::filesystem::remove_all(dir);
}

}  // namespace
