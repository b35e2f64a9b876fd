// Sound recipes: every built-in recipe makes a clip of its length that is audible, clean
// (no clipping, no DC offset) and different from the others; bad recipes are refused with
// the field named; recipe files add and replace recipes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/clip_library.h"
#include "engine/audio/sound_recipes.h"
#include "engine/audio/synthesizer.h"

namespace {

using engine::AudioClip;
using engine::SynthLayer;
using engine::SynthRecipe;
using engine::Waveform;

// All clips here are made at this rate, and the tests use it to turn seconds into sample indexes,
// which works because those clips have one sample per frame.
constexpr int kRate = 48000;

// Uses EXPECT because the ASSERT macros need a function returning void. After a failure the
// calling test therefore carries on with whatever is in the clip.
AudioClip Make(const std::string& name, const SynthRecipe& recipe) {
    AudioClip clip;
    std::vector<std::string> problems;
    EXPECT_TRUE(engine::Synthesize(name, recipe, kRate, &clip, &problems))
        << (problems.empty() ? "" : problems.front());
    return clip;
}

// The average sample value, which is near 0 for a wave centred on silence. An empty clip divides 0
// by 0, and the resulting NaN fails the caller's less-than check.
double Mean(const AudioClip& clip) {
    double sum = 0;
    for (float s : clip.samples)
        sum += s;
    return sum / static_cast<double>(clip.samples.size());
}

// How fast the wave moves against how loud it is: grows with pitch, so it tells a low
// thump from a high chime (a sine of f hertz gives 2 pi f / rate).
double Brightness(const AudioClip& clip) {
    // Both sums grow with the square of the volume, so their ratio does not depend on loudness. A
    // clip of zeros would give 0 / 0, so it must contain some sound.
    double level = 0, motion = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i) {
        double d = clip.samples[i] - clip.samples[i - 1];
        motion += d * d;
        level += static_cast<double>(clip.samples[i]) * clip.samples[i];
    }
    return std::sqrt(motion / level);
}

// The RMS level between two times in seconds. Times become sample indexes directly, so the clip
// must be mono and the window must lie inside it.
float WindowRms(const AudioClip& clip, float from, float to) {
    AudioClip window;
    window.samples.assign(clip.samples.begin() + static_cast<long>(from * kRate),
                          clip.samples.begin() + static_cast<long>(to * kRate));
    return window.Rms();
}

TEST(SoundRecipes, TheGameSoundsAllExist) {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : engine::BuiltInSoundRecipes())
        names.push_back(name);
    // These names must be present, while further built-in recipes are allowed.
    for (const char* wanted :
         {"button_click", "rope_attach", "engine_loop", "hit", "blast", "cash", "success", "fail"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

TEST(SoundRecipes, EachMakesAnAudibleCleanClipOfItsLength) {
    for (const auto& [name, recipe] : engine::BuiltInSoundRecipes()) {
        SCOPED_TRACE(name);
        AudioClip clip = Make(name, recipe);
        EXPECT_EQ(clip.name, name);
        // A length that is not a whole number of frames is rounded up, which is why the check on
        // Length below allows a difference of one frame.
        EXPECT_EQ(clip.FrameCount(), static_cast<int>(std::ceil(recipe.length * kRate)));
        EXPECT_NEAR(clip.Length(), recipe.length, 1.0 / kRate);
        // The loudest sample has to land on the peak the recipe asks for, however many layers are
        // added together.
        EXPECT_NEAR(clip.Peak(), recipe.peak, 1e-4);
        EXPECT_GT(clip.Rms(), 0.02f) << "too quiet to hear";
        // An offset moves the whole wave off centre, which uses up headroom and can click when the
        // sound starts or stops.
        EXPECT_LT(std::fabs(Mean(clip)), 0.05) << "DC offset";
        for (float s : clip.samples)
            ASSERT_TRUE(std::isfinite(s));
    }
}

TEST(SoundRecipes, OneShotsEndInSilenceAndTheEngineLoopHasNoSeam) {
    for (const auto& [name, recipe] : engine::BuiltInSoundRecipes()) {
        SCOPED_TRACE(name);
        AudioClip clip = Make(name, recipe);
        float last = std::fabs(clip.samples.back());
        // A positive loopBlend marks a recipe meant to repeat. Its end meets its own start, so the
        // two must join; it need not fade to silence as a one-shot does.
        if (recipe.loopBlend > 0) {
            // The jump from the last sample back to the first is no bigger than a step
            // inside the clip.
            float biggestStep = 0;
            for (size_t i = 1; i < clip.samples.size(); ++i)
                biggestStep =
                    std::max(biggestStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
            // The seam is measured against the clip's own largest step, with half as much again as
            // slack, because a bright sound has larger normal steps than a dull one.
            EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), biggestStep * 1.5f);
        } else {
            // The limit scales with the recipe's loudness: at a peak of 0.5 the last sample must
            // be below 0.01.
            EXPECT_LT(last, 0.02f * recipe.peak) << "ends with a click";
        }
    }
}

TEST(SoundRecipes, SoundsAreDistinct) {
    std::vector<std::pair<std::string, AudioClip>> clips;
    for (const auto& [name, recipe] : engine::BuiltInSoundRecipes())
        clips.emplace_back(name, Make(name, recipe));
    for (size_t a = 0; a < clips.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a clip with itself.
        for (size_t b = a + 1; b < clips.size(); ++b) {
            const AudioClip& x = clips[a].second;
            const AudioClip& y = clips[b].second;
            // One clear difference is enough. The length limit is 48000 / 50 = 960 frames, or 20
            // ms.
            bool differentLength = std::abs(x.FrameCount() - y.FrameCount()) > kRate / 50;
            // For a pure sine, a brightness difference of 0.01 is about 76 Hz at this rate.
            bool differentTone = std::fabs(Brightness(x) - Brightness(y)) > 0.01;
            bool differentLevel = std::fabs(x.Rms() - y.Rms()) > 0.02f;
            EXPECT_TRUE(differentLength || differentTone || differentLevel)
                << clips[a].first << " and " << clips[b].first << " sound alike";
        }
    }
    // The click is bright and short, the hit low and longer.
    auto find = [&](const char* name) -> const AudioClip& {
        for (const auto& [n, c] : clips)
            if (n == name)
                return c;
        // The lambda returns a reference and has no empty value to give back, so an unknown name
        // throws and fails the test.
        throw std::runtime_error(name);
    };
    EXPECT_GT(Brightness(find("cash")), Brightness(find("hit")) * 3);
    EXPECT_LT(find("button_click").Length(), find("hit").Length());
}

TEST(Synthesizer, SameRecipeSameSamplesAndPitchSweepsDown) {
    // A single sine gliding from 2000 to 200 Hz over the whole clip, so its brightness at any
    // moment follows the pitch.
    SynthRecipe recipe{.length = 0.5f,
                       .layers = {{.wave = Waveform::Sine,
                                   .duration = 0.5f,
                                   .frequency = 2000,
                                   .endFrequency = 200,
                                   .envelope = {0, 0, 1, 0}}}};
    AudioClip a = Make("sweep", recipe);
    AudioClip b = Make("sweep", recipe);
    // Exact equality, with no tolerance: synthesis must not depend on the clock, on a random seed
    // or on what was made before.
    EXPECT_EQ(a.samples, b.samples);
    AudioClip head, tail;
    // Head and tail are the first and last 4800 samples, a fifth of the clip each, so the glide
    // covers a good range between them.
    head.samples.assign(a.samples.begin(), a.samples.begin() + kRate / 10);
    tail.samples.assign(a.samples.end() - kRate / 10, a.samples.end());
    EXPECT_GT(Brightness(head), Brightness(tail) * 4);
    // The pitch is already falling within the head, so the expected average is 1700 Hz and not
    // 2000. That gives 0.223, and the tolerance of 0.03 admits averages from about 1470 to 1930
    // Hz.
    EXPECT_NEAR(Brightness(head), 2 * 3.14159 * 1700 / kRate, 0.03) << "starts near 2 kHz";
}

TEST(Synthesizer, LayerStartsLate) {
    // The layer sounds from 0.2 to 0.3 s of a 0.4 s clip, which leaves silence on both sides to
    // check.
    SynthRecipe recipe{.length = 0.4f,
                       .layers = {{.wave = Waveform::Square,
                                   .start = 0.2f,
                                   .duration = 0.1f,
                                   .frequency = 300,
                                   .envelope = {0, 0, 1, 0}}}};
    AudioClip clip = Make("late", recipe);
    // Stops 10 ms before the layer begins, so rounding of the start time cannot upset the exact
    // comparison with 0.
    for (int i = 0; i < static_cast<int>(0.19f * kRate); ++i)
        ASSERT_EQ(clip.samples[i], 0.0f) << "sound before the layer's start at " << i;
    EXPECT_GT(WindowRms(clip, 0.2f, 0.3f), 0.5f);
    // The window opens 10 ms after the layer ends, and from there on the level must be exactly 0,
    // with no tail left over.
    EXPECT_EQ(WindowRms(clip, 0.31f, 0.4f), 0.0f);
}

// One recipe that must be refused, with the text its first problem has to contain.
struct BadRecipe {
    const char* what;
    SynthRecipe recipe;
    const char* mention;
};

TEST(Synthesizer, BadRecipesAreRefusedNamingTheField) {
    SynthLayer ok{.duration = 0.1f, .frequency = 440, .envelope = {}};
    // Each case starts from a fresh valid recipe and changes one thing, so a refusal can only come
    // from that change.
    auto with = [&](auto change) {
        SynthRecipe r{.length = 0.2f, .layers = {ok}};
        change(r);
        return r;
    };
    // Several limits depend on the base recipe. The clip is 0.2 s long, so a start at 1 s lies
    // past its end and a blend of 0.15 s exceeds half its length. At 48 kHz only frequencies below
    // 24000 Hz can be represented, so 30000 is too high.
    BadRecipe cases[] = {
        {"zero length", with([](SynthRecipe& r) { r.length = 0; }), "length"},
        {"no layers", with([](SynthRecipe& r) { r.layers.clear(); }), "no layers"},
        {"frequency above what 48 kHz carries",
         with([](SynthRecipe& r) { r.layers[0].frequency = 30000; }), "layers[0].frequency"},
        {"negative frequency", with([](SynthRecipe& r) { r.layers[0].frequency = -5; }),
         "layers[0].frequency"},
        {"not a number", with([](SynthRecipe& r) { r.layers[0].gain = std::nanf(""); }),
         "layers[0].gain"},
        {"sustain above full level", with([](SynthRecipe& r) { r.layers[0].envelope.sustain = 2; }),
         "envelope.sustain"},
        {"layer starting after the end", with([](SynthRecipe& r) { r.layers[0].start = 1; }),
         "layers[0].start"},
        {"loop blend longer than half the clip", with([](SynthRecipe& r) { r.loopBlend = 0.15f; }),
         "loopBlend"},
        {"all layers silent", with([](SynthRecipe& r) { r.layers[0].gain = 0; }), "silent"},
    };
    for (const BadRecipe& bad : cases) {
        SCOPED_TRACE(bad.what);
        AudioClip clip;
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::Synthesize("bad", bad.recipe, kRate, &clip, &problems));
        ASSERT_FALSE(problems.empty());
        // Only the first problem is checked, so the real cause has to be reported ahead of any
        // that follow from it.
        EXPECT_NE(problems.front().find(bad.mention), std::string::npos) << problems.front();
        EXPECT_NE(problems.front().find("'bad'"), std::string::npos) << problems.front();
        // A refused recipe must leave the output clip empty, with no partly made samples.
        EXPECT_TRUE(clip.samples.empty());
    }
}

// Gives each test a temporary folder for its recipe file and removes it afterwards. The process id
// in the name keeps test programs running at the same time out of each other's folder.
class RecipeFileTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cq_recipes_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Every call overwrites the same recipes.json. The unnamed stream is destroyed at the end of
    // its statement, so the text is on disk before the path is returned.
    std::string Write(const std::string& text) {
        std::string path = (dir / "recipes.json").string();
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(RecipeFileTest, AddsAndReplacesRecipes) {
    engine::ClipLibrary library(kRate, dir.string());
    std::string before = "";
    // Fetching the click before the file is loaded makes the library build the original clip, so
    // the test also covers replacing a recipe that is already in use.
    auto oldClick = library.Get("button_click", &before);
    ASSERT_NE(oldClick, nullptr);
    // The click gives no frequency and the horn no start, so fields left out must fall back to
    // values that still make a valid clip.
    std::string path = Write(R"({"recipes": {
        "button_click": {"length": 0.5, "layers": [{"wave": "Triangle", "duration": 0.4}]},
        "horn": {"length": 0.6, "layers": [{"wave": "Saw", "frequency": 220, "duration": 0.6,
                                            "envelope": {"sustain": 1, "decay": 0}}]}}})");
    std::vector<std::string> problems;
    ASSERT_TRUE(library.LoadRecipeFile(path, &problems)) << problems.front();
    std::string error;
    auto horn = library.Get("horn", &error);
    ASSERT_NE(horn, nullptr) << error;
    EXPECT_NEAR(horn->Length(), 0.6f, 1e-3);
    auto newClick = library.Get("button_click", &error);
    ASSERT_NE(newClick, nullptr);
    // The new length proves that the library does not keep handing out the clip it made before the
    // file was loaded.
    EXPECT_NEAR(newClick->Length(), 0.5f, 1e-3) << "the designer's version replaces the built-in";
    EXPECT_NEAR(oldClick->Length(), 0.08f, 1e-3) << "a clip already handed out is unchanged";
}

TEST_F(RecipeFileTest, BadFilesAreRefusedWholeWithTheirPlace) {
    struct Case {
        const char* what;
        const char* text;
        const char* mention;
    } cases[] = {
        {"syntax error", "{\"recipes\": {", "recipes.json"},
        {"wrong shape", "[1, 2]", "expected {\"recipes\""},
        {"unknown wave", R"({"recipes": {"x": {"layers": [{"wave": "Sawtooth"}]}}})",
         "recipes.x.layers[0].wave"},
        {"misspelt field", R"({"recipes": {"x": {"lenght": 1, "layers": [{}]}}})", "lenght"},
        {"bad value", R"({"recipes": {"x": {"layers": [{"frequency": 0}]}}})",
         "layers[0].frequency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new library for each case, so nothing loaded earlier can affect the result.
        engine::ClipLibrary library(kRate, dir.string());
        std::vector<std::string> problems;
        // The zero frequency shows that values are checked while the file is loaded, not only when
        // a clip is first requested.
        EXPECT_FALSE(library.LoadRecipeFile(Write(c.text), &problems));
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.mention), std::string::npos) << problems.front();
        // A refused file must leave nothing behind, even when the recipe's name was read before
        // the fault was found.
        EXPECT_EQ(library.FindRecipe("x"), nullptr);
    }
}

TEST(ClipLibrary, UnknownNamesListCloseOnes) {
    // Only built-in recipes are involved, so the folder does not matter.
    engine::ClipLibrary library(kRate, ".");
    std::string error;
    EXPECT_EQ(library.Get("buton_click", &error), nullptr);
    EXPECT_NE(error.find("unknown sound 'buton_click'"), std::string::npos) << error;
    EXPECT_NE(error.find("button_click"), std::string::npos) << error;
    // An empty name gets a message of its own, because there is nothing to quote or to compare
    // with known names.
    EXPECT_EQ(library.Get("", &error), nullptr);
    EXPECT_NE(error.find("no sound named"), std::string::npos) << error;
}

TEST(ClipLibrary, ClipsAreMadeOnceAndShared) {
    engine::ClipLibrary library(kRate, ".");
    std::string error;
    auto a = library.Get("cash", &error);
    auto b = library.Get("cash", &error);
    ASSERT_NE(a, nullptr);
    // Compares addresses, not samples: two equal copies would fail, since callers are meant to
    // share one clip.
    EXPECT_EQ(a.get(), b.get());
}

}  // namespace
