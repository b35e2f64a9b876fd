// --check-data's checks of asset names: a sprite, font, texture file or sound that points
// at nothing is a problem naming file, object, field and the name, with a hint; names that
// resolve pass, and loading a scene for play leaves names to the run-time stand-ins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/check_data.h"
#include "engine/data/scene_builder.h"
#include "engine/platform/asset_name_resolver.h"
#include "support/temp_assets.h"

namespace {

// Runs the data check over a small assets folder written by each test and inspects the problems it
// reports. Setup lays down a build list with one empty scene, and a test then overwrites that
// scene or adds prefabs, resources and asset files before calling Check. Because the starting data
// has no problems of its own, whatever is reported comes from what the test wrote. The last test
// also builds a scene the way play does, to show that the same bad names do not stop it.
class AssetNames : public ::testing::Test {
  public:
    cqtest::TempAssets assets;
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override {
        // The folder is filled before the engine is created on it, so the engine starts with a
        // build list whose one scene exists.
        assets.Write("build.json", R"({"scenes": ["main"]})");
        assets.Write("scenes/main.json", R"({"objects": []})");
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine = std::make_unique<engine::Engine>(settings);
    }
    // The engine goes first, while the temporary folder it was given still exists.
    void TearDown() override { engine.reset(); }

    engine::DataCheckResult Check() const {
        // A new resolver is made on each call, so files a test wrote after SetUp, or between two
        // checks, are seen.
        return engine::CheckAllData(*engine, engine::AssetNameResolver(assets.Dir()));
    }

    // The main scene with one object "Canvas/Thing" carrying COMPONENT.
    void WriteScene(const std::string& component) const {
        // The argument is pasted between the brackets of the components array, so it can be one
        // JSON object or several separated by commas. Each call replaces the whole scene file.
        assets.Write("scenes/main.json", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Thing", "components": [)" +
                                             component + "]}]}]}");
    }
};

// One row of the table below: a single file to write and the text its report must contain. The
// first field becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct BadName {
    const char* what;
    const char* file;  // written under the assets folder
    const char* text;
    std::vector<std::string> expected;  // fragments of the one problem reported
};

// Joins the temporary assets and engine of the fixture with the table's parameter, so each row
// runs with its own fresh folder.
class BadNames : public AssetNames, public ::testing::WithParamInterface<BadName> {};

TEST_P(BadNames, AreReportedWithWhereWhatAndAHint) {
    const BadName& bad = GetParam();
    assets.Write(bad.file, bad.text);
    engine::DataCheckResult result = Check();
    // Exactly one problem is required, so a bad name that is reported twice, or that sets off a
    // second complaint, fails too. The assertion also guards the access to the first element.
    ASSERT_EQ(result.problems.size(), 1u) << ::testing::PrintToString(result.problems);
    const std::string& problem = result.problems[0];
    // The report must give the full path of the file at fault, not just the name relative to the
    // assets folder.
    EXPECT_NE(problem.find(assets.Dir() + "/" + bad.file), std::string::npos) << problem;
    for (const std::string& fragment : bad.expected)
        EXPECT_NE(problem.find(fragment), std::string::npos) << fragment << " in: " << problem;
}

// A scene object "Canvas/Thing" carrying one component.
#define CQ_THING(component)                                                                       \
    R"({"objects": [{"name": "Canvas", "children": [{"name": "Thing", "components": [)" component \
    "]}]}]}"

// Each row holds one mistake, since the test accepts only one problem. Rows that write a prefab or
// a resource leave the empty scene from SetUp in place, so those files must be checked even though
// no scene refers to them. The macro relies on joining adjacent string literals, so its argument
// has to be a literal. Expected texts are fragments: they fix the wording that helps the reader,
// such as the closest name, and leave out the temporary folder's path.
INSTANTIATE_TEST_SUITE_P(
    CheckData, BadNames,
    ::testing::Values(
        // A misspelt icon: the closest icon names are offered.
        BadName{"ImageIconMisspelt",
                "scenes/main.json",
                CQ_THING(R"({"type": "Image", "sprite": "star_filed"})"),
                {"object 'Canvas/Thing', Image.sprite: \"star_filed\" is neither an icon",
                 "(closest: star_filled", "name one of the icons or add the picture"}},
        // Not an icon, and no picture of that name: the path looked for is named.
        BadName{"ImagePictureMissing",
                "scenes/main.json",
                CQ_THING(R"({"type": "Image", "sprite": "pictures/quay"})"),
                {"Image.sprite: \"pictures/quay\"", "nor a picture file", "/pictures/quay.png"}},
        BadName{"ImageInPrefab",
                "prefabs/ui/badge.json",
                R"({"root": {"name": "Badge", "components": [
                    {"type": "Image", "sprite": "no_such_badge"}]}})",
                {"object 'Badge', Image.sprite: \"no_such_badge\""}},
        BadName{"TextFontMissing",
                "scenes/main.json",
                CQ_THING(R"({"type": "Text", "text": "Hi", "font": "DejaVuSans-Bld"})"),
                {"Text.font: font 'DejaVuSans-Bld' not found (looked in:",
                 "(closest: DejaVuSans-Bold", "put DejaVuSans-Bld.ttf in assets/fonts"}},
        BadName{"SpriteRendererSprite",
                "scenes/main.json",
                CQ_THING(R"({"type": "SpriteRenderer", "sprite": "cion"})"),
                {"SpriteRenderer.sprite: \"cion\"", "(closest: coin"}},
        BadName{"ParticleSprite",
                "scenes/main.json",
                CQ_THING(R"({"type": "ParticleSystem", "sprite": "sparkel"})"),
                {"ParticleSystem.sprite: \"sparkel\"", "built-in particle picture (particle_soft"}},
        // An inline material names its texture file.
        BadName{"MaterialTextureInline",
                "scenes/main.json",
                CQ_THING(R"({"type": "MeshRenderer", "shape": "Box",
                             "material": {"texture": "textures/stripes.png"}})"),
                {"MeshRenderer.material.texture: no texture file 'textures/stripes.png'",
                 "add the PNG"}},
        // So does a material asset, checked with the other data resources.
        BadName{"MaterialTextureAsset",
                "resources/Rust.json",
                R"({"type": "Material", "data": {"texture": "textures/rust.png"}})",
                {"Material.texture: no texture file 'textures/rust.png'"}},
        // A material by name is a material asset.
        BadName{"MaterialAssetMissing",
                "scenes/main.json",
                CQ_THING(R"({"type": "MeshRenderer", "shape": "Box", "material": "Rust"})"),
                {"MeshRenderer.material: no material asset 'Rust' (expected the file",
                 "/resources/Rust.json)",
                 R"(add it as {"type": "Material", "data": {...}} or give the material inline)"}},
        BadName{"AudioRecipeMisspelt",
                "scenes/main.json",
                CQ_THING(R"({"type": "AudioSource", "clip": "buton_click"})"),
                {"AudioSource.clip: unknown sound 'buton_click' (did you mean: button_click"}},
        BadName{"AudioWavMissing",
                "scenes/main.json",
                CQ_THING(R"({"type": "AudioSource", "clip": "sounds/horn.wav"})"),
                {"AudioSource.clip: no sound file 'sounds/horn.wav'", "/sounds/horn.wav)",
                 "add the WAV file"}},
        BadName{
            "AudioWavOutsideAssets",
            "scenes/main.json",
            CQ_THING(R"({"type": "AudioSource", "clip": "../horn.wav"})"),
            {"AudioSource.clip: cannot load the sound '../horn.wav'", "inside the assets folder"}}),
    [](const auto& info) { return std::string(info.param.what); });

#undef CQ_THING

TEST_F(AssetNames, NamesThatResolvePass) {
    assets.Write("pictures/quay.png", "a picture");  // only its presence is checked
    assets.Write("textures/stripes.png", "a texture");
    assets.Write("sounds/horn.wav", "a sound");
    // Covers the accepted forms side by side: built-in names, a picture with and without its
    // extension, a particle system using either a particle picture or an icon, and components that
    // give no name at all. A missing field is not a problem; only a name that leads nowhere is.
    WriteScene(R"({"type": "Image", "sprite": "star_filled"},
                  {"type": "Image", "sprite": "pictures/quay"},
                  {"type": "Image", "sprite": "pictures/quay.png"},
                  {"type": "Image"},
                  {"type": "Text", "font": "DejaVuSans-Bold"},
                  {"type": "Text"},
                  {"type": "SpriteRenderer", "sprite": "coin"},
                  {"type": "ParticleSystem", "sprite": "particle_square"},
                  {"type": "ParticleSystem", "sprite": "coin"},
                  {"type": "MeshRenderer", "shape": "Box",
                   "material": {"texture": "textures/stripes.png"}},
                  {"type": "AudioSource", "clip": "button_click"},
                  {"type": "AudioSource", "clip": "sounds/horn.wav"},
                  {"type": "AudioSource"})");
    engine::DataCheckResult result = Check();
    EXPECT_TRUE(result.problems.empty()) << ::testing::PrintToString(result.problems);
}

TEST_F(AssetNames, AMaterialNameMustNameAMaterialAsset) {
    assets.Write("resources/Crate.json", R"({"type": "Material", "data": {"color": "#A06030"}})");
    // This asset exists and can be found by name, but its type is wrong, which must be reported
    // differently from a name that is not found.
    assets.Write("resources/Tuning.json", R"({"type": "Sound", "data": {}})");
    // Three components, three outcomes: "Crate" resolves, "Crat" is missing and close enough to
    // get a suggestion, and "Tuning" is found but is not a Material.
    WriteScene(R"({"type": "MeshRenderer", "shape": "Box", "material": "Crate"},
                  {"type": "SpriteRenderer", "sprite": "coin", "material": "Crat"},
                  {"type": "ParticleSystem", "material": "Tuning"})");
    std::vector<std::string> problems = Check().problems;
    // Searches all the reports, so the checks below do not depend on the order in which problems
    // are listed.
    auto has = [&](const std::string& fragment) {
        for (const std::string& problem : problems)
            if (problem.find(fragment) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("SpriteRenderer.material: no material asset 'Crat'")) << problems.front();
    EXPECT_TRUE(has("(closest: Crate)"));
    EXPECT_TRUE(has("ParticleSystem.material: the asset 'Tuning'"));
    EXPECT_TRUE(has("is not a Material"));
    // The valid reference must stay unreported even though its neighbours in the same scene fail.
    EXPECT_FALSE(has("MeshRenderer.material"));
}

TEST_F(AssetNames, AnOverrideIsCheckedInTheSceneThatMakesIt) {
    // The prefab's own sprite is valid, so the single problem expected below can only come from
    // the override.
    assets.Write("prefabs/badge.json", R"({"root": {"name": "Badge", "components": [
        {"type": "Image", "sprite": "star_filled"}]}})");
    assets.Write("scenes/main.json", R"({"objects": [{"prefab": "badge", "overrides": {
        "": {"Image": {"sprite": "star_filed"}}}}]})");
    engine::DataCheckResult result = Check();
    ASSERT_EQ(result.problems.size(), 1u) << ::testing::PrintToString(result.problems);
    // The report names the scene as the file, since that is where the bad value is written, but
    // the object is called 'Badge' after the prefab's root.
    EXPECT_NE(result.problems[0].find("scenes/main.json: object 'Badge', Image.sprite"),
              std::string::npos)
        << result.problems[0];
}

TEST_F(AssetNames, LoadingForPlayLeavesNamesToTheRunTimeStandIns) {
    // A run draws the stand-in and logs; only --check-data refuses the name.
    WriteScene(R"({"type": "Image", "sprite": "star_filed"},
                  {"type": "AudioSource", "clip": "buton_click"})");
    // The calls go in this order: parse the file, build the objects, then finish. The largest
    // possible count is passed so that one call to BuildSome is enough before Finish.
    engine::SceneBuilder builder(*engine, "main");
    ASSERT_TRUE(builder.Parse());
    builder.BuildSome(SIZE_MAX);
    EXPECT_TRUE(builder.Finish()) << ::testing::PrintToString(builder.Errors());
    // The very same scene file gives one problem for each of its two names, which shows the names
    // really are bad and that the build above let them through.
    EXPECT_EQ(Check().problems.size(), 2u);
}

}  // namespace
