// Line ribbons and tubes, and world sprites: geometry facing the right way at the right
// size, the line renderer's point editing, sprites drawn from the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_geometry.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "gl_context.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Builds line geometry straight into a DrawList with AppendLine, then reaches the same kind of
// geometry through a LineRenderer on a game object, and last draws and looks up sprites. The two
// geometry tests read the list's vertices and indices by position, so they depend on the order in
// which AppendLine writes them. The sprite tests go through the render module's assets and the
// UI's catalogue, which answer differently for an unknown name.
TEST(LineGeometry, RibbonFacesTheCameraAtItsWidth) {
    Material material;
    DrawList list;
    const glm::vec3 points[] = {{0, 0, 0}, {2, 0, 0}, {4, 1, 0}};
    LineStyle style;
    style.startWidth = 0.2f;
    style.endWidth = 0.6f;
    glm::vec3 eye(1, 0, -10);
    ASSERT_TRUE(AppendLine(points, style, eye, material, list));
    const auto& v = list.DynamicVertices();
    ASSERT_EQ(v.size(), 6u);
    // Vertices come in pairs, one pair per point: 0 and 1 straddle the first point, 4 and 5 the
    // last. The gap inside a pair is the ribbon's width there.
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.2f, 1e-4f);
    EXPECT_NEAR(glm::distance(v[4].position, v[5].position), 0.6f, 1e-4f);
    for (const DynamicVertex& vertex : v) {
        glm::vec3 toEye = glm::normalize(eye - vertex.position);
        EXPECT_GT(glm::dot(vertex.normal, toEye), 0.9f);
    }
    // Three points make two segments, each of two triangles: 2 * 2 * 3 = 12 indices.
    EXPECT_EQ(list.DynamicIndices().size(), 12u);
    for (uint32_t index : list.DynamicIndices())
        EXPECT_LT(index, v.size());
}

TEST(LineGeometry, TubeIsRoundAndFacesOutwards) {
    Material material;
    DrawList list;
    const glm::vec3 points[] = {{0, 0, 0}, {0, 3, 0}, {2, 5, 0}};
    LineStyle style;
    style.tube = true;
    style.tubeSides = 8;
    style.startWidth = style.endWidth = 0.5f;
    ASSERT_TRUE(AppendLine(points, style, {0, 0, -10}, material, list));
    const auto& v = list.DynamicVertices();
    // Eight sides give nine vertices a ring, one more than the sides, so the loop below runs k up
    // to and including 8.
    ASSERT_EQ(v.size(), 3u * 9u);
    for (int ring = 0; ring < 3; ++ring) {
        for (int k = 0; k <= 8; ++k) {
            const DynamicVertex& vertex = v[ring * 9 + k];
            glm::vec3 out = vertex.position - points[ring];
            // The style's width is a diameter, so 0.5 puts each vertex 0.25 from its point. This
            // holds at the bend as well, where the ring must not be stretched.
            EXPECT_NEAR(glm::length(out), 0.25f, 1e-4f);
            EXPECT_GT(glm::dot(glm::normalize(out), vertex.normal), 0.999f);
        }
    }
    const auto& indices = list.DynamicIndices();
    for (size_t i = 0; i < indices.size(); i += 3) {
        glm::vec3 a = v[indices[i]].position, b = v[indices[i + 1]].position,
                  c = v[indices[i + 2]].position;
        // The winding gives the face its direction, which must agree with the stored normal. The
        // strict comparison also fails a triangle without area, whose cross product is zero.
        glm::vec3 face = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(face, v[indices[i]].normal), 0) << "triangle " << i / 3;
    }
}

TEST(LineGeometry, FewerThanTwoPointsDrawNothing) {
    Material material;
    DrawList list;
    const glm::vec3 one[] = {{0, 0, 0}};
    EXPECT_FALSE(AppendLine(one, LineStyle{}, {0, 0, -1}, material, list));
    EXPECT_TRUE(list.Empty());
}

class LineComponent : public cqtest::EngineTest {};

TEST_F(LineComponent, PositionsAreEditedSafely) {
    auto* line = Make("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    EXPECT_EQ(line->PositionCount(), 3);
    line->SetPosition(2, {1, 2, 3});
    EXPECT_EQ(line->GetPosition(2), glm::vec3(1, 2, 3));
    LogCapture log;
    // Three points have indices 0 to 2, so 3 is the first one out of range. The call has to log an
    // error that names the index.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_TRUE(log.ContainsError("SetPosition(3)"));
    line->SetPositionCount(5);
    EXPECT_EQ(line->GetPosition(4), glm::vec3(1, 2, 3)) << "grows with the last point";
    // A negative count is refused as a whole: the five points from the call before must survive
    // it.
    line->SetPositionCount(-1);
    EXPECT_TRUE(log.ContainsError("position count of -1"));
    EXPECT_EQ(line->PositionCount(), 5);
}

TEST_F(LineComponent, LocalPointsFollowTheObject) {
    GameObject* object = Make("Line");
    object->transform->SetPosition({10, 0, 0});
    auto* line = object->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{0, 0, 0}, {0, 1, 0}};
    DrawList list;
    line->AppendGeometry({10, 0, -5}, list);
    ASSERT_EQ(list.DynamicVertices().size(), 4u);
    // The first two vertices lie on either side of the first point, so their average is that point
    // whichever way the width is spread. Local (0, 0, 0) must come out at the object's own place,
    // (10, 0, 0).
    glm::vec3 middle =
        (list.DynamicVertices()[0].position + list.DynamicVertices()[1].position) * 0.5f;
    EXPECT_NEAR(glm::distance(middle, glm::vec3(10, 0, 0)), 0, 1e-4f);
}

class SpriteDrawing : public cqtest::RenderEngineTest {};

TEST_F(SpriteDrawing, ACatalogueSpriteIsDrawnWhereItStands) {
    GameObject* cam = Make("Camera", {0, 0, -5});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = ClearMode::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    module.Assets().AddSprite("dot", Bitmap(8, 8, {255, 200, 0, 255}));
    auto* sprite = Make("Coin", {0, 0, 0})->AddComponent<SpriteRenderer>();
    sprite->sprite = "dot";
    sprite->size = {1, 1};
    sprite->billboard = true;
    engine.Step();
    Bitmap image = Picture();
    glm::vec3 c = camera->WorldToScreenPoint({0, 0, 0});
    // Screen points count y from the bottom and bitmap rows from the top, hence the flip. In a
    // picture 100 high, y 50 reads row 49.
    glm::u8vec4 pixel = image.At(static_cast<int>(c.x), image.height - 1 - static_cast<int>(c.y));
    EXPECT_GT(pixel.r, 240);
    EXPECT_NEAR(pixel.g, 200, 3);
    EXPECT_EQ(image.At(5, 5), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(sprite->WorldSize(), glm::vec2(1, 1));
    // A size of zero means the picture's own size, here 8 / 100 = 0.08.
    sprite->size = {0, 0};
    EXPECT_EQ(sprite->WorldSize(), glm::vec2(0.08f, 0.08f)) << "8 pixels at 100 per metre";
}

TEST_F(SpriteDrawing, AMissingSpriteFileShowsTheChecker) {
    LogCapture log;
    const UiSprite* sprite = module.Assets().GetSprite("sprites/not_there");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(RenderAssets::TextureOf(*sprite)->IsMissing());
    EXPECT_TRUE(log.ContainsError("no sprite or picture file named 'sprites/not_there'"));
    EXPECT_EQ(UiSystem::Of(engine).sprites.Find("sprites/not_there"), nullptr)
        << "the UI still sees it as unknown";
}

TEST_F(SpriteDrawing, IconsAndPictureFilesComeThroughTheCatalogue) {
    engine.Step();  // the render module installs its sprite source
    SpriteCatalog& catalog = UiSystem::Of(engine).sprites;
    const UiSprite* star = catalog.Get("star_filled");
    ASSERT_NE(star, nullptr) << "an icon of the game's icon set";
    EXPECT_GT(star->size.x, 0);
    ASSERT_NE(star->texture, nullptr);
    EXPECT_FALSE(RenderAssets::TextureOf(*star)->IsMissing());
    // A PNG under the assets folder.
    std::string dir = engine.AssetsDir() + "/sprites";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/render_test_dot.png";
    ASSERT_TRUE(WritePng(file, Bitmap(3, 5, {9, 9, 9, 255}), nullptr));
    const UiSprite* dot = catalog.Get("sprites/render_test_dot");
    // Removed before the assertions below, since a failing ASSERT_NE leaves the test at once and
    // would leave the picture in the assets folder.
    std::filesystem::remove(file);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->size, glm::vec2(3, 5));
    // The catalogue answers null for an unknown name, while the module's GetSprite hands out a
    // placeholder.
    EXPECT_EQ(catalog.Get("no_such_icon_or_file"), nullptr);
}

}  // namespace
