// The contact sheet tool: writes every icon into one PNG for review. Set CQ_ICON_SHEET to
// keep the sheet at that path (otherwise it goes to a temporary file and is removed) and
// CQ_ICON_SCALE to draw the icons larger (2 for a closer look); CQ_ICON_ONLY="a,b" picks
// icons.
#include "engine/ui/icons/contact_sheet.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

TEST(ContactSheet, HoldsEveryIcon) {
    const char* keep = std::getenv("CQ_ICON_SHEET");
    std::string path = keep != nullptr ? keep
                                       : (std::filesystem::temp_directory_path() /
                                          ("cq_icons_" + std::to_string(::getpid()) + ".png"))
                                             .string();
    const char* scale = std::getenv("CQ_ICON_SCALE");
    engine::IconSet icons(scale != nullptr ? std::strtof(scale, nullptr) : 1.0f);
    std::vector<std::string> only;
    if (const char* picked = std::getenv("CQ_ICON_ONLY")) {
        std::stringstream list(picked);
        for (std::string name; std::getline(list, name, ',');)
            only.push_back(name);
    }
    std::string error;
    ASSERT_TRUE(engine::WriteContactSheet(icons, path, &error, only)) << error;

    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, path.c_str()), 0) << png.message;
    size_t cells = only.empty() ? icons.Names().size() : only.size();
    float pixels = 128 * icons.Scale();
    EXPECT_GE(static_cast<float>(png.width) * static_cast<float>(png.height),
              static_cast<float>(cells) * pixels * pixels);
    png_image_free(&png);
    if (keep == nullptr)
        std::filesystem::remove(path);
}

TEST(ContactSheet, UnwritablePathIsReported) {
    engine::IconSet icons;
    std::string error;
    EXPECT_FALSE(engine::WriteContactSheet(icons, "/no/such/folder/icons.png", &error));
    EXPECT_NE(error.find("/no/such/folder/icons.png"), std::string::npos) << error;
}

}  // namespace
