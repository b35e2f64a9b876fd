// The web page addresses of the settings panel: the game's own until the build's settings
// give others, and a build address that is not a web page refused with what to fix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/check_data.h"
#include "engine/platform/asset_name_resolver.h"
#include "game/presentation/ui_settings_scripts.h"
#include "tests/game/game_fixture.h"

namespace {

using game::UISettingsScripts;

// Loads the settings panel from a written scene and settings asset, presses its two page buttons
// and compares the addresses that reach a recording launcher. The asset has to be written before
// the panel loads, because a bad address is reported during loading, before any button is pressed.
// One table of cases holds accepted data and another holds refused data. Refused data must also
// turn up in the data check, which goes over the same assets folder. The last test runs that check
// alone on a panel that was never loaded.
constexpr const char* kPanelScene = R"({"objects": [
    {"id": "panel", "name": "SettingsPanel", "components": [
        {"type": "UISettingsScripts", "settingPanel": "panel"}]}]})";

// One accepted asset, with the addresses expected in the order OpenBoth presses the buttons:
// privacy policy first, then terms of use.
struct PagesCase {
    const char* name;
    const char* asset;  // the data of resources/WebPages.json
    std::vector<std::string> opened;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const PagesCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingsWebPages : public gametest::GameTest {
  public:
    UISettingsScripts* panel = nullptr;
    std::vector<std::vector<std::string>> opened;

    // The data is pasted unquoted into the asset's JSON, so it must be a complete JSON value
    // itself, such as an object with its braces.
    void WritePages(const std::string& data) {
        assets.Write("resources/WebPages.json", R"({"type": "WebPages", "data": )" + data + "}");
    }
    // The assertion inside returns from this helper only, not from the test that called it, and it
    // needs the void return type to compile.
    void LoadPanel() {
        WriteScene("panel", kPanelScene);
        StartWith();
        run->scenes.LoadScene("panel");
        run->Step();
        panel = run->FindObjectOfType<UISettingsScripts>();
        ASSERT_NE(panel, nullptr);
        // Replaces the launcher before any button is pressed, so that no real browser starts.
        // Returning true tells the panel that the launch worked.
        panel->launcher = [this](const std::vector<std::string>& argv, std::string*) {
            opened.push_back(argv);
            return true;
        };
    }
    std::vector<std::string> OpenBoth() {
        // Clears earlier presses, so the result holds this call's addresses only. It is empty when
        // the panel launches nothing.
        opened.clear();
        panel->PrivacyPolicyButtonClick();
        panel->TermsOfUseButtonClick();
        std::vector<std::string> urls;
        // The address is the last argument of the launch command; whatever comes before it is
        // ignored.
        for (const std::vector<std::string>& argv : opened)
            urls.push_back(argv.back());
        return urls;
    }
};

// Adds the case parameter in a subclass, so the plain fixture stays usable for the TEST_F below.
class SettingsWebPagesFrom : public SettingsWebPages,
                             public ::testing::WithParamInterface<PagesCase> {};

TEST_P(SettingsWebPagesFrom, TheBuildsAddressesReplaceTheGamesOwn) {
    const PagesCase& c = GetParam();
    WritePages(c.asset);
    // The capture starts before the panel loads, since the messages of interest are written during
    // loading.
    engine::LogCapture log;
    LoadPanel();
    EXPECT_EQ(OpenBoth(), c.opened);
    EXPECT_FALSE(panel->PagesRefused());
    EXPECT_FALSE(log.ContainsError("")) << "nothing to fix";
}

// The cases cover both addresses given, one given and both empty. A missing field and an empty one
// have the same result: that page alone falls back to the game's own address.
INSTANTIATE_TEST_SUITE_P(
    Builds, SettingsWebPagesFrom,
    ::testing::Values(
        PagesCase{"Both",
                  R"({"privacyPolicyLink": "https://example.org/privacy",
                      "termsOfUseLink": "http://example.org/terms?lang=en"})",
                  {"https://example.org/privacy", "http://example.org/terms?lang=en"}},
        PagesCase{"OnlyTerms",
                  R"({"termsOfUseLink": "https://example.org/terms"})",
                  {UISettingsScripts::kDefaultPrivacyPolicyLink, "https://example.org/terms"}},
        PagesCase{"EmptyKeepsTheGamesOwn",
                  R"({"privacyPolicyLink": "", "termsOfUseLink": ""})",
                  {UISettingsScripts::kDefaultPrivacyPolicyLink,
                   UISettingsScripts::kDefaultTermsOfUseLink}}),
    [](const ::testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });

// One refused address. The field and reason are searched for as parts of a message, in the log and
// in the data check alike, so the two must use the same wording.
struct BadAddress {
    const char* name;
    const char* asset;
    const char* field;
    const char* reason;
};

void PrintTo(const BadAddress& c, std::ostream* out) {
    *out << c.name;
}

class SettingsBadAddress : public SettingsWebPages,
                           public ::testing::WithParamInterface<BadAddress> {};

TEST_P(SettingsBadAddress, IsRefusedAtLoadAndByTheDataCheckAndTheButtonsSayWhatToFix) {
    const BadAddress& c = GetParam();
    WritePages(c.asset);
    engine::LogCapture log;
    LoadPanel();
    EXPECT_TRUE(panel->PagesRefused());
    EXPECT_TRUE(log.ContainsError(c.field)) << c.field;
    EXPECT_TRUE(log.ContainsError(c.reason)) << c.reason;
    EXPECT_TRUE(log.ContainsError("correct assets/resources/WebPages.json"));

    EXPECT_TRUE(OpenBoth().empty()) << "nothing opens, not even the game's own pages";
    // Two messages for two presses, although each case has only one bad field: one bad address
    // refuses the whole asset, including the page that was not at fault.
    EXPECT_EQ(log.Count("page is not opened because the build's web page settings 'WebPages' "
                        "were refused"),
              2);

    engine::DataCheckResult result =
        engine::CheckAllData(*run, engine::AssetNameResolver(run->AssetsDir()));
    bool reported = false;
    // All three texts must stand in the same problem. Matches spread over several problems do not
    // count, and |= keeps an earlier match when later problems differ.
    for (const std::string& problem : result.problems)
        reported |= problem.find("WebPages.json") != std::string::npos &&
                    problem.find(c.field) != std::string::npos &&
                    problem.find(c.reason) != std::string::npos;
    EXPECT_TRUE(reported) << ::testing::PrintToString(result.problems);
}

// The script case needs the j delimiter in its raw string, because the address ends in a bracket
// followed by a quote, which would close a plain R"( string early.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SettingsBadAddress,
    ::testing::Values(
        BadAddress{"Script", R"j({"privacyPolicyLink": "javascript:alert(1)"})j",
                   "privacyPolicyLink",
                   "the privacy-policy page must be an http:// or https:// address (only http:// "
                   "and https:// addresses are opened)"},
        BadAddress{"Spaces", R"({"termsOfUseLink": "https://example.org/terms; rm -rf ~"})",
                   "termsOfUseLink",
                   "the terms-of-use page must be an http:// or https:// address (the address "
                   "contains a space or a control character)"},
        BadAddress{"NoHost", R"({"termsOfUseLink": "https:///terms"})", "termsOfUseLink",
                   "(the address has no host name)"}),
    [](const ::testing::TestParamInfo<BadAddress>& info) { return std::string(info.param.name); });

// A panel whose settings name no asset that exists is caught before the build ships.
TEST_F(SettingsWebPages, ASettingsNameWithNoAssetIsCaughtByTheDataCheck) {
    // The name differs from the written asset, WebPages, in its last letter only.
    WriteScene("panel", R"({"objects": [{"name": "SettingsPanel", "components": [
        {"type": "UISettingsScripts", "webPagesSettings": "WebPagez"}]}]})");
    // The asset itself is valid, so the misspelled name is what the check has to report.
    WritePages(R"({"privacyPolicyLink": "https://example.org/privacy"})");
    // Puts the panel scene on the build's scene list. The test never loads that scene, so the
    // problem has to come from its data.
    assets.Write("build.json", R"({"scenes": ["main", "garage", "panel"]})");
    StartWith();
    engine::DataCheckResult result =
        engine::CheckAllData(*run, engine::AssetNameResolver(run->AssetsDir()));
    bool reported = false;
    for (const std::string& problem : result.problems)
        reported |= problem.find("UISettingsScripts.webPagesSettings") != std::string::npos &&
                    problem.find("WebPagez") != std::string::npos;
    EXPECT_TRUE(reported) << ::testing::PrintToString(result.problems);
}

}  // namespace
