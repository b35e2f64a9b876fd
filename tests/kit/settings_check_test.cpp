// The build's SDK settings assets are checked with the other data (--check-data), and a
// problem names the field, never the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/resources.h"
#include "support/temp_assets.h"

namespace {

TEST(SdkSettingsCheck, BadValuesAreRefusedWithoutQuotingThem) {
    struct Case {
        const char* asset;
        const char* json;
        const char* problem;  // expected in the message
        const char* secret;   // never in the message
    };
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
        cqtest::TempAssets assets;
        assets.Write(std::string("resources/") + c.asset + ".json", c.json);
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine::Engine engine(settings);
        std::vector<std::string> problems = engine.GetResources().Check(c.asset);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].find(c.secret), std::string::npos) << problems[0];
    }
}

TEST(SdkSettingsCheck, TheShippedSettingsAreClean) {
    engine::Engine engine;
    EXPECT_TRUE(engine.GetResources().Check("AFSettings").empty());
    EXPECT_TRUE(engine.GetResources().Check("PushSettings").empty());
}

}  // namespace
