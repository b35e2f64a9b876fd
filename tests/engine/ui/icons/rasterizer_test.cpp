// The icon rasteriser: edges are anti-aliased to the right coverage, shapes combine as
// they should, and gradients and compositing give the expected colours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/icons/icon_canvas.h"
#include "engine/ui/icons/icon_style.h"

namespace {

using namespace engine::icons;
using glm::vec2;

// Draws simple shapes on a small canvas and compares the finished pixels with values worked out by
// geometry. Summing alpha over the picture gives the covered area, which is checked against
// formulas, while single pixels show how edges, gradients and soft fills behave. The shape
// operations are tested without drawing, through their signed distance: negative inside, zero on
// the edge, positive outside.
float Alpha(const engine::SpriteImage& image, int x, int y) {
    return image.Pixel(x, y)[3] / 255.0f;
}

// A pixel covered by half adds 0.5, so the sum is the shape's area in pixels when it is painted
// opaque at scale 1.
float TotalAlpha(const engine::SpriteImage& image) {
    float sum = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            sum += Alpha(image, x, y);
    return sum;
}

TEST(Rasterizer, CoverageMatchesTheAreaOfTheShape) {
    struct Case {
        const char* what;
        Shape shape;
        // Worked out by hand for each shape. The ring of radius 20 and width 6 runs from 17 to 23;
        // the half ring adds two half discs of radius 3, together 9 pi; the overlap of two circles
        // is about 177.
        float area;
    } cases[] = {
        {"circle", Circle({32, 32}, 20), 3.14159265f * 400},
        {"box", RoundedBox({10, 12}, {50, 40}, 0), 40 * 28},
        {"rounded box", RoundedBox({10, 10}, {50, 50}, 8), 1600 - (4 - 3.14159265f) * 64},
        {"triangle", Polygon({{10, 10}, {54, 10}, {10, 54}}), 44 * 44 / 2.0f},
        {"ring", Ring({32, 32}, 20, 6), 3.14159265f * (23 * 23 - 17 * 17)},
        {"half ring with round ends", Arc({32, 32}, 20, 6, 0, 180),
         3.14159265f * 20 * 6 + 3.14159265f * 9},
        {"circle with a hole", Subtract(Circle({32, 32}, 20), Circle({32, 32}, 10)),
         3.14159265f * 300},
        {"two circles' overlap", Intersect(Circle({26, 32}, 12), Circle({38, 32}, 12)),
         2 * 144 * std::acos(0.5f) - 6 * std::sqrt(576.0f - 144.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IconCanvas canvas(64, 64, 1);
        canvas.Fill(c.shape, glm::vec4(1));
        // Allows one percent plus 2 pixels, which is about 14.6 for the circle's 1257.
        EXPECT_NEAR(TotalAlpha(canvas.Finish()), c.area, c.area * 0.01f + 2);
    }
}

TEST(Rasterizer, EdgesAreSoftInsideIsSolidOutsideIsClear) {
    IconCanvas canvas(64, 64, 1);
    // Pixel 52 has its centre at 52.5, which is 20.5 from the middle, so this radius puts the edge
    // right through it.
    canvas.Fill(Circle({32, 32}, 20.5f), glm::vec4(1, 0, 0, 1));
    engine::SpriteImage image = canvas.Finish();
    EXPECT_EQ(Alpha(image, 32, 32), 1.0f);
    EXPECT_EQ(Alpha(image, 2, 2), 0.0f);
    // The pixel centred 20.5 from the middle lies on the edge: half covered.
    EXPECT_NEAR(Alpha(image, 52, 32), 0.5f, 0.02f);
    EXPECT_EQ(image.Pixel(32, 32)[0], 255);
    EXPECT_EQ(image.Pixel(32, 32)[1], 0);
}

TEST(Rasterizer, DesignUnitsScaleToPixels) {
    IconCanvas canvas(128, 128, 1.28f);  // 100 units across
    EXPECT_NEAR(canvas.Width(), 100, 1e-4);
    // The right edge at 50 units lands on 50 * 1.28 = 64 pixels, exactly between pixels 63 and 64,
    // so neither is partly covered.
    canvas.Fill(RoundedBox({0, 0}, {50, 100}, 0), glm::vec4(1));
    engine::SpriteImage image = canvas.Finish();
    EXPECT_EQ(Alpha(image, 63, 64), 1.0f);
    EXPECT_EQ(Alpha(image, 64, 64), 0.0f);
}

TEST(Rasterizer, GrowOutlineMoveAndRotate) {
    Shape box = RoundedBox({20, 20}, {40, 30}, 0);
    // The box ends at x = 40; grown by 5 its edge passes through 45.
    EXPECT_NEAR(Grow(box, 5).distance({45, 25}), 0, 1e-4);
    // The stroke is centred on the edge, so a point on the old edge lies half the width, 2, deep
    // inside it.
    EXPECT_NEAR(Outline(box, 4).distance({40, 25}), -2, 1e-4);
    EXPECT_LT(Move(box, {10, 0}).distance({45, 25}), 0);
    // Turned about its own centre, the box covers x 25 to 35 and y 15 to 35.
    Shape turned = Rotate(box, {30, 25}, 90);
    EXPECT_LT(turned.distance({30, 34}), 0) << "10 wide box stands 20 tall after a quarter turn";
    EXPECT_GT(turned.distance({38, 25}), 0);
    // The bounds have to turn with the shape; the untouched box began at y = 20.
    EXPECT_LE(turned.bounds.min.y, 15.01f);
    Shape star = Star({50, 50}, 40, 15, 5);
    // The y axis points down: the top point is at 50 - 40 = 10, so 14 is inside, whereas below the
    // centre a notch reaches only 15.
    EXPECT_LT(star.distance({50, 14}), 0) << "a point at the top";
    EXPECT_GT(star.distance({50, 88}), 0) << "a notch at the bottom";
    // The inside is the side the direction points away from, here y below 40.
    EXPECT_LT(HalfPlane({0, 40}, {0, 1}).distance({5, 10}), 0);
    EXPECT_GT(HalfPlane({0, 40}, {0, 1}).distance({5, 50}), 0);
}

TEST(Rasterizer, GradientsAndOverPainting) {
    IconCanvas canvas(10, 100, 1);
    canvas.Fill(RoundedBox({0, 0}, {10, 100}, 0),
                Vertical(glm::vec4(1, 1, 1, 1), glm::vec4(0, 0, 0, 1), 0, 100));
    // At the middle the gradient is about 127, so half covering it with blue leaves red near 64
    // and raises blue to near 191.
    canvas.Fill(RoundedBox({0, 40}, {10, 60}, 0), glm::vec4(0, 0, 1, 0.5f));
    engine::SpriteImage image = canvas.Finish();
    EXPECT_GT(image.Pixel(5, 2)[0], 245);
    EXPECT_LT(image.Pixel(5, 97)[0], 10);
    const uint8_t* mid = image.Pixel(5, 50);
    EXPECT_NEAR(mid[0], 64, 3) << "half of the grey underneath";
    EXPECT_NEAR(mid[2], 191, 3) << "half blue over half grey";
    EXPECT_EQ(mid[3], 255);
}

TEST(Rasterizer, SoftFillsFadeOverTheirSoftness) {
    IconCanvas canvas(64, 64, 1);
    canvas.Soft(RoundedBox({0, 0}, {32, 64}, 0), glm::vec4(0, 0, 0, 1), 10);
    engine::SpriteImage image = canvas.Finish();
    // The fade straddles the edge, about half strength on it, and has ended by pixel 40 outside
    // and pixel 20 inside.
    EXPECT_NEAR(Alpha(image, 32, 32), 0.5f, 0.1f);
    EXPECT_GT(Alpha(image, 29, 32), Alpha(image, 32, 32));
    EXPECT_GT(Alpha(image, 34, 32), 0.0f);
    EXPECT_EQ(Alpha(image, 40, 32), 0.0f);
    EXPECT_EQ(Alpha(image, 20, 32), 1.0f);
}

}  // namespace
