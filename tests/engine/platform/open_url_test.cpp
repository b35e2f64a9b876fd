// Opening web addresses: only http and https, the address handed over as one argument of
// the opener (no shell anywhere), refusals logged with the reason.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/open_url.h"

namespace {

using namespace engine;

// A row that opens leaves `reason` empty, because the text is looked up only for refused
// addresses.
struct UrlCase {
    const char* url;
    bool opens;
    const char* reason;  // part of the refusal
};

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
    const UrlCase cases[] = {
        {"https://example.com/privacy", true, ""},
        {"http://example.com", true, ""},
        {"HTTPS://Example.com/Terms?lang=en#top", true, ""},
        {"https://user@example.com:8443/x", true, ""},
        // Shell characters are harmless without a shell; they stay part of the argument.
        {"https://example.com/?q=$(reboot);`id`|cat&x='1'", true, ""},
        {"file:///etc/passwd", false, "only http:// and https://"},
        {"javascript:alert(1)", false, "only http:// and https://"},
        {"ftp://example.com", false, "only http:// and https://"},
        {"-https://example.com", false, "only http:// and https://"},
        {"example.com", false, "only http:// and https://"},
        {"", false, "empty"},
        {"https://", false, "no host"},
        {"https:///path", false, "no host"},
        {"https://example.com/a b", false, "space"},
        {"https://example.com/\n--help", false, "control character"},
    };
    for (const UrlCase& c : cases) {
        // A fresh string for each row, so text left by an earlier refusal cannot satisfy a later
        // one.
        std::string reason;
        EXPECT_EQ(IsOpenableUrl(c.url, &reason), c.opens) << c.url;
        if (!c.opens) {
            // A substring match, so the full wording may change as long as it still names the
            // cause.
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.url << ": " << reason;
        }
    }
}

TEST(OpenUrl, TheAddressIsOneArgumentOfTheOpener) {
    std::vector<std::vector<std::string>> launched;
    // Takes the launcher's place, so no browser starts; each argv is kept for inspection and true
    // reports a successful launch.
    auto record = [&](const std::vector<std::string>& argv, std::string*) {
        launched.push_back(argv);
        return true;
    };
    const std::string tricky = "https://example.com/?q=$(touch /tmp/x); rm";  // has a space
    // The space is now %20 and the one before `rm` is gone, so the address passes the check with
    // its shell characters intact.
    const std::string quoted = "https://example.com/?q=$(touch%20/tmp/x);rm";
    EXPECT_FALSE(OpenURL(tricky, record));
    EXPECT_TRUE(OpenURL(quoted, record));
    // One refusal and one success must leave one launch: the refused address never reaches the
    // launcher. It is an ASSERT because `launched[0]` is read next.
    ASSERT_EQ(launched.size(), 1u);
    // Comparing the whole vector also fixes its length, so an address split at `;` or changed on
    // the way would fail.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", quoted}));
    EXPECT_NE(launched[0][0], "sh");
}

TEST(OpenUrl, RefusalsAndLaunchFailuresAreLogged) {
    LogCapture log;
    int calls = 0;
    auto never = [&](const std::vector<std::string>&, std::string*) {
        ++calls;
        return true;
    };
    EXPECT_FALSE(OpenURL("file:///etc/shadow", never));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.ContainsError("not opening the address 'file:///etc/shadow'"));
    // The address used with this launcher is valid, so the failure comes from the launch and not
    // from the check.
    auto failing = [](const std::vector<std::string>&, std::string* error) {
        *error = "cannot start xdg-open: No such file or directory";
        return false;
    };
    EXPECT_FALSE(OpenURL("https://example.com", failing));
    EXPECT_TRUE(log.ContainsError("Open it by hand"));
}

TEST(OpenUrl, SpawningAMissingProgramFailsCleanly) {
    std::string error;
    EXPECT_FALSE(SpawnDetached({"/nonexistent/opener-program", "https://example.com"}, &error));
    // The failed start must be known before SpawnDetached returns, and the message must name the
    // program that was tried.
    EXPECT_NE(error.find("/nonexistent/opener-program"), std::string::npos) << error;
    // A program that exists runs without a shell and is reaped later.
    EXPECT_TRUE(SpawnDetached({"true"}, &error)) << error;
}

}  // namespace
