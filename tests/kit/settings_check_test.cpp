// The build's SDK settings assets are checked with the other data (--check-data), and a
// problem names the field, never the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/check_data.h"
#include "engine/data/resources.h"
#include "engine/platform/asset_name_resolver.h"
#include "support/temp_assets.h"

namespace {

TEST(SdkSettingsCheck, BadValuesAreRefusedWithoutQuotingThem) {
    struct Case {
        const char* asset;
        const char* json;
        const char* problem;  // expected in the message
        const char* secret;   // never in the message
    };
    // Every case breaks one rule only, so exactly one problem is due. In the AFSettings cases the
    // text that must not leak belongs to the other field, which is valid: a message may not quote
    // its neighbours either.
    const Case cases[] = {
        {"PushSettings",
         R"({"type": "PushSettings", "data": {"_appId": "3F1C2A9E-7B4D-4E8A-9C61-2D5E8F0A7B13"}})",
         "lower-case hexadecimal", "3F1C2A9E"},
        {"PushSettings", R"({"type": "PushSettings", "data": {"_appId": "3f1c2a9e-7b4d"}})",
         "8-4-4-4-12", "3f1c2a9e"},
        {"AFSettings",
         R"({"type": "AFSettings", "data": {"_devKey": "", "_iphoneAppId": "id77", "_isDebug": false}})",
         "_devKey is empty", "id77"},
        {"AFSettings",
         R"({"type": "AFSettings", "data": {"_devKey": "k3y", "_iphoneAppId": "", "_isDebug": false}})",
         "_iphoneAppId is empty", "k3y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new folder for each case holds just the one asset under test, so nothing written by an
        // earlier case can add or hide a problem.
        cqtest::TempAssets assets;
        assets.Write(std::string("resources/") + c.asset + ".json", c.json);
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine::Engine engine(settings);
        std::vector<std::string> problems = engine.GetResources().Check(c.asset);
        // This has to stop the test when the count is wrong, because the lines below index the
        // first problem.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].find(c.secret), std::string::npos) << problems[0];
    }
}

// The components that start the SDKs name the settings assets they load: --check-data
// refuses a name that resolves to nothing (or to an asset of another type), as the run
// would start without that SDK.
TEST(SdkSettingsCheck, TheDataCheckRefusesSettingsNamesThatResolveToNothing) {
    // The _isDebug field is left out here, and the first case below still expects no problems, so
    // that field is optional.
    const std::string af =
        R"({"type": "AFSettings", "data": {"_devKey": "k", "_iphoneAppId": "i"}})";
    const std::string push =
        R"({"type": "PushSettings", "data": {"_appId": "3f1c2a9e-7b4d-4e8a-9c61-2d5e8f0a7b13"}})";
    struct Case {
        const char* afSettingsName;
        std::string afAsset;                // resources/AFSettings.json, none when empty
        std::string pushAsset;              // resources/PushSettings.json, none when empty
        std::vector<std::string> expected;  // one problem each, after "object 'Kite', "
    };
    // The cases are, in order: all well, both files absent, a misspelt name, a file of the right
    // name holding the wrong type, and an empty name. The fragments stop before the file path, so
    // they do not depend on the temporary folder.
    const Case cases[] = {
        {"AFSettings", af, push, {}},
        {"AFSettings",
         "",
         "",
         {"AFHelper._afSettings: no data asset 'AFSettings' (expected the file ",
          "PushController.PushSettings: no data asset 'PushSettings' (expected the file "}},
        {"AFSetings", af, push, {"AFHelper._afSettings: no data asset 'AFSetings'"}},
        {"AFSettings",
         push,
         push,
         {"AFHelper._afSettings: the asset 'AFSettings' (",
          "is not an AFSettings (it holds a PushSettings)"}},
        {"", af, push, {"AFHelper._afSettings: names no attribution settings asset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afSettingsName + std::string(" / ") + c.afAsset);
        cqtest::TempAssets assets;
        assets.Write("build.json", R"({"scenes": ["start"]})");
        // The settings name is spliced into the scene text. PushController is given no name at
        // all, yet the second case expects 'PushSettings' to be looked up, so that is its default.
        assets.Write("scenes/start.json",
                     std::string(R"({"objects": [{"name": "Kite", "components": [
                       {"type": "AFHelper", "_afSettings": ")") +
                         c.afSettingsName + R"("}, {"type": "PushController"}]}]})");
        // An empty text means the file is not written at all, which is different from writing an
        // empty file.
        if (!c.afAsset.empty())
            assets.Write("resources/AFSettings.json", c.afAsset);
        if (!c.pushAsset.empty())
            assets.Write("resources/PushSettings.json", c.pushAsset);
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine::Engine engine(settings);
        // The check goes over the whole assets folder, which is why a build order and a scene are
        // written first: the names to be resolved sit on the scene's components.
        const engine::DataCheckResult result =
            engine::CheckAllData(engine, engine::AssetNameResolver(engine.AssetsDir()));
        // The problems are joined so that a fragment may match in any of them. Their order and
        // number are not checked when some are expected.
        std::string all;
        for (const std::string& problem : result.problems)
            all += problem + "\n";
        for (const std::string& fragment : c.expected)
            EXPECT_NE(all.find(fragment), std::string::npos) << fragment << "\n" << all;
        // With no expected fragments the loop above checks nothing, so this case needs its own
        // demand that the list is empty.
        if (c.expected.empty()) {
            EXPECT_TRUE(result.problems.empty()) << all;
        } else {
            // A problem must also say where it was found: the scene file and the object in it.
            EXPECT_NE(all.find("start.json: object 'Kite', "), std::string::npos) << all;
        }
        // Only the misspelt name is near enough to an existing asset for a suggestion to be
        // required. Comparing with a std::string compares the text and not the pointers.
        if (c.afSettingsName == std::string("AFSetings")) {
            EXPECT_NE(all.find("(closest: AFSettings)"), std::string::npos) << all;
        }
    }
}

TEST(SdkSettingsCheck, TheShippedSettingsAreClean) {
    // Default settings are used here, so the engine reads its usual assets folder and not a
    // temporary one.
    engine::Engine engine;
    EXPECT_TRUE(engine.GetResources().Check("AFSettings").empty());
    EXPECT_TRUE(engine.GetResources().Check("PushSettings").empty());
}

}  // namespace
