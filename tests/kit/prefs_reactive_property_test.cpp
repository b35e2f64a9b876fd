// Stored observable values: what construction reads, what assignment writes, and how a
// stored text that does not fit the type is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/data/prefs_reactive_property.h"
#include "kit_fixture.h"
#include "support/temp_assets.h"

namespace {

using Game::Scripts::Data::PrefsReactiveProperty;

// The fixture is built anew for each test, so prefs starts as an empty in-memory store and no key
// leaks from one test to the next.
class PrefsReactivePropertyTest : public kittest::KitTest {};

TEST_F(PrefsReactivePropertyTest, BooleanStoresNothingUntilAssignedThenTrueText) {
    PrefsReactiveProperty<bool> sound("sound_on", false);
    EXPECT_FALSE(sound.Value());
    // Falling back to the default leaves the key absent, so a default changed later still reaches
    // players who never assigned a value.
    EXPECT_FALSE(prefs.HasKey("sound_on"));

    std::vector<bool> heard;
    sound.ValueChanged.AddListener([&](bool value) { heard.push_back(value); });
    // The second assignment brings no change but is announced as well, which is why two entries
    // are expected. The stored form is the word "True" with a capital.
    sound.SetValue(true);
    sound.SetValue(true);
    EXPECT_EQ(prefs.GetString("sound_on"), "True");
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

// Blanks around a number and the letter case of a flag are tolerated. Each default differs from
// the stored value, so a silent fallback to it would fail the test.
TEST_F(PrefsReactivePropertyTest, ReadsStoredTextOfEachType) {
    prefs.SetString("i", " -42 ");
    prefs.SetString("f", "2.5");
    prefs.SetString("b", "fALSE");
    prefs.SetString("s", "hello");
    EXPECT_EQ(PrefsReactiveProperty<std::int32_t>("i", 1).Value(), -42);
    EXPECT_FLOAT_EQ(PrefsReactiveProperty<float>("f", 1).Value(), 2.5f);
    EXPECT_FALSE(PrefsReactiveProperty<bool>("b", true).Value());
    EXPECT_EQ(PrefsReactiveProperty<std::string>("s", "x").Value(), "hello");
}

TEST_F(PrefsReactivePropertyTest, AbsentOrEmptyTextGivesTheDefault) {
    // A key that exists with empty text counts as absent rather than as unreadable, even for a
    // number, where empty text could not be parsed.
    prefs.SetString("empty", "");
    EXPECT_EQ(PrefsReactiveProperty<std::int32_t>("empty", 9).Value(), 9);
    EXPECT_EQ(PrefsReactiveProperty<std::string>("missing", "dflt").Value(), "dflt");
    EXPECT_FLOAT_EQ(PrefsReactiveProperty<float>("missing", 0.25f).Value(), 0.25f);
    EXPECT_EQ(prefs.GetString("empty"), "");  // construction never writes
}

TEST_F(PrefsReactivePropertyTest, WritesTextThatReadsBackTheSame) {
    {
        // The inner block ends the life of both properties, so the checks after it read from the
        // store and not from a value still held in memory.
        PrefsReactiveProperty<float> speed("speed", 0);
        speed.SetValue(0.1f);
        PrefsReactiveProperty<std::int32_t> count("count", 0);
        // The lowest 32-bit value is written as a subtraction because 2147483648 alone does not
        // fit an int, and the minus sign is applied only after the literal is read.
        count.SetValue(-2147483647 - 1);
    }
    EXPECT_EQ(prefs.GetString("speed"), "0.1");
    // The comparison is exact on purpose: the short text "0.1" must give back the very same float,
    // with no rounding tolerance.
    EXPECT_EQ(PrefsReactiveProperty<float>("speed", 5).Value(), 0.1f);
    EXPECT_EQ(PrefsReactiveProperty<std::int32_t>("count", 5).Value(), -2147483647 - 1);
}

TEST_F(PrefsReactivePropertyTest, UnreadableStoredTextFailsNamingTheKey) {
    struct Case {
        const char* text;
        const char* type;
    };
    // Text has to fit as a whole: "12x" is refused although it starts with a number, and
    // 2147483648 is one above the largest int.
    const Case cases[] = {
        {"abc", "int"},  {"12x", "int"},   {"2147483648", "int"},  // beyond 32 bits
        {"0x10", "int"}, {"1,5", "float"},                         // the separator is always "."
        {"yes", "bool"}, {"1", "bool"},  // flags of the other helpers are 1/0; these are text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prefs.SetString("stored_key", c.text);
        // Only construction happens in here, so the stored text is read and judged by the
        // constructor, before anyone asks for the value.
        try {
            if (std::string(c.type) == "int")
                PrefsReactiveProperty<std::int32_t>("stored_key", 1);
            else if (std::string(c.type) == "float")
                PrefsReactiveProperty<float>("stored_key", 1);
            else
                PrefsReactiveProperty<bool>("stored_key", true);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("'stored_key'"), std::string::npos)
                << error.what();
        }
        // A refusal must not replace the text with the default, or the evidence of what was stored
        // would be lost.
        EXPECT_EQ(prefs.GetString("stored_key"), c.text);  // left as it was
    }
}

TEST_F(PrefsReactivePropertyTest, UnsupportedTypeGivesTheKitsErrorText) {
    try {
        PrefsReactiveProperty<double>("d", 1.0);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        // The whole message is compared, so the wording and the type name are both fixed by this
        // test.
        EXPECT_STREQ(error.what(),
                     "Unsupported type double, check PrefsReactiveProperty description!");
    }
    EXPECT_FALSE(prefs.HasKey("d"));
}

TEST(PrefsReactivePropertyRestart, ValueSurvivesAReopenedStore) {
    std::string dir = cqtest::MakeTempDir("kit_prefs");
    std::string path = dir + "/prefs.db";
    for (int run = 0; run < 2; ++run) {
        // The order of declaration matters: locals die in reverse, so the binding and the engine
        // go before the store they point to, and the file is released before the second run opens
        // it.
        engine::PlayerPrefs prefs(path);
        engine::Engine engine;
        engine.prefs = &prefs;
        Kite::ServicesBinding binding(engine);
        PrefsReactiveProperty<std::string> name("player_name", "nobody");
        // The first run finds nothing and writes; the second passes the same default, so getting
        // "nobody" there would mean the value was lost.
        if (run == 0) {
            EXPECT_EQ(name.Value(), "nobody");
            name.SetValue("Ada");
        } else {
            EXPECT_EQ(name.Value(), "Ada");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(PrefsReactivePropertyUnbound, WithoutAStoreConstructionFailsClearly) {
    try {
        // No binding exists in this test. The failure is a logic_error, which keeps a missing
        // setup apart from the runtime_error for unreadable text.
        PrefsReactiveProperty<int>("k", 1);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Kite::Services"), std::string::npos);
    }
}

}  // namespace
