// The icon set: every recipe draws a real, anti-aliased picture inside its bounds; icons
// differ from each other; the names the game uses exist; unknown names suggest close
// ones; scale and slice borders behave.
#include "engine/ui/icons/icon_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace {

using engine::IconSet;
using engine::SpriteImage;

// Judges the drawn icons by their pixels, since no reference pictures are kept. One helper gathers
// alpha and colour counts from a picture and the other shrinks it to a small grid, so that two
// icons can be compared by their average difference. The tests walk the names the set reports,
// fetch each picture with Find and hold it against these measures. Others cover the fixed list of
// names, slice borders, drawing in a batch, the messages for unknown names, and scale.
struct Coverage {
    int visible = 0;  // alpha at least one half
    int partial = 0;  // 0 < alpha < 255
    // Largest alpha found on the outermost rows and columns; a high value means the drawing was
    // cut off by the image border.
    int edgeMaxAlpha = 0;
    // Counted among pixels with alpha above 128, after each channel is cut to five bits.
    int distinctColours = 0;
};

Coverage Measure(const SpriteImage& image) {
    Coverage c;
    std::vector<uint32_t> colours;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            if (p[3] >= 128)
                ++c.visible;
            if (p[3] > 0 && p[3] < 255)
                ++c.partial;
            // The four tests pick out the one pixel wide frame around the picture.
            if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1)
                c.edgeMaxAlpha = std::max<int>(c.edgeMaxAlpha, p[3]);
            // Packs the top five bits of red, green and blue into one number, so colours that
            // differ by a few levels mostly fall together. For example (255, 128, 0) gives 31, 16
            // and 0, packed as 32256. Mostly transparent pixels are left out, as their colour
            // hardly shows.
            if (p[3] > 128)
                colours.push_back((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    }
    // std::unique drops only neighbouring repeats, so the values must be sorted first for the
    // count to be right.
    std::sort(colours.begin(), colours.end());
    c.distinctColours =
        static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
    return c;
}

// The icon shrunk to 16 x 16 cells of premultiplied colour, to compare shapes.
std::vector<float> Thumbnail(const SpriteImage& image) {
    std::vector<float> cells(16 * 16 * 4, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            // Integer division maps a pixel to its cell; as x and y stay below the width and
            // height, the column and row stay at 15 or less. In a 128 x 128 picture, pixel (100,
            // 40) falls in column 12, row 5, so its four values start at (5 * 16 + 12) * 4 = 368.
            size_t cell =
                (static_cast<size_t>(y * 16 / image.height) * 16 + x * 16 / image.width) * 4;
            float a = p[3] / 255.0f;
            // Weighting by alpha keeps the colour stored in invisible pixels from making two icons
            // look different.
            for (int c = 0; c < 3; ++c)
                cells[cell + c] += p[c] / 255.0f * a;
            cells[cell + 3] += a;
        }
    }
    // Average number of pixels in a cell, 64 for a 128 x 128 picture. With sizes that 16 does not
    // divide, cells hold slightly uneven numbers of pixels, but equally so for two pictures of one
    // size.
    float perCell = static_cast<float>(image.width * image.height) / 256.0f;
    for (float& v : cells)
        v /= perCell;
    return cells;
}

TEST(IconSet, TheIconsTheGameUsesExist) {
    IconSet icons;
    // Looked up by exact name, so renaming a recipe fails here, and each missing name is reported
    // on its own.
    const char* wanted[] = {
        "button_blue",    "button_green",    "button_orange", "button_red",    "panel",
        "bar_track",      "bar_fill",        "star_filled",   "star_empty",    "lock",
        "coin",           "cash_stack",      "heart",         "ring",          "circle",
        "arrow_left",     "arrow_right",     "arrow_up",      "arrow_down",    "back",
        "steering_wheel", "pedal_gas",       "pedal_brake",   "gear_lever",    "truck_1",
        "truck_2",        "truck_3",         "truck_4",       "truck_5",       "cargo_crate",
        "cargo_barrel",   "cargo_container", "cargo_pipes",   "cargo_logs",    "cargo_generator",
        "sound_on",       "sound_off",       "haptic_on",     "haptic_off",    "settings",
        "shop",           "garage",          "play",          "home",          "restart",
        "check",          "close",           "hook",          "joystick_base", "joystick_knob"};
    for (const char* name : wanted)
        EXPECT_TRUE(icons.Has(name)) << name;
    // The customisation catalogues and the mode cards.
    const char* catalogues[] = {"skin_1",       "skin_2",       "skin_3",    "skin_4",
                                "skin_5",       "skin_golden",  "wheel_1",   "wheel_2",
                                "wheel_3",      "wheel_4",      "wheel_5",   "wheel_golden",
                                "mode_classic", "mode_bonus",   "mode_race", "mode_coming_soon",
                                "coming_soon",  "special_badge"};
    for (const char* name : catalogues)
        EXPECT_TRUE(icons.Has(name)) << name;
}

TEST(IconSet, EveryIconIsARealAntiAliasedPictureInsideItsBounds) {
    IconSet icons;
    for (const std::string& name : icons.Names()) {
        SCOPED_TRACE(name);
        std::string error;
        const SpriteImage* image = icons.Find(name, &error);
        // Stops the test here, because the following lines read through the pointer.
        ASSERT_NE(image, nullptr) << error;
        ASSERT_FALSE(image->IsEmpty());
        ASSERT_EQ(image->rgba.size(), static_cast<size_t>(image->width) * image->height * 4);
        Coverage c = Measure(*image);
        int area = image->width * image->height;
        // For a 128 x 128 picture this asks for more than 1365 pixels that are at least half
        // opaque.
        EXPECT_GT(c.visible, area / 12) << "hardly anything drawn";
        EXPECT_GT(c.partial, 40) << "no soft edge pixels: not anti-aliased";
        // A faint trace at the border, such as the tail of a soft shadow, is allowed up to an
        // alpha of 63.
        EXPECT_LT(c.edgeMaxAlpha, 64) << "the drawing runs off the image";
        // These three are exempt from the colour count but still have to meet the coverage, soft
        // edge and border checks.
        bool plainWhite = name == "circle" || name == "ring" || name == "bar_fill";
        if (!plainWhite) {
            EXPECT_GE(c.distinctColours, 8) << "flat, like a placeholder";
        }
    }
}

TEST(IconSet, IconsDifferFromEachOther) {
    IconSet icons;
    std::vector<std::string> names = icons.Names();
    std::vector<std::vector<float>> thumbs;
    // The pointers are kept while further icons are drawn, so the set must not move a picture once
    // Find has returned it.
    std::vector<const SpriteImage*> images;
    for (const std::string& name : names) {
        std::string error;
        images.push_back(icons.Find(name, &error));
        thumbs.push_back(Thumbnail(*images.back()));
    }
    for (size_t a = 0; a < names.size(); ++a) {
        // Starting at a + 1 compares each pair once and no icon with itself.
        for (size_t b = a + 1; b < names.size(); ++b) {
            if (images[a]->width != images[b]->width || images[a]->height != images[b]->height)
                continue;  // different sizes are different pictures
            float difference = 0;
            for (size_t i = 0; i < thumbs[a].size(); ++i)
                difference += std::fabs(thumbs[a][i] - thumbs[b][i]);
            // Mean over the 16 x 16 x 4 = 1024 values, so the limit of 0.01 asks for a summed
            // difference of more than 10.24.
            difference /= static_cast<float>(thumbs[a].size());
            EXPECT_GT(difference, 0.01f) << names[a] << " and " << names[b] << " look the same";
        }
    }
}

TEST(IconSet, TheFiveTrucksHaveDifferentSilhouettes) {
    IconSet icons;
    std::vector<std::vector<bool>> silhouettes;
    for (int i = 1; i <= 5; ++i) {
        std::string error;
        const SpriteImage* truck = icons.Find("truck_" + std::to_string(i), &error);
        ASSERT_NE(truck, nullptr) << error;
        std::vector<bool> covered;
        for (int y = 0; y < truck->height; ++y)
            for (int x = 0; x < truck->width; ++x)
                covered.push_back(truck->Pixel(x, y)[3] > 128);
        silhouettes.push_back(covered);
    }
    for (size_t a = 0; a < 5; ++a) {
        for (size_t b = a + 1; b < 5; ++b) {
            size_t differing = 0;
            // Compares the same pixel position in both lists, which requires the five truck
            // pictures to have equal sizes.
            for (size_t i = 0; i < silhouettes[a].size(); ++i)
                differing += silhouettes[a][i] != silhouettes[b][i] ? 1 : 0;
            // More than a tenth of the whole picture must differ, empty background included: over
            // 1638 pixels at 128 x 128.
            EXPECT_GT(differing, silhouettes[a].size() / 10)
                << "truck_" << a + 1 << " and truck_" << b + 1 << " have the same outline";
        }
    }
}

TEST(IconSet, FramesCarrySliceBordersThatFit) {
    IconSet icons;
    int frames = 0;
    for (const std::string& name : icons.Names()) {
        std::string error;
        const SpriteImage* image = icons.Find(name, &error);
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with the prefix.
        bool isFrame = name.rfind("button_", 0) == 0 || name.rfind("panel", 0) == 0 ||
                       name.rfind("bar_", 0) == 0;
        // Checked in both directions: a frame without borders fails, and so does an ordinary icon
        // that has them.
        EXPECT_EQ(!image->border.IsEmpty(), isFrame) << name;
        if (!isFrame)
            continue;
        ++frames;
        const engine::SliceBorders& b = image->border;
        // Strictly less, so at least one column is left between the borders to be stretched.
        EXPECT_LT(b.left + b.right, image->width) << name;
        EXPECT_LT(b.top + b.bottom, image->height) << name;
        // The middle column that gets stretched is the same colour all the way across, so
        // stretching shows no seams.
        int y = b.top + (image->height - b.top - b.bottom) / 2;
        // The first pixel right of the left border is the reference for the row; the other pixels
        // may differ from it by 2 levels per channel.
        const uint8_t* first = image->Pixel(b.left, y);
        for (int x = b.left; x < image->width - b.right; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(image->Pixel(x, y)[c], first[c], 2) << name << " at x " << x;
    }
    // Keeps the test from passing on an empty loop if no name began with one of the prefixes.
    EXPECT_GE(frames, 5);
}

TEST(IconSet, IconsDrawnTogetherMatchIconsDrawnOneByOne) {
    const std::vector<std::string> names = {"star_filled",    "coin",    "not_an_icon", "coin",
                                            "steering_wheel", "truck_3", "button_green"};
    IconSet together;
    // The batch holds "coin" twice and a name that has no recipe, so it must cope with repeats and
    // skip the unknown one without losing the rest.
    together.Rasterise(names);
    IconSet alone;
    std::string error;
    for (const std::string& name : names) {
        // The unknown name has no picture to compare; it is checked once after the loop.
        if (!alone.Has(name))
            continue;
        const SpriteImage* a = alone.Find(name, &error);
        const SpriteImage* b = together.Find(name, &error);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->width, b->width) << name;
        // Exact equality of the bytes, with no tolerance, so the result may not depend on which
        // way the icon was drawn.
        EXPECT_TRUE(a->rgba == b->rgba) << name << " drew differently on a helper thread";
    }
    EXPECT_EQ(together.Find("not_an_icon", &error), nullptr);
}

TEST(IconSet, UnknownNamesListCloseOnes) {
    IconSet icons;
    struct Case {
        const char* asked;
        const char* offered;
    } cases[] = {{"truck_6", "truck_1"},
                 {"star", "star_filled"},
                 {"setings", "settings"},
                 {"arrow_rigth", "arrow_right"}};
    // The cases cover different slips: a wrong last character, a name cut short, a missing letter
    // and two letters swapped.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(icons.Find(c.asked, &error), nullptr);
        EXPECT_NE(error.find("unknown icon '" + std::string(c.asked) + "'"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.offered), std::string::npos) << error;
    }
    std::string error;
    // Nothing resembles this name, so the message has to point to the list of names instead of
    // offering one.
    EXPECT_EQ(icons.Find("zzzzzzzzzzzzzzz", &error), nullptr);
    EXPECT_NE(error.find("Names()"), std::string::npos) << error;
}

TEST(IconSet, ScaleMultipliesSizesAndBorders) {
    IconSet normal;
    IconSet doubled(2);
    std::string error;
    const SpriteImage* a = normal.Find("button_green", &error);
    const SpriteImage* b = doubled.Find("button_green", &error);
    EXPECT_EQ(b->width, a->width * 2);
    EXPECT_EQ(b->height, a->height * 2);
    EXPECT_EQ(b->border.left, a->border.left * 2);
    EXPECT_EQ(b->border.bottom, a->border.bottom * 2);
    // Compares addresses, not pixels: a second Find must return the very same picture.
    EXPECT_EQ(normal.Find("button_green", &error), a) << "drawn once, then kept";

    // Created before the set below so that an error logged during its construction is captured.
    engine::LogCapture log;
    IconSet silly(-1);
    // A negative scale is replaced by 1 and reported, so the set still has a usable size.
    EXPECT_EQ(silly.Scale(), 1.0f);
    EXPECT_TRUE(log.ContainsError("scale -1"));
}

}  // namespace
