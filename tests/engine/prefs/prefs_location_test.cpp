// Where the store lives by default, and making its folder.
#include "engine/prefs/prefs_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "prefs_test_files.h"

namespace {

// Null stands for an unset variable, which the table keeps apart from an empty string. Both values
// reach DefaultPrefsPath as plain arguments, so the cases run without touching the process's real
// environment.
struct LocationCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;  // null: no path, an error instead
};

TEST(PrefsLocation, DefaultPathFollowsTheXdgRules) {
    // An absolute xdgDataHome wins, and home may then be null. Unset, empty or relative values
    // fall through to home plus /.local/share, so "relative/data" with "/home/ann" gives
    // /home/ann/.local/share/cranequay/prefs.db. With neither usable there is no path.
    const LocationCase cases[] = {
        {"/data", "/home/ann", "/data/cranequay/prefs.db"},
        {nullptr, "/home/ann", "/home/ann/.local/share/cranequay/prefs.db"},
        {"", "/home/ann", "/home/ann/.local/share/cranequay/prefs.db"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/cranequay/prefs.db"},
        {"/data", nullptr, "/data/cranequay/prefs.db"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
        {"relative/data", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        std::string error;
        auto path = engine::DefaultPrefsPath(c.xdgDataHome, c.home, &error);
        if (c.expected != nullptr) {
            ASSERT_TRUE(path.has_value()) << error;
            EXPECT_EQ(*path, c.expected);
        } else {
            EXPECT_FALSE(path.has_value());
            EXPECT_NE(error.find("--prefs PATH"), std::string::npos) << error;
        }
    }
}

TEST(PrefsLocation, FolderIsCreatedWithItsParents) {
    prefs_test::TempFolder folder;
    std::string path = folder.File("a/b/cranequay/prefs.db");
    std::string error;
    ASSERT_TRUE(engine::EnsureFolderFor(path, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b/cranequay")));
    // Only the folder may appear: an empty file left at the path would count as an unreadable
    // store on the next open and be moved aside.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(engine::EnsureFolderFor(path, &error)) << "an existing folder is fine";
}

}  // namespace
