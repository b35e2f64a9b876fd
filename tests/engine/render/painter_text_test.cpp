// The 2D painter and text: wrapping and alignment, rich-text colours, nine-slicing, clip
// rectangles; and what a missing font does. Layout needs no GL; drawing checks run on the
// offscreen renderer.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/painter_2d.h"
#include "engine/render/render_target.h"
#include "gl_context.h"

namespace {

using namespace engine;

// Measures text with Painter2D without drawing, checks the colour parser and the shared fonts, and
// then paints real pixels and reads them back. The layout tests compare measurements with each
// other and not with fixed numbers, so they hold for any font metrics. The drawing tests share one
// path: Begin with the screen size, record the draw calls, then hand the painter to Paint and
// sample the bitmap with At.
TEST(TextLayout, WrapsAtSpacesToFitTheWidth) {
    Painter2D painter;
    TextStyle style;
    style.fontSize = 20;
    glm::vec2 oneLine = painter.MeasureText(style, "crane quay cargo", 10000);
    // Four fifths of the full width is too little for three words but enough for two, so the last
    // word moves down and the height doubles.
    glm::vec2 wrapped = painter.MeasureText(style, "crane quay cargo", oneLine.x * 0.8f);
    EXPECT_NEAR(wrapped.y, oneLine.y * 2, 0.5f) << "two lines";
    EXPECT_LE(wrapped.x, oneLine.x * 0.8f);
    style.wrap = false;
    glm::vec2 unwrapped = painter.MeasureText(style, "crane quay cargo", oneLine.x * 0.8f);
    EXPECT_EQ(unwrapped, oneLine);
    // Explicit line breaks always count.
    EXPECT_NEAR(painter.MeasureText(style, "a\nb\nc", 10000).y, oneLine.y * 3, 0.5f);
}

TEST(TextLayout, AWordLongerThanTheLineBreaksInside) {
    Painter2D painter;
    TextStyle style;
    style.fontSize = 20;
    glm::vec2 word = painter.MeasureText(style, "Supercalifragilistic", 10000);
    glm::vec2 broken = painter.MeasureText(style, "Supercalifragilistic", word.x / 3);
    // At least three lines, perhaps more: breaks fall between letters, so a line may end short of
    // the limit and push letters on to a further one.
    EXPECT_GE(broken.y, word.y * 3 - 0.5f);
    EXPECT_LE(broken.x, word.x / 3 + 0.5f);
}

TEST(TextLayout, RichTextTagsTakeNoRoom) {
    Painter2D painter;
    TextStyle style;
    glm::vec2 plain = painter.MeasureText(style, "Kite: ready", 10000);
    glm::vec2 tagged =
        painter.MeasureText(style, "<color=#FFD900>Kite</color>: <b>ready</b>", 10000);
    // Exact equality covers the bold tag too, so bold text must measure as wide as plain text.
    EXPECT_EQ(plain, tagged);
    style.richText = false;
    // With rich text off the tags are ordinary letters and take up width.
    EXPECT_GT(painter.MeasureText(style, "<color=#FFD900>Kite</color>: ready", 10000).x, plain.x);
}

TEST(TextColors, ParseHexAndNames) {
    struct Case {
        const char* text;
        bool ok;
        glm::vec4 color;
    };
    // Three, six and eight digits are accepted, four are not. A short form stands for doubled
    // digits, so #F00 is the same as #FF0000, and a missing alpha means opaque.
    const Case cases[] = {
        {"#FFD900", true, {1, 0xD9 / 255.0f, 0, 1}},
        {"#FF000080", true, {1, 0, 0, 0x80 / 255.0f}},
        {"#F00", true, {1, 0, 0, 1}},
        {"white", true, {1, 1, 1, 1}},
        {"clear", true, {0, 0, 0, 0}},
        {"#GG0000", false, {}},
        {"#FFFF", false, {}},
        {"chartreuse", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        glm::vec4 out{-1};
        EXPECT_EQ(ParseTextColor(c.text, &out), c.ok) << c.text;
        // After a refusal the output is not looked at, so callers should go by the return value.
        if (c.ok) {
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(out[k], c.color[k], 1e-3f) << c.text;
        }
    }
}

TEST(Fonts, AMissingFontFallsBackWithAMessage) {
    // Must be in place before the first request, because the message for a missing font comes only
    // once per name.
    LogCapture log;
    std::shared_ptr<Font> font = Font::Shared("NoSuchFontAnywhere");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsValid()) << "the fallback font draws";
    EXPECT_TRUE(log.ContainsError("font 'NoSuchFontAnywhere' not found"));
    EXPECT_TRUE(log.Contains("DejaVuSans"));
    // Asked again: the same font, no second message.
    log.Clear();
    EXPECT_EQ(Font::Shared("NoSuchFontAnywhere"), font);
    EXPECT_TRUE(log.lines.empty());
}

TEST(Fonts, GlyphsAreCachedPerSize) {
    std::shared_ptr<Font> font = Font::Default();
    const Glyph* a = font->GetGlyph('A', 24);
    ASSERT_NE(a, nullptr);
    // Comparing pointers shows that the second request returns the stored glyph and not an equal
    // copy.
    EXPECT_EQ(font->GetGlyph('A', 24), a);
    const Glyph* big = font->GetGlyph('A', 48);
    // Doubling the font size should about double the height; 1.6 leaves some slack.
    EXPECT_GT(big->size.y, a->size.y * 1.6f);
    EXPECT_GT(a->advance, 0);
    EXPECT_EQ(font->GetGlyph(' ', 24)->size, glm::vec2(0)) << "a space has no picture";
}

TEST(Fonts, MeasuringRasterisesNothingAndAgreesWithTheDrawnGlyphs) {
    std::shared_ptr<Font> font = Font::Shared("DejaVuSans-Bold");
    Painter2D painter;
    TextStyle style;
    style.font = font.get();
    // The font is shared and may already hold glyphs from other tests, so the count is compared
    // with this starting value and not with zero.
    const size_t before = font->RasterisedGlyphs();
    std::vector<float> widths;
    for (int size = 11; size <= 71; size += 6) {  // the sizes a best fit tries
        style.fontSize = static_cast<float>(size);
        widths.push_back(painter.MeasureText(style, "Quay 12,480 Wj", 10000).x);
    }
    EXPECT_EQ(font->RasterisedGlyphs(), before);
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_GT(widths[i], widths[i - 1]);
    // GetGlyph may rasterise, so this loop has to come after the count is checked. The advances
    // must be exactly equal, or measured text would not fit the room it is given when drawn.
    for (char32_t c : std::u32string(U"Qj,4 ")) {
        float measured = font->Advance(c, 37);
        EXPECT_EQ(font->GetGlyph(c, 37)->advance, measured);
    }
}

class PainterDrawing : public cqtest::GlTest {
  protected:
    // Clears the window's own framebuffer to black, draws the painter's recorded calls and reads
    // the result back. The black ground is what lets the tests treat any bright pixel as painted.
    Bitmap Paint(Painter2D& painter) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->BeginFrame(window->DrawableSize());
        renderer->Draw2D(painter);
        EXPECT_TRUE(gl::CheckErrors("2D drawing"));
        return ReadFramebuffer(window->DrawableSize());
    }
    // Pixel at screen position (origin bottom-left).
    static glm::u8vec4 At(const Bitmap& image, int x, int y) {
        return image.At(x, image.height - 1 - y);
    }
};

TEST_F(PainterDrawing, TextIsDrawnInsideItsRectangleInItsColours) {
    Painter2D painter;
    painter.Begin({static_cast<float>(width), static_cast<float>(height)});
    TextStyle style;
    style.fontSize = 40;
    style.color = {1, 1, 1, 1};
    style.alignment = TextAnchor::MiddleCenter;
    Rect2D box{20, 300, 230, 120};
    painter.DrawText(style, "<color=#FF0000>RED</color> W", box);
    Bitmap image = Paint(painter);
    cqtest::KeepPicture(image, "painter_text");
    int red = 0, white = 0, outside = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            glm::u8vec4 p = At(image, x, y);
            // Red and white both have full red, so this one channel finds either. The faint pixels
            // at the edges of letters fall below 200 and are not counted anywhere.
            bool lit = p.r > 200;
            if (!lit)
                continue;
            // Tests the pixel's centre, half a pixel in from its corner.
            if (!box.Contains({x + 0.5f, y + 0.5f}))
                ++outside;
            if (p.g < 60 && p.b < 60)
                ++red;
            if (p.g > 200 && p.b > 200)
                ++white;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(PainterDrawing, ClipRectanglesCutDrawing) {
    Painter2D painter;
    painter.Begin({static_cast<float>(width), static_cast<float>(height)});
    painter.PushClip({0, 0, 100, 100});
    // Twice as wide and high as the clip, so (150, 150) lies in the rectangle but must stay black.
    painter.DrawRect({0, 0, 200, 200}, {0, 1, 0, 1});
    painter.PopClip();
    painter.DrawRect({150, 300, 20, 20}, {0, 0, 1, 1});
    Bitmap image = Paint(painter);
    EXPECT_GT(At(image, 50, 50).g, 200);
    EXPECT_LT(At(image, 150, 150).g, 10) << "drawn outside its clip";
    EXPECT_GT(At(image, 160, 310).b, 200) << "the clip ended with PopClip";
}

TEST_F(PainterDrawing, SlicedCornersKeepTheirSize) {
    // A 3 x 3 texture: red corners, green edges, blue centre.
    Bitmap picture(3, 3, {0, 255, 0, 255});
    // Sets columns 0 and 2 in the top and bottom rows, which leaves the middle of each side green.
    for (int c : {0, 2}) {
        picture.Set(c, 0, {255, 0, 0, 255});
        picture.Set(c, 2, {255, 0, 0, 255});
    }
    picture.Set(1, 1, {0, 0, 255, 255});
    auto texture = Texture::FromBitmap(picture, "nine", TextureFilter::Nearest);
    Painter2D painter;
    painter.Begin({static_cast<float>(width), static_cast<float>(height)});
    // The rectangle covers x 10 to 210 and y 10 to 110, and its corners are 20 pixels wide. So
    // (15, 15) and (205, 105) fall in corners, (100, 15) in an edge and (100, 60) in the centre.
    painter.DrawSliced({10, 10, 200, 100}, texture.get(), {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1},
                       20);
    Bitmap image = Paint(painter);
    EXPECT_GT(At(image, 15, 15).r, 200);    // corner, 20 px wide
    EXPECT_GT(At(image, 205, 105).r, 200);  // the opposite corner
    EXPECT_GT(At(image, 100, 15).g, 200);   // bottom edge
    EXPECT_GT(At(image, 100, 60).b, 200);   // stretched centre
}

}  // namespace
